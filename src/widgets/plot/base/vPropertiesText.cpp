/*
 * Writes the published properties of an object as lines of the form "path = value" and sets
 * properties from such lines. Saving walks the object and its child objects, joins their names
 * with dots and formats each value by its kind. Loading splits a line at its first equals sign,
 * follows the dotted path down to a property and parses the text by that property's kind. Lines
 * that have been applied are taken off the caller's list, so several objects can be loaded from
 * one list in turn. A second walk, used by SetPropertyValue and GetPropertyKind, finds a property
 * by comparing complete paths without regard to case.
 */
#include "qv8/widgets/plot/base/vPropertiesText.h"

#include <QLatin1StringView>
#include <QMetaEnum>

#include <algorithm>
#include <charconv>
#include <iterator>

#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vComponent.h"

namespace qv8::plot {
namespace {

// Limits a written line as a whole, and a string value alone when it is read.
constexpr qsizetype kMaxLine = 255;

QStringView TrimmedView(QStringView text) {
    // Spaces and control characters at both ends.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 0x20) ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20) --end;
    return text.sliced(start, end - start);
}

QString Join(const QString& prefix, const QString& name) {
    return TrimmedView(prefix).isEmpty() ? name : prefix + u'.' + name;
}

// Accepts decimal digits only. Text that is empty, or too large for 64 bits, raises like any other
// bad text, and the message quotes it untrimmed.
qint64 ParsePropertyInteger(QStringView text) {
    bool ok = false;
    const qint64 value = TrimmedView(text).toLongLong(&ok, 10);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QVariant IntegerValue(const QMetaProperty& property, QStringView text) {
    const qint64 value = ParsePropertyInteger(text);
    const QMetaType type = property.metaType();
    const bool isUnsigned = type.id() == QMetaType::UInt || type.id() == QMetaType::UShort ||
                            type.id() == QMetaType::UChar;
    // Unsigned properties (colours) are written as their signed 32-bit value
    // and read in either form.
    const qint64 low = std::numeric_limits<qint32>::min();
    // The lower bound is the signed one for unsigned types too, because their values may be
    // written as negative numbers.
    const qint64 high = isUnsigned ? std::numeric_limits<quint32>::max() : std::numeric_limits<qint32>::max();
    if (value < low || value > high)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    QVariant variant(static_cast<qlonglong>(value));
    // The cast to 32 bits wraps negative values: -1 and 4294967295 both give 4294967295.
    if (isUnsigned) variant = QVariant(static_cast<qulonglong>(static_cast<quint32>(value)));
    variant.convert(type);
    return variant;
}

// The text serves only the error message; the value comes from the ordinal. A Boolean takes 0 or
// 1, and other enumerations take only values that have a key.
QVariant EnumerationValue(const QMetaProperty& property, qint64 ordinal, QStringView text) {
    if (property.metaType().id() == QMetaType::Bool) {
        if (ordinal != 0 && ordinal != 1)
            throw EConvertError(QStringLiteral("'%1' is not a valid Boolean value").arg(text));
        return QVariant(ordinal == 1);
    }
    const QMetaEnum enumerator = property.enumerator();
    // The range is tested before the cast to int, which could otherwise turn a huge ordinal into a
    // valid one.
    if (ordinal < std::numeric_limits<int>::min() || ordinal > std::numeric_limits<int>::max() ||
        !enumerator.valueToKey(static_cast<int>(ordinal)))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid %2 value").arg(text, QString::fromLatin1(enumerator.name())));
    QVariant variant(static_cast<int>(ordinal));
    variant.convert(property.metaType());
    return variant;
}

QVariant SetValue(const QMetaProperty& property, qint64 bits) {
    // Bits outside the property's mask are dropped without an error: with a mask of 7, the value
    // 12 becomes 4.
    QVariant variant(static_cast<int>(bits & TPublishedObject::SetMask(property)));
    variant.convert(property.metaType());
    return variant;
}

// Reads numbers written with either a point or a comma. The first occurrence of the other sign is
// exchanged for the expected one, so with a point as separator "1,5" is read as 1.5. A separator
// that is neither sign is used without any exchange.
double FloatValue(QStringView text, QChar separator) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = separator;
    const QChar other = separator == u'.' ? u',' : separator == u',' ? u'.' : separator;
    const qsizetype at = other == separator ? -1 : text.indexOf(other);
    if (at < 0) return StrToFloat(text, settings);
    QString exchanged = text.toString();
    exchanged[at] = separator;
    return StrToFloat(exchanged, settings);
}

// A value has to fit on one line, so a carriage return and line feed between A and B are written
// as A#13#10B. UnescapeLineBreaks turns the marks back when the line is read.
QString EscapeLineBreaks(QString text) {
    return text.replace(u'\r', QStringLiteral("#13")).replace(u'\n', QStringLiteral("#10"));
}

QString UnescapeLineBreaks(QStringView view) {
    QString text = view.toString();
    if (!view.contains(u'#')) return text;
    return text.replace(QStringLiteral("#13"), QStringLiteral("\r"), Qt::CaseInsensitive)
        .replace(QStringLiteral("#10"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

// The kinds stored as whole numbers, which SaveObject can compare with a declared default through
// toLongLong.
bool IsOrdinalKind(TTypeKind kind) {
    return kind == TTypeKind::tkInteger || kind == TTypeKind::tkChar || kind == TTypeKind::tkEnumeration ||
           kind == TTypeKind::tkSet;
}

// The length of text cut to at most max characters: before a surrogate
// pair the cut would split, which no 8-bit encoding could write.
qsizetype CutLength(QStringView text, qsizetype max) {
    if (text.size() <= max) return text.size();
    // Reading the character at max is within bounds, as the text is longer than max here. If
    // characters 254 and 255 form a pair, a cut at 255 moves back to 254.
    return max > 0 && text.at(max - 1).isHighSurrogate() && text.at(max).isLowSurrogate() ? max - 1 : max;
}

// "path = value", cut at the line length. A value the cut leaves ending in
// spaces or control characters loses them, as the reader drops them: the
// line then reads back to what it says, and saving what was read writes the
// same line again.
QString PropertyLine(QStringView path, auto value) {
    QString line;
    line.reserve(std::min(kMaxLine, path.size() + 3 + value.size()));
    line.append(path.first(CutLength(path, kMaxLine)));
    line.append(QLatin1StringView(" = "));
    const qsizetype valueStart = line.size();
    // Cutting the value before it is appended keeps a very long text from being copied whole. The
    // exact cut follows below, once the path is counted in: a path of 20 characters and the
    // separator leave 232 for the value.
    line.append(value.first(std::min(kMaxLine, value.size())));
    if (line.size() <= kMaxLine) return line;
    line.truncate(CutLength(line, kMaxLine));
    // The trimming stops where the value starts, so a value of blanks alone leaves the " = " in
    // place.
    qsizetype end = line.size();
    while (end > valueStart && line.at(end - 1).unicode() <= 0x20) --end;
    line.truncate(end);
    return line;
}

QString OrdinalLine(QStringView path, qint64 ordinal) {
    // The longest 64-bit number has 20 characters with its sign, so the conversion cannot run out
    // of room.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), ordinal).ptr;
    return PropertyLine(path, QLatin1StringView(digits, end - digits));
}

// The line of a property's value by kind; none for kinds that are not
// written. Integers, enumerations and sets are written as QString::number
// writes them.
std::optional<QString> ValueLine(QStringView path, TTypeKind kind, const QVariant& value) {
    switch (kind) {
        case TTypeKind::tkInteger:
            // Written through the signed 32-bit type, so 4294967295 becomes -1; IntegerValue turns
            // it back on reading.
            if (value.metaType().id() == QMetaType::UInt) return OrdinalLine(path, static_cast<qint32>(value.toUInt()));
            return OrdinalLine(path, value.toLongLong());
        case TTypeKind::tkChar:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet: return OrdinalLine(path, value.toLongLong());
        // The view points into a temporary text, which lives until the whole return expression has
        // been evaluated.
        case TTypeKind::tkFloat: return PropertyLine(path, QStringView(FloatToShortestText(value.toDouble())));
        case TTypeKind::tkString: return PropertyLine(path, QStringView(EscapeLineBreaks(value.toString())));
        default: return std::nullopt;
    }
}

// The dotted paths of one object's properties are built in one buffer; a
// blank prefix leaves the names as they are.
void SaveObject(const TPublishedObject& object, QStringView prefix, QStringList& lines, bool skipDefaults,
                const QStringList& skipList) {
    const bool bare = TrimmedView(prefix).isEmpty();
    QString buffer;
    if (!bare) buffer.append(prefix).append(u'.');
    const qsizetype base = buffer.size();
    for (int i = 0; i < object.Count(); ++i) {
        // This applies to child objects as well: one whose property cannot be written is left out
        // with everything below it.
        if (!object.IsStored(i) || !object.IsWritable(i)) continue;
        QStringView path = object.Name(i);
        if (!bare) {
            buffer.truncate(base);
            buffer.append(object.Name(i));
            // The view is taken again after each append, because appending may move the buffer. A
            // child's call copies this path into a buffer of its own, so the view stays good while
            // it runs.
            path = buffer;
        }
        // The list is compared with the full dotted path. An entry "Name" skips that property of
        // the outermost object when the prefix is blank, but not "Font.Name"; an entry naming a
        // child object skips all of its properties.
        if (skipList.contains(path, Qt::CaseInsensitive)) continue;
        const TTypeKind kind = object.Kind(i);
        if (kind == TTypeKind::tkClass) {
            const TPublishedObject child = object.ReadOnlyChild(i);
            if (child.IsValid()) SaveObject(child, path, lines, skipDefaults, skipList);
            continue;
        }
        const QVariant value = object.Read(i);
        // Floating-point numbers and strings are written even when defaults are skipped, as only
        // whole-number kinds are compared.
        if (skipDefaults && IsOrdinalKind(kind)) {
            const std::optional<QVariant> declared = object.DeclaredDefault(i);
            if (declared && declared->toLongLong() == value.toLongLong()) continue;
        }
        if (std::optional<QString> line = ValueLine(path, kind, value)) lines << std::move(*line);
    }
}

// The format writes no text longer than a line, so a longer one is no file
// of the libraries: a title of megabytes would only make every paint slow.
QStringView CheckedText(const QMetaProperty& property, QStringView text) {
    if (text.size() > kMaxLine)
        throw Exception(QStringLiteral("%1 is longer than %2 characters").arg(QString::fromLatin1(property.name())).arg(kMaxLine));
    return text;
}

// Parses the text fully before writing, so text that raises leaves the property as it was. Kinds
// without a case are ignored. The caller has already checked that the property can be written.
void WriteByKind(TPublishedObject& object, int index, QStringView text, QChar separator) {
    const QMetaProperty& property = object.Property(index);
    switch (object.Kind(index)) {
        case TTypeKind::tkInteger: object.Write(index, IntegerValue(property, text)); break;
        case TTypeKind::tkChar: object.Write(index, QVariant(static_cast<char>(ParsePropertyInteger(text)))); break;
        case TTypeKind::tkEnumeration: object.Write(index, EnumerationValue(property, ParsePropertyInteger(text), text)); break;
        case TTypeKind::tkSet: object.Write(index, SetValue(property, ParsePropertyInteger(text))); break;
        case TTypeKind::tkFloat: object.Write(index, FloatValue(text, separator)); break;
        // The length is checked on the text as it stands in the line, before the marks for line
        // breaks shrink to single characters.
        case TTypeKind::tkString: object.Write(index, UnescapeLineBreaks(CheckedText(property, text))); break;
        default: break;
    }
}

// Follows the path one name at a time: "Font.Size" finds the child object Font and calls itself
// with "Size". An unknown name, a step through something that is not an object, an invalid child
// or a property that cannot be written is passed over silently; only a value that does not parse
// raises.
void SetByPath(TPublishedObject& object, QStringView path, QStringView value, QChar separator) {
    const qsizetype dot = path.indexOf(u'.');
    const std::optional<int> index = object.IndexOf(dot < 0 ? path : path.first(dot));
    if (!index) return;
    if (dot >= 0) {
        if (object.Kind(*index) != TTypeKind::tkClass) return;
        TPublishedObject child = object.Child(*index);
        if (child.IsValid()) SetByPath(child, path.sliced(dot + 1), value, separator);
        return;
    }
    if (!object.IsWritable(*index)) return;
    WriteByKind(object, *index, value, separator);
}

// Whether a line's path belongs to prefix (spelt in the same case); path
// then loses it and its dot.
bool TakePathPrefix(const QString& prefix, QStringView& path) {
    if (prefix.isEmpty()) return true;
    const qsizetype dot = path.indexOf(u'.');
    // The whole first name is compared, so the prefix "Axis" does not take a path that starts with
    // "Axis2".
    if (path.first(dot < 0 ? path.size() : dot) != prefix) return false;
    path = dot < 0 ? QStringView() : path.sliced(dot + 1);
    return true;
}

}  // namespace

// Splits at the first separator only: "a = b = c" gives "a" and "b = c", both trimmed. Without a
// separator both strings are empty.
std::pair<QString, QString> SplitNameValue(const QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0) return {};
    const QStringView view(text);
    return {TrimmedView(view.first(at)).toString(), TrimmedView(view.sliced(at + 1)).toString()};
}

std::optional<QString> FindAndRemoveValue(const QString& key, QStringList& lines) {
    return FindAndRemoveValues({key}, lines).front();
}

// A file's header keys are looked for among all its lines, and most are
// missing from most files: one pass serves them all, comparing each line's
// name where it stands and copying only the values found. Names of other
// lengths cannot be equal, as case folding keeps a text's length, so most
// lines are passed over by their name's length alone.
std::vector<std::optional<QString>> FindAndRemoveValues(const QStringList& keys, QStringList& lines) {
    // The result has one entry for each key, in the order of the keys; an entry without a value
    // means that no line was found.
    std::vector<std::optional<QString>> values(static_cast<std::size_t>(keys.size()));
    std::vector<bool> keyLength;
    for (const QString& key : keys) {
        const auto length = static_cast<std::size_t>(key.size());
        keyLength.resize(std::max(keyLength.size(), length + 1));
        // Indexed by length: keys of 4 and 9 characters set entries 4 and 9 of a table of 10, and
        // a line whose name has another length is dropped with one look.
        keyLength[length] = true;
    }
    std::vector<qsizetype> found;
    for (qsizetype i = 0; i < lines.size() && found.size() < values.size(); ++i) {
        const QStringView line = lines.at(i);
        const qsizetype at = line.indexOf(u'=');
        const QStringView name = at < 0 ? QStringView() : TrimmedView(line.first(at));
        const auto nameLength = static_cast<std::size_t>(name.size());
        if (nameLength >= keyLength.size() || !keyLength[nameLength]) continue;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            std::optional<QString>& value = values[static_cast<std::size_t>(k)];
            // A key that has its value takes no further line, so the first of several equal names
            // wins and the later ones stay in the list.
            if (value || name.size() != keys.at(k).size() || name.compare(keys.at(k), Qt::CaseInsensitive) != 0)
                continue;
            value = at < 0 ? QString() : TrimmedView(line.sliced(at + 1)).toString();
            found.push_back(i);
            break;
        }
    }
    // Removing from the back keeps the positions still to be removed valid, as found is in
    // ascending order.
    for (auto line = found.rbegin(); line != found.rend(); ++line) lines.removeAt(*line);
    return values;
}

// Ignores case and returns the first name as the path spells it: the prefix "axis" with the path
// "Axis.Min" returns "Axis" and leaves "Min". When the prefix is empty or does not match, the
// result is empty and the path stays unchanged.
QString ExtractPathPrefix(const QString& prefix, QString& path) {
    if (prefix.isEmpty()) return QString();
    const qsizetype dot = path.indexOf(u'.');
    const QString first = dot < 0 ? path : path.left(dot);
    if (first.compare(prefix, Qt::CaseInsensitive) != 0) return QString();
    path = dot < 0 ? QString() : path.mid(dot + 1);
    return first;
}

// Returns null for an unknown name and for a property that is not an object. Only a single name is
// looked up, not a dotted path.
QObject* ObjectPropertyByName(QObject* object, const QString& name) {
    const TPublishedObject walked(object);
    const std::optional<int> index = walked.IndexOf(name);
    if (!index || walked.Kind(*index) != TTypeKind::tkClass) return nullptr;
    return walked.Read(*index).value<QObject*>();
}

void SavePropertiesToStrings(QObject* object, const QString& prefix, QStringList& lines, bool skipDefaults,
                             const QStringList& skipList) {
    const TPublishedObject walked(object);
    // Grown by doubling: reserving only what this object needs would copy
    // every line so far once per object saved into the same list.
    const qsizetype needed = lines.size() + walked.Count();
    // With 100 lines of capacity and 101 needed, this reserves 200.
    if (needed > lines.capacity()) lines.reserve(std::max(needed, 2 * lines.capacity()));
    SaveObject(walked, prefix, lines, skipDefaults, skipList);
}

namespace {

// Removes the lines applied so far from the top of the list when the load
// ends, whether it ends with an error or not: a list shared with the
// caller's copy is then copied once, for what is left, rather than at the
// first removal.
class TAppliedLines {
public:
    explicit TAppliedLines(QStringList& lines) : FLines(lines) {}
    TAppliedLines(const TAppliedLines&) = delete;
    TAppliedLines& operator=(const TAppliedLines&) = delete;
    ~TAppliedLines() {
        // When all lines were applied, a fresh list replaces the old one, so nothing has to be
        // copied or moved.
        if (FCount == FLines.size())
            FLines = QStringList();
        else
            FLines.remove(0, FCount);
    }

    bool AtEnd() const { return FCount == FLines.size(); }
    // Must not be called once AtEnd is true. The list stays unchanged until the destructor runs,
    // so the reference and views into the line remain valid while it is applied.
    const QString& Next() const { return FLines.at(FCount); }
    void Applied() { ++FCount; }

private:
    QStringList& FLines;
    qsizetype FCount = 0;
};

}  // namespace

// Applies lines from the top of the list until one has a path outside the prefix. That line and
// those after it stay for the next load, so the order of loading must follow the order of saving.
// An empty prefix takes every line. If a value raises, the lines before it have been applied and
// removed, and the failing line is then the first in the list.
void LoadPropertiesFromStrings(QObject* object, const QString& prefix, QStringList& lines, QChar decimalSeparator) {
    TPublishedObject walked(object);
    TAppliedLines applied(lines);
    for (; !applied.AtEnd(); applied.Applied()) {
        const QStringView line = applied.Next();
        const qsizetype at = line.indexOf(u'=');
        QStringView name = at < 0 ? QStringView() : TrimmedView(line.first(at));
        const QStringView value = at < 0 ? QStringView() : TrimmedView(line.sliced(at + 1));
        // Leaving here still removes the applied lines, through the destructor of applied.
        if (!TakePathPrefix(prefix, name)) return;
        SetByPath(walked, name, value, decimalSeparator);
    }
}

void SetPropertyByPath(QObject* object, const QString& path, const QString& value, QChar decimalSeparator) {
    TPublishedObject walked(object);
    SetByPath(walked, path, value, decimalSeparator);
}

void SetPropertyByPath(TPublishedObject object, const QString& path, const QString& value, QChar decimalSeparator) {
    SetByPath(object, path, value, decimalSeparator);
}

// Builds the complete text of a component: a first line with its class name, then its properties
// with no prefix. The component's own option decides whether only its name or also its placement
// and general window settings are left out.
QStringList ComponentPropertyLines(TvComponent& component) {
    static const QStringList allSkipped{QStringLiteral("Name")};
    static const QStringList layoutSkipped{
        QStringLiteral("Name"),     QStringLiteral("Left"),    QStringLiteral("Top"),     QStringLiteral("Width"),
        QStringLiteral("Height"),   QStringLiteral("Align"),   QStringLiteral("Cursor"),  QStringLiteral("ShowHint"),
        QStringLiteral("Tag"),      QStringLiteral("Visible"), QStringLiteral("Enabled"), QStringLiteral("Hint"),
        QStringLiteral("HelpContext")};
    const TPublishedObject walked(&component);
    QStringList lines;
    lines.reserve(1 + walked.Count());
    lines << QStringLiteral("File Type = ") + walked.ClassName();
    // Defaults are written too, so loading the lines also sets back properties that have since
    // been changed from their default.
    SavePropertiesToStrings(&component, QString(), lines, false,
                            component.OptionSaveAllProperties() ? allSkipped : layoutSkipped);
    return lines;
}

void SaveComponentProperties(TvComponent& component, const QString& fileName) {
    try {
        SaveTextFileLines(fileName, ComponentPropertyLines(component));
    } catch (const Exception& error) {
        // Puts the name of the operation before the message, so the caller sees which step failed
        // as well as why.
        throw Exception(QStringLiteral("Error Saving Properties - ") + error.Message());
    }
}

void LoadComponentProperties(TvComponent& component, const QString& fileName) {
    try {
        QStringList lines = LoadTextFileLines(fileName);
        // Comes after the file has been read, so a file that cannot be read raises with no update
        // bracket open. From here each way out passes exactly one EndUpdate.
        component.BeginUpdate();
        try {
            // The first line, "File Type", goes through the same path as the others and has no
            // effect on a component without a property of that name. If a later line raises, the
            // properties set before it keep their new values.
            LoadPropertiesFromStrings(&component, QString(), lines);
        } catch (...) {
            // The bracket is closed on failure too, so the component keeps
            // repainting.
            component.EndUpdate();
            throw;
        }
        component.EndUpdate();
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Loading Properties - ") + error.Message());
    }
}

namespace {

// The counterpart of WriteByKind for values given by a program rather than a file. It also takes
// the words True and False, expects a point in decimal numbers, and stores strings as they are,
// without a length limit or marks for line breaks.
void SetValueByKind(TPublishedObject& object, int index, const QString& text) {
    const QMetaProperty& property = object.Property(index);
    switch (object.Kind(index)) {
        case TTypeKind::tkInteger: object.Write(index, IntegerValue(property, text)); break;
        case TTypeKind::tkChar: object.Write(index, QVariant(static_cast<char>(ParsePropertyInteger(text)))); break;
        case TTypeKind::tkSet: object.Write(index, SetValue(property, ParsePropertyInteger(text))); break;
        case TTypeKind::tkEnumeration: {
            QString ordinal = text;
            if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) ordinal = QStringLiteral("1");
            if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) ordinal = QStringLiteral("0");
            // An enumeration with exactly the values 0 and 1 is treated like a Boolean. For both,
            // any text other than "0" or "False" counts as 1, so "-1" sets the second value.
            const bool boolean = property.metaType().id() == QMetaType::Bool ||
                                 (property.isEnumType() && property.enumerator().keyCount() == 2 &&
                                  property.enumerator().value(0) == 0 && property.enumerator().value(1) == 1);
            if (boolean && ordinal != QStringLiteral("0")) ordinal = QStringLiteral("1");
            object.Write(index, EnumerationValue(property, ParsePropertyInteger(ordinal), text));
            break;
        }
        case TTypeKind::tkFloat: object.Write(index, FloatValue(text, u'.')); break;
        case TTypeKind::tkString: object.Write(index, text); break;
        default: break;
    }
}

// Visits the whole tree and does not stop at a match. The prefix becomes part of each path, so the
// target must include it: with the prefix "Chart", the property Width is reached as "Chart.Width".
void SetMatching(TPublishedObject object, const QString& prefix, const QString& text, const QString& targetPath) {
    for (int i = 0; i < object.Count(); ++i) {
        // A child object is entered even if its own property cannot be written, since the
        // properties inside it may be; SaveObject leaves such a child out.
        if (!object.IsWritable(i) && object.Kind(i) != TTypeKind::tkClass) continue;
        const QString path = Join(prefix, object.Name(i));
        if (object.Kind(i) == TTypeKind::tkClass) {
            const TPublishedObject child = object.Child(i);
            if (child.IsValid()) SetMatching(child, path, text, targetPath);
            continue;
        }
        if (path.compare(targetPath, Qt::CaseInsensitive) == 0) SetValueByKind(object, i, text);
    }
}

// Walks like SetMatching but ends at the first match. A path that names a child object itself, or
// a property that cannot be written, gives tkUnknown.
TTypeKind FindKind(const TPublishedObject& object, const QString& prefix, const QString& path) {
    for (int i = 0; i < object.Count(); ++i) {
        const QString here = Join(prefix, object.Name(i));
        if (object.Kind(i) == TTypeKind::tkClass) {
            const TPublishedObject child = object.Child(i);
            if (!child.IsValid()) continue;
            const TTypeKind kind = FindKind(child, here, path);
            // Here tkUnknown means that nothing was found below this child, so the search goes on
            // with the next property.
            if (kind != TTypeKind::tkUnknown) return kind;
            continue;
        }
        if (object.IsWritable(i) && here.compare(path, Qt::CaseInsensitive) == 0) return object.Kind(i);
    }
    return TTypeKind::tkUnknown;
}

}  // namespace

void SetPropertyValue(QObject* object, const QString& prefix, const QVariant& value, const QString& targetPath) {
    // The value travels as text and is parsed again by the kind of the property it reaches. A
    // Boolean arrives as "true" or "false", which SetValueByKind understands in either case.
    const QString text = value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float
                             ? FloatToShortestText(value.toDouble())
                             : value.toString();
    SetMatching(TPublishedObject(object), prefix, text, targetPath);
}

TTypeKind GetPropertyKind(QObject* object, const QString& path) {
    return FindKind(TPublishedObject(object), QString(), path);
}

}  // namespace qv8::plot
