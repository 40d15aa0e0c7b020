/*
 * Turns typed values into text and back, and keeps the sections and lines of an ini file in
 * memory. The typed readers and writers of TCustomIniFile all go through the virtual ReadString
 * and WriteString, so a subclass supplies only text storage. TMemIniFile decodes the stored bytes
 * once, parses them into sections of lines, and answers lookups through hash indexes that hold
 * positions. Each change runs inside Modify, which saves the whole serialized file and restores
 * the previous contents if saving throws. Since the indexes hold positions, they must be rebuilt
 * whenever a section or line is removed.
 */
#include "qv8/platform/IniFile.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace qv8 {
namespace {

// The same formats write and parse, so a changed format no longer reads values already stored.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kTimeFormatMs = QStringLiteral("HH:mm:ss.zzz");

// Takes an optional sign, then an optional "$" or "0x", then digits. Anything else, including
// empty text, gives nullopt, which ReadInteger turns into the caller's default.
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
    // A second sign, as in "+-5" or "$-5", is refused here, since only the one sign taken off
    // above may count.
    if (text.isEmpty() || text.startsWith(u'-') || text.startsWith(u'+')) return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok) return std::nullopt;
    if (base == 16) {
        // Hexadecimal is a 32-bit pattern: $FFFFFFFF is -1.
        if (magnitude > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        // The minus sign negates the bit pattern in unsigned arithmetic, which cannot overflow:
        // "-$1" gives -1, and "-$80000000" stays at the lowest int.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return negative ? static_cast<int>(0u - static_cast<std::uint32_t>(value)) : value;
    }
    // The negative range reaches one further than the positive: "-2147483648" is taken,
    // "2147483648" is not.
    const qulonglong limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return std::nullopt;
    // Widened to long long before the sign is applied, because 2147483648 does not fit an int
    // until it is negated.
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
    // The parts not given keep these values: "12:30:00" alone becomes that time on 1899-12-30, and
    // a date alone becomes its midnight.
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    for (const QString& part : parts) {
        // Each part is recognised by its separator and not by its place, so the time may also
        // stand before the date.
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
    // Text already in quotes gets a second pair, because reading strips one: "x" with its quotes
    // is stored as ""x"" and comes back as "x". Without that, the value's own quotes would be
    // lost.
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (value != value.trimmed() || quoted) return u'"' + value + u'"';
    return value;
}

// Takes off one pair of quotes at most, the counterpart of QuotedValue. A single quote character
// is too short to be a pair and stays.
QString UnquotedValue(const QString& stored) {
    const QString value = stored.trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) return value.mid(1, value.size() - 2);
    return value;
}

// Parse ends a line at either character, so a name or value holding one would come back as two
// lines.
bool HasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

// The name must survive being written as "[name]" and read again, so a closing bracket, a line
// break or a blank name is refused.
void CheckSectionName(const QString& section) {
    if (HasLineBreak(section) || section.contains(u']') || section.trimmed().isEmpty())
        throw EIniFileException(QStringLiteral("Invalid section name \"%1\"").arg(section));
}

// Refuses names that ParseLine would read differently: "a=b" would split at its first "=", ";a"
// would become a comment, and "[a" with the value "b]" would form the line "[a=b]", a section
// head.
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

// Goes through the full list of names, which suits any subclass; TMemIniFile overrides it with a
// direct lookup.
bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) const {
    return ReadSection(section).contains(ident.trimmed(), Qt::CaseInsensitive);
}

// A missing value reads as empty text, which ParseInteger refuses, so missing and malformed values
// both end at the default.
int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    return ParseInteger(ReadString(section, ident, QString())).value_or(defaultValue);
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

// The default travels through ReadInteger as 1 or 0. Words such as "true" are not integers and
// therefore give the default.
bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const {
    bool ok = false;
    // Empty text fails the conversion, so a missing value needs no test of its own.
    const double value = QLocale::c().toDouble(ReadString(section, ident, QString()).trimmed(), &ok);
    return ok ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// The whole date and time is answered: a stored "2020-05-01 10:00:00" keeps its time of day here.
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
    // A character outside Latin-1 becomes one that is no hexadecimal digit, so the test below
    // still refuses the text.
    const QByteArray text = ReadString(section, ident, QString()).trimmed().toLatin1();
    // Checked beforehand because fromHex skips characters it does not know, and would make bytes
    // out of damaged text. An odd number of digits is refused as well.
    const bool isHex = text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
    return isHex ? QByteArray::fromHex(text) : QByteArray();
}

void TCustomIniFile::WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& data) {
    // The bytes 0A FF become "0AFF". Digits alone need no quotes and never hold a line break, so
    // any data can be stored.
    WriteString(section, ident, QString::fromLatin1(data.toHex().toUpper()));
}

QStringList TCustomIniFile::ReadSectionValues(const QString& section) const {
    QStringList lines;
    // Values come through ReadString, so they appear here as a reader gets them, without the
    // quotes they may be stored in.
    for (const QString& name : ReadSection(section)) lines.append(name + u'=' + ReadString(section, name, QString()));
    return lines;
}

// --- TMemIniFile ---

TMemIniFile::TMemIniFile(const QString& fileName, TIniFileEncoding encoding)
    : TCustomIniFile(fileName),
      FOwnedStorage(std::make_unique<TIniFileStorage>(fileName)),
      FStorage(*FOwnedStorage),
      FEncoding(encoding) {
    // The unnamed section must exist before Load: Parse starts in it, and Serialize and
    // ReadSections take the front section to be the one without a head.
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
    // A mark is matched as whole leading bytes; a text without one gives nullopt, and Load then
    // falls back on the encoding it was given.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringConverter::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
    return std::nullopt;
}

}  // namespace

// A mark found in the file replaces FEncoding, so later writes keep to the file's encoding rather
// than the constructor's. When the storage has nothing, only the unnamed section remains.
void TMemIniFile::Load() {
    std::optional<QByteArray> stored = FStorage.Load();
    if (!stored) return;
    auto encoding = EncodingMarkedIn(*stored);
    if (encoding == QStringConverter::Utf8) {
        FEncoding = TIniFileEncoding::ieUTF8;
    } else if (encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE) {
        // Both byte orders end up as ieUnicode, which Serialize writes as little-endian; a
        // big-endian file changes its byte order with the first write.
        FEncoding = TIniFileEncoding::ieUnicode;
    } else {
        // FEncoding itself stays as given, so an unmarked file opened as ieUTF8 gains its mark
        // with the next write.
        encoding = FEncoding == TIniFileEncoding::ieUnicode ? QStringConverter::Utf16LE : QStringConverter::Utf8;
    }
    QStringDecoder decoder(*encoding);  // drops a byte-order mark
    const QString text = decoder(*stored);
    // The bytes are no longer needed once decoded; letting go of them keeps the file from being
    // held twice while it is parsed.
    stored.reset();
    Parse(text);
}

namespace {

// An upper bound of the sections a text holds, so that their table is
// made once at its size.
qsizetype CountSectionHeads(QStringView text) {
    qsizetype heads = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'[' && (i == 0 || text[i - 1] == u'\n' || text[i - 1] == u'\r')) ++heads;
    return heads;
}

}  // namespace

// Line by line on views of the text, any line end: only the names and
// values kept are copied out of it. A line end at the end of the text ends
// the last line rather than starting an empty one.
void TMemIniFile::Parse(QStringView text) {
    // A size hint only: an indented head is not counted though ParseLine accepts it. The table may
    // grow then, which does no harm because ParseLine answers a fresh pointer after adding a
    // section.
    FSections.reserve(static_cast<std::size_t>(1 + CountSectionHeads(text)));
    TSection* current = &FSections.front();
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
        current = ParseLine(text.sliced(start, end - start), current);
        // Steps over the second half of a "\r\n" pair, which would otherwise leave a blank line
        // after every line: in "a\r\nb" the next line starts at 3, not 2.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
}

// Section heads are tried first. A head whose name is already known answers the existing section,
// so the lines of both blocks are joined under the first one when the file is written.
TMemIniFile::TSection* TMemIniFile::ParseLine(QStringView line, TSection* current) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
        const QStringView name = trimmed.sliced(1, trimmed.size() - 2).trimmed();
        TSection* section = FindSection(name);
        return section != nullptr ? section : &AddSection(name);
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    // A line before the first head is kept as plain text even if it holds "=", since no section
    // name could reach it. The split is at the first "=", so "a=b=c" has the value "b=c".
    const bool isValue = current != &FSections.front() && equals >= 0 && !trimmed.startsWith(u';');
    current->AddLine(isValue ? TLine::Value(trimmed.first(equals), trimmed.sliced(equals + 1)) : TLine::Comment(line));
    return current;
}

// Writes lines in their stored order, each ended by "\n" whatever line end the file had when it
// was read.
QByteArray TMemIniFile::Serialize() const {
    QString text;
    for (const TSection& section : FSections) {
        if (&section != &FSections.front()) {
            text += u'[';
            text += QStringView(section.Name);
            text += QLatin1String("]\n");
        }
        for (const TLine& line : section.Lines) {
            text += QStringView(line.Text);
            text += u'\n';
        }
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

// Whatever Save throws passes through to the caller; Modify relies on that to take a change back.
void TMemIniFile::UpdateFile() const { FStorage.Save(Serialize()); }

namespace {

std::u16string ToU16(QStringView text) { return std::u16string(text.utf16(), static_cast<std::size_t>(text.size())); }

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// The case-folded code point at index, which moves past it.
char32_t FoldedCodePoint(QStringView text, qsizetype& index) {
    // A surrogate pair is joined before folding, so that letters outside the 16-bit range also
    // compare without regard to case. One code point folds to one: "ß" does not match "ss".
    const QChar first = text[index++];
    char32_t code = first.unicode();
    if (first.isHighSurrogate() && index < text.size() && text[index].isLowSurrogate())
        code = QChar::surrogateToUcs4(first, text[index++]);
    return QChar::toCaseFolded(code);
}

// Walks the name through the same folding as SameName, so names that compare equal always have
// equal hashes. FindName depends on this. The upper half is mixed into the lower, as only 32 bits
// are kept.
std::uint32_t FoldedHash(QStringView name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (qsizetype i = 0; i < name.size();) hash = (hash ^ FoldedCodePoint(name, i)) * 1099511628211ull;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Each name has its own position because a code point takes one or two units. The final test tells
// a name from a longer one it begins: "ab" is not "abc".
bool SameName(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size())
        if (FoldedCodePoint(a, i) != FoldedCodePoint(b, j)) return false;
    return i == a.size() && j == b.size();
}

// The index's operations over names found by position (nameAt).
template <typename Index, typename NameAt>
std::optional<std::size_t> FindName(const Index& index, QStringView name, const NameAt& nameAt) {
    // An empty table has no slot to probe, and its mask would wrap around to the largest number.
    if (index.Slots.empty()) return std::nullopt;
    const std::uint32_t hash = FoldedHash(name);
    // Table sizes are 16 doubled any number of times, so size minus one is a valid bit mask: 15
    // for 16 slots.
    const std::size_t mask = index.Slots.size() - 1;
    // Probing needs a free slot to stop at when the name is absent. AddName guarantees one by
    // keeping half the table free.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const auto& entry = index.Slots[slot];
        if (entry.Position == 0) return std::nullopt;
        if (entry.Hash == hash && SameName(nameAt(entry.Position - 1), name)) return entry.Position - 1;
    }
}

// Takes the first free slot from the hash's own place on. It does not look for an equal name, so
// callers must have ruled that out, and there must be room.
template <typename Index, typename Slot>
void PlaceName(Index& index, const Slot& placed) {
    const std::size_t mask = index.Slots.size() - 1;
    std::size_t slot = placed.Hash & mask;
    while (index.Slots[slot].Position != 0) slot = (slot + 1) & mask;
    index.Slots[slot] = placed;
    ++index.Used;
}

// Adds a position whose name the index does not hold yet; the table stays
// at most half full.
template <typename Index>
void AddName(Index& index, std::size_t position, QStringView name) {
    // With 16 slots, eight names fit; the ninth makes 18 > 16 and the table doubles to 32.
    if ((index.Used + 1) * 2 > index.Slots.size()) {
        auto old = std::exchange(index.Slots, {});
        index.Slots.resize(std::max<std::size_t>(16, old.size() * 2));
        index.Used = 0;
        // The slots must be placed anew because the mask has changed. The stored hashes suffice
        // for that, so no name is read.
        for (const auto& entry : old)
            if (entry.Position != 0) PlaceName(index, entry);
    }
    PlaceName(index, typename decltype(index.Slots)::value_type{static_cast<std::uint32_t>(position + 1), FoldedHash(name)});
}

// A section of at most this many lines is searched line by line.
constexpr std::size_t kLinesSearchedInTurn = 8;

}  // namespace

// Both sides are trimmed and joined: " a " and " 1 " become "a=1" with a name length of 1. Blanks
// inside quotes survive, as the quotes are the outermost characters.
TMemIniFile::TLine TMemIniFile::TLine::Value(QStringView name, QStringView value) {
    const QStringView trimmedName = name.trimmed();
    std::u16string text = ToU16(trimmedName);
    text += u'=';
    text += ToU16(value.trimmed());
    return TLine{std::move(text), static_cast<std::uint32_t>(trimmedName.size()), true};
}

TMemIniFile::TLine TMemIniFile::TLine::Comment(QStringView text) { return TLine{ToU16(text), 0, false}; }

// The view points into Text and is valid only while the line is neither changed nor moved.
QStringView TMemIniFile::TLine::Name() const { return IsValue ? QStringView(Text).first(NameLength) : QStringView(); }

QStringView TMemIniFile::TLine::StoredValue() const {
    return IsValue ? QStringView(Text).sliced(NameLength + 1) : QStringView(Text);
}

void TMemIniFile::TSection::AddLine(TLine line) {
    Lines.push_back(std::move(line));
    // Comment and blank lines count too. The ninth line builds the index, and Reindex already
    // covers the line just added.
    if (Lines.size() <= kLinesSearchedInTurn) return;
    if (ValueIndex.Slots.empty()) {
        Reindex();
        return;
    }
    const TLine& added = Lines.back();
    const auto nameAt = [this](std::size_t i) { return Lines[i].Name(); };
    if (added.IsValue && !FindName(ValueIndex, added.Name(), nameAt))  // the first line of a name wins
        AddName(ValueIndex, Lines.size() - 1, added.Name());
}

// Needed after a line is removed, as later positions shift. A section that has shrunk to eight
// lines or fewer loses its index and is searched in turn again.
void TMemIniFile::TSection::Reindex() {
    ValueIndex = {};
    if (Lines.size() <= kLinesSearchedInTurn) return;
    // Made even when no line is a value: empty Slots mean "no index", and without this AddLine
    // would rebuild at every further line of a long block of comments.
    ValueIndex.Slots.resize(16);
    const auto nameAt = [this](std::size_t i) { return Lines[i].Name(); };
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].IsValue && !FindName(ValueIndex, Lines[i].Name(), nameAt)) AddName(ValueIndex, i, Lines[i].Name());
}

// Both searches answer the first line of a name. The pointer goes into Lines and does not outlast
// adding or removing a line.
const TMemIniFile::TLine* TMemIniFile::TSection::FindValue(QStringView ident) const {
    const QStringView name = ident.trimmed();
    if (ValueIndex.Slots.empty()) {
        const auto found = std::find_if(Lines.begin(), Lines.end(),
                                        [&](const TLine& line) { return line.IsValue && SameName(line.Name(), name); });
        return found == Lines.end() ? nullptr : &*found;
    }
    const auto found = FindName(ValueIndex, name, [this](std::size_t i) { return Lines[i].Name(); });
    return found ? &Lines[*found] : nullptr;
}

// The unnamed section is not in the index, so it can never be found by name, not even by an empty
// one. The pointer is valid until FSections changes.
const TMemIniFile::TSection* TMemIniFile::FindSection(QStringView name) const {
    const auto found = FindName(FSectionIndex, name.trimmed(), [this](std::size_t i) { return QStringView(FSections[i].Name); });
    return found ? &FSections[*found] : nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(QStringView name) {
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

// The caller must have found the name absent, as no check is made here. Adding may move the table,
// which invalidates earlier section pointers.
TMemIniFile::TSection& TMemIniFile::AddSection(QStringView name) {
    FSections.push_back(TSection{ToU16(name.trimmed()), {}, {}});
    AddName(FSectionIndex, FSections.size() - 1, FSections.back().Name);
    return FSections.back();
}

void TMemIniFile::ReindexSections() {
    FSectionIndex = {};
    // Starts at 1 to leave the unnamed section out.
    for (std::size_t i = 1; i < FSections.size(); ++i)
        AddName(FSectionIndex, i, FSections[i].Name);
}

// The change answers whether it altered anything; false skips the write. Contents and index are
// copied beforehand and restored together, since positions from one would not fit the other. Every
// call therefore costs a copy of the whole file's contents.
template <typename Change>
void TMemIniFile::Modify(Change&& change) {
    std::vector<TSection> previous = FSections;
    TNameIndex previousIndex = FSectionIndex;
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
    // A section holding only comments does not exist by this test, which agrees with the base
    // class.
    return found != nullptr &&
           std::any_of(found->Lines.begin(), found->Lines.end(), [](const TLine& line) { return line.IsValue; });
}

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const {
    const TSection* found = FindSection(section);
    return found != nullptr && found->FindValue(ident) != nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
    const TSection* found = FindSection(section);
    const TLine* line = found == nullptr ? nullptr : found->FindValue(ident);
    // The default stands in only for a missing line; a stored "a=" answers empty text.
    return line == nullptr ? defaultValue : UnquotedValue(line->StoredValue().toString());
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    // Checked before Modify, so a refused name or value leaves memory and storage untouched.
    CheckSectionName(section);
    CheckValue(ident, value);
    Modify([&] {
        TSection* target = FindSection(section);
        // A new section and its first value belong to one change, so a failed write takes back
        // both.
        if (target == nullptr) target = &AddSection(section);
        auto* line = const_cast<TLine*>(target->FindValue(ident));
        const QString stored = QuotedValue(value);
        if (line == nullptr) {
            target->AddLine(TLine::Value(ident, stored));
            return true;
        }
        // An equal value causes no write. Otherwise the line is replaced in place under the name
        // as the file spells it, so its position and hash, and with them the index, stay valid.
        if (line->StoredValue() == stored) return false;
        *line = TLine::Value(line->Name(), stored);
        return true;
    });
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
    QStringList names;
    if (const TSection* found = FindSection(section))
        for (const TLine& line : found->Lines)
            if (line.IsValue) names.append(line.Name().toString());
    return names;
}

QStringList TMemIniFile::ReadSections() const {
    QStringList names;
    // Skips the unnamed front section, which is always there. Sections without values are listed
    // too, though SectionExists answers false for them.
    for (auto it = FSections.begin() + 1; it != FSections.end(); ++it) names.append(ToQString(it->Name));
    return names;
}

void TMemIniFile::EraseSection(const QString& section) {
    Modify([&] {
        const TSection* found = FindSection(section);
        if (found == nullptr) return false;
        // Comments inside the section go with it. The pointer is turned into a position first, as
        // erase needs an iterator.
        FSections.erase(FSections.begin() + (found - FSections.data()));
        // Every section behind the removed one has moved down by one, so the old positions would
        // name the wrong sections.
        ReindexSections();
        return true;
    });
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident) {
    Modify([&] {
        TSection* found = FindSection(section);
        const TLine* line = found == nullptr ? nullptr : found->FindValue(ident);
        if (line == nullptr) return false;
        // Removes only the first line of the name; if the file holds a second one, that line is
        // found from now on. The section's head stays even when no line is left.
        found->Lines.erase(found->Lines.begin() + (line - found->Lines.data()));
        found->Reindex();
        return true;
    });
}

}  // namespace qv8
