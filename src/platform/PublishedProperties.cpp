/*
 * Turns the defaults and stored rules that classes declare as class information into typed values,
 * and answers from them whether an object's property is stored or at its default. Calls that take
 * an object and a name fetch the rules through PropertyRulesOf, which builds an entry on first
 * request and caches it under a mutex. Building reads the class only; the object matters later,
 * when its stored rule is invoked or its current value is compared.
 */
#include "qv8/platform/PublishedProperties.h"

#include <QLocale>
#include <QMetaObject>

#include <map>
#include <mutex>
#include <utility>

namespace qv8 {
namespace {

std::optional<QByteArray> ClassInfo(const QMetaObject& meta, const QByteArray& key) {
    const int index = meta.indexOfClassInfo(key.constData());
    if (index < 0) return std::nullopt;
    return QByteArray(meta.classInfo(index).value());
}

std::optional<QVariant> EnumValue(const QMetaProperty& property, const QByteArray& text) {
    const QMetaEnum enumerator = property.enumerator();
    bool ok = false;
    const int value = enumerator.isFlag() ? enumerator.keysToValue(text.constData(), &ok)
                                          : enumerator.keyToValue(text.constData(), &ok);
    // Failure shows in ok alone, since an enumerator may itself have the value -1 that a failed
    // look-up returns.
    if (!ok) return std::nullopt;
    return QVariant(value);
}

std::optional<QVariant> ConvertDefault(const QMetaProperty& property, const QByteArray& text) {
    if (property.isEnumType()) return EnumValue(property, text);
    const QMetaType type = property.metaType();
    bool ok = false;
    switch (type.id()) {
        case QMetaType::Bool:
            // Other spellings are refused here, as QVariant's own conversion takes nearly any
            // non-empty text as true.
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
    // Base 0 goes by the prefix: "0x10" gives 16, "10" gives 10, and "010" is octal and gives 8.
    const qlonglong integer = text.toLongLong(&ok, 0);
    QVariant variant = ok ? QVariant(integer) : QVariant(QString::fromUtf8(text));
    // For a UInt property, -1 is masked to 4294967295 before the conversion below.
    if (ok && integer < 0 && (type.id() == QMetaType::UInt || type.id() == QMetaType::UShort))
        variant = QVariant(static_cast<qulonglong>(integer) & 0xFFFFFFFFull);  // a 32-bit pattern
    if (!variant.convert(type)) return std::nullopt;
    return variant;
}

TPropertyRules BuildRules(const QMetaObject& meta, int index) {
    TPropertyRules rules;
    rules.Property = meta.property(index);
    const QByteArray name(rules.Property.name());
    rules.StoredRule = ClassInfo(meta, "stored " + name);
    if (const auto text = ClassInfo(meta, "default " + name)) rules.Default = ConvertDefault(rules.Property, *text);
    return rules;
}

}  // namespace

const TPropertyRules* PropertyRulesOf(const QMetaObject& meta, const char* name) {
    const int index = meta.indexOfProperty(name);
    if (index < 0) return nullptr;
    // Meta-objects live as long as the program, and only properties that
    // exist get an entry, so the cache stays as small as the classes.
    static std::mutex mutex;
    // Map nodes do not move and no entry is erased, so the pointers handed out stay valid while
    // others are added. The class is part of the key because a derived class may declare another
    // default for the same property index.
    static std::map<std::pair<const QMetaObject*, int>, const TPropertyRules> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_pair(&meta, index);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, BuildRules(meta, index)).first;
    return &found->second;
}

bool IsStoredProp(const QObject& object, const TPropertyRules& rules) {
    if (!rules.Property.isStored()) return false;
    if (!rules.StoredRule) return true;
    // Stays true when the call fails, so a rule that cannot be called gives a warning and the
    // property counts as stored.
    bool stored = true;
    // The direct connection runs the method before invokeMethod returns, so its answer is in
    // stored by then.
    if (!QMetaObject::invokeMethod(const_cast<QObject*>(&object), rules.StoredRule->constData(), Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, stored)))
        qWarning("The stored rule %s of %s cannot be called", rules.StoredRule->constData(), rules.Property.name());
    return stored;
}

std::optional<QVariant> DeclaredDefault(const QObject& object, const char* name) {
    const TPropertyRules* rules = PropertyRulesOf(*object.metaObject(), name);
    if (!rules) return std::nullopt;
    return rules->Default;
}

bool IsStoredProp(const QObject& object, const char* name) {
    const TPropertyRules* rules = PropertyRulesOf(*object.metaObject(), name);
    return rules && IsStoredProp(object, *rules);
}

bool IsDefaultPropValue(const QObject& object, const char* name) {
    const TPropertyRules* rules = PropertyRulesOf(*object.metaObject(), name);
    if (!rules || !rules->Default) return false;
    const QVariant value = rules->Property.read(&object);
    // The value read has the enum's type while EnumValue made a plain int, so both are compared as
    // integers.
    if (rules->Property.isEnumType()) return value.toLongLong() == rules->Default->toLongLong();
    return value == *rules->Default;
}

}  // namespace qv8
