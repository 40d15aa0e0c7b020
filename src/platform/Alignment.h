#pragma once

#include <QObject>

namespace qv8 {

// The platform's enumerations that controls publish as property types, in a
// namespace of their own so that its meta-object makes their value names
// readable and writable by name; the using directive below makes them plain
// qv8 names.
namespace PlatformEnums {
Q_NAMESPACE

// The horizontal alignment of a control's text.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

// The relief of a panel's bevel.
enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TPanelBevel)

// The figure a shape control draws.
enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
Q_ENUM_NS(TShapeType)

}  // namespace PlatformEnums

using namespace PlatformEnums;

}  // namespace qv8
