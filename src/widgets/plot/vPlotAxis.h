#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "qv8/platform/FloatClass.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/base/vTypes.h"
#include "qv8/widgets/plot/vPlotAxisMapping.h"
#include "qv8/widgets/plot/vPlotEvents.h"
#include "qv8/widgets/plot/vPlotObjects.h"
#include "qv8/widgets/plot/vPlotTypes.h"

namespace qv8::plot {

// One tick of an axis.
struct TvPlotTickObject {
    TvPlotTickType TickType = ipttMajor;
    double Position = 0;
    int PositionPixels = 0;
    QString Text;
    bool Show = false;
};

// The settings one kind of value text (labels, cursor, legend) is made with.
struct TvPlotTextSettings {
    TvPlotTextFormat FormatStyle = iptfValue;
    TvPrecisionStyle PrecisionStyle = ipsSignificantDigits;
    int Precision = 3;
    QString DateTimeFormat = QStringLiteral("hh:nn:ss");
    double MinLength = 5;
    bool MinLengthAutoAdjust = false;
};

// An axis of the XY plot: its scale (range, kind, direction and the mapping
// between values and pixels), its ticks, labels and painting, its value
// texts, and how it moves its range by tracking new data, zooming and user
// input. The class's code is split by topic across vPlotAxis*.cpp.
class TvPlotAxis : public TvPlotLayoutObject, public IvDefinedPropertyReader {
    Q_OBJECT
    // Scale
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(double Span READ Span WRITE SetSpan)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotScaleType ScaleType READ ScaleType WRITE SetScaleType)
    Q_PROPERTY(bool ReverseScale READ ReverseScale WRITE SetReverseScale)
    Q_PROPERTY(double CursorScaler READ CursorScaler WRITE SetCursorScaler)
    Q_PROPERTY(double StackingEndsMargin READ StackingEndsMargin WRITE SetStackingEndsMargin)
    Q_PROPERTY(bool ForceStacking READ ForceStacking WRITE SetForceStacking)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotCartesianStyle CartesianStyle READ CartesianStyle WRITE SetCartesianStyle)
    Q_PROPERTY(QString CartesianChildRefAxisName READ CartesianChildRefAxisName WRITE SetCartesianChildRefAxisName)
    Q_PROPERTY(double CartesianChildRefValue READ CartesianChildRefValue WRITE SetCartesianChildRefValue)
    Q_PROPERTY(QString AlignRefAxisName READ AlignRefAxisName WRITE SetAlignRefAxisName)
    // Ticks, labels and title
    Q_PROPERTY(double DesiredStart READ DesiredStart WRITE SetDesiredStart)
    Q_PROPERTY(double DesiredIncrement READ DesiredIncrement WRITE SetDesiredIncrement)
    Q_PROPERTY(int MajorLength READ MajorLength WRITE SetMajorLength)
    Q_PROPERTY(int MinorLength READ MinorLength WRITE SetMinorLength)
    Q_PROPERTY(int MinorCount READ MinorCount WRITE SetMinorCount)
    Q_PROPERTY(int InnerMargin READ InnerMargin WRITE SetInnerMargin)
    Q_PROPERTY(int OuterMargin READ OuterMargin WRITE SetOuterMargin)
    Q_PROPERTY(bool ScaleLineShow READ ScaleLineShow WRITE SetScaleLineShow)
    Q_PROPERTY(bool ScaleLinesShow READ ScaleLinesShow WRITE SetScaleLinesShow)
    Q_PROPERTY(qv8::TColor ScaleLinesColor READ ScaleLinesColor WRITE SetScaleLinesColor)
    Q_PROPERTY(bool GridLinesVisible READ GridLinesVisible WRITE SetGridLinesVisible)
    Q_PROPERTY(bool LabelsVisible READ LabelsVisible WRITE SetLabelsVisible)
    Q_PROPERTY(double LabelsMargin READ LabelsMargin WRITE SetLabelsMargin)
    Q_PROPERTY(double LabelSeparation READ LabelSeparation WRITE SetLabelSeparation)
    Q_PROPERTY(qv8::plot::vEnums::TvRotationAngle LabelsRotation READ LabelsRotation WRITE SetLabelsRotation)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(bool TitleShow READ TitleShow WRITE SetTitleShow)
    Q_PROPERTY(bool TitleRotated READ TitleRotated WRITE SetTitleRotated)
    Q_PROPERTY(double TitleMargin READ TitleMargin WRITE SetTitleMargin)
    Q_PROPERTY(qv8::TFont LabelsFont READ LabelsFont WRITE SetLabelsFont)
    Q_PROPERTY(qv8::TFont TitleFont READ TitleFont WRITE SetTitleFont)
    // Value texts
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotTextFormat LabelsFormatStyle READ LabelsFormatStyle WRITE
                   SetLabelsFormatStyle)
    Q_PROPERTY(qv8::plot::vEnums::TvPrecisionStyle LabelsPrecisionStyle READ LabelsPrecisionStyle WRITE
                   SetLabelsPrecisionStyle)
    Q_PROPERTY(int LabelsPrecision READ LabelsPrecision WRITE SetLabelsPrecision)
    Q_PROPERTY(QString DateTimeFormat READ DateTimeFormat WRITE SetDateTimeFormat)
    Q_PROPERTY(double LabelsMinLength READ LabelsMinLength WRITE SetLabelsMinLength)
    Q_PROPERTY(bool LabelsMinLengthAutoAdjust READ LabelsMinLengthAutoAdjust WRITE SetLabelsMinLengthAutoAdjust)
    Q_PROPERTY(bool CursorUseDefaultFormat READ CursorUseDefaultFormat WRITE SetCursorUseDefaultFormat)
    Q_PROPERTY(bool LegendUseDefaultFormat READ LegendUseDefaultFormat WRITE SetLegendUseDefaultFormat)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotTextFormat CursorFormatStyle READ CursorFormatStyle WRITE
                   SetCursorFormatStyle)
    Q_PROPERTY(qv8::plot::vEnums::TvPrecisionStyle CursorPrecisionStyle READ CursorPrecisionStyle WRITE
                   SetCursorPrecisionStyle)
    Q_PROPERTY(int CursorPrecision READ CursorPrecision WRITE SetCursorPrecision)
    Q_PROPERTY(QString CursorDateTimeFormat READ CursorDateTimeFormat WRITE SetCursorDateTimeFormat)
    Q_PROPERTY(double CursorMinLength READ CursorMinLength WRITE SetCursorMinLength)
    Q_PROPERTY(bool CursorMinLengthAutoAdjust READ CursorMinLengthAutoAdjust WRITE SetCursorMinLengthAutoAdjust)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotTextFormat LegendFormatStyle READ LegendFormatStyle WRITE
                   SetLegendFormatStyle)
    Q_PROPERTY(qv8::plot::vEnums::TvPrecisionStyle LegendPrecisionStyle READ LegendPrecisionStyle WRITE
                   SetLegendPrecisionStyle)
    Q_PROPERTY(int LegendPrecision READ LegendPrecision WRITE SetLegendPrecision)
    Q_PROPERTY(QString LegendDateTimeFormat READ LegendDateTimeFormat WRITE SetLegendDateTimeFormat)
    Q_PROPERTY(double LegendMinLength READ LegendMinLength WRITE SetLegendMinLength)
    Q_PROPERTY(bool LegendMinLengthAutoAdjust READ LegendMinLengthAutoAdjust WRITE SetLegendMinLengthAutoAdjust)
    // Tracking and interaction
    Q_PROPERTY(bool TrackingEnabled READ TrackingEnabled WRITE SetTrackingEnabled)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotTrackingStyle TrackingStyle READ TrackingStyle WRITE SetTrackingStyle)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotTrackingIncrementStyle TrackingIncrementStyle READ
                   TrackingIncrementStyle WRITE SetTrackingIncrementStyle)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotAlignFirstStyle TrackingAlignFirstStyle READ TrackingAlignFirstStyle
                   WRITE SetTrackingAlignFirstStyle)
    Q_PROPERTY(double TrackingScrollCompressMax READ TrackingScrollCompressMax WRITE SetTrackingScrollCompressMax)
    Q_PROPERTY(double TrackingSpanMinimum READ TrackingSpanMinimum WRITE SetTrackingSpanMinimum)
    Q_PROPERTY(double TrackingMaxMargin READ TrackingMaxMargin WRITE SetTrackingMaxMargin)
    Q_PROPERTY(double TrackingMinMargin READ TrackingMinMargin WRITE SetTrackingMinMargin)
    Q_PROPERTY(bool RestoreValuesOnResume READ RestoreValuesOnResume WRITE SetRestoreValuesOnResume)
    Q_PROPERTY(bool ScrollMinMaxEnabled READ ScrollMinMaxEnabled WRITE SetScrollMinMaxEnabled)
    Q_PROPERTY(double ScrollMin READ ScrollMin WRITE SetScrollMin)
    Q_PROPERTY(double ScrollMax READ ScrollMax WRITE SetScrollMax)
    Q_PROPERTY(bool MasterUIInput READ MasterUIInput WRITE SetMasterUIInput)
    Q_CLASSINFO("default Min", "0")
    Q_CLASSINFO("default Span", "100")
    Q_CLASSINFO("default ScaleType", "ipstLinear")
    Q_CLASSINFO("default ReverseScale", "False")
    Q_CLASSINFO("default CursorScaler", "1")
    Q_CLASSINFO("default StackingEndsMargin", "0.5")
    Q_CLASSINFO("default ForceStacking", "False")
    Q_CLASSINFO("default CartesianStyle", "ipcsNone")
    Q_CLASSINFO("default CartesianChildRefAxisName", "<None>")
    Q_CLASSINFO("default CartesianChildRefValue", "0")
    Q_CLASSINFO("default AlignRefAxisName", "<None>")
    Q_CLASSINFO("default DesiredStart", "0")
    Q_CLASSINFO("default DesiredIncrement", "0")
    Q_CLASSINFO("default MajorLength", "7")
    Q_CLASSINFO("default MinorLength", "3")
    Q_CLASSINFO("default MinorCount", "1")
    Q_CLASSINFO("default InnerMargin", "5")
    Q_CLASSINFO("default OuterMargin", "5")
    Q_CLASSINFO("default ScaleLineShow", "True")
    Q_CLASSINFO("default ScaleLinesShow", "True")
    Q_CLASSINFO("default ScaleLinesColor", "16777215")
    Q_CLASSINFO("default GridLinesVisible", "True")
    Q_CLASSINFO("default LabelsVisible", "True")
    Q_CLASSINFO("default LabelsMargin", "0.25")
    Q_CLASSINFO("default LabelSeparation", "2")
    Q_CLASSINFO("default LabelsRotation", "ira000")
    Q_CLASSINFO("default TitleShow", "False")
    Q_CLASSINFO("default TitleRotated", "False")
    Q_CLASSINFO("default TitleMargin", "0.25")
    Q_CLASSINFO("default LabelsFormatStyle", "iptfValue")
    Q_CLASSINFO("default LabelsPrecisionStyle", "ipsSignificantDigits")
    Q_CLASSINFO("default LabelsPrecision", "3")
    Q_CLASSINFO("default DateTimeFormat", "hh:nn:ss")
    Q_CLASSINFO("default LabelsMinLength", "5")
    Q_CLASSINFO("default LabelsMinLengthAutoAdjust", "False")
    Q_CLASSINFO("default CursorUseDefaultFormat", "True")
    Q_CLASSINFO("default LegendUseDefaultFormat", "True")
    Q_CLASSINFO("default CursorFormatStyle", "iptfValue")
    Q_CLASSINFO("default CursorPrecisionStyle", "ipsSignificantDigits")
    Q_CLASSINFO("default CursorPrecision", "3")
    Q_CLASSINFO("default CursorDateTimeFormat", "hh:nn:ss")
    Q_CLASSINFO("default CursorMinLength", "5")
    Q_CLASSINFO("default CursorMinLengthAutoAdjust", "False")
    Q_CLASSINFO("default LegendFormatStyle", "iptfValue")
    Q_CLASSINFO("default LegendPrecisionStyle", "ipsSignificantDigits")
    Q_CLASSINFO("default LegendPrecision", "3")
    Q_CLASSINFO("default LegendDateTimeFormat", "hh:nn:ss")
    Q_CLASSINFO("default LegendMinLength", "5")
    Q_CLASSINFO("default LegendMinLengthAutoAdjust", "False")
    Q_CLASSINFO("default TrackingEnabled", "True")
    Q_CLASSINFO("default TrackingIncrementStyle", "iptisMinimum")
    Q_CLASSINFO("default TrackingScrollCompressMax", "0")
    Q_CLASSINFO("default TrackingSpanMinimum", "0")
    Q_CLASSINFO("default TrackingMaxMargin", "0")
    Q_CLASSINFO("default TrackingMinMargin", "0")
    Q_CLASSINFO("default RestoreValuesOnResume", "True")
    Q_CLASSINFO("default ScrollMinMaxEnabled", "False")
    Q_CLASSINFO("default ScrollMin", "0")
    Q_CLASSINFO("default ScrollMax", "100")
    Q_CLASSINFO("default MasterUIInput", "False")
public:
    ~TvPlotAxis() override;

    // ---- Scale ----
    double Min() const { return FMin; }
    // Clamped to -1e300..1e300 (not a number is 1e300).
    void SetMin(double value);
    double Span() const { return FSpan; }
    // Clamped to 1e-300..1e300 (not a number is 1e300).
    void SetSpan(double value);
    double Max() const { return FMin + FSpan; }
    double Mid() const { return FMin + FSpan / 2; }
    // Sets both ends; the min, span and min-span events fire once each at
    // the end, for what changed.
    void SetMinSpan(double newMin, double newSpan);
    TvPlotScaleType ScaleType() const { return FScaleType; }
    void SetScaleType(TvPlotScaleType value);
    bool ReverseScale() const { return FReverseScale; }
    void SetReverseScale(bool value);
    double CursorScaler() const { return FCursorScaler; }
    void SetCursorScaler(double value);
    double StackingEndsMargin() const { return FStackingEndsMargin; }
    void SetStackingEndsMargin(double value);
    TvPlotCartesianStyle CartesianStyle() const { return FCartesianStyle; }
    void SetCartesianStyle(TvPlotCartesianStyle value);
    bool IsCartesian() const { return FCartesianStyle != ipcsNone; }
    const QString& CartesianChildRefAxisName() const { return FCartesianChildRefAxisName; }
    void SetCartesianChildRefAxisName(const QString& value);
    double CartesianChildRefValue() const { return FCartesianChildRefValue; }
    void SetCartesianChildRefValue(double value);
    const QString& AlignRefAxisName() const { return FAlignRefAxisName; }
    void SetAlignRefAxisName(const QString& value);
    // Looked up by name on first use (an axis of the other class for the
    // cartesian reference, of the same class for the align reference).
    TvPlotAxis* CartesianChildRefAxis();
    TvPlotAxis* AlignRefAxis();
    // An X axis (in the plot's X list) or a Y axis.
    virtual bool IsXAxis() const = 0;

    int PositionToPixels(double value) const { return Mapping().Pixels(value); }
    // The mapping as it stands, for mapping many values in a row.
    TvPlotAxisMapping Mapping() const;
    double PixelsToPosition(int value) const;
    int WidthToPixels(double value) const;
    double PositionToPercent(double value) const;
    double PercentToPosition(double value) const;
    bool PointOnScale(double value) const;
    bool ValueOnScale(double value) const { return PointOnScale(value); }
    int MinPixels() const { return PositionToPixels(FMin); }
    int MaxPixels() const { return PositionToPixels(Max()); }
    void UpdateScaleRect(TCanvas& canvas);
    int ScaleLength() const;
    TRect ScaleRect() const { return FScaleRect; }
    TRect FocusRect() const { return FFocusRect; }
    int StartPixel() const { return FStartPixel; }
    int StopPixel() const { return FStopPixel; }
    double PixelsPerUnit() const { return FPixelsPerUnit; }
    // Where the labels lie: 0 left of a vertical axis, 1 above a horizontal
    // one, 2 right of a vertical one, 3 below a horizontal one.
    int QuadSide() const { return FQuadSide; }

    // ---- Ticks, labels and title ----
    double DesiredStart() const { return FDesiredStart; }
    void SetDesiredStart(double value);
    double DesiredIncrement() const { return FDesiredIncrement; }
    // Clamped to 0..1e300.
    void SetDesiredIncrement(double value);
    int MajorLength() const { return FMajorLength; }
    void SetMajorLength(int value);
    int MinorLength() const { return FMinorLength; }
    void SetMinorLength(int value);
    int MinorCount() const { return FMinorCount; }
    void SetMinorCount(int value);
    int InnerMargin() const { return FInnerMargin; }
    void SetInnerMargin(int value);
    int OuterMargin() const { return FOuterMargin; }
    void SetOuterMargin(int value);
    bool ScaleLineShow() const { return FScaleLineShow; }
    void SetScaleLineShow(bool value);
    bool ScaleLinesShow() const { return FScaleLinesShow; }
    void SetScaleLinesShow(bool value);
    TColor ScaleLinesColor() const { return FScaleLinesColor; }
    void SetScaleLinesColor(TColor value);
    bool GridLinesVisible() const { return FGridLinesVisible; }
    void SetGridLinesVisible(bool value);
    bool LabelsVisible() const { return FLabelsVisible; }
    void SetLabelsVisible(bool value);
    double LabelsMargin() const { return FLabelsMargin; }
    void SetLabelsMargin(double value);
    double LabelSeparation() const { return FLabelSeparation; }
    void SetLabelSeparation(double value);
    TvRotationAngle LabelsRotation() const { return FLabelsRotation; }
    void SetLabelsRotation(TvRotationAngle value);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value);
    bool TitleShow() const { return FTitleShow; }
    void SetTitleShow(bool value);
    bool TitleRotated() const { return FTitleRotated; }
    void SetTitleRotated(bool value);
    double TitleMargin() const { return FTitleMargin; }
    void SetTitleMargin(double value);
    // The fonts repaint the axis when they change, also through these
    // references.
    TFont& LabelsFont() { return FLabelsFont; }
    void SetLabelsFont(const TFont& value) { FLabelsFont = value; }
    TFont& TitleFont() { return FTitleFont; }
    void SetTitleFont(const TFont& value) { FTitleFont = value; }

    bool TickListCustom() const { return FTickListCustom; }
    void SetTickListCustom(bool value) { FTickListCustom = value; }
    int TickListCount() const { return static_cast<int>(FTicks.size()); }
    const TvPlotTickObject& Tick(int index) const { return FTicks.at(static_cast<std::size_t>(index)); }
    // Raises "Log Scale Requires Position to be Greater Than Zero" for a
    // position <= 0 on a log axis.
    int TickListAdd(double position, const QString& label, TvPlotTickType style);
    void TickListClear();
    double MajorIncrement() const { return FMajorIncrement; }
    double MinorIncrement() const { return FMinorIncrement; }
    bool MonthMode() const { return FMonthMode; }
    bool YearMode() const { return FYearMode; }
    void CalculateTicks(TCanvas& canvas);
    void DrawGridLines(TCanvas& canvas, const TRect& rect, int minorWidth, int majorWidth, TColor minorColor,
                       TColor majorColor, TvPlotGridLineStyle minorStyle, TvPlotGridLineStyle majorStyle,
                       bool showMinors, bool showMajors);
    // The widest label: the minimum length, a sample label and every tick
    // text (the sample may grow LabelsMinLength under auto-adjust).
    int WidestLabel(TCanvas& canvas);
    int GetRequiredSize(TCanvas& canvas) override;
    int GetRequiredEndMargin(TCanvas& canvas) override;
    int TitleOffset() const { return FTitleOffset; }
    void PrepareDraw(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;

    // ---- Value texts ----
    TvPlotTextFormat LabelsFormatStyle() const { return FLabels.FormatStyle; }
    void SetLabelsFormatStyle(TvPlotTextFormat value);
    TvPrecisionStyle LabelsPrecisionStyle() const { return FLabels.PrecisionStyle; }
    void SetLabelsPrecisionStyle(TvPrecisionStyle value);
    int LabelsPrecision() const { return FLabels.Precision; }
    void SetLabelsPrecision(int value);
    const QString& DateTimeFormat() const { return FLabels.DateTimeFormat; }
    void SetDateTimeFormat(const QString& value);
    double LabelsMinLength() const { return FLabels.MinLength; }
    void SetLabelsMinLength(double value);
    bool LabelsMinLengthAutoAdjust() const { return FLabels.MinLengthAutoAdjust; }
    void SetLabelsMinLengthAutoAdjust(bool value);
    bool CursorUseDefaultFormat() const { return FCursorUseDefaultFormat; }
    void SetCursorUseDefaultFormat(bool value);
    bool LegendUseDefaultFormat() const { return FLegendUseDefaultFormat; }
    void SetLegendUseDefaultFormat(bool value);
    TvPlotTextFormat CursorFormatStyle() const { return FCursor.FormatStyle; }
    void SetCursorFormatStyle(TvPlotTextFormat value);
    TvPrecisionStyle CursorPrecisionStyle() const { return FCursor.PrecisionStyle; }
    void SetCursorPrecisionStyle(TvPrecisionStyle value);
    int CursorPrecision() const { return FCursor.Precision; }
    void SetCursorPrecision(int value);
    const QString& CursorDateTimeFormat() const { return FCursor.DateTimeFormat; }
    void SetCursorDateTimeFormat(const QString& value);
    double CursorMinLength() const { return FCursor.MinLength; }
    void SetCursorMinLength(double value);
    bool CursorMinLengthAutoAdjust() const { return FCursor.MinLengthAutoAdjust; }
    void SetCursorMinLengthAutoAdjust(bool value);
    TvPlotTextFormat LegendFormatStyle() const { return FLegend.FormatStyle; }
    void SetLegendFormatStyle(TvPlotTextFormat value);
    TvPrecisionStyle LegendPrecisionStyle() const { return FLegend.PrecisionStyle; }
    void SetLegendPrecisionStyle(TvPrecisionStyle value);
    int LegendPrecision() const { return FLegend.Precision; }
    void SetLegendPrecision(int value);
    const QString& LegendDateTimeFormat() const { return FLegend.DateTimeFormat; }
    void SetLegendDateTimeFormat(const QString& value);
    double LegendMinLength() const { return FLegend.MinLength; }
    void SetLegendMinLength(double value);
    bool LegendMinLengthAutoAdjust() const { return FLegend.MinLengthAutoAdjust; }
    void SetLegendMinLengthAutoAdjust(bool value);
    // The Cursor and Legend settings as one record each (CursorFormatStyle,
    // CursorPrecision, ... LegendMinLengthAutoAdjust).
    const TvPlotTextSettings& CursorFormat() const { return FCursor; }
    void SetCursorFormat(const TvPlotTextSettings& value);
    const TvPlotTextSettings& LegendFormat() const { return FLegend; }
    void SetLegendFormat(const TvPlotTextSettings& value);
    const QString& CustomizeLabelEventText() const { return FCustomizeLabelEventText; }
    // A text written here by the customise-label handler replaces the one
    // being made.
    void SetCustomizeLabelEventText(const QString& value);

    QString GetLabelText(double value);
    // Line breaks become blanks in the cursor and legend texts.
    QString GetCursorText(double value);
    QString GetLegendText(double value);
    QString GetCursorValueText(double value);
    int GetLegendMinWidth(TCanvas& canvas, const TFont& font) const;
    int GetCursorMinWidth(TCanvas& canvas, const TFont& font) const;

    // ---- Tracking, zoom and interaction ----
    bool TrackingEnabled() const { return FTrackingEnabled; }
    void SetTrackingEnabled(bool value);
    TvPlotTrackingStyle TrackingStyle() const { return FTrackingStyle; }
    void SetTrackingStyle(TvPlotTrackingStyle value);
    TvPlotTrackingIncrementStyle TrackingIncrementStyle() const { return FTrackingIncrementStyle; }
    void SetTrackingIncrementStyle(TvPlotTrackingIncrementStyle value);
    TvPlotAlignFirstStyle TrackingAlignFirstStyle() const { return FTrackingAlignFirstStyle; }
    void SetTrackingAlignFirstStyle(TvPlotAlignFirstStyle value);
    double TrackingScrollCompressMax() const { return FTrackingScrollCompressMax; }
    void SetTrackingScrollCompressMax(double value);
    double TrackingSpanMinimum() const { return FTrackingSpanMinimum; }
    void SetTrackingSpanMinimum(double value);
    double TrackingMaxMargin() const { return FTrackingMaxMargin; }
    void SetTrackingMaxMargin(double value);
    double TrackingMinMargin() const { return FTrackingMinMargin; }
    void SetTrackingMinMargin(double value);
    bool RestoreValuesOnResume() const { return FRestoreValuesOnResume; }
    void SetRestoreValuesOnResume(bool value);
    bool ScrollMinMaxEnabled() const { return FScrollMinMaxEnabled; }
    void SetScrollMinMaxEnabled(bool value);
    double ScrollMin() const { return FScrollMin; }
    void SetScrollMin(double value);
    double ScrollMax() const { return FScrollMax; }
    void SetScrollMax(double value);
    bool MasterUIInput() const { return FMasterUIInput; }
    void SetMasterUIInput(bool value);
    TvPlotAxisMode Mode() const { return FMode; }
    void SetMode(TvPlotAxisMode value) { FMode = value; }

    // Raises "Linear Scale Zoom Factor must be Greater than Zero" for a
    // factor <= 0 on a linear axis.
    void Zoom(double value);
    void ZoomToFit();
    void ZoomToFitFast();
    void ZoomToRect(const TRect& rect);
    // Inline, so that a value inside the range under the plain settings
    // (nearly every added point) costs a few tests in place, and each
    // caller's branches learn their own axis: a stream of points alternating
    // between an X axis that grows and a Y axis that stays put otherwise
    // shares one branch that flips at every call.
    void NewTrackingData(double value) {
        if (!FTrackingEnabled) return;
        if (FMin <= value && value <= Max() && HasPlainTrackingSettings()) return;
        TrackBeyondPlainRange(value);
    }
    // Whether NewTrackingData(value) would leave the axis and everything
    // else as it is: the value lies inside the range and no margin, span
    // minimum or alignment to the increment would move it. Tracking meets
    // this for nearly every added point, so it is an inline test.
    bool TrackingIgnores(double value) const {
        if (!FTrackingEnabled) return true;
        if (!FFirstAlignDone || !(FMin <= value && value <= Max())) return false;
        if (FTrackingStyle == iptsExpandCollapse || FTrackingStyle == iptsExpandCollapseFast) return false;
        if (FScaleType == ipstLog10 && !(FMin > 0)) return false;
        if (FTrackingSpanMinimum != 0 && FTrackingSpanMinimum > FSpan) return false;
        if (FTrackingMinMargin != 0 && value < FMin + FTrackingMinMargin) return false;
        if (FTrackingMaxMargin != 0 && value > Max() - FTrackingMaxMargin) return false;
        const bool aligns = FTrackingStyle == iptsScaleMinMax || FTrackingStyle == iptsExpandMinMax;
        return !aligns || AlignedToIncrement();
    }
    // Silences the min and span events while a caller moves the axis and
    // puts it back (a data cursor reading values off screen).
    bool EventsBlocked() const { return FEventsBlocked; }
    void SetEventsBlocked(bool value) { FEventsBlocked = value; }
    void ResetFirstAlign() {
        FFirstAlignDone = false;
        RefreshPlainTracking();
    }
    // Between the two, moving the range notifies nobody; the end announces
    // one change if it moved. For a burst of added points no handler hears.
    void BeginQuietChanges() { FQuietChanges = true; }
    // While quiet, a caller that tracks many values in a loop of its own
    // hands them to NewTrackingData until the axis scales plainly, and from
    // there on steps a range held apart (StepQuietRange), as NewTrackingData
    // would move the axis, and hands it back at the end (SetQuietRange).
    bool ScalesQuietlyInLoop() const { return FQuietChanges && ScalesToExtremesPlainly(); }
    struct TQuietRange {
        double Min;
        double Span;
    };
    TQuietRange QuietRange() const { return {FMin, FSpan}; }
    void StepQuietRange(TQuietRange& range, double value) const { ScaleToExtreme(range.Min, range.Span, value); }
    // The same for each of count values in turn, whose smallest is lo and
    // largest hi.
    void StepQuietRange(TQuietRange& range, const double* values, qsizetype count, double lo, double hi) const;
    void SetQuietRange(TQuietRange range);
    void EndQuietChanges() {
        FQuietChanges = false;
        if (FChangedQuietly) {
            FChangedQuietly = false;
            DoChange();
        }
    }
    void UpdateResumeValues();

    void NotificationRemove(TvPlotObject* sender) override;
    void NotificationRename(TvPlotObject* sender) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    void DoMouseHint(const TvPlotMouseData& mouseData, TvHintData& hintData) override;
    // The plot routes no input to a disabled axis; the axis also ignores
    // what reaches it otherwise (the data view's axes control, key repeats),
    // so that a disabled axis never moves but by tracking and properties.
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    bool DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    void vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) override;
    void ClearPopupMenu(QMenu* popupMenu) override;

    // Streaming of what the published properties do not carry: the old
    // name "Span_2" is read into Span without events. True when the name was
    // taken. (LabelSeparation and TitleMargin of 0 need no special writing
    // here: the declared defaults make the property walker store any value
    // that differs from them, 0 included.)
    bool ReadDefinedProperty(const QString& name, const QVariant& value) override;

protected:
    TvPlotAxis(IvPlotHost* owner, bool xAxis, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
               TNotifyEvent onRename);
    void SetInitialTracking(TvPlotTrackingStyle style, TvPlotAlignFirstStyle alignFirst) {
        FTrackingStyle = style;
        FTrackingAlignFirstStyle = alignFirst;
        RefreshPlainTracking();
    }

private:
    // The largest magnitude a range's minimum or span takes.
    static constexpr double kLargestValue = 1e300;
    void UpdatePixelsPerUnit();
    // Value texts
    QString MakeText(const TvPlotTextSettings& settings, double value, double* minLength, bool allowAdjust);
    QString FormatValue(const TvPlotTextSettings& settings, double value, bool& done) const;
    static QString JoinLines(QString text);
    // Ticks
    void ComputeTicks(TCanvas& canvas);
    int LabelPitch(TCanvas& canvas);
    void DecimalSteps(int c, double& increment, int& count) const;
    void PriceSteps(int c, double& increment, int& count) const;
    void DateTimeSteps(int c, double& increment, int& count);
    double FirstDateTick(double& increment);
    void LogTicks(int c);
    void AddTick(double position, TvPlotTickType type);
    void RefreshTicks();
    int LabelExtentAlong(TCanvas& canvas);
    void DrawScaleLine(TCanvas& canvas);
    void DrawTickMark(TCanvas& canvas, const TvPlotTickObject& tick);
    void DrawLabel(TCanvas& canvas, const TvPlotTickObject& tick, TColor backGroundColor);
    void DrawTitle(TCanvas& canvas, TColor backGroundColor);
    // Tracking and interaction
    void ScrollBy(double fraction);
    void ZoomBy(double exponent);
    void AlignToIncrement();
    void RangeChanged();
    // The values SetMin and SetSpan take for the ones asked for; inline, as
    // tracking takes one at every point that widens the range.
    double AllowedMin(double value) const {
        if (IsNotANumber(value) || value > kLargestValue) value = kLargestValue;
        if (value < -kLargestValue) value = -kLargestValue;
        // As the scale type does when it turns logarithmic, whichever comes first.
        if (FScaleType == ipstLog10 && !(value > 0)) value = 1;
        return value;
    }
    static double AllowedSpan(double value) {
        if (IsNotANumber(value) || value > kLargestValue) value = kLargestValue;
        if (value < TvPlotAxisMapping::kSmallestSpan) value = TvPlotAxisMapping::kSmallestSpan;
        return value;
    }
    // NewTrackingData past its inline test.
    void TrackBeyondPlainRange(double value);
    // NewTrackingData for a value TrackingIgnores lets through, where the
    // range does not simply scale to its extremes.
    void TrackValue(double value);
    // Whether tracking scales the range to the values' minimum and maximum
    // alone: no increment, margin or span minimum in play and nobody hearing
    // the range move, so SetMinSpan's steps come down to the two fields.
    bool ScalesToExtremesPlainly() const {
        return FTrackingEnabled && HasPlainTrackingSettings() && !FEventsBlocked && !OwnerHearsRangeChanges();
    }
    // Whether the owner hears this axis's range move: its events are asked
    // in place for the handlers of this axis's kind where it has them, as
    // X tracking asks at every point that widens the axis.
    bool OwnerHearsRangeChanges() const {
        if (FOwnerEvents) return FOwnerEvents->HearsAxisRangeChanges(FOfXAxes);
        return Owner() && Owner()->HearsAxisRangeChanges();
    }
    // The settings of that scaling, past the first alignment. Tested for
    // every added point, so the part the increments do not move is kept in
    // FPlainTracking by every writer of its fields, before it notifies.
    bool HasPlainTrackingSettings() const { return FPlainTracking && AlignmentIncrement() == 0; }
    void RefreshPlainTracking() {
        FPlainTracking = FFirstAlignDone && FTrackingStyle == iptsScaleMinMax && FScaleType != ipstLog10 &&
                         FTrackingSpanMinimum == 0 && FTrackingMinMargin == 0 && FTrackingMaxMargin == 0;
    }
    // Stores a differing value of a field FPlainTracking depends on, then
    // notifies.
    template <typename T>
    void SetTrackingSetting(T& field, T value) {
        if (!SetProperty(field, value, nullptr)) return;
        RefreshPlainTracking();
        DoChange();
    }
    // One value's step of that scaling on a range held apart.
    void ScaleToExtreme(double& min, double& span, double value) const {
        if (min <= value && value <= min + span) return;
        const double newMin = value < min ? value : min;
        const double newSpan = value > min + span ? value - min : span;
        if (newMin != min) min = AllowedMin(newMin);
        if (newSpan != span) span = AllowedSpan(newSpan);
    }
    // The increment the range aligns to; 0 for none (the minimum style,
    // before the first tick computation, with custom ticks and after log
    // ticks).
    double AlignmentIncrement() const {
        if (FTrackingIncrementStyle == iptisMinimum) return 0;
        const double i = FTrackingIncrementStyle == iptisMajor ? FMajorIncrement : FMinorIncrement;
        return IsFiniteNumber(i) && i > 0 ? i : 0;
    }
    // Whether AlignToIncrement would change nothing: known once it found
    // this very range and increment aligned.
    bool AlignedToIncrement() const {
        const double i = AlignmentIncrement();
        return i == 0 || (FMin == FAlignedMin && FSpan == FAlignedSpan && i == FAlignedIncrement);
    }
    void FitTo(double smallest, double largest, bool applySpanMinimum);
    // Fits the range to the channels drawn against this axis, each channel's
    // extent read by the given pair of its bounds.
    using TChannelBound = double (IvPlotChannelData::*)() const;
    void FitToChannels(TChannelBound minOf, TChannelBound maxOf, bool applySpanMinimum);
    // Mode, turned over while Ctrl is held (drag and wheel).
    bool ZoomMode() const;
    void FireMinSpanChangeFinished(double oldMin, double oldSpan);

    // Scale
    double FMin = 0;
    double FSpan = 100;
    TvPlotScaleType FScaleType = ipstLinear;
    bool FReverseScale = false;
    double FCursorScaler = 1;
    double FStackingEndsMargin = 0.5;
    TvPlotCartesianStyle FCartesianStyle = ipcsNone;
    QString FCartesianChildRefAxisName = QStringLiteral("<None>");
    double FCartesianChildRefValue = 0;
    QString FAlignRefAxisName = QStringLiteral("<None>");
    TvPlotAxis* FCartesianChildRefAxis = nullptr;
    TvPlotAxis* FAlignRefAxis = nullptr;
    TRect FScaleRect;
    TRect FFocusRect;
    int FStartPixel = 0;
    int FStopPixel = 0;
    double FPixelsPerUnit = 0;
    int FQuadSide = 0;
    bool FMinSpanEventBlock = false;
    bool FQuietChanges = false;
    bool FChangedQuietly = false;
    bool FEventsBlocked = false;

    // Ticks, labels and title
    double FDesiredStart = 0;
    double FDesiredIncrement = 0;
    int FMajorLength = 7;
    int FMinorLength = 3;
    int FMinorCount = 1;
    int FInnerMargin = 5;
    int FOuterMargin = 5;
    bool FScaleLineShow = true;
    bool FScaleLinesShow = true;
    TColor FScaleLinesColor = clWhite;
    bool FGridLinesVisible = true;
    bool FLabelsVisible = true;
    double FLabelsMargin = 0.25;
    TFont FLabelsFont;
    double FLabelSeparation = 2;
    TvRotationAngle FLabelsRotation = ira000;
    QString FTitle;
    bool FTitleShow = false;
    bool FTitleRotated = false;
    double FTitleMargin = 0.25;
    TFont FTitleFont;
    bool FTickListCustom = false;
    std::vector<TvPlotTickObject> FTicks;
    double FMajorIncrement = 0;
    double FMinorIncrement = 0;
    bool FMonthMode = false;
    bool FYearMode = false;
    int FRequiredSize = 0;
    int FTitleOffset = 0;
    // Set while the sample label is measured: only then may the labels'
    // minimum length grow.
    bool FMeasuringSample = false;

    // Value texts
    TvPlotTextSettings FLabels;
    TvPlotTextSettings FCursor;
    TvPlotTextSettings FLegend;
    bool FCursorUseDefaultFormat = true;
    bool FLegendUseDefaultFormat = true;
    QString FCustomizeLabelEventText;
    bool FCustomizeLabelReplaced = false;

    // Tracking and interaction
    bool FTrackingEnabled = true;
    TvPlotTrackingStyle FTrackingStyle = iptsScaleMinMax;
    TvPlotTrackingIncrementStyle FTrackingIncrementStyle = iptisMinimum;
    TvPlotAlignFirstStyle FTrackingAlignFirstStyle = ipafsNone;
    double FTrackingScrollCompressMax = 0;
    double FTrackingSpanMinimum = 0;
    double FTrackingMaxMargin = 0;
    double FTrackingMinMargin = 0;
    bool FRestoreValuesOnResume = true;
    bool FScrollMinMaxEnabled = false;
    double FScrollMin = 0;
    double FScrollMax = 100;
    bool FMasterUIInput = false;
    TvPlotAxisMode FMode = ipamScroll;
    bool FFirstAlignDone = false;
    bool FPlainTracking = false;
    const TvPlotEvents* FOwnerEvents;
    // IsXAxis, kept for the events' test at every added point.
    const bool FOfXAxes;
    // The last range and increment AlignToIncrement left as they were.
    double FAlignedMin = std::numeric_limits<double>::quiet_NaN();
    double FAlignedSpan = std::numeric_limits<double>::quiet_NaN();
    double FAlignedIncrement = 0;
    double FPreviousMin = 0;
    double FPreviousSpan = 100;
    double FPreviousLabelsMinLength = 0;
    bool FAxisMouseDown = false;
    QPoint FLastMouse;
    double FMouseDownMin = 0;
    double FMouseDownSpan = 0;
};

// The horizontal axis class (in the plot's X list): scrolls smoothly on a
// strip-chart plot, scales to its data otherwise.
class TvPlotXAxis : public TvPlotAxis {
    Q_OBJECT
    Q_CLASSINFO("default TrackingAlignFirstStyle", "ipafsAuto")
public:
    TvPlotXAxis(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                TNotifyEvent onRename);
    bool IsXAxis() const override { return true; }
};

class TvPlotYAxis : public TvPlotAxis {
    Q_OBJECT
    Q_CLASSINFO("default TrackingStyle", "iptsScaleMinMax")
    Q_CLASSINFO("default TrackingAlignFirstStyle", "ipafsNone")
public:
    TvPlotYAxis(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                TNotifyEvent onRename);
    bool IsXAxis() const override { return false; }
};

}  // namespace qv8::plot
