// The curve view's overlays: band handles with their read-outs, the selected
// band's translucent fill, the line and the text. All of them are drawn onto
// the copy of the curve page that goes to the screen, never onto the page
// itself, so repeated page updates never darken the fill.

#include <algorithm>
#include <vector>

#include "controls/LMyFFTDraw.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/sys/AnsiCodePage.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8 {

namespace {

constexpr TColor kReadOutWhite = 0xFFFFFF;
constexpr TColor kLineRed = 0x0000FF;
constexpr TColor kMarkYellow = 0x00FFFF;
constexpr int kHandleHalf = 3;
constexpr int kReadOutFontSize = 8;
constexpr int kHandleLabelSize = 11;
constexpr int kCutLabelSize = 8;
constexpr std::uint8_t kFillAlpha = 30;
constexpr TColor kFillGrey = 0x808080;
// Beyond any page: keeps far-off values from overflowing a pixel position.
constexpr double kPixelLimit = 1.0e6;

int Pixel(double value) { return Trunc(std::clamp(value, -kPixelLimit, kPixelLimit)); }

QString QLine(double q) { return Format(QStringLiteral("Q:%4.2f"), {q}); }

QString FrequencyLine(float frequency) {
    if (frequency >= 1000) return Format(QStringLiteral("%4.2fKHz"), {frequency * 0.001});
    return Format(QStringLiteral("%4.1fHz"), {static_cast<double>(frequency)});
}

QString GainLine(double gain) { return Format(QStringLiteral("%4.1fdB"), {gain}); }

QString FromAnsiText(const char* text) {
    return text == nullptr ? QString() : QString::fromStdString(FromAnsi(text));
}

// A handle, its label and its read-out lie within this many pixels of its
// centre; one farther off the page draws nothing on it (the slots never
// placed sit far to the left), so it is not drawn at all.
constexpr double kHandleReach = 120;

bool CanReachPage(double sx, double sy, int width, int height) {
    return sx > -kHandleReach && sx < width + kHandleReach && sy > -kHandleReach && sy < height + kHandleReach;
}

// What a handle kind draws: a circle or a square, and its label.
struct THandleLook {
    bool Circle = false;
    QString Label;
    bool CutLabel = false;  // the small "LPF"/"HPF" label
};

THandleLook HandleLook(int kind, int index) {
    switch (kind) {
        case 0: return {false, QString::number(index + 1), false};
        case 1: return {true, QString::number(index + 1), false};
        case 2: return {false, QStringLiteral("LPF"), true};
        case 3: return {false, QStringLiteral("HPF"), true};
        case 4: return {true, QStringLiteral("L"), false};
        case 5: return {true, QStringLiteral("M"), false};
        default: return {true, QStringLiteral("H"), false};
    }
}

}  // namespace

// ---- Stored overlays ----

void LMyFFTDraw::DrawLine(double x, TColor, bool mark) {
    FLineX = x;
    FLineMark = mark;
    FLineShown = true;
}

void LMyFFTDraw::DrawTextA(int x, int y, int size, TColor colour, const char* fontName, const char* text) {
    FText = FromAnsiText(text);
    FTextX = x;
    FTextY = y;
    FTextSize = size;
    FTextColor = colour;
    FTextFont = FromAnsiText(fontName);
}

// ---- The overlay pass ----

void LMyFFTDraw::PaintOverlays(TCanvas& canvas) {
    canvas.SetBackgroundMode(TBackgroundMode::bmTransparent);
    // The handles' hatch takes the brush colour a page clear leaves, the
    // background, so it does not stand out.
    canvas.Brush().SetColor(FColor);
    BlockPaint(canvas);
    if (FLineShown) LinePaint(canvas);
    TextPaint(canvas);
    CuveDisplayPaint(canvas);
}

bool LMyFFTDraw::DrawsHandleKind(int kind) const { return kind >= 0 && kind <= 6; }

int LMyFFTDraw::ReadOutKindOfHandle(const TBandHandle& handle) const { return Trunc(handle.Type - 1); }

void LMyFFTDraw::WriteOverlayText(TCanvas& canvas, int x, int y, const QString& text) { canvas.TextOut(x, y, text); }

void LMyFFTDraw::BlockPaint(TCanvas& canvas) {
    for (int index = 0; index < kHandleCount; ++index) {
        const TBandHandle& handle = FHandles[index];
        if (handle.Hidden || !DrawsHandleKind(handle.Kind)) continue;
        const double sx = ScreenX(handle.X);
        const double sy = ScreenY(handle.Y);
        if (!CanReachPage(sx, sy, FCurvePage.Width(), FCurvePage.Height())) continue;
        const THandleLook look = HandleLook(handle.Kind, index);

        canvas.Pen().SetColor(handle.Color);
        canvas.Pen().SetWidth(5);
        canvas.Brush().SetStyle(TBrushStyle::bsCross);
        const TRect box{Pixel(sx - kHandleHalf), Pixel(sy - kHandleHalf), Pixel(sx + kHandleHalf),
                        Pixel(sy + kHandleHalf)};
        if (look.Circle)
            canvas.Ellipse(box);
        else
            canvas.Rectangle(box);

        canvas.Font().SetColor(kReadOutWhite);
        canvas.Font().SetSize(look.CutLabel ? kCutLabelSize : kHandleLabelSize);
        if (look.CutLabel)
            WriteOverlayText(canvas, Pixel(sx - 8), Pixel(sy - 20), look.Label);
        else
            WriteOverlayText(canvas, Pixel(sx - 3), Pixel(sy - 23), look.Label);
        if (look.CutLabel) canvas.Font().SetSize(FTextSize);

        const bool selectedPlace = FReadOut.X == handle.X && FReadOut.Gain == handle.Y;
        if (handle.Kind == 1 && FParameterDisplay && !selectedPlace)
            ShowParam(canvas, ReadOutKindOfHandle(handle), handle.Gain, handle.X, static_cast<float>(handle.Frequency),
                      handle.Q, kReadOutWhite);
        canvas.Pen().SetWidth(1);
    }
}

std::vector<LMyFFTDraw::TReadOutLine> LMyFFTDraw::ReadOutLayout(int kind, double gain, double x, float frequency,
                                                                double q) const {
    // Lines above the anchor at gain 0 and below, below it at positive gains.
    std::vector<QString> texts;
    std::vector<int> offsets;
    const bool above = gain <= 0;
    if (kind == 0) {
        texts = {QLine(q), FrequencyLine(frequency), GainLine(gain)};
        offsets = above ? std::vector<int>{-69, -56, -43} : std::vector<int>{20, 33, 46};
    } else if (kind <= 2) {
        texts = {FrequencyLine(frequency), GainLine(gain)};
        offsets = above ? std::vector<int>{-46, -33} : std::vector<int>{20, 33};
    } else {
        texts = {FrequencyLine(frequency)};
        offsets = {above ? -43 : 20};
    }
    return PlaceReadOutLines(x, gain, texts, offsets);
}

std::vector<LMyFFTDraw::TReadOutLine> LMyFFTDraw::PlaceReadOutLines(double x, double gain,
                                                                    const std::vector<QString>& texts,
                                                                    const std::vector<int>& offsets) const {
    const double sy = ScreenY(gain);
    std::vector<TReadOutLine> lines;
    for (std::size_t i = 0; i < texts.size(); ++i) lines.push_back({Pixel(ScreenX(x) - 20), Pixel(sy + offsets[i]), texts[i]});
    KeepInsidePage(lines);
    return lines;
}

// A read-out beside a handle near an edge of the page (a band at 20 kHz, a
// gain at the top or bottom of the scale) moves inside it as a whole, so no
// line is cut.
void LMyFFTDraw::KeepInsidePage(std::vector<TReadOutLine>& lines) const {
    if (lines.empty()) return;
    TFont font;
    font.SetSize(kReadOutFontSize);
    int widest = 0;
    int top = lines.front().Y;
    int bottom = lines.front().Y;
    for (const TReadOutLine& line : lines) {
        const QSize extent = TextExtentOf(font, line.Text);
        widest = std::max(widest, extent.width());
        top = std::min(top, line.Y);
        bottom = std::max(bottom, line.Y + extent.height());
    }
    const int width = FCurvePage.Width();
    const int height = FCurvePage.Height();
    const int column = std::clamp(lines.front().X, 0, std::max(0, width - widest - 1));
    const int down = top < 0 ? -top : bottom > height ? std::max(-top, height - bottom) : 0;
    for (TReadOutLine& line : lines) {
        line.X = column;
        line.Y += down;
    }
}

QString LMyFFTDraw::ReadOutQText(double q) { return QLine(q); }
QString LMyFFTDraw::ReadOutFrequencyText(float frequency) { return FrequencyLine(frequency); }
QString LMyFFTDraw::ReadOutGainText(double gain) { return GainLine(gain); }

std::vector<LMyFFTDraw::TReadOutLine> LMyFFTDraw::SelectedReadOutLayout() const {
    return ReadOutLayout(FReadOut.Kind, FReadOut.Gain, FReadOut.X, FReadOut.Frequency, FReadOut.Q);
}

void LMyFFTDraw::ShowParam(TCanvas& canvas, int kind, double gain, double x, float frequency, double q,
                           TColor colour) {
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetWidth(1);
    canvas.Font().SetColor(colour);
    canvas.Font().SetSize(kReadOutFontSize);
    for (const TReadOutLine& line : ReadOutLayout(kind, gain, x, frequency, q))
        WriteOverlayText(canvas, line.X, line.Y, line.Text);
    canvas.Font().SetSize(FTextSize);
}

void LMyFFTDraw::LinePaint(TCanvas& canvas) {
    const int column = Pixel(ScreenX(FLineX));
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psDot);
    canvas.Pen().SetColor(kLineRed);
    canvas.MoveTo(column, 0);
    canvas.LineTo(column, height() - 10);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    if (!FLineMark) return;
    const double sx = ScreenX(FLineX);
    const double sy = ScreenY(-3.0);
    canvas.Pen().SetColor(kMarkYellow);
    canvas.Rectangle(Pixel(sx - 4), Pixel(sy - 4), Pixel(sx + 4), Pixel(sy + 4));
}

void LMyFFTDraw::TextPaint(TCanvas& canvas) {
    canvas.Font().SetSize(FTextSize);
    canvas.Font().SetColor(FTextColor);
    if (!FTextFont.isEmpty()) canvas.Font().SetName(FTextFont);
    if (!FText.isEmpty()) WriteOverlayText(canvas, FTextX, FTextY, FText);
}

void LMyFFTDraw::CuveDisplayPaint(TCanvas& canvas) {
    if (!FCurveDisplay) return;
    canvas.Pen().SetColor(FReadOut.Color);
    canvas.Pen().SetWidth(1);
    canvas.Font().SetColor(FReadOut.Color);
    canvas.Font().SetSize(kReadOutFontSize);
    for (const TReadOutLine& line : SelectedReadOutLayout()) WriteOverlayText(canvas, line.X, line.Y, line.Text);
    canvas.Font().SetSize(FTextSize);

    const std::vector<double>& values = FReadOut.Fill;
    if (values.size() < 2) return;
    // The point index is the x value and the mapping is linear whatever the
    // axis formats say.
    const double width = FCurvePage.Width();
    const double height = FCurvePage.Height();
    const double xRange = FXMax - FXMin;
    const double yRange = FYMax - FYMin;
    if (xRange == 0 || yRange == 0) return;
    std::vector<gdiplus::TGPPoint> points(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        points[i] = {Pixel(width * (static_cast<double>(i) - FXMin) / xRange),
                     Pixel(height - height * (values[i] - FYMin) / yRange)};

    const gdiplus::ARGB grey = gdiplus::ArgbFromColor(kFillAlpha, kFillGrey);
    gdiplus::TGPGraphics graphics(canvas);
    gdiplus::TGPPen pen(grey, 1.0f);
    gdiplus::TGPSolidBrush brush(grey);
    gdiplus::TGPGraphicsPath path(gdiplus::FillModeAlternate);
    path.AddCurve(points.data(), static_cast<int>(points.size()));
    // The outline covers only the curve; the fill covers the figure the
    // baseline closes.
    graphics.DrawPath(&pen, &path);

    const auto X = [this](double v) { return static_cast<float>(std::clamp(ScreenX(v), -kPixelLimit, kPixelLimit)); };
    const auto Y = [this](double v) { return static_cast<float>(std::clamp(ScreenY(v), -kPixelLimit, kPixelLimit)); };
    const float left = X(10);
    const float right = X(20000);
    const double edge = FReadOut.Gain >= 0 ? FYMax : FYMin;
    switch (FReadOut.Kind) {
        case 0: path.AddLine(left, Y(0), right, Y(0)); break;
        case 1:
            path.AddLine(right, Y(0), left, Y(0));
            path.AddLine(left, Y(0), left, Y(edge));
            break;
        case 2:
            path.AddLine(right, Y(edge), right, Y(0));
            path.AddLine(right, Y(0), left, Y(0));
            break;
        default:
            if (FReadOut.Kind < 0) break;  // the spline's figure closes on itself
            path.AddLine(right, Y(0), right, Y(FYMin));
            path.AddLine(right, Y(FYMin), left, Y(FYMin));
            break;
    }
    graphics.FillPath(&brush, &path);
}

}  // namespace qv8
