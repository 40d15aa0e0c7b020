#include "widgets/plot/base/vPropertiesText.h"

#include <QMetaEnum>

#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "widgets/plot/base/vComponent.h"

namespace qv8::plot {
namespace {

constexpr qsizetype kMaxLine = 255;

QString TrimmedText(const QString& text) {
    // Spaces and control characters at both ends.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 0x20) ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20) --end;
    return text.mid(start, end - start);
}

QString Join(const QString& prefix, const QString& name) {
    return TrimmedText(prefix).isEmpty() ? name : prefix + u'.' + name;
}

qint64 ParsePropertyInteger(const QString& text) {
    bool ok = false;
    const qint64 value = TrimmedText(text).toLongLong(&ok, 10);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QVariant IntegerValue(const QMetaProperty& property, const QString& text) {
    const qint64 value = ParsePropertyInteger(text);
    const QMetaType type = property.metaType();
    const bool isUnsigned = type.id() == QMetaType::UInt || type.id() == QMetaType::UShort ||
                            type.id() == QMetaType::UChar;
    // Unsigned properties (colours) are written as their signed 32-bit value
    // and read in either form.
    const qint64 low = std::numeric_limits<qint32>::min();
    const qint64 high = isUnsigned ? std::numeric_limits<quint32>::max() : std::numeric_limits<qint32>::max();
    if (value < low || value > high)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    QVariant variant(static_cast<qlonglong>(value));
    if (isUnsigned) variant = QVariant(static_cast<qulonglong>(static_cast<quint32>(value)));
    variant.convert(type);
    return variant;
}

QVariant EnumerationValue(const QMetaProperty& property, qint64 ordinal, const QString& text) {
    if (property.metaType().id() == QMetaType::Bool) {
        if (ordinal != 0 && ordinal != 1)
            throw EConvertError(QStringLiteral("'%1' is not a valid Boolean value").arg(text));
        return QVariant(ordinal == 1);
    }
    const QMetaEnum enumerator = property.enumerator();
    if (ordinal < std::numeric_limits<int>::min() || ordinal > std::numeric_limits<int>::max() ||
        !enumerator.valueToKey(static_cast<int>(ordinal)))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid %2 value").arg(text, QString::fromLatin1(enumerator.name())));
    QVariant variant(static_cast<int>(ordinal));
    variant.convert(property.metaType());
    return variant;
}

QVariant SetValue(const QMetaProperty& property, qint64 bits) {
    QVariant variant(static_cast<int>(bits & TPublishedObject::SetMask(property)));
    variant.convert(property.metaType());
    return variant;
}

double FloatValue(QString text, QChar separator) {
    if (separator == u'.') {
        const qsizetype comma = text.indexOf(u',');
        if (comma >= 0) text[comma] = u'.';
    } else if (separator == u',') {
        const qsizetype dot = text.indexOf(u'.');
        if (dot >= 0) text[dot] = u',';
    }
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = separator;
    return StrToFloat(text, settings);
}

QString EscapeLineBreaks(QString text) {
    return text.replace(u'\r', QStringLiteral("#13")).replace(u'\n', QStringLiteral("#10"));
}

QString UnescapeLineBreaks(QString text) {
    return text.replace(QStringLiteral("#13"), QStringLiteral("\r"), Qt::CaseInsensitive)
        .replace(QStringLiteral("#10"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

// The text of a property's value by kind; none for kinds that are not
// written.
std::optional<QString> ValueText(const TPublishedObject& object, int index) {
    const QVariant value = object.Read(index);
    switch (object.Kind(index)) {
        case TTypeKind::tkInteger:
            if (value.metaType().id() == QMetaType::UInt)
                return QString::number(static_cast<qint32>(value.toUInt()));
            return QString::number(value.toLongLong());
        case TTypeKind::tkChar:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet: return QString::number(value.toLongLong());
        case TTypeKind::tkFloat: return FloatToShortestText(value.toDouble());
        case TTypeKind::tkString: return EscapeLineBreaks(value.toString());
        default: return std::nullopt;
    }
}

bool IsOrdinalKind(TTypeKind kind) {
    return kind == TTypeKind::tkInteger || kind == TTypeKind::tkChar || kind == TTypeKind::tkEnumeration ||
           kind == TTypeKind::tkSet;
}

void SaveObject(const TPublishedObject& object, const QString& prefix, QStringList& lines, bool skipDefaults,
                const QStringList& skipList) {
    for (int i = 0; i < object.Count(); ++i) {
        if (!object.IsStored(i) || !object.IsWritable(i)) continue;
        const QString path = Join(prefix, object.Name(i));
        if (skipList.contains(path, Qt::CaseInsensitive)) continue;
        const TTypeKind kind = object.Kind(i);
        if (kind == TTypeKind::tkClass) {
            const TPublishedObject child = object.Child(i);
            if (child.IsValid()) SaveObject(child, path, lines, skipDefaults, skipList);
            continue;
        }
        if (skipDefaults && IsOrdinalKind(kind)) {
            const std::optional<QVariant> declared = object.DeclaredDefault(i);
            if (declared && declared->toLongLong() == object.Read(i).toLongLong()) continue;
        }
        const std::optional<QString> text = ValueText(object, i);
        if (!text) continue;
        lines << (path.left(kMaxLine) + QStringLiteral(" = ") + text->left(kMaxLine)).left(kMaxLine);
    }
}

void WriteByKind(TPublishedObject& object, int index, const QString& text, QChar separator) {
    const QMetaProperty& property = object.Property(index);
    switch (object.Kind(index)) {
        case TTypeKind::tkInteger: object.Write(index, IntegerValue(property, text)); break;
        case TTypeKind::tkChar: object.Write(index, QVariant(static_cast<char>(ParsePropertyInteger(text)))); break;
        case TTypeKind::tkEnumeration: object.Write(index, EnumerationValue(property, ParsePropertyInteger(text), text)); break;
        case TTypeKind::tkSet: object.Write(index, SetValue(property, ParsePropertyInteger(text))); break;
        case TTypeKind::tkFloat: object.Write(index, FloatValue(text, separator)); break;
        case TTypeKind::tkString: object.Write(index, UnescapeLineBreaks(text)); break;
        default: break;
    }
}


}  // namespace

std::pair<QString, QString> SplitNameValue(const QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0) return {};
    return {TrimmedText(text.left(at)), TrimmedText(text.mid(at + 1))};
}

std::optional<QString> FindAndRemoveValue(const QString& key, QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto [name, value] = SplitNameValue(lines.at(i), u'=');
        if (name.compare(key, Qt::CaseInsensitive) != 0) continue;
        lines.removeAt(i);
        return value;
    }
    return std::nullopt;
}

QString ExtractPathPrefix(const QString& prefix, QString& path) {
    if (prefix.isEmpty()) return QString();
    const qsizetype dot = path.indexOf(u'.');
    const QString first = dot < 0 ? path : path.left(dot);
    if (first.compare(prefix, Qt::CaseInsensitive) != 0) return QString();
    path = dot < 0 ? QString() : path.mid(dot + 1);
    return first;
}

QObject* ObjectPropertyByName(QObject* object, const QString& name) {
    const TPublishedObject walked(object);
    const std::optional<int> index = walked.IndexOf(name);
    if (!index || walked.Kind(*index) != TTypeKind::tkClass) return nullptr;
    return walked.Read(*index).value<QObject*>();
}

void SavePropertiesToStrings(QObject* object, const QString& prefix, QStringList& lines, bool skipDefaults,
                             const QStringList& skipList) {
    SaveObject(TPublishedObject(object), prefix, lines, skipDefaults, skipList);
}

void LoadPropertiesFromStrings(QObject* object, const QString& prefix, QStringList& lines, QChar decimalSeparator) {
    while (!lines.isEmpty()) {
        auto [name, value] = SplitNameValue(lines.first(), u'=');
        if (ExtractPathPrefix(prefix, name) != prefix) return;
        SetPropertyByPath(object, name, value, decimalSeparator);
        lines.removeFirst();
    }
}

void SetPropertyByPath(QObject* object, const QString& path, const QString& value, QChar decimalSeparator) {
    SetPropertyByPath(TPublishedObject(object), path, value, decimalSeparator);
}

void SetPropertyByPath(TPublishedObject object, const QString& path, const QString& value, QChar decimalSeparator) {
    const qsizetype dot = path.indexOf(u'.');
    const std::optional<int> index = object.IndexOf(dot < 0 ? path : path.left(dot));
    if (!index) return;
    if (dot >= 0) {
        if (object.Kind(*index) != TTypeKind::tkClass) return;
        const TPublishedObject child = object.Child(*index);
        if (child.IsValid()) SetPropertyByPath(child, path.mid(dot + 1), value, decimalSeparator);
        return;
    }
    if (!object.IsWritable(*index)) return;
    WriteByKind(object, *index, value, decimalSeparator);
}

QStringList ComponentPropertyLines(TvComponent& component) {
    QStringList skipList{QStringLiteral("Name")};
    if (!component.OptionSaveAllProperties())
        skipList << QStringLiteral("Left") << QStringLiteral("Top") << QStringLiteral("Width")
                 << QStringLiteral("Height") << QStringLiteral("Align") << QStringLiteral("Cursor")
                 << QStringLiteral("ShowHint") << QStringLiteral("Tag") << QStringLiteral("Visible")
                 << QStringLiteral("Enabled") << QStringLiteral("Hint") << QStringLiteral("HelpContext");
    QStringList lines{QStringLiteral("File Type = ") + TPublishedObject(&component).ClassName()};
    SavePropertiesToStrings(&component, QString(), lines, false, skipList);
    return lines;
}

void SaveComponentProperties(TvComponent& component, const QString& fileName) {
    try {
        SaveTextFileLines(fileName, ComponentPropertyLines(component));
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Saving Properties - ") + error.Message());
    }
}

void LoadComponentProperties(TvComponent& component, const QString& fileName) {
    try {
        QStringList lines = LoadTextFileLines(fileName);
        component.BeginUpdate();
        try {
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

void SetMatching(TPublishedObject object, const QString& prefix, const QString& text, const QString& targetPath) {
    for (int i = 0; i < object.Count(); ++i) {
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

TTypeKind FindKind(const TPublishedObject& object, const QString& prefix, const QString& path) {
    for (int i = 0; i < object.Count(); ++i) {
        const QString here = Join(prefix, object.Name(i));
        if (object.Kind(i) == TTypeKind::tkClass) {
            const TPublishedObject child = object.Child(i);
            if (!child.IsValid()) continue;
            const TTypeKind kind = FindKind(child, here, path);
            if (kind != TTypeKind::tkUnknown) return kind;
            continue;
        }
        if (object.IsWritable(i) && here.compare(path, Qt::CaseInsensitive) == 0) return object.Kind(i);
    }
    return TTypeKind::tkUnknown;
}

}  // namespace

void SetPropertyValue(QObject* object, const QString& prefix, const QVariant& value, const QString& targetPath) {
    const QString text = value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float
                             ? FloatToShortestText(value.toDouble())
                             : value.toString();
    SetMatching(TPublishedObject(object), prefix, text, targetPath);
}

TTypeKind GetPropertyKind(QObject* object, const QString& path) {
    return FindKind(TPublishedObject(object), QString(), path);
}

}  // namespace qv8::plot
