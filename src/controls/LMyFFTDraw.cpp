/*
 * Stores the view's settings and keeps its axis limits fit for turning values into curve-page
 * pixels. A setter stores its value, lays the pages out again where their sizes may change, and as
 * a rule draws only while FAutoRedraw is on, so an owner can hold drawing off through many
 * changes. Limits come from the caller or, with autoscale, from a scan of the plot list;
 * CompareMaxMin then parts equal limits and CalculateLogMaxMin refreshes the logarithms. ScreenX
 * and ScreenY divide by the limits' span and read those stored logarithms, so both steps must
 * follow a change of limits.
 */
#include "controls/LMyFFTDraw.h"

#include <algorithm>
#include <cmath>

namespace qv8 {

LMyFFTDraw::LMyFFTDraw(QWidget* parent)
    : QWidget(parent), FPlotList(std::make_unique<TPlotList>()), FBacking(*this) {
    // The view paints all its pixels itself, so Qt need not erase the background before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(500, 250);
    FPlotTitleFont.SetColor(0xFF00);
    FAxisTitleFont.SetColor(0xFF00);
    FAxisLabelFont.SetColor(0xFFFF);
    FMouseCoordFont.SetColor(0xFF00);
}

LMyFFTDraw::~LMyFFTDraw() = default;

void LMyFFTDraw::Change() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// Setters

void LMyFFTDraw::LayOutAndRedraw() {
    // The layout runs even with FAutoRedraw off, so page sizes follow the settings at once and
    // only the drawing waits.
    ResizePaintPage();
    if (FAutoRedraw) Redraw();
}

void LMyFFTDraw::SetAutoRedraw(bool value) {
    FAutoRedraw = value;
    if (value) Redraw();
}

void LMyFFTDraw::ResumeAutoRedraw() {
    // Qt's isVisible() also needs the parents to be shown, unlike the view's own Visible(), which
    // looks at its own flag alone.
    if (isVisible()) {
        SetAutoRedraw(true);
        return;
    }
    // The flag is set directly because SetAutoRedraw would draw now; later setters draw again as
    // usual.
    FAutoRedraw = true;
    FRedrawPending = true;
}

void LMyFFTDraw::SetAxisColor(TColor value) {
    FAxisColor = value;
    DrawAxis();
}

void LMyFFTDraw::SetAxisStyle(TMyAxisStyle value) {
    FAxisStyle = value;
    if (FAutoRedraw) DrawPlotsAndLabels();
}

// Makes the limits usable for a logarithm. With autoscale off, limits of -18 and 18 become 1.8 and
// 18, one decade, with logarithms of about 0.255 and 1.255. The changed limits stay when the axis
// later returns to linear, unless autoscale rescans the plots.
void LMyFFTDraw::ApplyLogFormatLimits(TMyAxisFormat format, double& max, double& min, double& logMax,
                                      double& logMin) {
    if (format != TMyAxisFormat::Log) return;
    if (max <= 0) {
        max = 10;
        min = 1;
    } else if (min <= 0) {
        min = max * 0.1;
    }
    logMax = std::log10(max);
    logMin = std::log10(min);
}

void LMyFFTDraw::SetXAxisFormat(TMyAxisFormat value) {
    FXAxisFormat = value;
    FindXMaxMin();
    ApplyLogFormatLimits(value, FXMax, FXMin, FLogXMax, FLogXMin);
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDraw::SetYAxisFormat(TMyAxisFormat value) {
    // The format is stored first because the rescan corrects the limits by it. With autoscale on,
    // that rescan has already made them positive, so ApplyLogFormatLimits leaves them as they are.
    FYAxisFormat = value;
    FindYMaxMin();
    ApplyLogFormatLimits(value, FYMax, FYMin, FLogYMax, FLogYMin);
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDraw::SetShowXLabel(bool value) {
    FShowXLabel = value;
    LayOutAndRedraw();
}

void LMyFFTDraw::SetShowYLabel(bool value) {
    FShowYLabel = value;
    LayOutAndRedraw();
}

void LMyFFTDraw::SetShowCoordinates(bool value) {
    FShowCoordinates = value;
    LayOutAndRedraw();
}

void LMyFFTDraw::SetYAutoScale(bool value) {
    FYAutoScale = value;
    // When autoscale is switched off this returns at once, and the last limits stay in force.
    FindYMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDraw::SetXAutoScale(bool value) {
    FXAutoScale = value;
    FindXMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

// Autoscale is left as it is, so while it is on the next rescan replaces these limits.
void LMyFFTDraw::SetXYMinMax(double xMin, double xMax, double yMin, double yMax) {
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    CompareMaxMin();
    CalculateLogMaxMin();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDraw::SetYMax(double value) { SetXYMinMax(FXMin, FXMax, FYMin, value); }
// Equal limits are parted by moving the maximum: on a linear axis, setting YMin to 18 while YMax
// is 18 gives 18 to 19.
void LMyFFTDraw::SetYMin(double value) { SetXYMinMax(FXMin, FXMax, value, FYMax); }
void LMyFFTDraw::SetXMax(double value) { SetXYMinMax(FXMin, value, FYMin, FYMax); }
void LMyFFTDraw::SetXMin(double value) { SetXYMinMax(value, FXMax, FYMin, FYMax); }

void LMyFFTDraw::SetLabelSettingAndLayOut(bool xAxis) {
    if (xAxis) {
        // Setting the flag to its own value changes nothing but runs that setter's layout and
        // redraw.
        SetShowXLabel(FShowXLabel);
    } else {
        SetShowYLabel(FShowYLabel);
    }
}

void LMyFFTDraw::SetXLabelPrecision(int value) {
    FXLabelPrecision = value;
    SetLabelSettingAndLayOut(true);
}

void LMyFFTDraw::SetYLabelPrecision(int value) {
    FYLabelPrecision = value;
    SetLabelSettingAndLayOut(false);
}

void LMyFFTDraw::SetXLabelDigits(int value) {
    FXLabelDigits = value;
    SetLabelSettingAndLayOut(true);
}

void LMyFFTDraw::SetYLabelDigits(int value) {
    FYLabelDigits = value;
    SetLabelSettingAndLayOut(false);
}

void LMyFFTDraw::SetXLabelFormat(TStringFloatFormat value) {
    FXLabelFormat = value;
    SetLabelSettingAndLayOut(true);
}

void LMyFFTDraw::SetYLabelFormat(TStringFloatFormat value) {
    FYLabelFormat = value;
    SetLabelSettingAndLayOut(false);
}

void LMyFFTDraw::SetPointSize(int value) {
    FPointSize = std::clamp(value, 1, 10);
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetShowHorzGrid(bool value) {
    FShowHorzGrid = value;
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetShowVertGrid(bool value) {
    FShowVertGrid = value;
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetShowHorzTicks(bool value) {
    FShowHorzTicks = value;
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetShowVertTicks(bool value) {
    FShowVertTicks = value;
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetVertTickLength(int value) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // The bound is the height at the time of the call: 6 set on a view 4 high is stored as 4 and
    // does not grow back with the view.
    FVertTickLength = std::clamp(value, 0, std::max(height(), 0));
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetHorzTickLength(int value) {
    FHorzTickLength = std::clamp(value, 0, std::max(width(), 0));
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetNumHorzGrid(int value) {
    FNumHorzGrid = std::max(value, 0);
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDraw::SetNumVertGrid(int value) {
    FNumVertGrid = std::max(value, 0);
    if (FAutoRedraw) DrawPlotsAndLabels();
}

void LMyFFTDraw::SetGridColor(TColor value) {
    FGridColor = value;
    if (FAutoRedraw) DrawAllPlots();
}

void LMyFFTDraw::SetShowXTitle(bool value) {
    FShowXTitle = value;
    LayOutAndRedraw();
}

void LMyFFTDraw::SetShowYTitle(bool value) {
    FShowYTitle = value;
    LayOutAndRedraw();
}

void LMyFFTDraw::SetShowPlotTitle(bool value) {
    FShowPlotTitle = value;
    LayOutAndRedraw();
}

void LMyFFTDraw::SetXTitle(const QString& value) {
    FXTitle = value;
    if (FAutoRedraw) DrawTitles();
}

void LMyFFTDraw::SetYTitle(const QString& value) {
    FYTitle = value;
    ResizePaintPage();
    if (FAutoRedraw) DrawTitles();
}

void LMyFFTDraw::SetPlotTitle(const QString& value) {
    FPlotTitle = value;
    if (FAutoRedraw) DrawTitles();
}

void LMyFFTDraw::SetPlotTitleFont(const TFont& value) {
    FPlotTitleFont = value;
    FPlotTitlePage.AssignFont(value);
    LayOutAndRedraw();
}

void LMyFFTDraw::SetAxisTitleFont(const TFont& value) {
    FAxisTitleFont = value;
    FXTitlePage.AssignFont(value);
    FYTitlePage.AssignFont(value);
    LayOutAndRedraw();
}

void LMyFFTDraw::SetAxisLabelFont(const TFont& value) {
    FAxisLabelFont = value;
    FXLabelPage.AssignFont(value);
    FYLabelPage.AssignFont(value);
    LayOutAndRedraw();
}

void LMyFFTDraw::SetMouseCoordFont(const TFont& value) {
    FMouseCoordFont = value;
    FMouseCoordPage.AssignFont(value);
    ResizePaintPage();
    if (FAutoRedraw) DrawPlotsAndLabels();
}

// ---------------------------------------------------------------------------
// Value to pixel and limits

double LMyFFTDraw::ScreenX(double x) const {
    const double w = FCurvePage.Width();
    if (FXAxisFormat == TMyAxisFormat::Log) {
        // Zero and negative values have no logarithm and are placed one decade below XMin. With
        // limits 10 to 1000 and a page 400 wide, x = 100 lands on 200 and x = 0 on -200, left of
        // the page.
        const double lx = x > 0 ? std::log10(x) : std::log10(FXMin * 0.1);
        return w * (lx - FLogXMin) / (FLogXMax - FLogXMin);
    }
    return w * (x - FXMin) / (FXMax - FXMin);
}

double LMyFFTDraw::ScreenY(double y) const {
    const double h = FCurvePage.Height();
    if (FYAxisFormat == TMyAxisFormat::Log) {
        const double ly = y > 0 ? std::log10(y) : std::log10(FYMin * 0.1);
        return h - h * (ly - FLogYMin) / (FLogYMax - FLogYMin);
    }
    // Rows grow downwards, hence the subtraction: with limits -18 to 18 and a height of 200, y = 9
    // gives 200 - 200 * 27 / 36 = 50.
    return h - h * (y - FYMin) / (FYMax - FYMin);
}

double LMyFFTDraw::FFTPosition(double frequency) const {
    // The enum's numeric values enter the arithmetic, so their order matters. With n4096 and
    // n48000 the sweep has 4096 points up to 24000 Hz: 1 Hz lies at 0, 1000 Hz near 2805 and 24000
    // Hz at 4096. Frequencies below 1 Hz give negative positions.
    const double points = std::ldexp(256.0, static_cast<int>(FFTNuimber));
    const double nyquist = 24000.0 * (static_cast<int>(SampleRate) + 1);
    return points * std::log10(frequency) / std::log10(nyquist);
}

void LMyFFTDraw::CompareMaxMin() {
    // Equal limits would make ScreenY divide by zero. A flat plot at 5 gets 5 to 6 on a linear
    // axis and 5 to 50 on a log one. Equal limits of 0 stay equal on a log axis until
    // CalculateLogMaxMin replaces them.
    if (FYMax == FYMin) FYMax = FYAxisFormat == TMyAxisFormat::Log ? FYMin * 10 : FYMax + 1;
    if (FXMax == FXMin) FXMax = FXAxisFormat == TMyAxisFormat::Log ? FXMin * 10 : FXMax + 1;
}

void LMyFFTDraw::CalculateLogMaxMin() {
    if (FXAxisFormat == TMyAxisFormat::Log) {
        // The maximum is mended first because the minimum is derived from it.
        if (FXMax <= 0) FXMax = 10;
        if (FXMin <= 0) FXMin = FXMax * 0.1;
        FLogXMax = std::log10(FXMax);
        FLogXMin = std::log10(FXMin);
    }
    if (FYAxisFormat == TMyAxisFormat::Log) {
        if (FYMax <= 0) FYMax = 10;
        // Y opens two decades where X opens one: a maximum of 18 gives a minimum of 0.18 here and
        // 1.8 on X.
        if (FYMin <= 0) FYMin = FYMax * 0.01;
        FLogYMax = std::log10(FYMax);
        FLogYMin = std::log10(FYMin);
    }
}

namespace {

// The range of the finite values of one coordinate of every plot that has
// points; false when there are none.
bool RangeOfPlots(const TPlotList& list, bool xValues, double& max, double& min) {
    bool found = false;
    for (const TPlotListMember* plot = list.Head(); plot; plot = plot->Next.get()) {
        for (const double value : xValues ? plot->X : plot->Y) {
            // One NaN or infinity would spoil the scale for every plot, so such values are passed
            // over.
            if (!std::isfinite(value)) continue;
            // The first finite value overwrites the limits of the previous scan; otherwise the
            // range could grow but never shrink. With no finite value, max and min are left
            // untouched.
            if (!found) max = min = value;
            found = true;
            max = std::max(max, value);
            min = std::min(min, value);
        }
    }
    return found;
}

}  // namespace

void LMyFFTDraw::FindYMaxMin() {
    if (!FYAutoScale) return;
    if (!RangeOfPlots(*FPlotList, false, FYMax, FYMin)) {
        // With nothing to scale by, the axis shows -1 to 1; on a log axis CalculateLogMaxMin then
        // raises the minimum to 0.01.
        FYMax = 1;
        FYMin = -1;
    }
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDraw::FindXMaxMin() {
    if (!FXAutoScale) return;
    if (!RangeOfPlots(*FPlotList, true, FXMax, FXMin)) {
        FXMax = 1;
        FXMin = -1;
    }
    // Both calls cover both axes, so a scan of X also mends Y limits that are equal or, on a log
    // axis, not positive.
    CompareMaxMin();
    CalculateLogMaxMin();
}

}  // namespace qv8
