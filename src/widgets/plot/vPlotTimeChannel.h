/*
 * Keeps a history of points ordered by X and turns it into traces, fills, bars, high-low marks and
 * data cursor readings. Points enter through the adding methods or from OPC items, and an order
 * check can refuse them before they are stored. Index searches then pick out the points a paint or
 * a reading needs. A paint also leaves state behind: the X direction and one curve value per X
 * pixel, which the cursor reads back later, so a curve reading depends on an earlier paint. Most
 * settings are fields of the class, but the bar settings live in the data list.
 */
#pragma once

#include <QVariant>

#include <memory>
#include <vector>

#include "qv8/platform/DateTime.h"
#include "qv8/widgets/plot/vPlotChannel.h"

namespace qv8::plot {

// Declaring the OPC types only by name keeps their headers out of everything that includes this
// one. The price is that code which uses or destroys them must sit in a source file that has the
// full types.
class TvOPCItem;
class TvOPCItemManager;
class TvOPCManager;

namespace vPlotTimeChannelEnums {
// Gives the namespace a meta-object, without which the Q_ENUM_NS lines below would not compile.
// The enums sit here rather than in the class, so the using directive further down is what lets
// the rest of the code write their names bare.
Q_NAMESPACE
enum TvPlotInterpolationStyle : std::uint8_t {
    // The class's default entries refer to enumerators by name, as in "ipistStraightLine", so
    // renaming one means changing its text there too; the compiler does not check those strings.
    ipistStraightLine,
    ipistCubicSpline,
    ipistPolynomial,
    ipistRational,
    ipistDifferential,
    ipistDifferentialTerminated
};
// Registers the names of the enumerators, so that the property can be read and written as text as
// well as by number. It has to follow the enum, in the same namespace.
Q_ENUM_NS(TvPlotInterpolationStyle)
enum TvPlotDigitalReferenceStyle : std::uint8_t { ipdrScale, ipdrPercent };
Q_ENUM_NS(TvPlotDigitalReferenceStyle)
enum TvPlotHighLowStyle : std::uint8_t { iphlsOpenClose, iphlsCandleStick };
Q_ENUM_NS(TvPlotHighLowStyle)
enum TvOPCXValueSourceStyle : std::uint8_t {
    // The source chosen here decides where the X of a point from OPC comes from; Y comes from an
    // item in every case.
    iopcxvsOPCServerTimeStamp,
    iopcxvsSystemTimeStamp,
    iopcxvsElapsedTime,
    iopcxvsElapsedSeconds,
    iopcxvsOPCItem
};
Q_ENUM_NS(TvOPCXValueSourceStyle)
}  // namespace vPlotTimeChannelEnums

using namespace vPlotTimeChannelEnums;

// The curve value an interpolated trace reached at one X pixel in the last
// paint, for the data cursor to read back.
struct TvPlotPixelPoint {
    // An entry begins as null, so a pixel the curve did not reach is told apart from one where the
    // curve really passed through 0.
    bool Null = true;
    int XPixel = 0;
    double YValue = 0;
};

// The strip-chart channel: points that arrive in X order, typically by the
// clock. Its order lets it find the points of the visible X range by binary
// search, so a long history costs only what is on screen.
//
// Decisions:
// - The direction of X (increasing unless the second point lies below the
//   first, with three points or more) is taken from the points at every
//   search, not only at the last paint, so searches on a channel that was
//   never painted are right too.
// - A channel without both axes gives the data cursor no value (status 2)
//   and the texts "No X-Axis" / "No Y-Axis" rather than keeping stale ones.
// - A Y delta of a digital channel is shown as a number, not as a level.
// - The OPC group manager is made only when the OPC library is present, as
//   on the XY channel.
class TvPlotChannel : public TvPlotChannelCustom {
    Q_OBJECT
    Q_PROPERTY(bool FastDrawEnabled READ FastDrawEnabled WRITE SetFastDrawEnabled)
    Q_PROPERTY(bool AllowOutOfOrderXValues READ AllowOutOfOrderXValues WRITE SetAllowOutOfOrderXValues)
    Q_PROPERTY(bool DrawOutOfOrderXValues READ DrawOutOfOrderXValues WRITE SetDrawOutOfOrderXValues)
    Q_PROPERTY(bool ResetStartTimeOnFirstDataPoint READ ResetStartTimeOnFirstDataPoint WRITE
                   SetResetStartTimeOnFirstDataPoint)
    Q_PROPERTY(qv8::plot::vPlotTimeChannelEnums::TvPlotInterpolationStyle InterpolationStyle READ InterpolationStyle
                   WRITE SetInterpolationStyle)
    Q_PROPERTY(bool FillEnabled READ FillEnabled WRITE SetFillEnabled)
    Q_PROPERTY(double FillReference READ FillReference WRITE SetFillReference)
    Q_PROPERTY(int FillStyle READ FillStyleOrdinal WRITE SetFillStyleOrdinal)
    Q_PROPERTY(qv8::TColor FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(bool FillUseChannelColor READ FillUseChannelColor WRITE SetFillUseChannelColor)
    Q_PROPERTY(bool DigitalEnabled READ DigitalEnabled WRITE SetDigitalEnabled)
    Q_PROPERTY(qv8::plot::vPlotTimeChannelEnums::TvPlotDigitalReferenceStyle DigitalReferenceStyle READ
                   DigitalReferenceStyle WRITE SetDigitalReferenceStyle)
    Q_PROPERTY(double DigitalReferenceLow READ DigitalReferenceLow WRITE SetDigitalReferenceLow)
    Q_PROPERTY(double DigitalReferenceHigh READ DigitalReferenceHigh WRITE SetDigitalReferenceHigh)
    Q_PROPERTY(bool HighLowEnabled READ HighLowEnabled WRITE SetHighLowEnabled)
    Q_PROPERTY(qv8::plot::vPlotTimeChannelEnums::TvPlotHighLowStyle HighLowStyle READ HighLowStyle WRITE
                   SetHighLowStyle)
    Q_PROPERTY(qv8::TColor HighLowBarColor READ HighLowBarColor WRITE SetHighLowBarColor)
    Q_PROPERTY(double HighLowBarWidth READ HighLowBarWidth WRITE SetHighLowBarWidth)
    Q_PROPERTY(bool HighLowOpenShow READ HighLowOpenShow WRITE SetHighLowOpenShow)
    Q_PROPERTY(bool HighLowCloseShow READ HighLowCloseShow WRITE SetHighLowCloseShow)
    Q_PROPERTY(qv8::TColor HighLowOpenColor READ HighLowOpenColor WRITE SetHighLowOpenColor)
    Q_PROPERTY(qv8::TColor HighLowCloseColor READ HighLowCloseColor WRITE SetHighLowCloseColor)
    Q_PROPERTY(double HighLowOpenWidth READ HighLowOpenWidth WRITE SetHighLowOpenWidth)
    Q_PROPERTY(double HighLowOpenHeight READ HighLowOpenHeight WRITE SetHighLowOpenHeight)
    Q_PROPERTY(double HighLowCloseWidth READ HighLowCloseWidth WRITE SetHighLowCloseWidth)
    Q_PROPERTY(double HighLowCloseHeight READ HighLowCloseHeight WRITE SetHighLowCloseHeight)
    Q_PROPERTY(qv8::TColor HighLowShadowColor READ HighLowShadowColor WRITE SetHighLowShadowColor)
    Q_PROPERTY(qv8::TColor HighLowBullishColor READ HighLowBullishColor WRITE SetHighLowBullishColor)
    Q_PROPERTY(qv8::TColor HighLowBearishColor READ HighLowBearishColor WRITE SetHighLowBearishColor)
    Q_PROPERTY(bool BarEnabled READ BarEnabled WRITE SetBarEnabled)
    Q_PROPERTY(bool BarPenUseChannelColor READ BarPenUseChannelColor WRITE SetBarPenUseChannelColor)
    Q_PROPERTY(bool BarBrushUseChannelColor READ BarBrushUseChannelColor WRITE SetBarBrushUseChannelColor)
    Q_PROPERTY(double BarReference READ BarReference WRITE SetBarReference)
    Q_PROPERTY(double BarWidth READ BarWidth WRITE SetBarWidth)
    Q_PROPERTY(qv8::TColor BarPenColor READ BarPenColor WRITE SetBarPenColor)
    Q_PROPERTY(int BarPenWidth READ BarPenWidth WRITE SetBarPenWidth)
    Q_PROPERTY(int BarPenStyle READ BarPenStyleOrdinal WRITE SetBarPenStyleOrdinal)
    Q_PROPERTY(qv8::TColor BarBrushColor READ BarBrushColor WRITE SetBarBrushColor)
    Q_PROPERTY(int BarBrushStyle READ BarBrushStyleOrdinal WRITE SetBarBrushStyleOrdinal)
    Q_PROPERTY(QString OPCComputerName READ OPCComputerName WRITE SetOPCComputerName)
    Q_PROPERTY(QString OPCServerName READ OPCServerName WRITE SetOPCServerName)
    Q_PROPERTY(QString OPCGroupName READ OPCGroupName WRITE SetOPCGroupName)
    Q_PROPERTY(QString OPCItemName READ OPCItemName WRITE SetOPCItemName)
    Q_PROPERTY(QString OPCItem2Name READ OPCItem2Name WRITE SetOPCItem2Name)
    Q_PROPERTY(int OPCUpdateRate READ OPCUpdateRate WRITE SetOPCUpdateRate)
    Q_PROPERTY(double OPCScalar READ OPCScalar WRITE SetOPCScalar)
    Q_PROPERTY(double OPCOffset READ OPCOffset WRITE SetOPCOffset)
    Q_PROPERTY(double OPCScalar2 READ OPCScalar2 WRITE SetOPCScalar2)
    Q_PROPERTY(double OPCOffset2 READ OPCOffset2 WRITE SetOPCOffset2)
    Q_PROPERTY(bool OPCAutoConnect READ OPCAutoConnect WRITE SetOPCAutoConnect)
    Q_PROPERTY(qv8::plot::vPlotTimeChannelEnums::TvOPCXValueSourceStyle OPCXValueSource READ OPCXValueSource WRITE
                   SetOPCXValueSource)
    Q_CLASSINFO("default FastDrawEnabled", "True")
    Q_CLASSINFO("default AllowOutOfOrderXValues", "True")
    Q_CLASSINFO("default DrawOutOfOrderXValues", "False")
    Q_CLASSINFO("default ResetStartTimeOnFirstDataPoint", "False")
    Q_CLASSINFO("default InterpolationStyle", "ipistStraightLine")
    Q_CLASSINFO("default FillEnabled", "False")
    Q_CLASSINFO("default FillStyle", "0")
    Q_CLASSINFO("default FillColor", "0")
    Q_CLASSINFO("default FillUseChannelColor", "True")
    Q_CLASSINFO("default DigitalEnabled", "False")
    Q_CLASSINFO("default DigitalReferenceStyle", "ipdrScale")
    Q_CLASSINFO("default HighLowEnabled", "False")
    Q_CLASSINFO("default HighLowStyle", "iphlsOpenClose")
    Q_CLASSINFO("default HighLowBarColor", "16776960")
    Q_CLASSINFO("default HighLowOpenShow", "True")
    Q_CLASSINFO("default HighLowCloseShow", "True")
    Q_CLASSINFO("default HighLowOpenColor", "65280")
    Q_CLASSINFO("default HighLowCloseColor", "255")
    Q_CLASSINFO("default HighLowShadowColor", "8421504")
    Q_CLASSINFO("default HighLowBullishColor", "16777215")
    Q_CLASSINFO("default HighLowBearishColor", "8421504")
    Q_CLASSINFO("default BarEnabled", "False")
    Q_CLASSINFO("default BarPenUseChannelColor", "True")
    Q_CLASSINFO("default BarBrushUseChannelColor", "True")
    Q_CLASSINFO("default BarPenColor", "255")
    Q_CLASSINFO("default BarPenWidth", "0")
    Q_CLASSINFO("default BarPenStyle", "0")
    Q_CLASSINFO("default BarBrushColor", "255")
    Q_CLASSINFO("default BarBrushStyle", "0")
    Q_CLASSINFO("default OPCUpdateRate", "500")
    Q_CLASSINFO("default OPCAutoConnect", "True")
    Q_CLASSINFO("default OPCXValueSource", "iopcxvsOPCServerTimeStamp")
public:
    // The four callbacks come from whoever creates the channel and differ only in position. They
    // share one type, so swapping two of them still compiles.
    TvPlotChannel(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                  TNotifyEvent onRename);
    // Must be defined in a source file that includes the full OPC types: the two unique_ptr
    // members delete their objects here, and that does not compile while the types are only
    // forward declared.
    ~TvPlotChannel() override;

    // ---- Published properties ----
    bool FastDrawEnabled() const { return FFastDrawEnabled; }
    // Setters of settings that alter the picture go through the base's property helpers instead of
    // assigning the field; a new visible setting should do the same.
    void SetFastDrawEnabled(bool value) { SetBooleanProperty(FFastDrawEnabled, value); }
    bool AllowOutOfOrderXValues() const { return FAllowOutOfOrderXValues; }
    // Assigned directly, without a property helper, because it governs only later additions.
    // Points already stored are not checked again when it is turned off.
    void SetAllowOutOfOrderXValues(bool value) { FAllowOutOfOrderXValues = value; }
    bool DrawOutOfOrderXValues() const { return FDrawOutOfOrderXValues; }
    void SetDrawOutOfOrderXValues(bool value) { SetBooleanProperty(FDrawOutOfOrderXValues, value); }
    bool ResetStartTimeOnFirstDataPoint() const { return FResetStartTimeOnFirstDataPoint; }
    // Also a plain assignment: nothing on screen depends on it, and setting it does not itself
    // touch the start time.
    void SetResetStartTimeOnFirstDataPoint(bool value) { FResetStartTimeOnFirstDataPoint = value; }
    TvPlotInterpolationStyle InterpolationStyle() const { return FInterpolationStyle; }
    void SetInterpolationStyle(TvPlotInterpolationStyle value) { SetProperty(FInterpolationStyle, value); }
    bool FillEnabled() const { return FFillEnabled; }
    void SetFillEnabled(bool value) { SetBooleanProperty(FFillEnabled, value); }
    double FillReference() const { return FFillReference; }
    void SetFillReference(double value) { SetDoubleProperty(FFillReference, value); }
    TBrushStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TBrushStyle value) { SetProperty(FFillStyle, value); }
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor value) { SetColorProperty(FFillColor, value); }
    bool FillUseChannelColor() const { return FFillUseChannelColor; }
    void SetFillUseChannelColor(bool value) { SetBooleanProperty(FFillUseChannelColor, value); }
    bool DigitalEnabled() const { return FDigitalEnabled; }
    void SetDigitalEnabled(bool value) { SetBooleanProperty(FDigitalEnabled, value); }
    TvPlotDigitalReferenceStyle DigitalReferenceStyle() const { return FDigitalReferenceStyle; }
    void SetDigitalReferenceStyle(TvPlotDigitalReferenceStyle value) { SetProperty(FDigitalReferenceStyle, value); }
    double DigitalReferenceLow() const { return FDigitalReferenceLow; }
    // Stored without comparing it with the high reference, so the two may be set in either order
    // and the low one can lie above the high one for a while.
    void SetDigitalReferenceLow(double value) { SetDoubleProperty(FDigitalReferenceLow, value); }
    double DigitalReferenceHigh() const { return FDigitalReferenceHigh; }
    void SetDigitalReferenceHigh(double value) { SetDoubleProperty(FDigitalReferenceHigh, value); }
    bool HighLowEnabled() const { return FHighLowEnabled; }
    void SetHighLowEnabled(bool value) { SetBooleanProperty(FHighLowEnabled, value); }
    TvPlotHighLowStyle HighLowStyle() const { return FHighLowStyle; }
    void SetHighLowStyle(TvPlotHighLowStyle value) { SetProperty(FHighLowStyle, value); }
    TColor HighLowBarColor() const { return FHighLowBarColor; }
    void SetHighLowBarColor(TColor value) { SetColorProperty(FHighLowBarColor, value); }
    double HighLowBarWidth() const { return FHighLowBarWidth; }
    void SetHighLowBarWidth(double value) { SetDoubleProperty(FHighLowBarWidth, value); }
    bool HighLowOpenShow() const { return FHighLowOpenShow; }
    void SetHighLowOpenShow(bool value) { SetBooleanProperty(FHighLowOpenShow, value); }
    bool HighLowCloseShow() const { return FHighLowCloseShow; }
    void SetHighLowCloseShow(bool value) { SetBooleanProperty(FHighLowCloseShow, value); }
    TColor HighLowOpenColor() const { return FHighLowOpenColor; }
    void SetHighLowOpenColor(TColor value) { SetColorProperty(FHighLowOpenColor, value); }
    TColor HighLowCloseColor() const { return FHighLowCloseColor; }
    void SetHighLowCloseColor(TColor value) { SetColorProperty(FHighLowCloseColor, value); }
    double HighLowOpenWidth() const { return FHighLowOpenWidth; }
    void SetHighLowOpenWidth(double value) { SetDoubleProperty(FHighLowOpenWidth, value); }
    double HighLowOpenHeight() const { return FHighLowOpenHeight; }
    void SetHighLowOpenHeight(double value) { SetDoubleProperty(FHighLowOpenHeight, value); }
    double HighLowCloseWidth() const { return FHighLowCloseWidth; }
    void SetHighLowCloseWidth(double value) { SetDoubleProperty(FHighLowCloseWidth, value); }
    double HighLowCloseHeight() const { return FHighLowCloseHeight; }
    void SetHighLowCloseHeight(double value) { SetDoubleProperty(FHighLowCloseHeight, value); }
    TColor HighLowShadowColor() const { return FHighLowShadowColor; }
    void SetHighLowShadowColor(TColor value) { SetColorProperty(FHighLowShadowColor, value); }
    TColor HighLowBullishColor() const { return FHighLowBullishColor; }
    void SetHighLowBullishColor(TColor value) { SetColorProperty(FHighLowBullishColor, value); }
    TColor HighLowBearishColor() const { return FHighLowBearishColor; }
    void SetHighLowBearishColor(TColor value) { SetColorProperty(FHighLowBearishColor, value); }
    bool BarEnabled() const { return FBarEnabled; }
    void SetBarEnabled(bool value) { SetBooleanProperty(FBarEnabled, value); }
    bool BarPenUseChannelColor() const { return FBarPenUseChannelColor; }
    void SetBarPenUseChannelColor(bool value) { SetBooleanProperty(FBarPenUseChannelColor, value); }
    bool BarBrushUseChannelColor() const { return FBarBrushUseChannelColor; }
    void SetBarBrushUseChannelColor(bool value) { SetBooleanProperty(FBarBrushUseChannelColor, value); }

    // The bar settings are the data list's stored defaults, which new points
    // take; every write repaints.
    double BarReference() { return DataList().StoredBarReference(); }
    // No field of this class backs the bar settings; the getters ask the data list each time. A
    // default changed through the list itself is therefore seen here at once.
    void SetBarReference(double value);
    double BarWidth() { return DataList().StoredBarWidth(); }
    void SetBarWidth(double value);
    TColor BarPenColor() { return DataList().StoredBarPenColor(); }
    void SetBarPenColor(TColor value);
    int BarPenWidth() { return DataList().StoredBarPenWidth(); }
    void SetBarPenWidth(int value);
    TPenStyle BarPenStyle() { return DataList().StoredBarPenStyle(); }
    void SetBarPenStyle(TPenStyle value);
    TColor BarBrushColor() { return DataList().StoredBarBrushColor(); }
    void SetBarBrushColor(TColor value);
    TBrushStyle BarBrushStyle() { return DataList().StoredBarBrushStyle(); }
    void SetBarBrushStyle(TBrushStyle value);

    // Pen and brush styles are published as their ordinals.
    int FillStyleOrdinal() const { return static_cast<int>(FFillStyle); }
    // The ordinal forms exist for the property system, which declares these styles as int. Code
    // that has a real style value should call the typed setter, where the compiler checks the
    // type.
    void SetFillStyleOrdinal(int value);
    int BarPenStyleOrdinal() { return static_cast<int>(BarPenStyle()); }
    void SetBarPenStyleOrdinal(int value);
    int BarBrushStyleOrdinal() { return static_cast<int>(BarBrushStyle()); }
    void SetBarBrushStyleOrdinal(int value);

    // The OPC settings down to OPCAutoConnect have no fields here and no inline bodies. The group
    // manager is absent when the OPC library is, so their code has to work with a null manager as
    // well.
    QString OPCComputerName() const;
    void SetOPCComputerName(const QString& value);
    QString OPCServerName() const;
    void SetOPCServerName(const QString& value);
    QString OPCGroupName() const;
    void SetOPCGroupName(const QString& value);
    QString OPCItemName() const;
    void SetOPCItemName(const QString& value);
    QString OPCItem2Name() const;
    void SetOPCItem2Name(const QString& value);
    int OPCUpdateRate() const;
    void SetOPCUpdateRate(int value);
    double OPCScalar() const;
    void SetOPCScalar(double value);
    double OPCOffset() const;
    void SetOPCOffset(double value);
    double OPCScalar2() const;
    void SetOPCScalar2(double value);
    double OPCOffset2() const;
    void SetOPCOffset2(double value);
    bool OPCAutoConnect() const;
    void SetOPCAutoConnect(bool value);
    TvOPCXValueSourceStyle OPCXValueSource() const { return FOPCXValueSource; }
    // Unlike the other OPC settings, this one is a field of the channel, so it keeps its value
    // whether or not a group manager exists.
    void SetOPCXValueSource(TvOPCXValueSourceStyle value) { SetProperty(FOPCXValueSource, value); }

    // ---- Public properties ----
    TDateTime ElapsedStartTime() const { return FElapsedStartTime; }
    // Moves the origin for elapsed X values added from now on. Points already stored keep their X,
    // so changing it in mid-run makes the old and the new points count from different origins.
    void SetElapsedStartTime(TDateTime value) { FElapsedStartTime = value; }
    // Const, like the quality query below it, so asking for the state cannot be used to start a
    // connection; activation is a separate call.
    bool OPCActive() const;
    bool OPCQualityGood() const;
    // The remembered direction, not a fresh one. After points are added or cleared it can differ
    // from what XIncreasingNow would answer until it is set again.
    bool XIncreasing() const { return FXIncreasing; }
    // Start and stop bound the part of the pixel list that is in use. On a new channel they are 0
    // and -1, an empty range, so a loop from start to stop does nothing.
    int PixelListStart() const { return FPixelListStart; }
    int PixelListStop() const { return FPixelListStop; }
    int PixelsHigh() const { return FPixelsHigh; }
    int PixelsLow() const { return FPixelsLow; }
    // The entry of an X pixel; raises "Pixel List XPixel out of Range".
    TvPlotPixelPoint& PixelPoint(int xPixels);

    // ---- Adding ----
    // Each returns the new point's index. Raise "New Data-Point X-Value is
    // out of order" when AllowOutOfOrderXValues is false and x breaks the
    // order of the points; nothing is added then.
    int AddXY(double x, double y) override;
    // Takes no Y, yet the point still has an X and a place in the order, so it can make a later,
    // smaller X count as out of order.
    int AddXNull(double x);
    int AddXEmpty(double x);
    // The argument order is high, low, open, close, not the open, high, low, close order common
    // for price data. All are doubles, so a mix-up compiles without a warning.
    int AddHighLow(double x, double high, double low, double open, double close);
    // The three methods from here on take only Y and supply X themselves. Mixing them on one
    // channel puts X values of different scales side by side, which the order of the points may
    // not survive.
    int AddYNow(double y);
    int AddYElapsedTime(double y);
    int AddYElapsedSeconds(double y);
    // The elements of a one-dimensional list, xInterval apart, from the last
    // point's X on; raises "Y-Data array must be 1 dimensional".
    void AddYArray(double xInterval, const QVariant& yData);
    // Gives the elapsed methods a new origin. Later elapsed values start low again, so on a
    // channel that still holds points they can fall behind the last X and break the order.
    void ResetElapsedStartTime();

    // ---- Ordered X ----
    // The index of the point at T, else of its neighbour beyond T in the
    // channel's direction; -1 outside the data or without an X axis.
    int CalcIndex(double targetValue);
    // Passes on CalcIndex's answer unchanged. With points at X 10, 20 and 30, x = 15 gives index
    // 1, the neighbour ahead, and x = 35 gives -1, so a caller must test for -1 before using the
    // result as an index.
    int IndexAtOrBelow(double x) override { return CalcIndex(x); }
    // Y at X: a point's own Y, the level held on a digital channel, or the
    // straight line between the two neighbours (in pixels, so within one
    // pixel of a point its Y).
    bool GetYInterpolated(double xValue, double& yValue);

    // ---- OPC ----
    void OPCActivate();
    // Suspending activation and suspending updates are separate controls; only the second has a
    // resume call of its own.
    void OPCActivateSuspend();
    void OPCDeactivate();
    void OPCUpdateSuspend();
    void OPCUpdateResume();
    // New data from item 0 (the item manager's event), by OPCXValueSource.
    void OPCItemNewData(int index);
    // After an update of the channel's own group: item 0 gives X, item 1 Y.
    void OPCGroupUpdated();
    // Returns a reference, which cannot express "no such item", so the caller has to pass an index
    // that exists. The method is const but hands out an item that can be changed.
    TvOPCItem& OPCItem(int index) const;
    void DoInsert() override;

    // ---- Base overrides ----
    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    // Answers from the flag alone, even when the channel has no points or no bar that can be seen;
    // BarRect settles that for a single point by returning an empty optional.
    bool BarsEnabled() const override { return FBarEnabled; }
    // The bar of a valid point whose bar is visible, as drawn.
    std::optional<TRect> BarRect(int index) override;
    // Start and stop index bracket the points that a paint has to visit. Both rest on the X order,
    // so points out of order can lie outside the bracket although their X is visible.
    void CalcStartIndex() override;
    void CalcStopIndex() override;
    double GetZoomXMax() override;
    double GetZoomXMin() override;
    double GetZoomYMax() override;
    double GetZoomYMin() override;
    // The path of a reading: find the cursor's positions, get Y together with its status, then
    // write the texts. A missing axis ends it early with a status and a text.
    void UpdateDataCursor(IvPlotDataCursorTarget& dataCursor) override;

    // ---- Drawing ----
    void PrepareDraw(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    // The flag says that the X axis runs vertically. Code that works in pixels has to swap its
    // coordinates then, while code that works in data values can leave this to the helpers.
    void DrawTrace(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) override;
    void DrawMarkers(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) override;

private:
    // Carries Y and its validity together. It starts as empty, so a reading that finds nothing can
    // return it untouched and its Y of 0 is not taken for data.
    struct TCursorValue {
        double Y = 0;
        TvPlotDataPointStatus Status = ipdpsEmpty;
    };

    // Looks at the first two points only. X values 5, 3, 1 give false, but 5, 3 alone give true
    // because there are fewer than three points. Equal first values count as increasing, as 5 >= 5
    // holds.
    bool XIncreasingNow() const { return Count() < 3 || GetXValue(1) >= GetXValue(0); }
    // Takes the direction as an argument instead of reading the remembered flag, so the caller
    // decides how fresh it is. Halving the range needs about 20 steps for a million points, but
    // the answer can be relied on only if the X values really are in that direction's order.
    int Search(double target, bool increasing) const;
    // One routine serves both ends of the visible range; the flag picks the end of the points from
    // which to look.
    int FirstIndexOnScale(bool fromStart);
    // Receives no X, so it can only do work that is the same for any new point; judging the X is
    // left to CheckOrder.
    void BeforeAdd();
    // Reports a bad X by raising, since it returns nothing. It has to run before the point is
    // stored, or the promise that nothing is added on failure would not hold.
    void CheckOrder(double x) const;
    // Valid is narrower than stored: null and empty points have an index too, so this need not be
    // Count() - 1.
    int LastValidIndex() const;
    int FirstValidIndex() const;
    bool ZoomReady();
    TCursorValue CursorValueAt(double x);
    // Answers from what the last paint left in the pixel list, so a point added since then does
    // not show in the reading until the next paint. A pixel whose entry is null has no value to
    // give.
    TCursorValue PixelListValueAt(double x);
    TCursorValue DifferentialValueAt(double x);
    void WriteCursorTexts(IvPlotDataCursorTarget& cursor, double x, double y, TvPlotDataPointStatus status);
    // The four references are results. They mean something only when the method returns true, so
    // test that before using them.
    bool CursorPositions(IvPlotDataCursorTarget& cursor, double& x1, double& x2, double& y1, double& y2);

    // Drawing helpers, in data values.
    bool FillOn() const { return FFillEnabled && FFillStyle != TBrushStyle::bsClear; }
    // While the channel colour is in use, which is the default, FFillColor keeps its value but has
    // no effect; turning the flag off brings it back.
    TColor FillBrushColor() { return FFillUseChannelColor ? Color() : FFillColor; }
    void SetFillBrush(TCanvas& canvas);
    void ValueLine(TCanvas& canvas, double x1, double y1, double x2, double y2);
    void FillValueBox(TCanvas& canvas, double x1, double y1, double x2, double y2);
    // The corners exist only for the duration of the call, as with any braced list, so they must
    // be converted or copied before the method returns and not kept by reference.
    void FillValuePolygon(TCanvas& canvas, std::initializer_list<std::pair<double, double>> corners);
    // Works in whole pixels, unlike the helpers above. Corners are given along and across the axis
    // instead of as left and top, so one call serves both orientations of the axes.
    TRect AxisRect(int along1, int across1, int along2, int across2) const;
    // Turns one of the two states into the value to draw, from the low or high reference and the
    // reference style. Trace and cursor should both get it here, so that they agree on where a
    // level lies.
    double DigitalLevel(bool high);
    void DrawFill(TCanvas& canvas);
    void DrawBars(TCanvas& canvas, TColor backGroundColor);
    void DrawFastTrace(TCanvas& canvas);
    void DrawDigitalTrace(TCanvas& canvas);
    // The curve is passed as a template argument, so each kind can hand in its own callable with
    // no virtual call per step. There is no body here, so callers belong in the source file that
    // defines it.
    template <typename TCurve>
    void DrawCurve(TCanvas& canvas, double xFirst, double xLast, TCurve curve);
    void DrawSpline(TCanvas& canvas);
    // One routine draws two of the curve styles; the flag chooses the formula, so a change to the
    // stepping affects both.
    void DrawInterpolated(TCanvas& canvas, bool rational);
    void DrawDifferential(TCanvas& canvas);
    void DrawHighLow(TCanvas& canvas, TColor backGroundColor);
    // The caller passes the X pixel along with the index, so open-close marks and candlesticks
    // share one conversion and the methods deal only with the vertical part and the widths.
    void DrawOpenClose(TCanvas& canvas, int index, int x);
    void DrawCandleStick(TCanvas& canvas, int index, int x);

    // These initial values are repeated by hand in the class's default entries. Change one and the
    // other must follow, or a channel left at its defaults will look changed to code that compares
    // the two.
    bool FFastDrawEnabled = true;
    // True from the start, so a new channel accepts any X. Order is then the caller's duty,
    // although the searches still count on it.
    bool FAllowOutOfOrderXValues = true;
    bool FDrawOutOfOrderXValues = false;
    bool FResetStartTimeOnFirstDataPoint = false;
    TvPlotInterpolationStyle FInterpolationStyle = ipistStraightLine;
    bool FFillEnabled = false;
    // The double settings have no default entry in the class info, so the initial values of this
    // and the other doubles are recorded only here.
    double FFillReference = 0;
    TBrushStyle FFillStyle = TBrushStyle::bsSolid;
    TColor FFillColor = 0;
    bool FFillUseChannelColor = true;
    bool FDigitalEnabled = false;
    TvPlotDigitalReferenceStyle FDigitalReferenceStyle = ipdrScale;
    double FDigitalReferenceLow = 10;
    double FDigitalReferenceHigh = 90;
    bool FHighLowEnabled = false;
    TvPlotHighLowStyle FHighLowStyle = iphlsOpenClose;
    // The default entries write colours in decimal: 0xFFFF00 here is 16776960 there, and 0x808080
    // below is 8421504.
    TColor FHighLowBarColor = 0xFFFF00;
    double FHighLowBarWidth = 0.5;
    bool FHighLowOpenShow = true;
    bool FHighLowCloseShow = true;
    TColor FHighLowOpenColor = 0x00FF00;
    TColor FHighLowCloseColor = 0x0000FF;
    double FHighLowOpenWidth = 1;
    double FHighLowOpenHeight = 1;
    double FHighLowCloseWidth = 1;
    double FHighLowCloseHeight = 1;
    TColor FHighLowShadowColor = 0x808080;
    TColor FHighLowBullishColor = 0xFFFFFF;
    TColor FHighLowBearishColor = 0x808080;
    bool FBarEnabled = false;
    bool FBarPenUseChannelColor = true;
    bool FBarBrushUseChannelColor = true;
    TvOPCXValueSourceStyle FOPCXValueSource = iopcxvsOPCServerTimeStamp;
    TDateTime FElapsedStartTime = 0;

    // Starts as true, which matches XIncreasingNow for a channel with fewer than three points.
    bool FXIncreasing = true;
    // One entry per X pixel of the X axis, reused from paint to paint.
    std::vector<TvPlotPixelPoint> FPixelList;
    // Needed besides the list itself: the vector keeps its old entries between paints, so its size
    // does not tell whether the contents belong to the current picture.
    bool FPixelListPrepared = false;
    int FPixelListStart = 0;
    int FPixelListStop = -1;
    int FPixelsHigh = 0;
    int FPixelsLow = 0;

    // Members are destroyed in reverse order, so the item manager goes first and the group manager
    // is still alive while that happens. Keep the two in this order. Both are null until something
    // creates them.
    std::unique_ptr<TvOPCManager> FOPCManager;
    std::unique_ptr<TvOPCItemManager> FOPCItemManager;
};

}  // namespace qv8::plot
