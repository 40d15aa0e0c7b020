#pragma once

#include <QString>
#include <QVariant>

#include <vector>

#include "qv8/platform/ComponentStream.h"

class QObject;

namespace qv8::plot {

// The stored-layout streaming of a collection (plot objects, translation
// entries, OPC items and groups): a collection marker, then per item a list
// of named property values between list-begin and list-end markers, then a
// final list-end marker. The interface lets a collection be written and
// read back through any filer: the plot's stored window layout on the
// platform's component stream (below), tests through the recorder.
class TvWriter {
public:
    virtual ~TvWriter() = default;
    virtual void WriteCollection() = 0;
    virtual void WriteListBegin() = 0;
    virtual void WriteListEnd() = 0;
    virtual void WriteProperty(const QString& name, const QVariant& value) = 0;
    // The item's stored properties (WriteStoredProperties below).
    virtual void WriteObject(QObject* object);
};

class TvReader {
public:
    virtual ~TvReader() = default;
    // Takes the next value when it is a collection marker; false otherwise
    // (the value is then consumed as the classic reader does).
    virtual bool ReadCollection() = 0;
    virtual void ReadListBegin() = 0;
    virtual bool EndOfList() const = 0;
    virtual void ReadListEnd() = 0;
    virtual std::pair<QString, QVariant> ReadProperty() = 0;
    // The item's properties up to the end of its list (ReadStoredProperties
    // below).
    virtual void ReadObject(QObject* object);
};

// The collection format on the platform's binary component stream: items
// as their stored published properties in the stream's own records (fonts
// as their fields, enumerators as identifiers).
class TvComponentStreamWriter : public TvWriter {
public:
    explicit TvComponentStreamWriter(TComponentWriter& writer) : FWriter(writer) {}
    void WriteCollection() override { FWriter.WriteCollection(); }
    void WriteListBegin() override { FWriter.WriteListBegin(); }
    void WriteListEnd() override { FWriter.WriteListEnd(); }
    void WriteProperty(const QString& name, const QVariant& value) override { FWriter.WriteProperty(name, value); }
    void WriteObject(QObject* object) override;

private:
    TComponentWriter& FWriter;
};

// Reads what TvComponentStreamWriter writes; damaged data raises the
// platform's EReadError.
class TvComponentStreamReader : public TvReader {
public:
    explicit TvComponentStreamReader(TComponentReader& reader) : FReader(reader) {}
    bool ReadCollection() override { return FReader.ReadCollection(); }
    void ReadListBegin() override { FReader.ReadListBegin(); }
    bool EndOfList() const override { return FReader.EndOfList(); }
    void ReadListEnd() override { FReader.ReadListEnd(); }
    std::pair<QString, QVariant> ReadProperty() override;
    void ReadObject(QObject* object) override;

private:
    TComponentReader& FReader;
};

// An in-memory filer: what is written can be read back in order.
class TvMemoryFiler : public TvWriter, public TvReader {
public:
    enum class TToken { Collection, ListBegin, ListEnd, Property, Value };
    struct TItem {
        TToken Token;
        QString Name;
        QVariant Value;
    };

    void WriteCollection() override { FItems.push_back({TToken::Collection, {}, {}}); }
    void WriteListBegin() override { FItems.push_back({TToken::ListBegin, {}, {}}); }
    void WriteListEnd() override { FItems.push_back({TToken::ListEnd, {}, {}}); }
    void WriteProperty(const QString& name, const QVariant& value) override {
        FItems.push_back({TToken::Property, name, value});
    }
    // A plain value where a collection may stand.
    void WriteValue(const QVariant& value) { FItems.push_back({TToken::Value, {}, value}); }

    bool ReadCollection() override;
    void ReadListBegin() override { Take(TToken::ListBegin); }
    bool EndOfList() const override;
    void ReadListEnd() override { Take(TToken::ListEnd); }
    std::pair<QString, QVariant> ReadProperty() override;

    const std::vector<TItem>& Items() const { return FItems; }
    bool AtEnd() const { return FPosition >= FItems.size(); }

private:
    const TItem& Take(TToken token);

    std::vector<TItem> FItems;
    std::size_t FPosition = 0;
};

// An object that also reads values its published properties do not carry
// (old names kept readable); the stored-property reader hands it every name
// it does not publish.
class IvDefinedPropertyReader {
public:
    virtual ~IvDefinedPropertyReader() = default;
    // True when the name was taken.
    virtual bool ReadDefinedProperty(const QString& name, const QVariant& value) = 0;
};

// Writes every stored published property of the object that can be read and
// written, in the order of its property list, skipping values equal to
// their declared default; a failure ends the writing of that object
// silently.
void WriteStoredProperties(TvWriter& writer, QObject* object);
// Reads properties into the object until the list ends; a name it does not
// publish goes to its ReadDefinedProperty when it is an
// IvDefinedPropertyReader, and is passed over otherwise.
void ReadStoredProperties(TvReader& reader, QObject* object);

}  // namespace qv8::plot
