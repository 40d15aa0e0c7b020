#include "platform/PublishedProperties.h"

#include <QLocale>
#include <QMetaObject>

namespace qv8 {
namespace {

std::optional<QMetaProperty> FindProperty(const QObject& object, const char* name) {
    const QMetaObject* meta = object.metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0) return std::nullopt;
    return meta->property(index);
}

std::optional<QByteArray> ClassInfo(const QObject& object, const QByteArray& key) {
    const QMetaObject* meta = object.metaObject();
    const int index = meta->indexOfClassInfo(key.constData());
    if (index < 0) return std::nullopt;
    return QByteArray(meta->classInfo(index).value());
}

std::optional<QVariant> EnumValue(const QMetaProperty& property, const QByteArray& text) {
    const QMetaEnum enumerator = property.enumerator();
    bool ok = false;
    const int value = enumerator.isFlag() ? enumerator.keysToValue(text.constData(), &ok)
                                          : enumerator.keyToValue(text.constData(), &ok);
    if (!ok) return std::nullopt;
    return QVariant(value);
}

std::optional<QVariant> ConvertDefault(const QMetaProperty& property, const QByteArray& text) {
    if (property.isEnumType()) return EnumValue(property, text);
    const QMetaType type = property.metaType();
    bool ok = false;
    switch (type.id()) {
        case QMetaType::Bool:
            if (text.compare("True", Qt::CaseInsensitive) == 0) return QVariant(true);
            if (text.compare("False", Qt::CaseInsensitive) == 0) return QVariant(false);
            return std::nullopt;
        case QMetaType::QString: return QVariant(QString::fromUtf8(text));
        case QMetaType::Double:
        case QMetaType::Float: {
            const double value = QLocale::c().toDouble(QString::fromLatin1(text), &ok);
            if (!ok) return std::nullopt;
            QVariant variant(value);
            variant.convert(type);
            return variant;
        }
        default: break;
    }
    const qlonglong integer = text.toLongLong(&ok, 0);
    QVariant variant = ok ? QVariant(integer) : QVariant(QString::fromUtf8(text));
    if (ok && integer < 0 && (type.id() == QMetaType::UInt || type.id() == QMetaType::UShort))
        variant = QVariant(static_cast<qulonglong>(integer) & 0xFFFFFFFFull);  // a 32-bit pattern
    if (!variant.convert(type)) return std::nullopt;
    return variant;
}

}  // namespace

std::optional<QVariant> DeclaredDefault(const QObject& object, const char* name) {
    const auto property = FindProperty(object, name);
    const auto text = ClassInfo(object, QByteArray("default ") + name);
    if (!property || !text) return std::nullopt;
    return ConvertDefault(*property, *text);
}

bool IsStoredProp(const QObject& object, const char* name) {
    const auto property = FindProperty(object, name);
    if (!property || !property->isStored()) return false;
    const auto rule = ClassInfo(object, QByteArray("stored ") + name);
    if (!rule) return true;
    bool stored = true;
    if (!QMetaObject::invokeMethod(const_cast<QObject*>(&object), rule->constData(), Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, stored)))
        qWarning("The stored rule %s of %s cannot be called", rule->constData(), name);
    return stored;
}

bool IsDefaultPropValue(const QObject& object, const char* name) {
    const auto defaultValue = DeclaredDefault(object, name);
    if (!defaultValue) return false;
    const auto property = FindProperty(object, name);
    const QVariant value = property->read(&object);
    if (property->isEnumType()) return value.toLongLong() == defaultValue->toLongLong();
    return value == *defaultValue;
}

}  // namespace qv8
