/*
 * Moves published properties between an object and a list of named values. The base writer and
 * reader go through WriteStoredProperties and ReadStoredProperties, which call back into the filer
 * one property at a time; the component-stream pair lets the platform's writer and reader handle
 * the object instead. The memory filer replays its recorded tokens through a single position, so
 * reads must follow the order of the writes.
 */
#include "qv8/widgets/plot/base/vFiler.h"

#include "qv8/platform/Exception.h"
#include "qv8/platform/PropertyWalker.h"
#include "qv8/platform/PublishedProperties.h"

namespace qv8::plot {

bool TvMemoryFiler::ReadCollection() {
    if (AtEnd()) throw Exception(QStringLiteral("Stream read error"));
    return FItems[FPosition++].Token == TToken::Collection;
}

// Running out of items also counts as the end, so a read loop stops on a cut-off list and the
// ReadListEnd after it throws.
bool TvMemoryFiler::EndOfList() const { return AtEnd() || FItems[FPosition].Token == TToken::ListEnd; }

std::pair<QString, QVariant> TvMemoryFiler::ReadProperty() {
    const TItem& item = Take(TToken::Property);
    return {item.Name, item.Value};
}

// The token is checked before the position moves, so a mismatch throws with the item still unread.
const TvMemoryFiler::TItem& TvMemoryFiler::Take(TToken token) {
    if (AtEnd() || FItems[FPosition].Token != token) throw Exception(QStringLiteral("Invalid property value"));
    return FItems[FPosition++];
}

void TvWriter::WriteObject(QObject* object) { WriteStoredProperties(*this, object); }

void TvReader::ReadObject(QObject* object) { ReadStoredProperties(*this, object); }

void TvComponentStreamWriter::WriteObject(QObject* object) {
    if (object) FWriter.WriteProperties(*object);
}

std::pair<QString, QVariant> TvComponentStreamReader::ReadProperty() {
    std::pair<QString, QVariant> property;
    QObject none;
    FReader.ReadProperty(none, [&](const QString& name, const QVariant& value) { property = {name, value}; });
    return property;
}

void TvComponentStreamReader::ReadObject(QObject* object) {
    auto* definedReader = dynamic_cast<IvDefinedPropertyReader*>(object);
    while (!FReader.EndOfList()) {
        FReader.ReadProperty(*object, [&](const QString& name, const QVariant& value) {
            if (definedReader) definedReader->ReadDefinedProperty(name, value);
        });
    }
}

void WriteStoredProperties(TvWriter& writer, QObject* object) {
    try {
        const TPublishedObject walked(object);
        for (int i = 0; i < walked.Count(); ++i) {
            if (!walked.IsWritable(i) || !walked.Property(i).isReadable() || !walked.IsStored(i)) continue;
            if (IsDefaultPropValue(*object, walked.Property(i).name())) continue;
            writer.WriteProperty(walked.Name(i), walked.Read(i));
        }
    } catch (const Exception&) {
    }
}

void ReadStoredProperties(TvReader& reader, QObject* object) {
    TPublishedObject walked(object);
    auto* definedReader = dynamic_cast<IvDefinedPropertyReader*>(object);
    // Stops in front of the list-end marker, which is left for ReadListEnd.
    while (!reader.EndOfList()) {
        const auto [name, value] = reader.ReadProperty();
        if (const auto index = walked.IndexOf(name))
            walked.Write(*index, value);
        else if (definedReader)
            definedReader->ReadDefinedProperty(name, value);
    }
}

}  // namespace qv8::plot
