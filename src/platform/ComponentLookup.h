#pragma once

#include <QObject>
#include <QStringView>

namespace qv8 {

// The component of owner named name, compared without regard to case; nullptr
// when there is none or name is empty. A window owns every component placed
// on it, however deeply nested in its panels, so the search covers all
// descendants (nearer ones first) but does not enter another window placed
// inside this one: that window owns its own components.
QObject* FindComponent(const QObject& owner, QStringView name);

// The named component when it is of class T, else nullptr.
template <typename T>
T* FindComponentAs(const QObject& owner, QStringView name) {
    return qobject_cast<T*>(FindComponent(owner, name));
}

}  // namespace qv8
