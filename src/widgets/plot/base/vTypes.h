#pragma once

#include <QObject>

#include <cstdint>

namespace qv8::plot {

// The enumerations the instrument library publishes as property types; the
// namespace's meta-object makes their value names readable by name.
namespace vEnums {
Q_NAMESPACE

enum TvBevelStyle : std::uint8_t { ibsNone, ibsRaised, ibsLowered };
Q_ENUM_NS(TvBevelStyle)

enum TvAlignmentHorizontal : std::uint8_t { iahCenter, iahLeft, iahRight };
Q_ENUM_NS(TvAlignmentHorizontal)

enum TvRotationAngle : std::uint8_t { ira000, ira090, ira180, ira270 };
Q_ENUM_NS(TvRotationAngle)

enum TvFillDirection : std::uint8_t {
    ifdTopBottom,
    ifdBottomTop,
    ifdLeftRight,
    ifdRightLeft,
    ifdTopLeftBottomRight,
    ifdBottomRightTopLeft,
    ifdBottomLeftTopRight,
    ifdTopRightBottomLeft,
    ifdRectangleOut,
    ifdRectangleIn,
    ifdCircleOut,
    ifdCircleIn,
};
Q_ENUM_NS(TvFillDirection)

enum TvPrecisionStyle : std::uint8_t { ipsSignificantDigits, ipsFixedDecimalPoints };
Q_ENUM_NS(TvPrecisionStyle)

// Which side of a check box its caption stands on.
enum TLeftRight : std::uint8_t { taLeftJustify, taRightJustify };
Q_ENUM_NS(TLeftRight)

}  // namespace vEnums

using namespace vEnums;

}  // namespace qv8::plot
