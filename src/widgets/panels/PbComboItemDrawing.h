// What the panel combo box's own drawing of an item and its list's drawing share.
#pragma once

#include <QComboBox>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QVariant>

#include "qv8/platform/Rect.h"

namespace qv8 {

// How far in from an owner-drawn item's left edge the box's own drawing
// puts its text.
inline constexpr int kOwnerDrawTextIndent = 2;

// The mark QComboBox::insertSeparator gives a row.
inline bool IsSeparatorMark(const QVariant& description) {
    return description.toString() == QLatin1String("separator");
}

inline bool IsSeparator(const QModelIndex& index) { return IsSeparatorMark(index.data(Qt::AccessibleDescriptionRole)); }

inline bool IsSeparator(const QComboBox& box, int index) {
    return IsSeparatorMark(box.itemData(index, Qt::AccessibleDescriptionRole));
}

inline TRect ToTRect(const QRect& rect) { return Bounds(rect.x(), rect.y(), rect.width(), rect.height()); }

}  // namespace qv8
