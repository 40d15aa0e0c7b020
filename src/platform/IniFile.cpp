#include "platform/IniFile.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace qv8 {
namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kTimeFormatMs = QStringLiteral("HH:mm:ss.zzz");

std::optional<int> ParseInteger(QString text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        text.remove(0, 1);
        base = 16;
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text.remove(0, 2);
        base = 16;
    }
    if (text.isEmpty() || text.startsWith(u'-') || text.startsWith(u'+')) return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok) return std::nullopt;
    if (base == 16) {
        // Hexadecimal is a 32-bit pattern: $FFFFFFFF is -1.
        if (magnitude > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return negative ? static_cast<int>(0u - static_cast<std::uint32_t>(value)) : value;
    }
    const qulonglong limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return std::nullopt;
    const auto signedMagnitude = static_cast<long long>(magnitude);
    return static_cast<int>(negative ? -signedMagnitude : signedMagnitude);
}

QString FormatTime(const QTime& time) { return time.toString(time.msec() != 0 ? kTimeFormatMs : kTimeFormat); }

// Qt builds a parser for the format at every call, which costs far more than
// the text's own parse; a part without the format's separator ("-" for the
// date, ":" for the time) cannot match it and is refused before that.
std::optional<TDateTime> ParseDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    const QStringList parts = trimmed.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2) return std::nullopt;
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    for (const QString& part : parts) {
        const bool mayBeDate = part.contains(u'-');
        const bool mayBeTime = part.contains(u':');
        if (const QDate parsed = mayBeDate ? QDate::fromString(part, kDateFormat) : QDate(); parsed.isValid()) {
            date = parsed;
        } else if (const QTime withMs = mayBeTime ? QTime::fromString(part, kTimeFormatMs) : QTime();
                   withMs.isValid()) {
            time = withMs;
        } else if (const QTime plain = mayBeTime ? QTime::fromString(part, kTimeFormat) : QTime(); plain.isValid()) {
            time = plain;
        } else {
            return std::nullopt;
        }
    }
    return EncodeDateTime(date, time);
}

// A value with blanks at either end or in quotes is written in quotes, so
// that reading, which trims and unquotes, gives it back unchanged.
QString QuotedValue(const QString& value) {
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (value != value.trimmed() || quoted) return u'"' + value + u'"';
    return value;
}

QString UnquotedValue(const QString& stored) {
    const QString value = stored.trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) return value.mid(1, value.size() - 2);
    return value;
}

bool HasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

void CheckSectionName(const QString& section) {
    if (HasLineBreak(section) || section.contains(u']') || section.trimmed().isEmpty())
        throw EIniFileException(QStringLiteral("Invalid section name \"%1\"").arg(section));
}

void CheckValue(const QString& ident, const QString& value) {
    const QString name = ident.trimmed();
    if (HasLineBreak(ident) || name.contains(u'=') || name.startsWith(u';') || name.startsWith(u'['))
        throw EIniFileException(QStringLiteral("Invalid value name \"%1\"").arg(ident));
    if (HasLineBreak(value))
        throw EIniFileException(QStringLiteral("Line breaks cannot be stored in the value \"%1\"").arg(ident));
}

}  // namespace

// --- TCustomIniFile: the typed values, as text ---

bool TCustomIniFile::SectionExists(const QString& section) const { return !ReadSection(section).isEmpty(); }

bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) const {
    return ReadSection(section).contains(ident.trimmed(), Qt::CaseInsensitive);
}

int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    return ParseInteger(ReadString(section, ident, QString())).value_or(defaultValue);
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const {
    bool ok = false;
    const double value = QLocale::c().toDouble(ReadString(section, ident, QString()).trimmed(), &ok);
    return ok ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

TDateTime TCustomIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const {
    return ReadDateTime(section, ident, defaultValue);
}

void TCustomIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, DateOf(value).toString(kDateFormat));
}

TDateTime TCustomIniFile::ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const {
    return ReadDateTime(section, ident, defaultValue);
}

void TCustomIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, FormatTime(TimeOf(value)));
}

TDateTime TCustomIniFile::ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const {
    return ParseDateTime(ReadString(section, ident, QString())).value_or(defaultValue);
}

void TCustomIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, DateOf(value).toString(kDateFormat) + u' ' + FormatTime(TimeOf(value)));
}

QByteArray TCustomIniFile::ReadBinaryStream(const QString& section, const QString& ident) const {
    const QByteArray text = ReadString(section, ident, QString()).trimmed().toLatin1();
    const bool isHex = text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
    return isHex ? QByteArray::fromHex(text) : QByteArray();
}

void TCustomIniFile::WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& data) {
    WriteString(section, ident, QString::fromLatin1(data.toHex().toUpper()));
}

QStringList TCustomIniFile::ReadSectionValues(const QString& section) const {
    QStringList lines;
    for (const QString& name : ReadSection(section)) lines.append(name + u'=' + ReadString(section, name, QString()));
    return lines;
}

// --- TMemIniFile ---

TMemIniFile::TMemIniFile(const QString& fileName, TIniFileEncoding encoding)
    : TCustomIniFile(fileName),
      FOwnedStorage(std::make_unique<TIniFileStorage>(fileName)),
      FStorage(*FOwnedStorage),
      FEncoding(encoding) {
    FSections.push_back(TSection{});
    Load();
}

TMemIniFile::TMemIniFile(TIniStorage& storage, TIniFileEncoding encoding)
    : TCustomIniFile(storage.Name()), FStorage(storage), FEncoding(encoding) {
    FSections.push_back(TSection{});
    Load();
}

TMemIniFile::TMemIniFile(TIniStorage& storage, const TMemIniFile& contents)
    : TCustomIniFile(storage.Name()),
      FStorage(storage),
      FEncoding(contents.FEncoding),
      FSections(contents.FSections),
      FSectionIndex(contents.FSectionIndex) {}

namespace {

// The byte-order marks of the encodings an ini file is written in: UTF-8
// and UTF-16. Qt's own guess also takes UTF-32 marks, and the UTF-32
// little-endian mark is the UTF-16 one followed by a NUL character: a
// UTF-16 file whose text begins with NUL would be read back as UTF-32.
std::optional<QStringConverter::Encoding> EncodingMarkedIn(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringConverter::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
    return std::nullopt;
}

}  // namespace

void TMemIniFile::Load() {
    const std::optional<QByteArray> stored = FStorage.Load();
    if (!stored) return;
    const QByteArray& bytes = *stored;
    auto encoding = EncodingMarkedIn(bytes);
    if (encoding == QStringConverter::Utf8) {
        FEncoding = TIniFileEncoding::ieUTF8;
    } else if (encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE) {
        FEncoding = TIniFileEncoding::ieUnicode;
    } else {
        encoding = FEncoding == TIniFileEncoding::ieUnicode ? QStringConverter::Utf16LE : QStringConverter::Utf8;
    }
    QStringDecoder decoder(*encoding);  // drops a byte-order mark
    Parse(decoder(bytes));
}

// Line by line on views of the text: only the names and values kept are
// copied out of it.
void TMemIniFile::Parse(const QString& text) {
    QString normalized = text;
    if (normalized.contains(u'\r'))
        normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (normalized.isEmpty()) return;
    QStringView rest(normalized);
    if (rest.endsWith(u'\n')) rest.chop(1);  // ends the last line rather than starting an empty one
    TSection* current = &FSections.front();
    for (qsizetype start = 0;;) {
        const qsizetype end = rest.indexOf(u'\n', start);
        current = ParseLine(rest.sliced(start, (end < 0 ? rest.size() : end) - start), current);
        if (end < 0) break;
        start = end + 1;
    }
}

TMemIniFile::TSection* TMemIniFile::ParseLine(QStringView line, TSection* current) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
        const QString name = trimmed.sliced(1, trimmed.size() - 2).trimmed().toString();
        TSection* section = FindSection(name);
        return section != nullptr ? section : &AddSection(name);
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    const bool isValue = current != &FSections.front() && equals >= 0 && !trimmed.startsWith(u';');
    if (isValue)
        current->AddLine(TLine{trimmed.first(equals).trimmed().toString(), trimmed.sliced(equals + 1).trimmed().toString(), true});
    else
        current->AddLine(TLine{QString(), line.toString(), false});
    return current;
}

QByteArray TMemIniFile::Serialize() const {
    QString text;
    for (const TSection& section : FSections) {
        if (&section != &FSections.front()) text += u'[' + section.Name + QLatin1String("]\n");
        for (const TLine& line : section.Lines)
            text += (line.IsValue ? line.Name + u'=' + line.Value : line.Value) + u'\n';
    }
    switch (FEncoding) {
        case TIniFileEncoding::ieUTF8: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        case TIniFileEncoding::ieUnicode: {
            QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
            return encoder(text);
        }
        case TIniFileEncoding::ieDefault: break;
    }
    return text.toUtf8();
}

void TMemIniFile::UpdateFile() const { FStorage.Save(Serialize()); }

namespace {

QString IndexKey(const QString& name) { return name.trimmed().toCaseFolded(); }

}  // namespace

void TMemIniFile::TSection::AddLine(TLine line) {
    if (line.IsValue) {
        QString key = IndexKey(line.Name);
        if (!ValueIndex.contains(key)) ValueIndex.insert(std::move(key), Lines.size());  // the first line of a name wins
    }
    Lines.push_back(std::move(line));
}

void TMemIniFile::TSection::Reindex() {
    ValueIndex.clear();
    for (std::size_t i = Lines.size(); i-- > 0;)
        if (Lines[i].IsValue) ValueIndex.insert(IndexKey(Lines[i].Name), i);  // the first line of a name wins
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& name) const {
    const auto found = FSectionIndex.constFind(IndexKey(name));
    return found == FSectionIndex.cend() ? nullptr : &FSections[*found];
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& name) {
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

TMemIniFile::TSection& TMemIniFile::AddSection(const QString& name) {
    FSectionIndex.insert(IndexKey(name), FSections.size());
    return FSections.emplace_back(TSection{name.trimmed(), {}, {}});
}

void TMemIniFile::ReindexSections() {
    FSectionIndex.clear();
    for (std::size_t i = 1; i < FSections.size(); ++i) FSectionIndex.insert(IndexKey(FSections[i].Name), i);
}

const TMemIniFile::TLine* TMemIniFile::FindValue(const TSection& section, const QString& ident) {
    const auto found = section.ValueIndex.constFind(IndexKey(ident));
    return found == section.ValueIndex.cend() ? nullptr : &section.Lines[*found];
}

template <typename Change>
void TMemIniFile::Modify(Change&& change) {
    std::vector<TSection> previous = FSections;
    QHash<QString, std::size_t> previousIndex = FSectionIndex;
    if (!change()) return;
    try {
        UpdateFile();
    } catch (...) {
        FSections = std::move(previous);
        FSectionIndex = std::move(previousIndex);
        throw;
    }
}

// Both without listing the section's names, as a lookup per value read.
bool TMemIniFile::SectionExists(const QString& section) const {
    const TSection* found = FindSection(section);
    return found != nullptr &&
           std::any_of(found->Lines.begin(), found->Lines.end(), [](const TLine& line) { return line.IsValue; });
}

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const {
    const TSection* found = FindSection(section);
    return found != nullptr && FindValue(*found, ident) != nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
    const TSection* found = FindSection(section);
    const TLine* line = found == nullptr ? nullptr : FindValue(*found, ident);
    return line == nullptr ? defaultValue : UnquotedValue(line->Value);
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    CheckSectionName(section);
    CheckValue(ident, value);
    Modify([&] {
        TSection* target = FindSection(section);
        if (target == nullptr) target = &AddSection(section);
        auto* line = const_cast<TLine*>(FindValue(*target, ident));
        const QString stored = QuotedValue(value);
        if (line == nullptr) {
            target->AddLine(TLine{ident.trimmed(), stored, true});
            return true;
        }
        if (line->Value == stored) return false;
        line->Value = stored;
        return true;
    });
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
    QStringList names;
    if (const TSection* found = FindSection(section))
        for (const TLine& line : found->Lines)
            if (line.IsValue) names.append(line.Name);
    return names;
}

QStringList TMemIniFile::ReadSections() const {
    QStringList names;
    for (auto it = FSections.begin() + 1; it != FSections.end(); ++it) names.append(it->Name);
    return names;
}

void TMemIniFile::EraseSection(const QString& section) {
    Modify([&] {
        const TSection* found = FindSection(section);
        if (found == nullptr) return false;
        FSections.erase(FSections.begin() + (found - FSections.data()));
        ReindexSections();
        return true;
    });
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident) {
    Modify([&] {
        TSection* found = FindSection(section);
        const TLine* line = found == nullptr ? nullptr : FindValue(*found, ident);
        if (line == nullptr) return false;
        found->Lines.erase(found->Lines.begin() + (line - found->Lines.data()));
        found->Reindex();
        return true;
    });
}

}  // namespace qv8
