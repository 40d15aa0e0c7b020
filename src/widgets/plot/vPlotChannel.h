#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "qv8/platform/Brush.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Pen.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/vPlotDataList.h"
#include "qv8/widgets/plot/vPlotHost.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8 {
class TCanvas;
}

namespace qv8::plot {

class TvPlotAxis;

// The corners of a marker's polygon, or the two ends of each of its lines,
// with r as half its size (y grows downwards); empty for the round, square
// and character markers.
std::vector<QPoint> MarkerShapePoints(TvPlotMarkerStyle style, int x, int y, int r);
// The canvas pen style that draws a trace's line style.
TPenStyle PenStyleOf(TvPlotLineStyle style);
namespace vPlotChannelEnums {
Q_NAMESPACE
enum TvPlotChannelDataPointMoveStyle : std::uint8_t { ipcdpmsXandY, ipcdpmsXOnly, ipcdpmsYOnly };
Q_ENUM_NS(TvPlotChannelDataPointMoveStyle)
enum TvPlotDataPointStatus : std::uint8_t { ipdpsValid, ipdpsNull, ipdpsEmpty };
Q_ENUM_NS(TvPlotDataPointStatus)
}  // namespace vPlotChannelEnums

using namespace vPlotChannelEnums;

// The 80-bit running totals of a channel's X and Y values. Adding into an
// 80-bit total loads and stores it (x87) at every point; instead the points
// wait in a small buffer and go into the totals in one tight loop, in the
// order they came, when the buffer fills or before a total is read or set,
// so that the totals are bit for bit those of adding each point at once.
// Points added in a whole list wait in that list, which the totals share
// (as the channel's points do until they change): a million points added in
// one call, whose mean nobody asks for, cost no pass of one 80-bit addition
// after the other. The list is let go of once its points are in the totals,
// at the latest when 64 more points have come or the channel is cleared.
class TvPlotRunningTotals {
public:
    void Add(double x, double y) {
        FPending[FPendingCount] = {x, y};
        if (++FPendingCount == kPending) Settle();
    }
    // Adds the lists' points in their order, after the points added so far,
    // but for those at the indexes skipped names (ascending).
    void AddLater(const QList<double>& x, const QList<double>& y, std::vector<int> skipped = {}) {
        Settle();
        FLaterX = x;
        FLaterY = y;
        FLaterSkipped = std::move(skipped);
    }
    long double X() {
        Settle();
        return FX;
    }
    long double Y() {
        Settle();
        return FY;
    }
    // The smallest and largest X and Y seen, as the running statistics keep
    // them: a NaN moves none.
    struct TExtremes {
        double XMin;
        double XMax;
        double YMin;
        double YMax;
    };
    void SetX(long double value) {
        Settle();
        FX = value;
    }
    void SetY(long double value) {
        Settle();
        FY = value;
    }
    void Reset() {
        FPendingCount = 0;
        FLaterX = FLaterY = QList<double>();
        FLaterSkipped.clear();
        FX = FY = 0;
    }

private:
    static constexpr int kPending = 64;
    struct TPoint {
        double X;
        double Y;
    };
    void Settle();

    long double FX = 0;
    long double FY = 0;
    int FPendingCount = 0;
    std::array<TPoint, kPending> FPending;
    // Added before the pending points.
    QList<double> FLaterX;
    QList<double> FLaterY;
    std::vector<int> FLaterSkipped;
};

// What a channel reads of a data cursor and hands back to it: the two
// pointer positions in percent of the data view, the cursor's style, and the
// values and text the channel finds there.
class IvPlotDataCursorTarget {
public:
    enum TStyle { ipcsValueXY, ipcsValueX, ipcsValueY, ipcsDeltaX, ipcsDeltaY, ipcsInverseDeltaX };
    virtual ~IvPlotDataCursorTarget() = default;
    virtual TStyle CursorStyle() const = 0;
    virtual double Pointer1Position() const = 0;
    virtual double Pointer2Position() const = 0;
    // The data view's pixel of a pointer position; false without a data view.
    virtual bool PositionPercentToPixelsX(double percent, int& pixels) const = 0;
    virtual bool PositionPercentToPixelsY(double percent, int& pixels) const = 0;
    virtual void SetValues(double x, double y) = 0;
    virtual void SetDisplayText(const QString& text) = 0;
};

class TvPlotChannelCustom;

// An object whose selection leaves a channel selected: the legend, or a data
// cursor bound to that channel.
class IvPlotChannelCompanion {
public:
    virtual ~IvPlotChannelCompanion() = default;
    virtual bool KeepsSelected(const TvPlotChannelCustom* channel) const = 0;
};

// The abstract base of the plot's data series: a point list bound by name to
// one X and one Y axis, with running statistics, axis tracking, a log file,
// data and properties files.
//
// Pen and brush styles are published as their ordinals, since the platform's
// style enumerations carry no names of their own.
class TvPlotChannelCustom : public TvPlotManagerObject, public IvPlotChannelData {
    Q_OBJECT
    Q_PROPERTY(QString TitleText READ TitleText WRITE SetTitleText)
    Q_PROPERTY(bool VisibleInLegend READ VisibleInLegend WRITE SetVisibleInLegend)
    Q_PROPERTY(bool ClipToAxes READ ClipToAxes WRITE SetClipToAxes)
    Q_PROPERTY(bool ShowDataPointHints READ ShowDataPointHints WRITE SetShowDataPointHints)
    Q_PROPERTY(bool UserCanMoveDataPoints READ UserCanMoveDataPoints WRITE SetUserCanMoveDataPoints)
    Q_PROPERTY(qv8::plot::vPlotChannelEnums::TvPlotChannelDataPointMoveStyle UserCanMoveDataPointsStyle READ
                   UserCanMoveDataPointsStyle WRITE SetUserCanMoveDataPointsStyle)
    Q_PROPERTY(int RingBufferSize READ RingBufferSize WRITE SetRingBufferSize)
    Q_PROPERTY(bool TraceVisible READ TraceVisible WRITE SetTraceVisible)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotLineStyle TraceLineStyle READ TraceLineStyle WRITE SetTraceLineStyle)
    Q_PROPERTY(int TraceLineWidth READ TraceLineWidth WRITE SetTraceLineWidth)
    Q_PROPERTY(bool MarkersAllowIndividual READ MarkersAllowIndividual WRITE SetMarkersAllowIndividual)
    Q_PROPERTY(bool MarkersPenUseChannelColor READ MarkersPenUseChannelColor WRITE SetMarkersPenUseChannelColor)
    Q_PROPERTY(
        bool MarkersBrushUseChannelColor READ MarkersBrushUseChannelColor WRITE SetMarkersBrushUseChannelColor)
    Q_PROPERTY(int MarkersTurnOffLimit READ MarkersTurnOffLimit WRITE SetMarkersTurnOffLimit)
    Q_PROPERTY(bool MarkersVisible READ MarkersVisible WRITE SetMarkersVisible)
    Q_PROPERTY(int MarkersSize READ MarkersSize WRITE SetMarkersSize)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotMarkerStyle MarkersStyle READ MarkersStyle WRITE SetMarkersStyle)
    Q_PROPERTY(qv8::TColor MarkersPenColor READ MarkersPenColor WRITE SetMarkersPenColor)
    Q_PROPERTY(int MarkersPenStyle READ MarkersPenStyleOrdinal WRITE SetMarkersPenStyleOrdinal)
    Q_PROPERTY(int MarkersPenWidth READ MarkersPenWidth WRITE SetMarkersPenWidth)
    Q_PROPERTY(qv8::TColor MarkersBrushColor READ MarkersBrushColor WRITE SetMarkersBrushColor)
    Q_PROPERTY(int MarkersBrushStyle READ MarkersBrushStyleOrdinal WRITE SetMarkersBrushStyleOrdinal)
    Q_PROPERTY(qv8::TFont MarkersFont READ MarkersFont WRITE SetMarkersFont)
    Q_PROPERTY(QString XAxisName READ XAxisName WRITE SetXAxisName)
    Q_PROPERTY(QString YAxisName READ YAxisName WRITE SetYAxisName)
    Q_PROPERTY(bool XAxisTrackingEnabled READ XAxisTrackingEnabled WRITE SetXAxisTrackingEnabled)
    Q_PROPERTY(bool YAxisTrackingEnabled READ YAxisTrackingEnabled WRITE SetYAxisTrackingEnabled)
    Q_PROPERTY(QString LogFileName READ LogFileName WRITE SetLogFileName)
    Q_PROPERTY(int LogBufferSize READ LogBufferSize WRITE SetLogBufferSize)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotDataStyle DataStyle READ DataStyle WRITE SetDataStyle)
    Q_CLASSINFO("default VisibleInLegend", "True")
    Q_CLASSINFO("default ClipToAxes", "False")
    Q_CLASSINFO("default ShowDataPointHints", "False")
    Q_CLASSINFO("default UserCanMoveDataPoints", "False")
    Q_CLASSINFO("default UserCanMoveDataPointsStyle", "ipcdpmsXandY")
    Q_CLASSINFO("default RingBufferSize", "0")
    Q_CLASSINFO("default TraceVisible", "True")
    Q_CLASSINFO("default Color", "255")
    Q_CLASSINFO("default TraceLineStyle", "iplsSolid")
    Q_CLASSINFO("default TraceLineWidth", "1")
    Q_CLASSINFO("default MarkersAllowIndividual", "False")
    Q_CLASSINFO("default MarkersPenUseChannelColor", "True")
    Q_CLASSINFO("default MarkersBrushUseChannelColor", "True")
    Q_CLASSINFO("default MarkersTurnOffLimit", "0")
    Q_CLASSINFO("default MarkersVisible", "False")
    Q_CLASSINFO("default MarkersSize", "3")
    Q_CLASSINFO("default MarkersStyle", "ipmsCircle")
    Q_CLASSINFO("default MarkersPenColor", "255")
    Q_CLASSINFO("default MarkersPenStyle", "0")
    Q_CLASSINFO("default MarkersPenWidth", "0")
    Q_CLASSINFO("default MarkersBrushColor", "255")
    Q_CLASSINFO("default MarkersBrushStyle", "0")
    Q_CLASSINFO("default XAxisTrackingEnabled", "True")
    Q_CLASSINFO("default YAxisTrackingEnabled", "True")
    Q_CLASSINFO("default LogBufferSize", "0")
    Q_CLASSINFO("default DataStyle", "ipdsStandard")
public:
    TvPlotChannelCustom(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                        TNotifyEvent onRename);
    ~TvPlotChannelCustom() override;

    // ---- Published properties ----
    const QString& TitleText() const { return FTitleText; }
    void SetTitleText(const QString& value) { SetStringProperty(FTitleText, value); }
    bool VisibleInLegend() const { return FVisibleInLegend; }
    void SetVisibleInLegend(bool value) { SetBooleanProperty(FVisibleInLegend, value); }
    bool ClipToAxes() const { return FClipToAxes; }
    void SetClipToAxes(bool value) { SetBooleanProperty(FClipToAxes, value); }
    bool ShowDataPointHints() const { return FShowDataPointHints; }
    void SetShowDataPointHints(bool value) { FShowDataPointHints = value; }
    bool UserCanMoveDataPoints() const { return FUserCanMoveDataPoints; }
    void SetUserCanMoveDataPoints(bool value) { FUserCanMoveDataPoints = value; }
    TvPlotChannelDataPointMoveStyle UserCanMoveDataPointsStyle() const { return FUserCanMoveDataPointsStyle; }
    void SetUserCanMoveDataPointsStyle(TvPlotChannelDataPointMoveStyle value) {
        FUserCanMoveDataPointsStyle = value;
    }
    int RingBufferSize() const { return FDataList->RingBufferSize(); }
    void SetRingBufferSize(int value);
    bool TraceVisible() const { return FTraceVisible; }
    void SetTraceVisible(bool value) { SetBooleanProperty(FTraceVisible, value); }
    bool MarkersAllowIndividual() const { return FMarkersAllowIndividual; }
    void SetMarkersAllowIndividual(bool value) { SetBooleanProperty(FMarkersAllowIndividual, value); }
    bool MarkersPenUseChannelColor() const { return FMarkersPenUseChannelColor; }
    void SetMarkersPenUseChannelColor(bool value) { SetBooleanProperty(FMarkersPenUseChannelColor, value); }
    bool MarkersBrushUseChannelColor() const { return FMarkersBrushUseChannelColor; }
    void SetMarkersBrushUseChannelColor(bool value) { SetBooleanProperty(FMarkersBrushUseChannelColor, value); }
    int MarkersTurnOffLimit() const { return FMarkersTurnOffLimit; }
    void SetMarkersTurnOffLimit(int value) { SetIntegerProperty(FMarkersTurnOffLimit, value); }

    // The channel-wide drawing defaults live in the list's stored defaults,
    // so they survive a change of DataStyle; every write repaints.
    TColor Color() const { return FDataList->StoredTraceLineColor(); }
    void SetColor(TColor value) { SetListDefault(&TvPlotDataCustomList::SetStoredTraceLineColor, value); }
    TvPlotLineStyle TraceLineStyle() const { return FDataList->StoredTraceLineStyle(); }
    void SetTraceLineStyle(TvPlotLineStyle value) {
        SetListDefault(&TvPlotDataCustomList::SetStoredTraceLineStyle, value);
    }
    int TraceLineWidth() const { return FDataList->StoredTraceLineWidth(); }
    void SetTraceLineWidth(int value) { SetListDefault(&TvPlotDataCustomList::SetStoredTraceLineWidth, value); }
    bool MarkersVisible() const { return FDataList->StoredMarkerVisible(); }
    void SetMarkersVisible(bool value) { SetListDefault(&TvPlotDataCustomList::SetStoredMarkerVisible, value); }
    int MarkersSize() const { return FDataList->StoredMarkerSize(); }
    // A marker larger than any plot shows nothing more.
    static constexpr int kMaxMarkersSize = 10000;
    void SetMarkersSize(int value) {
        SetListDefault(&TvPlotDataCustomList::SetStoredMarkerSize, std::clamp(value, -kMaxMarkersSize, kMaxMarkersSize));
    }
    TvPlotMarkerStyle MarkersStyle() const { return FDataList->StoredMarkerStyle(); }
    void SetMarkersStyle(TvPlotMarkerStyle value) {
        SetListDefault(&TvPlotDataCustomList::SetStoredMarkerStyle, value);
    }
    TColor MarkersPenColor() const { return FDataList->StoredMarkerPenColor(); }
    void SetMarkersPenColor(TColor value) { SetListDefault(&TvPlotDataCustomList::SetStoredMarkerPenColor, value); }
    TPenStyle MarkersPenStyle() const { return FDataList->StoredMarkerPenStyle(); }
    void SetMarkersPenStyle(TPenStyle value) {
        SetListDefault(&TvPlotDataCustomList::SetStoredMarkerPenStyle, value);
    }
    int MarkersPenWidth() const { return FDataList->StoredMarkerPenWidth(); }
    void SetMarkersPenWidth(int value) { SetListDefault(&TvPlotDataCustomList::SetStoredMarkerPenWidth, value); }
    TColor MarkersBrushColor() const { return FDataList->StoredMarkerBrushColor(); }
    void SetMarkersBrushColor(TColor value) {
        SetListDefault(&TvPlotDataCustomList::SetStoredMarkerBrushColor, value);
    }
    TBrushStyle MarkersBrushStyle() const { return FDataList->StoredMarkerBrushStyle(); }
    void SetMarkersBrushStyle(TBrushStyle value) {
        SetListDefault(&TvPlotDataCustomList::SetStoredMarkerBrushStyle, value);
    }
    int MarkersPenStyleOrdinal() const { return static_cast<int>(MarkersPenStyle()); }
    void SetMarkersPenStyleOrdinal(int value);
    int MarkersBrushStyleOrdinal() const { return static_cast<int>(MarkersBrushStyle()); }
    void SetMarkersBrushStyleOrdinal(int value);
    const TFont& MarkersFont() const { return FMarkersFont; }
    void SetMarkersFont(const TFont& value) { FMarkersFont = value; }

    QString XAxisName() const override { return FXAxisName; }
    void SetXAxisName(const QString& value);
    QString YAxisName() const override { return FYAxisName; }
    void SetYAxisName(const QString& value);
    bool XAxisTrackingEnabled() const { return FXAxisTrackingEnabled; }
    void SetXAxisTrackingEnabled(bool value) { SetBooleanProperty(FXAxisTrackingEnabled, value); }
    bool YAxisTrackingEnabled() const { return FYAxisTrackingEnabled; }
    void SetYAxisTrackingEnabled(bool value) { SetBooleanProperty(FYAxisTrackingEnabled, value); }
    const QString& LogFileName() const { return FLogFileName; }
    // Refused while logging.
    void SetLogFileName(const QString& value);
    int LogBufferSize() const { return FLogBufferSize; }
    void SetLogBufferSize(int value) { FLogBufferSize = value; }
    bool LoggingActive() const { return FLoggingActive; }
    TvPlotDataStyle DataStyle() const { return FDataStyle; }
    // A new list of that layout: stored defaults and ring size kept, points
    // dropped.
    void SetDataStyle(TvPlotDataStyle value);
    const QVariant& Tag() const { return FTag; }
    void SetTag(const QVariant& value) { FTag = value; }

    // ---- Public properties ----
    // The bound axes, looked up by name once and kept until the binding
    // changes (a new name, the axis gone); every added point asks.
    TvPlotAxis* XAxis() { return FXAxis ? FXAxis : FindXAxis(); }
    TvPlotAxis* YAxis() { return FYAxis ? FYAxis : FindYAxis(); }
    bool AxesAssigned() { return XAxis() && YAxis(); }
    int Count() const { return FDataList->Count(); }
    // Sets the list's capacity, cutting the points to that number.
    void SetCount(int value);
    int Capacity() const { return FDataList->Capacity(); }
    int DataPointSize() const { return FDataList->DataPointSize(); }
    int MaxDataPoints() const { return FDataList->MaxDataPoints(); }
    long long MemoryUsed() const { return FDataList->MemoryUsed(); }
    int IndexFirst() const { return Count() > 0 ? 0 : -1; }
    int IndexLast() const { return Count() - 1; }
    double XFirst() const { return Count() > 0 ? GetXValue(0) : -1; }
    double XLast() const { return Count() > 0 ? GetXValue(Count() - 1) : -1; }
    double YFirst() const { return Count() > 0 ? GetYValue(0) : -1; }
    double YLast() const { return Count() > 0 ? GetYValue(Count() - 1) : -1; }
    int DrawStartIndex() const { return FStartIndex; }
    int DrawStopIndex() const { return FStopIndex; }
    double RunningXMin() const override { return FRunningXMin; }
    double RunningXMax() const override { return FRunningXMax; }
    double RunningXMean() const {
        SettleMeans();
        return FRunningXMean;
    }
    double RunningYMin() const override { return FRunningYMin; }
    double RunningYMax() const override { return FRunningYMax; }
    double RunningYMean() const {
        SettleMeans();
        return FRunningYMean;
    }
    const QString& DataCursorXText() const { return FDataCursorXText; }
    const QString& DataCursorYText() const { return FDataCursorYText; }
    double DataCursorXValue() const { return FDataCursorXValue; }
    double DataCursorYValue() const { return FDataCursorYValue; }
    TvPlotDataPointStatus DataCursorStatus() const { return FDataCursorStatus; }
    const TRect& LegendRect() const { return FLegendRect; }
    void SetLegendRect(const TRect& rect) { FLegendRect = rect; }
    TvPlotDataCustomList& DataList() { return *FDataList; }
    const TvPlotDataCustomList& DataList() const { return *FDataList; }

    // ---- Adding and deleting ----
    virtual int AddXY(double x, double y);
    // The add path of every add operation of every kind of channel.
    int DoAddXY(double x, double y, bool null, bool empty);
    // Two variant arrays of equal bounds, each a one-dimensional list:
    // doubles (QList<double>, read as they stand) or variants (QVariantList,
    // each element converted to a double).
    void AddXYArrays(const QVariant& xData, const QVariant& yData);
    // Two rows (X, then Y) of equal length.
    void AddXYArray(const QVariantList& data);
    void Clear();
    // Deleting as many points as the channel holds clears it.
    void DeletePoints(int size);

    // ---- Per-point access ----
    TvPlotDataCustomList::TPoint GetXYEmptyNull(int index) const { return FDataList->GetXYEmptyNull(index); }
    double GetXValue(int index) const { return FDataList->GetX(index); }
    double GetYValue(int index) const { return FDataList->GetY(index); }
    bool GetDataNull(int index) const { return FDataList->GetNull(index); }
    bool GetDataEmpty(int index) const { return FDataList->GetEmpty(index); }
    bool GetDataValid(int index) const { return !GetDataNull(index) && !GetDataEmpty(index); }
    bool GetDataMarkerVisible(int index) const { return FDataList->GetMarkerVisible(index); }
    TvPlotMarkerStyle GetDataMarkerStyle(int index) const { return FDataList->GetMarkerStyle(index); }
    TColor GetDataMarkerBrushColor(int index) const { return FDataList->GetMarkerBrushColor(index); }
    TBrushStyle GetDataMarkerBrushStyle(int index) const { return FDataList->GetMarkerBrushStyle(index); }
    TColor GetDataMarkerPenColor(int index) const { return FDataList->GetMarkerPenColor(index); }
    TPenStyle GetDataMarkerPenStyle(int index) const { return FDataList->GetMarkerPenStyle(index); }
    int GetDataMarkerPenWidth(int index) const { return FDataList->GetMarkerPenWidth(index); }
    int GetDataMarkerSize(int index) const { return FDataList->GetMarkerSize(index); }
    char16_t GetDataMarkerCharacter(int index) const { return FDataList->GetMarkerCharacter(index); }
    TColor GetDataTraceLineColor(int index) const { return FDataList->GetTraceLineColor(index); }
    TvPlotLineStyle GetDataTraceLineStyle(int index) const { return FDataList->GetTraceLineStyle(index); }
    int GetDataTraceLineWidth(int index) const { return FDataList->GetTraceLineWidth(index); }
    void SetXValue(int index, double value);
    void SetYValue(int index, double value);
    void SetDataNull(int index, bool value);
    void SetDataEmpty(int index, bool value);

    // A point's extent widened by its marker, in axis units; raises "Data
    // Point Null", "X-Axis not assigned" or "Y-Axis not assigned".
    double GetXMaxWithMarker(int index);
    double GetXMinWithMarker(int index);
    double GetYMaxWithMarker(int index);
    double GetYMinWithMarker(int index);

    // ---- Statistics over the valid points; each stores its result ----
    double GetXMin() const override;
    double GetXMax() const override;
    double GetXMean() const;
    double GetYMin() const override;
    double GetYMax() const override;
    double GetYMean() const;
    void ReCalcRunningMinMaxMean();

    // The bound axis's cursor text, or "No X-Axis" / "No Y-Axis".
    QString GetXValueText(double value);
    QString GetYValueText(double value);

    // ---- Log, data and properties files ----
    void LogActivate(bool append);
    void LogDeactivate();
    void SaveDataToFile(const QString& fileName) const;
    void LoadDataFromFile(const QString& fileName, bool clearPreviousData);
    void SavePropertiesToFile(const QString& fileName);
    void LoadPropertiesFromFile(const QString& fileName);

    // ---- Kinds supply the range to draw, zoom extents and cursor values ----
    virtual void CalcStartIndex() = 0;
    virtual void CalcStopIndex() = 0;
    virtual double GetZoomXMax() = 0;
    virtual double GetZoomXMin() = 0;
    virtual double GetZoomYMax() = 0;
    virtual double GetZoomYMin() = 0;
    virtual void UpdateDataCursor(IvPlotDataCursorTarget& dataCursor) = 0;
    // The channel's index search for x, for snapping: the point at x or a
    // neighbour of x; -1 outside the data or where the points are not
    // ordered by X.
    virtual int IndexAtOrBelow(double) { return -1; }

    // ---- Drawing ----
    virtual void DrawTrace(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor);
    virtual void DrawMarkers(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor);
    // index -1 draws the legend's sample (at most size 6).
    void DrawMarker(TCanvas& canvas, int index, int x, int y, TColor backGroundColor);
    // The segment between two points as drawn on the axes' ranges, in
    // values; none when nothing of it shows.
    bool ClipSegment(double& x1, double& y1, double& x2, double& y2);
    bool MarkerDrawable(int index);
    QPoint ValueToPixels(double x, double y, bool xyAxesReversed);

    // ---- Mouse: the legend entry and, in select mode, the data points ----
    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    void DoMouseHint(const TvPlotMouseData& mouseData, TvHintData& hintData) override;
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    int SelectDataIndex() const { return FSelectDataIndex; }
    const TRect& SelectHitTestRect() const { return FSelectHitTestRect; }
    bool SelectMouseDown() const { return FSelectMouseDown; }
    // The pixel rectangle of a point's marker.
    TRect MarkerRect(int index, bool xyAxesReversed);
    // Whether the channel's bars take the mouse as its markers do, and the
    // pixel rectangle of a point's bar (none where the point has no bar).
    // Only the time-based channel draws bars.
    virtual bool BarsEnabled() const { return false; }
    virtual std::optional<TRect> BarRect(int /*index*/) { return std::nullopt; }

    void NotificationRemove(TvPlotObject* sender) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    void NotificationRename(TvPlotObject* sender) override;
    void ClearPopupMenu(QMenu* popupMenu) override;

protected:
    void SetStartIndex(int value) { FStartIndex = value; }
    void SetStopIndex(int value) { FStopIndex = value; }
    void SetDataCursorResult(double x, double y, TvPlotDataPointStatus status, const QString& xText,
                             const QString& yText);
    QChar ColumnSeparator() const;

private:
    template <typename T>
    void SetListDefault(void (TvPlotDataCustomList::*setter)(T), T value) {
        ((*FDataList).*setter)(value);
        DoChange();
    }
    TvPlotAxis* FindXAxis();
    TvPlotAxis* FindYAxis();
    void ResetRunning();
    int AddPoint(double x, double y, bool null, bool empty);
    // A point with a coordinate that is no finite number is kept as an
    // empty point, left out of the trace, that moves no axis and no statistic.
    int AddNonNumberPoint(double x);
    void CountLoggedPoint();
    void AccumulateRunning(double x, double y) const;
    // The lists' points as one block, those with a coordinate that is no
    // finite number as empty points: the running statistics of the others,
    // and the axes' tracking of each in turn, in one pass where the axes
    // scale plainly.
    void AddPointsInBulk(const QList<double>& x, const QList<double>& y, TvPlotAxis* xAxis, TvPlotAxis* yAxis);
    void SettleMeans() const;
    void TrackNewPoint(double x, double y, bool null, bool empty);
    void TrackNewestMarker();
    // Adds plain points as that many DoAddXY calls would, in bulk where
    // nothing can tell the difference.
    void AddPoints(const QList<double>& x, const QList<double>& y);
    bool AddsInBulk(qsizetype count);
    // Appends the buffered points to the log file and empties the buffer.
    void WriteLogBuffer();
    double MarkerSizeInUnits(TvPlotAxis* axis, int index) const;
    bool KeepsChannelSelected(TvPlotObject* sender) const {
        const auto* companion = dynamic_cast<const IvPlotChannelCompanion*>(sender);
        return companion && companion->KeepsSelected(this);
    }

    TvPlotAxis* FXAxis = nullptr;
    TvPlotAxis* FYAxis = nullptr;
    int FSelectDataIndex = -1;
    TRect FSelectHitTestRect;
    bool FSelectMouseDown = false;
    int FSelectMouseDownIndex = -1;
    int FMouseDownDataIndex = -1;
    TRect FSelectDownRect;
    double FMouseDownValueX = 0;
    double FMouseDownValueY = 0;
    int FMouseDownPixelX = 0;
    int FMouseDownPixelY = 0;
    int FStartIndex = -1;
    int FStopIndex = -1;
    std::unique_ptr<TvPlotDataCustomList> FDataList;
    QString FTitleText;
    QString FYAxisName;
    QString FXAxisName;
    bool FXAxisTrackingEnabled = true;
    bool FYAxisTrackingEnabled = true;
    bool FLoggingActive = false;
    int FLogBufferCount = 0;
    bool FMarkersAllowIndividual = false;
    int FMarkersTurnOffLimit = 0;
    TRect FLegendRect;
    bool FVisibleInLegend = true;
    bool FClipToAxes = false;
    bool FShowDataPointHints = false;
    bool FUserCanMoveDataPoints = false;
    TvPlotChannelDataPointMoveStyle FUserCanMoveDataPointsStyle = ipcdpmsXandY;
    bool FMarkersBrushUseChannelColor = true;
    bool FMarkersPenUseChannelColor = true;
    bool FTraceVisible = true;
    int FLogBufferSize = 0;
    QString FLogFileName;
    QVariant FTag;
    // The statistics are refreshed by the const scans too.
    mutable int FRunningCount = 0;
    mutable double FRunningXMin = 1E300;
    mutable double FRunningXMax = -1E300;
    mutable double FRunningXMean = 0;
    mutable double FRunningYMin = 1E300;
    mutable double FRunningYMax = -1E300;
    mutable double FRunningYMean = 0;
    mutable TvPlotRunningTotals FRunningTotals;
    // The means of the last points added are worked out when asked for,
    // not at every add.
    mutable bool FRunningMeansStale = false;
    TvPlotDataStyle FDataStyle = ipdsStandard;
    TFont FMarkersFont;
    QString FDataCursorXText;
    QString FDataCursorYText;
    double FDataCursorYValue = 0;
    double FDataCursorXValue = 0;
    TvPlotDataPointStatus FDataCursorStatus = ipdpsValid;
};

}  // namespace qv8::plot
