#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Cursors.h"
#include "qv8/platform/Rect.h"
#include "qv8/platform/VirtualKeys.h"

// The plot's events: their handler types, the family each object kind has,
// and the events that name no kind.
namespace qv8::plot {

using TvPlotObjectEvent = std::function<void(QObject* sender, int index)>;
using TvPlotObjectMouseEvent =
    std::function<void(QObject* sender, int index, TMouseButton button, TShiftState shift, int x, int y)>;
using TvPlotObjectMouseMoveEvent = std::function<void(QObject* sender, int index, TShiftState shift, int x, int y)>;
using TvPlotObjectMouseWheelEvent =
    std::function<void(QObject* sender, int index, int wheelDelta, TShiftState shift, int x, int y)>;
using TvPlotObjectGetMouseCursorEvent = std::function<void(QObject* sender, int index, TCursor& cursor)>;
using TvPlotPopupMenuEvent =
    std::function<void(QObject* sender, int index, bool& cancel, int screenX, int screenY)>;
using TvPlotObjectCustomizeTextEvent = std::function<void(QObject* sender, int index, QString& text)>;
using TvPlotObjectDoubleValueChangeEvent =
    std::function<void(QObject* sender, int index, double oldValue, double newValue)>;
using TvPlotAxesMinSpanChangeEvent = std::function<void(QObject* sender, int index, double oldMin, double oldSpan,
                                                        double newMin, double newSpan)>;
using TvPlotAxesCustomizeLabelEvent = std::function<void(QObject* sender, int index, double value, QString& label)>;
using TvPlotDataPointMouseEvent = std::function<void(QObject* sender, int channelIndex, int dataIndex,
                                                     TMouseButton button, TShiftState shift, int x, int y)>;
using TvPlotDataPointMouseMoveEvent =
    std::function<void(QObject* sender, int channelIndex, int dataIndex, TShiftState shift, int x, int y)>;
using TvPlotClickDataPointEvent = std::function<void(QObject* sender, int channelIndex, int dataIndex)>;
using TvPlotDataPointMovedEvent = std::function<void(QObject* sender, int channelIndex, int dataIndex, double oldX,
                                                     double oldY, double newX, double newY)>;
using TvPlotDataPointCustomizeTextEvent =
    std::function<void(QObject* sender, int channelIndex, int dataIndex, QString& text)>;
using TvPlotToolBarButtonEvent = std::function<void(QObject* sender, int index, int buttonType)>;
using TvPlotToolBarButtonBeforeEvent =
    std::function<void(QObject* sender, int index, int buttonType, bool& cancel)>;
using TvPlotZoomBoxEvent = std::function<void(QObject* sender, TRect& zoomRect, bool& cancel)>;
using TvPlotPrintPageEvent = std::function<void(QObject* sender, int pageIndex, bool lastPage)>;

// One family of events per object kind: OnClickChannel of the classic plot
// is EventsOf(ipokChannel).OnClick. Each names the object by its index in
// the manager of its kind, and stays silent while the plot is loading
// (except OnAdd and OnRemove). The wheel event fires for the channels of
// every plot, the XY plot's included.
struct TvPlotKindEvents {
    TvPlotObjectMouseEvent OnMouseDown;
    TvPlotObjectMouseMoveEvent OnMouseMove;
    TvPlotObjectMouseEvent OnMouseUp;
    TvPlotObjectEvent OnClick;
    TvPlotObjectEvent OnDblClick;
    TvPlotObjectMouseWheelEvent OnMouseWheel;
    TvPlotObjectEvent OnGotFocus;
    TvPlotObjectEvent OnLostFocus;
    TvPlotObjectEvent OnAdd;
    TvPlotObjectEvent OnRemove;
    TvPlotObjectGetMouseCursorEvent OnGetMouseCursor;
    TvPlotPopupMenuEvent OnPopupMenu;
};

// The events of the plot that name no kind family.
struct TvPlotEvents {
    TvPlotDataPointMouseEvent OnMouseDownDataPoint;
    TvPlotDataPointMouseMoveEvent OnMouseMoveDataPoint;
    TvPlotDataPointMouseEvent OnMouseUpDataPoint;
    TvPlotClickDataPointEvent OnClickDataPoint;
    TvPlotClickDataPointEvent OnDblClickDataPoint;
    TvPlotDataPointMovedEvent OnDataPointMoved;
    TvPlotDataPointCustomizeTextEvent OnDataPointCustomizeHint;
    TvPlotObjectDoubleValueChangeEvent OnXAxisMinChange;
    TvPlotObjectDoubleValueChangeEvent OnXAxisSpanChange;
    TvPlotAxesMinSpanChangeEvent OnXAxisMinSpanChange;
    TvPlotAxesMinSpanChangeEvent OnXAxisMinSpanChangeFinished;
    TvPlotAxesCustomizeLabelEvent OnXAxisCustomizeLabel;
    TvPlotObjectDoubleValueChangeEvent OnYAxisMinChange;
    TvPlotObjectDoubleValueChangeEvent OnYAxisSpanChange;
    TvPlotAxesMinSpanChangeEvent OnYAxisMinSpanChange;
    TvPlotAxesMinSpanChangeEvent OnYAxisMinSpanChangeFinished;
    TvPlotAxesCustomizeLabelEvent OnYAxisCustomizeLabel;
    TvPlotObjectCustomizeTextEvent OnDataCursorCustomizeHint;
    TvPlotObjectCustomizeTextEvent OnYAxisCustomizeHint;
    TvPlotObjectCustomizeTextEvent OnXAxisCustomizeHint;
    TvPlotObjectCustomizeTextEvent OnToolBarCustomizeHint;
    TvPlotToolBarButtonEvent OnToolBarButtonClick;
    TvPlotToolBarButtonBeforeEvent OnBeforeToolBarButtonClick;
    TvPlotObjectDoubleValueChangeEvent OnLimitLine1PositionChange;
    TvPlotObjectDoubleValueChangeEvent OnLimitLine2PositionChange;
    TvPlotObjectEvent OnAnnotationCoordinatesChange;
    TvPlotObjectEvent OnAnnotationMoveUser;
    TvPlotObjectEvent OnAnnotationResizeUser;
    TvPlotObjectEvent OnAnnotationCoordinatesChangeFinished;
    TvPlotObjectEvent OnDataCursorChange;
    TvPlotObjectEvent OnBeforeDataCursorUpdate;
    TvPlotZoomBoxEvent OnBeforeZoomBox;
    TNotifyEvent OnAfterPaint;
    TNotifyEvent OnBeforePrint;
    TvPlotPrintPageEvent OnBeforePrintPage;
    TNotifyEvent OnAfterPrint;
    TNotifyEvent OnAfterLoadProperties;
    TNotifyEvent OnBeforeLoadProperties;
    TNotifyEvent OnAfterLoadData;
    TNotifyEvent OnAfterSaveData;
    TNotifyEvent OnAfterSaveProperties;
    // Sender: the master manager, just before the editor shows.
    TNotifyEvent OnAfterOpenEditor;
    // Sender: the editor form, as it is destroyed.
    TNotifyEvent OnAfterCloseEditor;

    // Whether a handler hears an axis's minimum or span move.
    bool HearsAxisRangeChanges() const { return HearsAxisRangeChanges(true) || HearsAxisRangeChanges(false); }
    // The same for the X axes or the Y axes alone. An axis that tracks asks
    // at every point that widens it: its three handlers lie side by side.
    // A branch-free form measured no faster when adding a million points
    // one at a time, so the test reads plainly.
    bool HearsAxisRangeChanges(bool xAxes) const {
        if (xAxes) return OnXAxisMinChange || OnXAxisSpanChange || OnXAxisMinSpanChange;
        return OnYAxisMinChange || OnYAxisSpanChange || OnYAxisMinSpanChange;
    }
};

}  // namespace qv8::plot
