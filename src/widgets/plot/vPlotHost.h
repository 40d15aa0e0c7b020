#pragma once

#include <QPoint>
#include <QString>

#include <vector>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Cursors.h"
#include "qv8/platform/Rect.h"

class QMenu;

namespace qv8 {
class TCanvas;
}

namespace qv8::plot {

struct TvPlotEvents;

class TvPlotObject;
class TvPlotAxis;
struct TvHintData;
struct TvPlotMouseData;

// What an axis needs of a channel: which axes it uses and the range of its
// data (null and empty points skipped), scanned or from the running totals.
class IvPlotChannelData {
public:
    virtual ~IvPlotChannelData() = default;
    virtual QString XAxisName() const = 0;
    virtual QString YAxisName() const = 0;
    virtual double GetXMin() const = 0;
    virtual double GetXMax() const = 0;
    virtual double GetYMin() const = 0;
    virtual double GetYMax() const = 0;
    virtual double RunningXMin() const = 0;
    virtual double RunningXMax() const = 0;
    virtual double RunningYMin() const = 0;
    virtual double RunningYMax() const = 0;
};

// The plot as its objects see it. Plot objects are not widgets and are not
// parented to the plot (its managers own them); everything they need of the
// plot goes through this interface, so the objects are tested against a fake
// host before the plot component exists.
//
// The event operations fire the plot event of the object's kind (a press on
// an X axis is OnMouseDownXAxis) with the object's index in its manager; the
// host fires nothing while it is loading.
class IvPlotHost {
public:
    virtual ~IvPlotHost() = default;

    // ---- State ----
    virtual bool IsLoading() const = 0;
    // A strip-chart plot (its X axes scroll by default).
    virtual bool IsStripChart() const = 0;
    // The plot's design state (its OnGetDesigning may say otherwise): the
    // OPC items of its channels stay unconnected while it is designed.
    virtual bool IsDesigning() const { return false; }
    // The replacement of a text of the plot's own user interface.
    virtual QString TranslateString(const QString& text) const = 0;
    // A canvas with the plot's fonts to measure texts on outside a paint.
    virtual TCanvas& MeasureCanvas() = 0;
    // The column separator of the plot's data and log files (',' or tab).
    virtual QChar DataFileColumnSeparatorChar() const { return QLatin1Char(','); }
    // Whether property files skip values equal to their defaults.
    virtual bool DifferentialPropertySave() const { return true; }

    // ---- Per-kind events of the plot ----
    virtual void DoObjectMouseDown(TvPlotObject* object, TMouseButton button, TShiftState shift, int x, int y) = 0;
    virtual void DoObjectMouseMove(TvPlotObject* object, TShiftState shift, int x, int y) = 0;
    virtual void DoObjectMouseUp(TvPlotObject* object, TMouseButton button, TShiftState shift, int x, int y) = 0;
    virtual void DoObjectMouseWheel(TvPlotObject* object, int wheelDelta, TShiftState shift, int x, int y) = 0;
    virtual void DoObjectPopupMenu(TvPlotObject* object, bool& cancel, int screenX, int screenY) = 0;
    virtual void DoObjectGotFocus(TvPlotObject* object) = 0;
    virtual void DoObjectLostFocus(TvPlotObject* object) = 0;
    virtual void DoObjectGetMouseCursor(TvPlotObject* object, TCursor& cursor) = 0;
    virtual void DoObjectCustomizeHint(TvPlotObject* object, TvHintData& hint) = 0;
    virtual void DoObjectClick(TvPlotObject* object) = 0;

    // ---- Popup menus ----
    virtual QPoint ClientToScreen(QPoint client) const = 0;
    // Shows the menu at a screen position; returns at once.
    virtual void PopupMenu(QMenu& menu, QPoint screen) = 0;

    // ---- Modes of the plot's first toolbar (off without a toolbar) ----
    // Data points are hit only in select mode.
    virtual bool ToolbarSelectActive() const { return false; }
    virtual bool ToolbarZoomBoxActive() const { return false; }
    // Switches tracking off on every axis of the plot.
    virtual void DisableAllTracking() {}
    virtual TColor BackGroundColor() const { return clBlack; }

    // ---- The plot's three image lists (0 to 2) ----
    virtual int ImageListCount(int /*list*/) const { return 0; }
    virtual int ImageListWidth(int /*list*/) const { return 0; }
    virtual void DrawImageListPicture(TCanvas&, int /*list*/, int /*index*/, int /*x*/, int /*y*/, bool /*enabled*/) {}

    // ---- Toolbars: their events and the plot operations their buttons run ----
    // type is the button's TvPlotToolBarButtonType.
    virtual void DoBeforeToolBarButtonClick(TvPlotObject*, int /*type*/, bool& /*cancel*/) {}
    virtual void DoToolBarButtonClick(TvPlotObject*, int /*type*/) {}
    virtual void DoToolBarCustomizeHint(TvPlotObject*, TvHintData&) {}
    virtual void EnableAllTracking() {}
    // Clears UserSelected on every object of the plot.
    virtual void DeselectAllObjects() {}
    // Shows or hides every data cursor; showing selects the first.
    virtual void SetDataCursorsVisible(bool) {}
    virtual void EditProperties() {}
    virtual void CopyToClipBoard() {}
    virtual void SaveChart() {}
    virtual void PrintChart() {}
    virtual void PreviewChart() {}

    // ---- Data views ----
    // Before a zoom box is applied: the handler may change or cancel it.
    virtual void DoBeforeZoomBox(TvPlotObject*, TRect& /*zoomRect*/, bool& /*cancel*/) {}

    // ---- Data cursors ----
    virtual void DoDataCursorChange(TvPlotObject*) {}
    virtual void DoBeforeDataCursorUpdate(TvPlotObject*) {}
    virtual void DoDataCursorCustomizeHint(TvPlotObject*, QString& /*text*/) {}
    // Lays the plot out again (which updates its data cursors).
    virtual void RecalculateLayout() {}

    // ---- Data points of channels ----
    // The drawing rectangle of the plot's first data view.
    virtual TRect DataViewRect() const { return {}; }
    virtual void DoDataPointMouseDown(TvPlotObject*, int /*dataIndex*/, TMouseButton, TShiftState, int, int) {}
    virtual void DoDataPointMouseMove(TvPlotObject*, int /*dataIndex*/, TShiftState, int, int) {}
    virtual void DoDataPointMouseUp(TvPlotObject*, int /*dataIndex*/, TMouseButton, TShiftState, int, int) {}
    virtual void DoDataPointClick(TvPlotObject*, int /*dataIndex*/, bool /*doubleClick*/) {}
    virtual void DoDataPointMoved(TvPlotObject*, int /*dataIndex*/, double /*oldX*/, double /*oldY*/,
                                  double /*newX*/, double /*newY*/) {}
    virtual void DoDataPointCustomizeHint(TvPlotObject*, int /*dataIndex*/, QString& /*text*/) {}

    // ---- Limits and annotations ----
    // A limit's line 1 or line 2 moved (line is 1 or 2).
    virtual void DoLimitLinePositionChange(TvPlotObject*, int /*line*/, double /*oldValue*/, double /*newValue*/) {}
    // An annotation's coordinates changed; the user moved or resized it; a
    // drag that changed its rectangle ended.
    virtual void DoAnnotationCoordinatesChange(TvPlotObject*) {}
    virtual void DoAnnotationMoveUser(TvPlotObject*) {}
    virtual void DoAnnotationResizeUser(TvPlotObject*) {}
    virtual void DoAnnotationCoordinatesChangeFinished(TvPlotObject*) {}
    // Annotations in channel units are clipped to their axes.
    virtual bool ClipAnnotationsToAxes() const { return true; }

    // ---- Axes ----
    // Whether a handler may hear DoAxisMinChange, DoAxisSpanChange or
    // DoAxisMinSpanChange; a burst of added points takes a shorter way when
    // nobody does.
    virtual bool HearsAxisRangeChanges() const { return true; }
    // The events whose handlers decide HearsAxisRangeChanges, for an axis to
    // ask them in place at every added point; none where the host answers
    // otherwise. An object asks once: the events stay where they are.
    virtual const TvPlotEvents* AxisRangeEvents() const { return nullptr; }
    virtual void DoAxisMinChange(TvPlotAxis* axis, double oldValue, double newValue) = 0;
    virtual void DoAxisSpanChange(TvPlotAxis* axis, double oldValue, double newValue) = 0;
    virtual void DoAxisMinSpanChange(TvPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                                     double newSpan) = 0;
    virtual void DoAxisMinSpanChangeFinished(TvPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                                             double newSpan) = 0;
    virtual void DoAxisCustomizeLabel(TvPlotAxis* axis, double value, QString& label) = 0;
    // An X axis (xAxis) or a Y axis by name, without regard to case; none
    // when there is no such axis.
    virtual TvPlotAxis* FindAxis(const QString& name, bool xAxis) const = 0;
    // Every axis of the same class (X or Y) as the given one, itself included.
    virtual std::vector<TvPlotAxis*> AxesOfKind(bool xAxis) const = 0;
    virtual std::vector<IvPlotChannelData*> Channels() const = 0;
    // Repeats an axis's input on the other axes of its kind once (the host
    // guards against the fan-out coming back).
    virtual void RepeatAxisMouseLeft(TvPlotAxis* axis, const TvPlotMouseData& data) = 0;
    virtual void RepeatAxisMouseMove(TvPlotAxis* axis, const TvPlotMouseData& data) = 0;
    virtual void RepeatAxisMouseUp(TvPlotAxis* axis, const TvPlotMouseData& data) = 0;
    virtual void RepeatAxisMouseWheel(TvPlotAxis* axis, int wheelDelta, TShiftState shift, int x, int y) = 0;
    virtual void RepeatAxisKeyDown(TvPlotAxis* axis, int key, TShiftState shift) = 0;
    // The collision list of cartesian axes: rectangles already covered by
    // cartesian scale lines, ticks and labels during one paint.
    virtual void AddAxesCollision(const TRect& rect) = 0;
    // True (and the rectangle added) when it lies inside the first data view
    // and overlaps nothing on the list.
    virtual bool CheckAxesCollision(const TRect& rect) = 0;
};

}  // namespace qv8::plot
