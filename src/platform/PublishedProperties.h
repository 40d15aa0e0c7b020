#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <optional>

namespace qv8 {

// What a stored layout needs beyond Qt's own property access: a property's
// declared default (a value equal to it is not written) and its stored rule.
// Both are declared beside the Q_PROPERTY, as class information:
//
//     Q_PROPERTY(TColor Color READ Color WRITE SetColor)
//     Q_CLASSINFO("default Color", "0xFF000005")
//     Q_CLASSINFO("stored Color", "IsColorStored")  // a Q_INVOKABLE bool method
//
// The default is text in the property's terms: an enumerator's name (names
// joined by "|" for flags), True or False, an integer (decimal or 0x hex,
// negative ones allowed), a number with a decimal point, or the text itself.
// A derived class may declare another default for an inherited property; the
// most derived declaration counts. Q_PROPERTY's STORED false marks a property
// that is never stored.

// What a class declares about one of its properties by name: the property
// that name finds (the most derived one), its stored rule and its declared
// default, converted. The class information is searched and converted once
// per class and property; layout writers ask for every property of every
// object they write.
struct TPropertyRules {
    QMetaProperty Property;
    // The stored rule's method name, when one is declared.
    std::optional<QByteArray> StoredRule;
    std::optional<QVariant> Default;
};

// The rules of the property name of that class; null when it has no such
// property. The rules live as long as the program.
const TPropertyRules* PropertyRulesOf(const QMetaObject& meta, const char* name);

// IsStoredProp for the object's property with these rules (taken from the
// object's own class).
bool IsStoredProp(const QObject& object, const TPropertyRules& rules);

// The declared default of the object's property name, as a value of the
// property's type; none when no default is declared or the text does not
// convert.
std::optional<QVariant> DeclaredDefault(const QObject& object, const char* name);

// True when the property exists, is not STORED false, and its stored rule,
// if any, answers true for the object.
bool IsStoredProp(const QObject& object, const char* name);

// True when the property has a declared default and its value equals it.
bool IsDefaultPropValue(const QObject& object, const char* name);

// Whether a layout writer writes the property: stored and not at its default.
inline bool ShouldWriteProp(const QObject& object, const char* name) {
    return IsStoredProp(object, name) && !IsDefaultPropValue(object, name);
}

}  // namespace qv8
