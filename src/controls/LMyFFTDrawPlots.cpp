/*
 * Holds the plot list's data operations and the stored state of the band handles and the selected
 * read-out. Changes to the plots go through the list, after which the X and Y extremes are
 * searched again and, with automatic redraw on, the pages are drawn. Taking over another view's
 * plots also lays the pages out anew. The handle and read-out methods only store values and paint
 * nothing themselves.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/LMyFFTDraw.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

// ---------------------------------------------------------------------------
// Plot data

void LMyFFTDraw::RescanAndDraw() {
    // The pages are drawn but not copied to the backing image, so the new plot reaches the screen
    // only with a later page update, such as RedrawScreen or a repaint.
    FindXMaxMin();
    FindYMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabelsNoUpdate();
}

bool LMyFFTDraw::FFTDraw(const double* x, const double* y, int count, int id, TColor colour, TMyPlotStyle style) {
    const bool replaced = FPlotList->AddOrReplace(x, y, count, id, colour, style);
    RescanAndDraw();
    return replaced;
}

// Without X values each point lies at its index: four values get X = 0, 1, 2, 3. A negative count
// gives an empty X array.
bool LMyFFTDraw::FFTDraw(const double* y, int count, int id, std::uint32_t colour, TMyPlotStyle style) {
    std::vector<double> x(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    return FFTDraw(x.data(), y, count, id, colour, style);
}

bool LMyFFTDraw::FFTDraw(const double* y, int count, double x0, double x1, int id, TColor colour,
                         TMyPlotStyle style) {
    std::vector<double> x(static_cast<std::size_t>(std::max(count, 0)));
    // One point has no spacing: it lies at x0.
    const double step = count > 1 ? (x1 - x0) / (count - 1) : 0;
    // Each X is worked out from x0 rather than from its predecessor, so rounding errors do not add
    // up along the curve.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = x0 + static_cast<double>(i) * step;
    return FFTDraw(x.data(), y, count, id, colour, style);
}

bool LMyFFTDraw::RemovePlot(int id) {
    if (!FPlotList->Remove(id)) return false;
    RescanAndDraw();
    return true;
}

// Draws just this plot over its old image, which works because the shape is unchanged. It lies on
// top of the other plots until the next full drawing, and it is drawn even with automatic redraw
// off.
bool LMyFFTDraw::SetPlotColor(TColor colour, int id) {
    TPlotListMember* plot = FPlotList->Find(id);
    if (!plot) return false;
    plot->Color = colour;
    DrawOnePlot(*plot);
    RedrawScreen();
    return true;
}

bool LMyFFTDraw::SetPlotStyle(TMyPlotStyle style, int id) {
    TPlotListMember* plot = FPlotList->Find(id);
    if (!plot) return false;
    plot->Style = style;
    // Unlike a new colour, a new style can take lines or squares away, so the whole curve page is
    // cleared and redrawn. The backing image is not updated here.
    if (FAutoRedraw) DrawAllPlots();
    return true;
}

// For an unknown id the result is false and the output argument keeps its old value; the other
// getters below do the same.
bool LMyFFTDraw::GetPlotStyle(TMyPlotStyle& style, int id) const {
    const TPlotListMember* plot = FPlotList->Find(id);
    if (plot) style = plot->Style;
    return plot != nullptr;
}

bool LMyFFTDraw::GetPlotColor(TColor& colour, int id) const {
    const TPlotListMember* plot = FPlotList->Find(id);
    if (plot) colour = plot->Color;
    return plot != nullptr;
}

bool LMyFFTDraw::GetPlotNumPoints(int& count, int id) const {
    const TPlotListMember* plot = FPlotList->Find(id);
    if (plot) count = plot->NumPoints;
    return plot != nullptr;
}

// The caller's array must have room for all the plot's X values; GetPlotNumPoints tells the number
// of points beforehand.
bool LMyFFTDraw::GetPlotX(double* x, int id) const {
    const TPlotListMember* plot = FPlotList->Find(id);
    if (plot) std::copy(plot->X.begin(), plot->X.end(), x);
    return plot != nullptr;
}

bool LMyFFTDraw::GetPlotY(double* y, int id) const {
    const TPlotListMember* plot = FPlotList->Find(id);
    if (plot) std::copy(plot->Y.begin(), plot->Y.end(), y);
    return plot != nullptr;
}

void LMyFFTDraw::AssignPlot(const LMyFFTDraw& other) {
    if (&other == this) return;
    // The list is copied, so this view owns its plots and later changes to the other view's list
    // do not replace it.
    FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
    // The properties come before the layout, which reads the label and title switches and the
    // fonts they bring. The call is virtual, so a phase view also takes over its scale and unit.
    AssignPlotProperties(other);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDraw::AssignPlotData(const LMyFFTDraw& other) {
    // Only the plots change hands; switches, fonts and colours stay this view's own. Given itself,
    // the view skips the copy but still rescans and lays out.
    if (&other != this) FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDraw::AppendPlotData(const LMyFFTDraw& other) {
    FPlotList->Append(*other.FPlotList);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

// Straight into the fields, no setters; not the sample rate, the log limits,
// or the control's size, colour and place.
void LMyFFTDraw::AssignPlotProperties(const LMyFFTDraw& other) {
    // Copied with the rest, so the test at the end follows the other view's setting, not the one
    // this view had before.
    FAutoRedraw = other.FAutoRedraw;
    FAxisColor = other.FAxisColor;
    FAxisStyle = other.FAxisStyle;
    FXAxisFormat = other.FXAxisFormat;
    FYAxisFormat = other.FYAxisFormat;
    FShowXLabel = other.FShowXLabel;
    FShowYLabel = other.FShowYLabel;
    FShowCoordinates = other.FShowCoordinates;
    FYAutoScale = other.FYAutoScale;
    FXAutoScale = other.FXAutoScale;
    FYMax = other.FYMax;
    FYMin = other.FYMin;
    FXMax = other.FXMax;
    FXMin = other.FXMin;
    FXLabelPrecision = other.FXLabelPrecision;
    FYLabelPrecision = other.FYLabelPrecision;
    FXLabelDigits = other.FXLabelDigits;
    FYLabelDigits = other.FYLabelDigits;
    FYLabelFormat = other.FYLabelFormat;
    FXLabelFormat = other.FXLabelFormat;
    FPointSize = other.FPointSize;
    FShowHorzGrid = other.FShowHorzGrid;
    FShowVertGrid = other.FShowVertGrid;
    FShowHorzTicks = other.FShowHorzTicks;
    FShowVertTicks = other.FShowVertTicks;
    FVertTickLength = other.FVertTickLength;
    FHorzTickLength = other.FHorzTickLength;
    FNumHorzGrid = other.FNumHorzGrid;
    FNumVertGrid = other.FNumVertGrid;
    FGridColor = other.FGridColor;
    MouseControl = other.MouseControl;
    FShowXTitle = other.FShowXTitle;
    FShowYTitle = other.FShowYTitle;
    FShowPlotTitle = other.FShowPlotTitle;
    FXTitle = other.FXTitle;
    FYTitle = other.FYTitle;
    FPlotTitle = other.FPlotTitle;
    FPlotTitleFont = other.FPlotTitleFont;
    FAxisTitleFont = other.FAxisTitleFont;
    FAxisLabelFont = other.FAxisLabelFont;
    FMouseCoordFont = other.FMouseCoordFont;
    FFTNuimber = other.FFTNuimber;
    // This redraw uses the page sizes of the last layout; AssignPlot runs the layout itself
    // afterwards.
    if (FAutoRedraw) Redraw();
}

// ---------------------------------------------------------------------------
// Band handles and the selected read-out (stored here; drawn by the overlays)

void LMyFFTDraw::DrawBlock(double y, double x, std::uint32_t colour, int index, bool hidden, int kind) {
    // An index outside the handle table is ignored, here and in the two setters below.
    if (index < 0 || index >= kHandleCount) return;
    TBandHandle& handle = FHandles[index];
    handle.X = x;
    handle.Y = y;
    handle.Color = colour;
    handle.Hidden = hidden;
    handle.Kind = kind;
    // X and Y stay in plot units, and the screen place is derived from them. ResizePaintPage
    // derives it again after each layout, so the handle follows a change of size.
    SetBlockPosition(ScreenX(x), ScreenY(y), index);
}

void LMyFFTDraw::SetBlockParameter(int index, double frequency, double gain, double q, int type) {
    if (index < 0 || index >= kHandleCount) return;
    TBandHandle& handle = FHandles[index];
    handle.Frequency = frequency;
    handle.Gain = gain;
    handle.Q = q;
    handle.Type = type;
}

// Keeps the exact place next to the whole pixel: 12.7 is stored as it is in ScreenX and as 12 in
// Pos. The handle's plot coordinates are not touched.
void LMyFFTDraw::SetBlockPosition(double sx, double sy, int index) {
    if (index < 0 || index >= kHandleCount) return;
    TBandHandle& handle = FHandles[index];
    handle.ScreenX = sx;
    handle.ScreenY = sy;
    handle.Pos = QPoint(Trunc(sx), Trunc(sy));
}

QPoint LMyFFTDraw::GetBlockPos(int index) const {
    // A bad index gives the point (0, 0), which a caller cannot tell from a handle really placed
    // there.
    return index >= 0 && index < kHandleCount ? FHandles[index].Pos : QPoint();
}

void LMyFFTDraw::DrawParam(int kind, double gain, double x, float frequency, double q, std::uint32_t colour) {
    FReadOut.Kind = kind;
    FReadOut.Gain = gain;
    FReadOut.X = x;
    FReadOut.Frequency = frequency;
    FReadOut.Q = q;
    FReadOut.Color = colour;
}

void LMyFFTDraw::DrawCurveFill(int kind, const double* values, int count) {
    FReadOut.FillKind = kind;
    // The values are copied, so the caller's array need not outlive the call. At most 4096 are
    // kept: a count of 5000 keeps the first 4096, and a negative count empties the fill.
    FReadOut.Fill.assign(values, values + std::clamp(count, 0, 4096));
}

void LMyFFTDraw::SetCurveDisplay(bool on) { FCurveDisplay = on; }

}  // namespace qv8
