/*
 * Gives the plot code its shared sets of named choices: line and marker looks, axis scales and
 * modes, tick kinds, text formats, tracking and alignment rules. Each set takes one byte and is
 * registered with Qt right after its declaration. The names are unscoped, so they land in
 * vPlotEnums itself and, through the using directive at the end, can be written bare throughout
 * qv8::plot; the prefixes keep the sets from clashing.
 */
#pragma once

#include <QObject>

#include <cstdint>

namespace qv8::plot {

// The enumerations the plot engine publishes as property types; the
// namespace's meta-object makes their value names readable by name.
namespace vPlotEnums {
Q_NAMESPACE

enum TvPlotDataStyle : std::uint8_t { ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature };
Q_ENUM_NS(TvPlotDataStyle)

enum TvPlotLineStyle : std::uint8_t { iplsSolid, iplsDash, iplsDot, iplsDashDot, iplsDashDotDot };
Q_ENUM_NS(TvPlotLineStyle)

enum TvPlotMarkerStyle : std::uint8_t {
    // Values count up from 0 in this order, so ipmsCharacter is 11; a new entry in the middle
    // would renumber those after it.
    ipmsCircle,
    ipmsSquare,
    ipmsDiamond,
    ipmsCross,
    ipmsPlus,
    ipmsTriangleUp,
    ipmsTriangleDown,
    ipmsTriangleLeft,
    ipmsTriangleRight,
    ipmsVerticalLine,
    ipmsHorizontalLine,
    ipmsCharacter,
};
Q_ENUM_NS(TvPlotMarkerStyle)

enum TvPlotScaleType : std::uint8_t { ipstLinear, ipstLog10 };
Q_ENUM_NS(TvPlotScaleType)

enum TvPlotCartesianStyle : std::uint8_t { ipcsNone, ipcsMaster, ipcsChild };
Q_ENUM_NS(TvPlotCartesianStyle)

enum TvPlotTickType : std::uint8_t { ipttMajor, ipttMinor };
Q_ENUM_NS(TvPlotTickType)

enum TvPlotTextFormat : std::uint8_t {
    iptfValue,
    iptfExponent,
    iptfPrefix,
    iptfDateTime,
    iptfPrice32nds,
    iptfThousands,
};
Q_ENUM_NS(TvPlotTextFormat)

enum TvPlotTrackingStyle : std::uint8_t {
    iptsScaleMinMax,
    iptsScaleMax,
    iptsScaleMin,
    iptsScrollSmooth,
    iptsScrollPage,
    iptsExpandCollapse,
    iptsExpandCollapseFast,
    iptsExpandMinMax,
};
Q_ENUM_NS(TvPlotTrackingStyle)

enum TvPlotTrackingIncrementStyle : std::uint8_t { iptisMinimum, iptisMajor, iptisMinor };
Q_ENUM_NS(TvPlotTrackingIncrementStyle)

enum TvPlotAlignFirstStyle : std::uint8_t { ipafsMin, ipafsMax, ipafsAuto, ipafsNone };
Q_ENUM_NS(TvPlotAlignFirstStyle)

enum TvPlotAxisMode : std::uint8_t { ipamScroll, ipamZoom };
Q_ENUM_NS(TvPlotAxisMode)

enum TvPlotGridLineStyle : std::uint8_t { ipglsSolid, ipglsDash, ipglsDot };
Q_ENUM_NS(TvPlotGridLineStyle)

}  // namespace vPlotEnums

using namespace vPlotEnums;

}  // namespace qv8::plot
