// The curve view's mouse support: its standard mouse events, and the plot
// navigation an owner may drive through MouseDown1 .. DblClick1.
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "controls/LMyFFTDraw.h"

namespace qv8 {

namespace {

using enum TShiftStateItem;

// Qt's buttons() is the state after the event, so a press includes its own button and a release no
// longer does.
TShiftState ShiftOf(const QMouseEvent& event, bool doubleClick = false) {
    return ShiftStateFrom(event.modifiers(), event.buttons(), doubleClick);
}

}  // namespace

// ---- Standard events ----

void LMyFFTDraw::mousePressEvent(QMouseEvent* event) {
    // Only the owner's handler runs here; a drag starts when the owner calls MouseDown1. That
    // method calls OnMouseDown itself, so it must not be called from this view's own OnMouseDown
    // handler.
    const QPoint at = event->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, MouseButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
}

void LMyFFTDraw::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, ShiftOf(*event), at.x(), at.y());
}

void LMyFFTDraw::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseUp) OnMouseUp(this, MouseButtonOf(event->button()), ShiftOf(*event), at.x(), at.y());
}

void LMyFFTDraw::mouseDoubleClickEvent(QMouseEvent* event) {
    // The QWidget default calls mousePressEvent, so the second press raises OnMouseDown before
    // OnDblClick.
    QWidget::mouseDoubleClickEvent(event);
    if (OnDblClick) OnDblClick(this);
}

// ---- Pixel to value ----

double LMyFFTDraw::PlotX(double px) const {
    // Maps the page's width linearly onto the range, or onto its logarithms. On a log axis from 1
    // to 5, the middle column gives 10 to the power 3, or 1000.
    const double w = FCurvePage.Width();
    const double left = FCurvePage.DestRect.Left;
    if (FXAxisFormat == TMyAxisFormat::Log) return std::pow(10.0, FLogXMin + (px - left) * (FLogXMax - FLogXMin) / w);
    return FXMin + (px - left) * (FXMax - FXMin) / w;
}

double LMyFFTDraw::PlotY(double py) const {
    const double h = FCurvePage.Height();
    const double top = FCurvePage.DestRect.Top;
    if (FYAxisFormat == TMyAxisFormat::Log)
        return std::pow(10.0, FLogYMin + (h - (py - top)) * (FLogYMax - FLogYMin) / h);
    // Rows grow downward while values grow upward, hence the flip. With -20 to 20 over 200 rows,
    // row 50 gives -20 + 150 * 40 / 200 = 10.
    return FYMin + (h - (py - top)) * (FYMax - FYMin) / h;
}

// ---- Navigation ----

void LMyFFTDraw::MouseDown1(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    if (button == TMouseButton::mbLeft) {
        // The shift state is compared as a whole, so an extra modifier or button matches neither
        // zoom nor box and the press becomes a pan.
        if (shift == (ssAlt | ssLeft) || shift == (ssAlt | ssRight))
            FZoomActive = true;
        else if (shift == (ssCtrl | ssLeft) && MouseControl)
            // A box drag needs its box: none starts while the mouse does not
            // control the plot, so switching control on mid-drag finds no
            // drag without a box.
            FBoxActive = true;
        else if (shift != (ssCtrl | ssLeft))
            FPanActive = true;
    }
    if (FBoxActive) {
        FBoxRect = TRect{x, y, x + 2, y + 2};
        FBoxAnchorX = x;
        FBoxAnchorY = y;
        update();
    }
    // Stored for every button, so the first move measures its distance from the press.
    FLastMouseX = x;
    FLastMouseY = y;
}

void LMyFFTDraw::MouseMove1(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
    const int dx = x - FLastMouseX;
    const int dy = y - FLastMouseY;
    // Updated even while MouseControl is off, so switching it on during a drag causes no jump.
    FLastMouseX = x;
    FLastMouseY = y;

    const double w = FCurvePage.Width();
    const double h = FCurvePage.Height();
    const bool logX = FXAxisFormat == TMyAxisFormat::Log;
    const bool logY = FYAxisFormat == TMyAxisFormat::Log;
    // The mouse step in axis units, or in decades on a log axis. An empty page gives 0, which
    // leaves the range as it is.
    const double deltaX = w > 0 ? (logX ? FLogXMax - FLogXMin : FXMax - FXMin) * dx / w : 0;
    const double deltaY = h > 0 ? (logY ? FLogYMax - FLogYMin : FYMax - FYMin) * dy / h : 0;

    if (MouseControl) {
        const auto apply = [this](double xMin, double xMax, double yMin, double yMax) {
            SetXYMinMax(xMin, xMax, yMin, yMax);
            if (!FAutoRedraw) {
                DrawAllPlots();
                DrawXAxisLabels();
                DrawYAxisLabels();
            }
        };
        if (FPanActive) {
            const double yShift = logY ? std::pow(10.0, deltaY) : deltaY;
            const double xShift = logX ? std::pow(10.0, deltaX) : deltaX;
            // The range moves against the mouse in x so the curve follows it: 0 to 1000 over 500
            // pixels, dragged 50 right, becomes -100 to 900. On a log axis the shift is a factor:
            // one decade turns 100 to 10000 into 10 to 1000.
            apply(logX ? FXMin / xShift : FXMin - xShift, logX ? FXMax / xShift : FXMax - xShift,
                  logY ? FYMin * yShift : FYMin + yShift, logY ? FYMax * yShift : FYMax + yShift);
        }
        if (FZoomActive) {
            const double yStep = logY ? std::pow(10.0, deltaY) : deltaY;
            const double xStep = logX ? std::pow(10.0, deltaX) : deltaX;
            // Both ends move by the same step. Dragging right narrows the x range, 0 to 1000
            // becoming 100 to 900 for a step of 100; dragging down widens the y range. The
            // opposite directions reverse this.
            apply(logX ? FXMin * xStep : FXMin + xStep, logX ? FXMax / xStep : FXMax - xStep,
                  logY ? FYMin / yStep : FYMin - yStep, logY ? FYMax * yStep : FYMax + yStep);
        }
        if (FBoxActive && FBoxRect) {
            // The drag may go any way from the anchor, yet the box keeps Left <= Right and Top <=
            // Bottom: anchor (100, 80) and mouse (60, 120) give 60, 80, 100, 120.
            const int left = std::min(x, FBoxAnchorX);
            const int top = std::min(y, FBoxAnchorY);
            FBoxRect = TRect{left, top, left + std::abs(x - FBoxAnchorX), top + std::abs(y - FBoxAnchorY)};
            update();
        }
    }
    FMouseX = PlotX(x);
    FMouseY = PlotY(y);
    // The coordinates are refreshed during a box drag but not while panning or zooming.
    if (!FPanActive && !FZoomActive) DrawMouseCoord();
}

void LMyFFTDraw::MouseUp1(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    FPanActive = false;
    FZoomActive = false;
    if (FBoxActive && MouseControl && FBoxRect) {
        const TRect box = *FBoxRect;
        FBoxRect.reset();
        update();
        // All four edges are converted before the call changes the range. The lower edge of the
        // box is the smaller y value, so Bottom comes first.
        SetXYMinMax(PlotX(box.Left), PlotX(box.Right), PlotY(box.Bottom), PlotY(box.Top));
    }
    // Any button's release ends the drag; if MouseControl went off meanwhile, the box is dropped
    // without zooming.
    FBoxRect.reset();
    FBoxActive = false;
}

void LMyFFTDraw::DblClick1() {
    if (OnDblClick) OnDblClick(this);
    // The owner's handler has run either way, and may itself have changed MouseControl for this
    // click.
    if (!MouseControl) return;
    FindYMaxMin();
    FindXMaxMin();
    DrawPlotsAndLabels();
}

void LMyFFTDraw::DrawMouseCoord() {
    if (!FShowCoordinates || !Visible() || FMouseCoordPage.Empty()) return;
    FMouseCoordPage.AssignFont(FMouseCoordFont);
    FMouseCoordPage.Clear(FColor);
    TCanvas& canvas = FMouseCoordPage.Canvas();
    const QString xText = QStringLiteral("x = ") + FormatLabel(FMouseX, FXLabelFormat, FXLabelPrecision, FXLabelDigits);
    const QString yText = QStringLiteral("y = ") + FormatLabel(FMouseY, FYLabelFormat, FYLabelPrecision, FYLabelDigits);
    WritePageText(FMouseCoordPage, 0, 0, xText);
    // Measured after the font is assigned; a text height of 13 puts the second line at row 16.
    WritePageText(FMouseCoordPage, 0, canvas.TextHeight(yText) + 3, yText);
    UpdatePaintPage(FMouseCoordPage);
}

// The rubber box of a box drag: a dotted outline that inverts what lies
// under it, drawn over the control's picture at each paint (so nothing has
// to be erased by drawing it again).
void LMyFFTDraw::PaintBox(QWidget& control) {
    if (!FBoxRect) return;
    QPainter painter(&control);
    // Difference with white turns each colour channel c into 255 - c, so the outline shows on dark
    // and light ground.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const TRect& box = *FBoxRect;
    // A one-pixel outline covers one column and row more than the size given to drawRect, hence
    // the - 1.
    painter.drawRect(box.Left, box.Top, box.Width() - 1, box.Height() - 1);
}

}  // namespace qv8
