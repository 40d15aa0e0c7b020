#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/CurveView.h"
#include "controls/PaintPage.h"
#include "controls/PlotList.h"
#include "qv8/platform/BackingImage.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Font.h"

namespace qv8 {

namespace FFTDrawEnums {
Q_NAMESPACE

enum class TMyAxisStyle : std::int32_t { Box, Centered, CenteredBox, LB, None };
Q_ENUM_NS(TMyAxisStyle)

enum class TMyAxisFormat : std::int32_t { Linear, Log };
Q_ENUM_NS(TMyAxisFormat)

// The number format of the axis labels.
enum class TStringFloatFormat : std::int32_t { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };
Q_ENUM_NS(TStringFloatFormat)

// Value v stands for 2^v x 256 points.
enum class TFFTNumber : std::int32_t { n256, n512, n1024, n2048, n4096 };
Q_ENUM_NS(TFFTNumber)

// Value v stands for a Nyquist frequency of 24000 x (v + 1) Hz.
enum class TSampleRate : std::int32_t { n48000, n96000, n192000 };
Q_ENUM_NS(TSampleRate)

}  // namespace FFTDrawEnums

using namespace FFTDrawEnums;

// The frequency-response view: any number of x/y plots over a grid with
// ticks, axis lines, axis labels in Hz, KHz and dB, and titles. Its x values
// are point indices of a logarithmic frequency sweep, so the frequency grid
// and labels sit at the "FFT position" of their frequency.
//
// Everything is drawn into nine off-screen pages (curve area, axis labels,
// titles, margin, mouse coordinates) and copied to the control page by page
// through a backing image, so a copy may happen at any time, not only in a
// paint event. The view counts as visible when its own visible flag is set
// (!isHidden()), whether or not Qt shows it: views on hidden pages still
// draw.
//
// A view is a QObject and is not copied; AssignPlot takes over another view's
// plots and settings instead. The Y title is written horizontally, in the
// column the layout reserves for it (no view of the editor shows it).
class LMyFFTDraw : public QWidget, public ICurveView {
    Q_OBJECT
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE SetAutoRedraw)
    Q_PROPERTY(qv8::TColor AxisColor READ AxisColor WRITE SetAxisColor)
    Q_CLASSINFO("default AxisColor", "0")
    Q_PROPERTY(qv8::FFTDrawEnums::TMyAxisStyle AxisStyle READ AxisStyle WRITE SetAxisStyle)
    Q_PROPERTY(qv8::FFTDrawEnums::TMyAxisFormat XAxisFormat READ XAxisFormat WRITE SetXAxisFormat)
    Q_PROPERTY(qv8::FFTDrawEnums::TMyAxisFormat YAxisFormat READ YAxisFormat WRITE SetYAxisFormat)
    Q_PROPERTY(bool ShowXLabel READ ShowXLabel WRITE SetShowXLabel)
    Q_PROPERTY(bool ShowYLabel READ ShowYLabel WRITE SetShowYLabel)
    Q_PROPERTY(bool ShowCoordinates READ ShowCoordinates WRITE SetShowCoordinates)
    Q_PROPERTY(bool YAutoScale READ YAutoScale WRITE SetYAutoScale)
    Q_PROPERTY(bool XAutoScale READ XAutoScale WRITE SetXAutoScale)
    Q_PROPERTY(double YMax READ YMax WRITE SetYMax)
    Q_PROPERTY(double YMin READ YMin WRITE SetYMin)
    Q_PROPERTY(double XMax READ XMax WRITE SetXMax)
    Q_PROPERTY(double XMin READ XMin WRITE SetXMin)
    Q_PROPERTY(double MouseX READ MouseX)
    Q_PROPERTY(double MouseY READ MouseY)
    Q_PROPERTY(int XLabelPrecision READ XLabelPrecision WRITE SetXLabelPrecision)
    Q_PROPERTY(int YLabelPrecision READ YLabelPrecision WRITE SetYLabelPrecision)
    Q_CLASSINFO("default YLabelPrecision", "4")
    Q_PROPERTY(int XLabelDigits READ XLabelDigits WRITE SetXLabelDigits)
    Q_PROPERTY(int YLabelDigits READ YLabelDigits WRITE SetYLabelDigits)
    Q_PROPERTY(qv8::FFTDrawEnums::TStringFloatFormat XLabelFormat READ XLabelFormat WRITE SetXLabelFormat)
    Q_PROPERTY(qv8::FFTDrawEnums::TStringFloatFormat YLabelFormat READ YLabelFormat WRITE SetYLabelFormat)
    Q_PROPERTY(int PointSize READ PointSize WRITE SetPointSize)
    Q_PROPERTY(bool MouseControl MEMBER MouseControl)
    Q_PROPERTY(bool ShowHorzGrid READ ShowHorzGrid WRITE SetShowHorzGrid)
    Q_PROPERTY(bool ShowVertGrid READ ShowVertGrid WRITE SetShowVertGrid)
    Q_PROPERTY(bool ShowHorzTicks READ ShowHorzTicks WRITE SetShowHorzTicks)
    Q_PROPERTY(bool ShowVertTicks READ ShowVertTicks WRITE SetShowVertTicks)
    Q_PROPERTY(int VertTickLength READ VertTickLength WRITE SetVertTickLength)
    Q_CLASSINFO("default VertTickLength", "6")
    Q_PROPERTY(int HorzTickLength READ HorzTickLength WRITE SetHorzTickLength)
    Q_CLASSINFO("default HorzTickLength", "6")
    Q_PROPERTY(int NumHorzGrid READ NumHorzGrid WRITE SetNumHorzGrid)
    Q_CLASSINFO("default NumHorzGrid", "3")
    Q_PROPERTY(int NumVertGrid READ NumVertGrid WRITE SetNumVertGrid)
    Q_CLASSINFO("default NumVertGrid", "3")
    Q_PROPERTY(qv8::TColor GridColor READ GridColor WRITE SetGridColor)
    Q_CLASSINFO("default GridColor", "0xD8E09E")
    Q_PROPERTY(bool ShowXTitle READ ShowXTitle WRITE SetShowXTitle)
    Q_CLASSINFO("default ShowXTitle", "True")
    Q_PROPERTY(bool ShowYTitle READ ShowYTitle WRITE SetShowYTitle)
    Q_CLASSINFO("default ShowYTitle", "True")
    Q_PROPERTY(bool ShowPlotTitle READ ShowPlotTitle WRITE SetShowPlotTitle)
    Q_CLASSINFO("default ShowPlotTitle", "True")
    Q_PROPERTY(QString XTitle READ XTitle WRITE SetXTitle)
    Q_PROPERTY(QString YTitle READ YTitle WRITE SetYTitle)
    Q_PROPERTY(QString PlotTitle READ PlotTitle WRITE SetPlotTitle)
    Q_PROPERTY(qv8::FFTDrawEnums::TFFTNumber FFTNuimber MEMBER FFTNuimber)
    Q_CLASSINFO("default FFTNuimber", "n1024")
    Q_PROPERTY(qv8::FFTDrawEnums::TSampleRate SampleRate MEMBER SampleRate)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Tag MEMBER Tag)

public:
    static constexpr int kHandleCount = 50;
    static constexpr int kRightMargin = 10;

    explicit LMyFFTDraw(QWidget* parent = nullptr);
    ~LMyFFTDraw() override;

    // Properties, with the drawing each setter does after storing.
    bool AutoRedraw() const { return FAutoRedraw; }
    void SetAutoRedraw(bool value);
    // AutoRedraw back on after an owner held it off through a burst of
    // changes: a view on screen is drawn at once, as by SetAutoRedraw; one
    // that is not (hidden, or on a hidden page) keeps its pages as they are
    // until its next paint, which first makes that redraw, so the pages'
    // drawing state (pens and fonts persist) is what it would have been.
    void ResumeAutoRedraw();
    TColor AxisColor() const { return FAxisColor; }
    void SetAxisColor(TColor value);
    TMyAxisStyle AxisStyle() const { return FAxisStyle; }
    void SetAxisStyle(TMyAxisStyle value);
    TMyAxisFormat XAxisFormat() const { return FXAxisFormat; }
    void SetXAxisFormat(TMyAxisFormat value);
    TMyAxisFormat YAxisFormat() const { return FYAxisFormat; }
    void SetYAxisFormat(TMyAxisFormat value);
    bool ShowXLabel() const { return FShowXLabel; }
    void SetShowXLabel(bool value);
    bool ShowYLabel() const { return FShowYLabel; }
    void SetShowYLabel(bool value);
    bool ShowCoordinates() const { return FShowCoordinates; }
    void SetShowCoordinates(bool value);
    bool YAutoScale() const { return FYAutoScale; }
    void SetYAutoScale(bool value);
    bool XAutoScale() const { return FXAutoScale; }
    void SetXAutoScale(bool value);
    double YMax() const { return FYMax; }
    void SetYMax(double value);
    double YMin() const { return FYMin; }
    void SetYMin(double value);
    double XMax() const { return FXMax; }
    void SetXMax(double value);
    double XMin() const { return FXMin; }
    void SetXMin(double value);
    void SetXYMinMax(double xMin, double xMax, double yMin, double yMax);
    double MouseX() const { return FMouseX; }
    double MouseY() const { return FMouseY; }
    int XLabelPrecision() const { return FXLabelPrecision; }
    void SetXLabelPrecision(int value);
    int YLabelPrecision() const { return FYLabelPrecision; }
    void SetYLabelPrecision(int value);
    int XLabelDigits() const { return FXLabelDigits; }
    void SetXLabelDigits(int value);
    int YLabelDigits() const { return FYLabelDigits; }
    void SetYLabelDigits(int value);
    TStringFloatFormat XLabelFormat() const { return FXLabelFormat; }
    void SetXLabelFormat(TStringFloatFormat value);
    TStringFloatFormat YLabelFormat() const { return FYLabelFormat; }
    void SetYLabelFormat(TStringFloatFormat value);
    int PointSize() const { return FPointSize; }
    void SetPointSize(int value);
    bool ShowHorzGrid() const { return FShowHorzGrid; }
    void SetShowHorzGrid(bool value);
    bool ShowVertGrid() const { return FShowVertGrid; }
    void SetShowVertGrid(bool value);
    bool ShowHorzTicks() const { return FShowHorzTicks; }
    void SetShowHorzTicks(bool value);
    bool ShowVertTicks() const { return FShowVertTicks; }
    void SetShowVertTicks(bool value);
    int VertTickLength() const { return FVertTickLength; }
    void SetVertTickLength(int value);
    int HorzTickLength() const { return FHorzTickLength; }
    void SetHorzTickLength(int value);
    int NumHorzGrid() const { return FNumHorzGrid; }
    void SetNumHorzGrid(int value);
    int NumVertGrid() const { return FNumVertGrid; }
    void SetNumVertGrid(int value);
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor value);
    bool ShowXTitle() const { return FShowXTitle; }
    void SetShowXTitle(bool value);
    bool ShowYTitle() const { return FShowYTitle; }
    void SetShowYTitle(bool value);
    bool ShowPlotTitle() const { return FShowPlotTitle; }
    void SetShowPlotTitle(bool value);
    QString XTitle() const { return FXTitle; }
    void SetXTitle(const QString& value);
    QString YTitle() const { return FYTitle; }
    void SetYTitle(const QString& value);
    QString PlotTitle() const { return FPlotTitle; }
    void SetPlotTitle(const QString& value);
    const TFont& PlotTitleFont() const { return FPlotTitleFont; }
    void SetPlotTitleFont(const TFont& value);
    const TFont& AxisTitleFont() const { return FAxisTitleFont; }
    void SetAxisTitleFont(const TFont& value);
    const TFont& AxisLabelFont() const { return FAxisLabelFont; }
    void SetAxisLabelFont(const TFont& value);
    const TFont& MouseCoordFont() const { return FMouseCoordFont; }
    void SetMouseCoordFont(const TFont& value);
    // The background of every page (black by default).
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }

    bool MouseControl = true;
    TFFTNumber FFTNuimber = TFFTNumber::n4096;
    TSampleRate SampleRate = TSampleRate::n48000;
    int Tag = 0;
    std::function<void(QObject* sender)> OnChange;
    void Change();

    // Value to pixel of the curve page: XMin maps to column 0, XMax to the
    // page width, YMax to row 0 and YMin to the page height. Callers truncate.
    double ScreenX(double x) const;
    double ScreenY(double y) const;
    double FFTScreenX(double x) const { return ScreenX(x); }
    double FFTScreenY(double y) const { return ScreenY(y); }
    // The x of a frequency in Hz: its index in the view's frequency sweep.
    double FFTPosition(double frequency) const;
    int GetPlotWidth() const { return FCurvePage.Width(); }
    int GetPlotHeight() const { return FCurvePage.Height(); }

    // Limits.
    void FindXMaxMin();
    void FindYMaxMin();
    void CompareMaxMin();
    void CalculateLogMaxMin();
    double LogXMin() const { return FLogXMin; }
    double LogXMax() const { return FLogXMax; }
    double LogYMin() const { return FLogYMin; }
    double LogYMax() const { return FLogYMax; }

    // Plot data. The three FFTDraw forms copy the points into the plot list
    // (a replaced plot keeps its colour, style and place), rescan the limits
    // and draw the curve page and the labels when AutoRedraw; the caller then
    // copies the curve page with UpdateCurvePage. True when the id existed.
    bool FFTDraw(const double* x, const double* y, int count, int id, TColor colour, TMyPlotStyle style);
    bool FFTDraw(const double* y, int count, int id, std::uint32_t colour, TMyPlotStyle style) override;
    // x of point i = x0 + i (x1 - x0) / (count - 1); one point lies at x0.
    bool FFTDraw(const double* y, int count, double x0, double x1, int id, TColor colour, TMyPlotStyle style);
    bool RemovePlot(int id);
    bool SetPlotColor(TColor colour, int id);
    bool SetPlotStyle(TMyPlotStyle style, int id);
    bool GetPlotStyle(TMyPlotStyle& style, int id) const;
    bool GetPlotColor(TColor& colour, int id) const;
    bool GetPlotNumPoints(int& count, int id) const;
    // Copy the plot's values into the caller's array of GetPlotNumPoints.
    bool GetPlotX(double* x, int id) const;
    bool GetPlotY(double* y, int id) const;
    const TPlotList& PlotList() const { return *FPlotList; }
    void AssignPlot(const LMyFFTDraw& other);
    void AssignPlotData(const LMyFFTDraw& other);
    void AppendPlotData(const LMyFFTDraw& other);
    virtual void AssignPlotProperties(const LMyFFTDraw& other);

    // Drawing into the pages and copying them.
    void ResizePaintPage();
    void DrawAllPlots();
    void DrawGrid();
    void DrawTicks();
    void DrawAxis();
    void DrawOnePlot(const TPlotListMember& plot);
    void DrawXAxisLabels();
    virtual void DrawYAxisLabels();
    void DrawTitles();
    void DrawPlotsAndLabelsNoUpdate();
    void DrawPlotsAndLabels();
    void Redraw();
    void RedrawScreen();
    void ClearPlot();
    void UpdatePaintPage(TPaintPage& page);
    void UpdateCurvePage() { UpdatePaintPage(FCurvePage); }
    bool SetPlotWidth(int width);

    // Band handles: what the calculator places (drawn by the overlay pass).
    void DrawBlock(double y, double x, std::uint32_t colour, int index, bool hidden, int kind) override;
    void SetBlockParameter(int index, double frequency, double gain, double q, int type) override;
    void SetBlockPosition(double sx, double sy, int index);
    QPoint GetBlockPos(int index) const;
    void DrawParam(int kind, double gain, double x, float frequency, double q, std::uint32_t colour) override;
    void DrawCurveFill(int kind, const double* values, int count) override;
    void SetCurveDisplay(bool on) override;
    bool CurveDisplay() const { return FCurveDisplay; }

    // ---- Overlays (LMyFFTDrawOverlays.cpp) ----
    // Handles, read-outs, the fill, the line and the text are remembered and
    // drawn onto a copy of the curve page each time it reaches the screen;
    // the operations that once drew straight onto the page store what they
    // draw and show it at the next page update.
    struct TReadOutLine {
        int X = 0;
        int Y = 0;
        QString Text;
    };
    // The lines of a read-out of kind anchored at (x, gain), in curve-page
    // pixels: empty for a kind that shows none.
    virtual std::vector<TReadOutLine> ReadOutLayout(int kind, double gain, double x, float frequency,
                                                    double q) const;
    // The three read-out texts: "Q:0.40", "1.00KHz" or "999.0Hz", "-12.5dB".
    static QString ReadOutQText(double q);
    static QString ReadOutFrequencyText(float frequency);
    static QString ReadOutGainText(double gain);
    void SetParameterDisplay(bool on) { FParameterDisplay = on; }
    bool ParameterDisplay() const { return FParameterDisplay; }
    // A vertical red line at x, with a yellow mark at (x, -3 dB) when mark;
    // colour takes no part in the drawing.
    void DrawLine(double x, TColor colour, bool mark);
    // One text at (x, y) of the curve page; an empty text removes it.
    void DrawTextA(int x, int y, int size, TColor colour, const char* fontName, const char* text);
    void SetLineSize(int size) { LineSize = size; }
    // The fill values kept for repainting (at most 4096).
    const std::vector<double>& FillValues() const { return FReadOut.Fill; }
    int TextSize() const { return FTextSize; }
    const QString& Text() const { return FText; }
    bool LineShown() const { return FLineShown; }
    int LineSize = 0;

    // ---- Mouse navigation (LMyFFTDrawMouse.cpp) ----
    // The view's standard mouse events, fired by the platform's mouse input.
    std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(QObject* sender, TShiftState shift, int x, int y)> OnMouseMove;
    std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;
    std::function<void(QObject* sender)> OnDblClick;
    // Pan, zoom (Alt) and box zoom (Ctrl) by dragging, autoscale on a double
    // click, while MouseControl: entry points an owner calls with its mouse
    // events. They are not tied to the view's own input.
    void MouseDown1(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove1(TShiftState shift, int x, int y);
    void MouseUp1(TMouseButton button, TShiftState shift, int x, int y);
    void DblClick1();
    // The value under a view column or row.
    double PlotX(double px) const;
    double PlotY(double py) const;
    void DrawMouseCoord();
    bool PanActive() const { return FPanActive; }
    bool ZoomActive() const { return FZoomActive; }
    bool BoxActive() const { return FBoxActive; }
    // The rubber box of a box drag, in view pixels; none outside one.
    const std::optional<TRect>& BoxRect() const { return FBoxRect; }

    // The pages, for the overlays and for tests.
    TPaintPage& CurvePage() { return FCurvePage; }
    TPaintPage& XLabelPage() { return FXLabelPage; }
    TPaintPage& XTitlePage() { return FXTitlePage; }
    TPaintPage& YLabelPage() { return FYLabelPage; }
    TPaintPage& YTitlePage() { return FYTitlePage; }
    TPaintPage& YTitleTextPage() { return FYTitleTextPage; }
    TPaintPage& PlotTitlePage() { return FPlotTitlePage; }
    TPaintPage& RightMarginPage() { return FRightMarginPage; }
    TPaintPage& MouseCoordPage() { return FMouseCoordPage; }
    // What the control shows.
    const QImage& Screen() const { return FBacking.Image(); }
    int LastWidth() const { return FLastWidth; }
    int LastHeight() const { return FLastHeight; }
    bool Visible() const { return !isHidden(); }

protected:
    // The stored state of one band handle.
    struct TBandHandle {
        double X = 0, Y = 0;
        double ScreenX = 0, ScreenY = 0;
        QPoint Pos;
        TColor Color = 0;
        bool Hidden = false;
        int Kind = 0;
        double Frequency = 0, Gain = 0, Q = 0, Type = 0;
    };
    // The selected band's read-out and fill.
    struct TSelectedReadOut {
        int Kind = 0;
        double Gain = 0, X = 0;
        float Frequency = 0;
        double Q = 0;
        TColor Color = 0;
        int FillKind = 0;
        std::vector<double> Fill;
    };

    void paintEvent(QPaintEvent* event) override;
    // The overlays (handles, read-outs, fill, marks, texts), drawn onto a
    // copy of the curve page each time that page reaches the screen, so the
    // page itself stays clean. Nothing here; the overlay code draws them.
    virtual void PaintOverlays(TCanvas& canvas);
    // Writes a label or title on a page; the one place text reaches a page.
    virtual void WritePageText(TPaintPage& page, int x, int y, const QString& text);
    // A label number with the axis settings, always with '.'.
    static QString FormatLabel(double value, TStringFloatFormat format, int precision, int digits);
    // The Y label of a value on a linear axis and of 10^k on a log axis.
    virtual QString LinearYLabel(double value, bool plusWhenPositive) const;
    virtual QString LogYLabel(int k) const;

    // Overlay hooks: the phase view draws some kinds differently.
    virtual bool DrawsHandleKind(int kind) const;
    virtual int ReadOutKindOfHandle(const TBandHandle& handle) const;
    // The read-out lines CuveDisplayPaint draws for the selected band.
    virtual std::vector<TReadOutLine> SelectedReadOutLayout() const;
    // texts[i] at column ScreenX(x) - 20 and row ScreenY(gain) + offsets[i].
    void KeepInsidePage(std::vector<TReadOutLine>& lines) const;
    std::vector<TReadOutLine> PlaceReadOutLines(double x, double gain, const std::vector<QString>& texts,
                                                const std::vector<int>& offsets) const;
    // Writes one overlay text on canvas; the one place overlay text is drawn.
    virtual void WriteOverlayText(TCanvas& canvas, int x, int y, const QString& text);
    void BlockPaint(TCanvas& canvas);
    void ShowParam(TCanvas& canvas, int kind, double gain, double x, float frequency, double q, TColor colour);
    void LinePaint(TCanvas& canvas);
    void TextPaint(TCanvas& canvas);
    void CuveDisplayPaint(TCanvas& canvas);
    // The rubber box, drawn over the control's picture.
    void PaintBox(QWidget& control);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    std::array<TBandHandle, kHandleCount> FHandles;
    TSelectedReadOut FReadOut;
    bool FCurveDisplay = false;
    bool FParameterDisplay = false;
    double FLineX = 0;
    bool FLineMark = false;
    bool FLineShown = false;
    int FTextX = 0;
    int FTextY = 0;
    int FTextSize = 0;
    QString FTextFont;
    TColor FTextColor = 0;
    QString FText;
    int FLastMouseX = 0;
    int FLastMouseY = 0;
    int FBoxAnchorX = 0;
    int FBoxAnchorY = 0;
    bool FPanActive = false;
    bool FZoomActive = false;
    bool FBoxActive = false;
    std::optional<TRect> FBoxRect;

private:
    // Bounds the decade loops of the log axes, their grid and their labels,
    // against absurd limits.
    static constexpr int kMaxDecades = 400;

    struct TLayout;
    // Whether the layout found the control too low (top below bottom) or
    // too narrow (left beyond the width) for what it is to show.
    struct TFit {
        bool TooLow = false;
        bool TooNarrow = false;
    };
    TFit PlacePages();
    int WidestNumberText(TPaintPage& page, const QString& prefix, TStringFloatFormat format, int precision,
                         int digits);
    static void DrawFinePolyline(TCanvas& canvas, const std::vector<QPointF>& points, TColor colour);
    void LinesAtHorizontalGrid(const std::function<void(int row)>& draw);
    void LinesAtVerticalGrid(const std::function<void(int column, bool decade)>& draw);
    void DrawLinearYLabels(TPaintPage& page);
    void DrawLogYLabels(TPaintPage& page);
    void ApplyLogFormatLimits(TMyAxisFormat format, double& max, double& min, double& logMax, double& logMin);
    void RescanAndDraw();
    void SetLabelSettingAndLayOut(bool xAxis);
    void LayOutAndRedraw();

    bool FAutoRedraw = true;
    bool FRedrawPending = false;  // a ResumeAutoRedraw left to the next paint
    TColor FAxisColor = 0x8C00;
    TMyAxisStyle FAxisStyle = TMyAxisStyle::CenteredBox;
    TMyAxisFormat FXAxisFormat = TMyAxisFormat::Linear;
    TMyAxisFormat FYAxisFormat = TMyAxisFormat::Linear;
    bool FShowXLabel = true;
    bool FShowYLabel = true;
    bool FShowCoordinates = true;
    bool FYAutoScale = true;
    bool FXAutoScale = true;
    double FYMax = 18;
    double FYMin = -18;
    double FXMax = 4130;
    double FXMin = 1030;
    double FMouseX = 0;
    double FMouseY = 0;
    int FXLabelPrecision = 4;
    int FYLabelPrecision = 5;
    int FXLabelDigits = 4;
    int FYLabelDigits = 4;
    TStringFloatFormat FXLabelFormat = TStringFloatFormat::sffGeneral;
    TStringFloatFormat FYLabelFormat = TStringFloatFormat::sffGeneral;
    int FPointSize = 2;
    bool FShowHorzGrid = true;
    bool FShowVertGrid = true;
    bool FShowHorzTicks = true;
    bool FShowVertTicks = true;
    int FVertTickLength = 0;
    int FHorzTickLength = 0;
    int FNumHorzGrid = 11;
    int FNumVertGrid = 10;
    TColor FGridColor = 0x4800;
    bool FShowXTitle = false;
    bool FShowYTitle = false;
    bool FShowPlotTitle = false;
    QString FXTitle = QStringLiteral("Frequency ");
    QString FYTitle = QStringLiteral("dB");
    QString FPlotTitle = QStringLiteral("Frequency Response");
    TFont FPlotTitleFont;
    TFont FAxisTitleFont;
    TFont FAxisLabelFont;
    TFont FMouseCoordFont;
    TColor FColor = clBlack;
    double FLogXMin = 0, FLogXMax = 0, FLogYMin = 0, FLogYMax = 0;

    std::unique_ptr<TPlotList> FPlotList;
    TPaintPage FCurvePage, FXLabelPage, FXTitlePage, FYLabelPage, FYTitlePage, FYTitleTextPage, FPlotTitlePage,
        FRightMarginPage, FMouseCoordPage;
    TBitmap FComposite;
    TBackingImage FBacking;
    int FLastWidth = 0;
    int FLastHeight = 0;
    qreal FLastPixelRatio = 0;
};

}  // namespace qv8
