#pragma once

#include <cstdint>

namespace qv8 {

// How a curve view draws the points of a plot (the square half-size is the
// view's PointSize).
enum class TMyPlotStyle : std::int32_t {
    Line,             // polyline through the points
    Squares,          // a square at each point, outlined and filled in the plot colour
    OpenSquares,      // outlined in the plot colour, filled with the view's background
    LineSquares,      // polyline plus filled squares
    LineOpenSquares,  // polyline plus open squares
};

// What the filter-response calculator needs of the curve view it draws into.
// The view implements it; the calculator stays free of any GUI code, and a
// test can stand in for the view. Colours are 0x00BBGGRR.
class ICurveView {
public:
    virtual ~ICurveView() = default;

    // Hands over one plot of count values at x = 0, 1, ... count - 1 (copied);
    // true when a plot with that id was replaced, false when one was added.
    virtual bool FFTDraw(const double* y, int count, int id, std::uint32_t colour, TMyPlotStyle style) = 0;
    // Places band handle index at value (x, y); kind 1 circle, 2 "LPF", 3 "HPF".
    virtual void DrawBlock(double y, double x, std::uint32_t colour, int index, bool hidden, int kind) = 0;
    // The read-out values of handle index.
    virtual void SetBlockParameter(int index, double frequency, double gain, double q, int type) = 0;
    // The selected band's read-out.
    virtual void DrawParam(int kind, double gain, double x, float frequency, double q, std::uint32_t colour) = 0;
    // The values under which the selected band's curve is filled.
    virtual void DrawCurveFill(int kind, const double* values, int count) = 0;
    // Switches the selected read-out and fill on or off.
    virtual void SetCurveDisplay(bool on) = 0;
};

}  // namespace qv8
