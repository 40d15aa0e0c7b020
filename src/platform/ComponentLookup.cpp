/*
 * The search is breadth-first over a queue seeded with the owner's children, so among equal names
 * the nearest to the owner wins.
 */
#include "qv8/platform/ComponentLookup.h"

#include <QWidget>

#include <deque>

namespace qv8 {
namespace {

bool OwnsItsOwnComponents(const QObject& object) {
    const auto* widget = qobject_cast<const QWidget*>(&object);
    return widget != nullptr && widget->isWindow();
}

}  // namespace

QObject* FindComponent(const QObject& owner, QStringView name) {
    if (name.isEmpty()) return nullptr;
    std::deque<QObject*> pending(owner.children().begin(), owner.children().end());
    while (!pending.empty()) {
        QObject* object = pending.front();
        pending.pop_front();
        // The name is tested before the window check, so a nested window can itself be found
        // although its children are never queued.
        if (QStringView(object->objectName()).compare(name, Qt::CaseInsensitive) == 0) return object;
        if (OwnsItsOwnComponents(*object)) continue;
        const QObjectList& children = object->children();
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return nullptr;
}

}  // namespace qv8
