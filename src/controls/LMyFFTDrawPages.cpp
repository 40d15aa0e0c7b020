#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <vector>

#include "controls/LMyFFTDraw.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

// ---------------------------------------------------------------------------
// Layout

// The sizes the layout works out before it places the pages.
struct LMyFFTDraw::TLayout {
    int Left = -30;
    int Top = 0;
    int Bottom = 0;
    int XTitleTop = 0;
    int YTitleWidth = 0;
};

namespace {

// The widest of the 201 sample numbers depends only on the font and the
// number settings, yet the layout asks for it on every size change of every
// view; measuring them costs more than the rest of the layout, so the answers
// are kept for the life of the process (a handful of distinct settings).
struct TWidestTextKey {
    TFont Font;
    QString Prefix;
    TStringFloatFormat Format;
    int Precision;
    int Digits;
    bool operator==(const TWidestTextKey& other) const {
        return Font == other.Font && Prefix == other.Prefix && Format == other.Format &&
               Precision == other.Precision && Digits == other.Digits;
    }
};

constexpr std::size_t kMaxKeptWidths = 64;

}  // namespace

int LMyFFTDraw::WidestNumberText(TPaintPage& page, const QString& prefix, TStringFloatFormat format, int precision,
                                 int digits) {
    static std::vector<std::pair<TWidestTextKey, int>> kept;
    TWidestTextKey key{page.Canvas().Font(), prefix, format, precision, digits};
    for (const auto& [known, width] : kept)
        if (known == key) return width;
    int widest = 0;
    for (int k = -100; k <= 100; ++k) {
        const QString text = prefix + FormatLabel(std::numbers::pi * std::pow(10.0, k), format, precision, digits);
        widest = std::max(widest, page.Canvas().TextWidth(text));
    }
    if (kept.size() >= kMaxKeptWidths) kept.clear();
    kept.emplace_back(std::move(key), widest);
    return widest;
}

// Works out the layout from the switches and places the pages when they fit.
LMyFFTDraw::TFit LMyFFTDraw::PlacePages() {
    const int w = width();
    const int h = height();
    // The pages hold the pixels of the screen the view is on, so that what
    // is drawn on them is as fine as the screen.
    const qreal ratio = devicePixelRatioF();
    for (TPaintPage* page : {&FCurvePage, &FXLabelPage, &FXTitlePage, &FYLabelPage, &FYTitlePage, &FYTitleTextPage,
                             &FPlotTitlePage, &FRightMarginPage, &FMouseCoordPage})
        page->Bitmap.SetPixelRatio(ratio);
    FComposite.SetPixelRatio(ratio);
    TLayout layout;
    layout.Bottom = h;
    layout.XTitleTop = h;
    if (FShowXLabel) {
        FXLabelPage.AssignFont(FAxisLabelFont);
        const QString sample = FormatLabel(FXMin, FXLabelFormat, FXLabelPrecision, FXLabelDigits);
        layout.Bottom = Trunc(layout.Bottom - 1.2 * FXLabelPage.Canvas().TextHeight(sample));
    }
    if (FShowXTitle) {
        FXTitlePage.AssignFont(FAxisTitleFont);
        const int textHeight = FXTitlePage.Canvas().TextHeight(FXTitle);
        layout.Bottom -= 2 * textHeight;
        layout.XTitleTop -= 2 * textHeight;
    }
    if (FShowYLabel) {
        FYLabelPage.AssignFont(FAxisLabelFont);
        layout.Left += WidestNumberText(FYLabelPage, QString(), FXLabelFormat,
                                        std::max(FXLabelPrecision, FYLabelPrecision),
                                        std::max(FXLabelDigits, FYLabelDigits)) +
                       4;
    }
    if (FShowYTitle) {
        FYTitlePage.AssignFont(FAxisTitleFont);
        FYTitleTextPage.AssignFont(FAxisTitleFont);
        const QSize extent = FYTitleTextPage.Canvas().TextExtent(FYTitle);
        layout.Left += 2 * extent.height();
        layout.YTitleWidth += 2 * extent.height();
        FYTitleTextPage.Resize(0, 0, extent.width(), extent.height());
    }
    if (FShowPlotTitle) {
        FPlotTitlePage.AssignFont(FPlotTitleFont);
        layout.Top += 2 * FPlotTitlePage.Canvas().TextHeight(FPlotTitle);
    } else {
        layout.Top += 10;
    }
    if (FShowCoordinates) {
        FMouseCoordPage.AssignFont(FMouseCoordFont);
        const int boxWidth =
            WidestNumberText(FMouseCoordPage, QStringLiteral("x = "), FYLabelFormat, FYLabelPrecision, FYLabelDigits);
        const int boxHeight = 2 * FMouseCoordPage.Canvas().TextHeight(QStringLiteral("x = ")) + 10;
        FMouseCoordPage.Resize(w - boxWidth - 5, layout.Top + 4, w - 5, layout.Top + boxHeight + 2);
    }
    const TFit fit{layout.Top > layout.Bottom, layout.Left > w};
    if (layout.Top >= layout.Bottom || layout.Left >= w) return fit;
    const int right = w - kRightMargin;
    FCurvePage.Resize(layout.Left, layout.Top, right, layout.Bottom);
    FXLabelPage.Resize(layout.Left, layout.Bottom, right, layout.XTitleTop);
    FXTitlePage.Resize(layout.Left, layout.XTitleTop, right, h);
    FYLabelPage.Resize(layout.YTitleWidth, layout.Top, layout.Left, h);
    FYTitlePage.Resize(0, layout.Top, layout.YTitleWidth, h);
    FPlotTitlePage.Resize(0, 0, right, layout.Top);
    FRightMarginPage.Resize(right, 0, w, h);
    return fit;
}

// A control too low for the plot title, X labels and X title loses them for
// good, one too narrow for the Y labels loses those and the Y title; each
// fall-back runs the layout once more, at most once, and a control too small
// even then has nothing placed (it is never laid out again and again).
void LMyFFTDraw::ResizePaintPage() {
    TFit fit = PlacePages();
    if (fit.TooLow) {
        FShowPlotTitle = FShowXLabel = FShowXTitle = false;
        fit = PlacePages();
    }
    if (fit.TooNarrow) {
        FShowYLabel = FShowYTitle = false;
        PlacePages();
    }
    for (int index = 0; index < kHandleCount; ++index)
        SetBlockPosition(ScreenX(FHandles[index].X), ScreenY(FHandles[index].Y), index);
}

// ---------------------------------------------------------------------------
// The curve page

// Pages that have not been placed yet (before the first layout, or in a
// control too small for any) are not drawn on.

void LMyFFTDraw::DrawAllPlots() {
    if (!Visible() || FCurvePage.Empty()) return;
    FCurvePage.Clear(FColor);
    DrawGrid();
    DrawTicks();
    DrawAxis();
    for (const TPlotListMember* plot = FPlotList->Head(); plot; plot = plot->Next.get()) DrawOnePlot(*plot);
}

void LMyFFTDraw::LinesAtHorizontalGrid(const std::function<void(int row)>& draw) {
    if (FYAxisFormat == TMyAxisFormat::Linear) {
        const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
        for (int i = 1; i <= FNumHorzGrid; ++i) draw(Trunc(ScreenY(FYMin + i * step)));
        return;
    }
    int decades = 0;
    for (double k = std::floor(FLogYMin); k < FLogYMax && decades < kMaxDecades; ++k, ++decades) {
        const double low = std::pow(10.0, k);
        const double high = std::pow(10.0, k + 1);
        draw(Trunc(ScreenY(low)));
        for (int j = 1; j <= FNumHorzGrid; ++j) draw(Trunc(ScreenY(low + j * (high - low) / (FNumHorzGrid + 1))));
    }
}

void LMyFFTDraw::LinesAtVerticalGrid(const std::function<void(int column, bool decade)>& draw) {
    if (FXAxisFormat == TMyAxisFormat::Linear) {
        for (int a = 1; a <= 14; ++a)
            for (int i = 1; i <= 10; ++i) draw(Trunc(ScreenX(FFTPosition(i * std::pow(10.0, a)))), i == 1);
        return;
    }
    int decades = 0;
    for (double k = std::floor(FLogXMin); k < FLogXMax && decades < kMaxDecades; ++k, ++decades) {
        const double low = std::pow(10.0, k);
        const double high = std::pow(10.0, k + 1);
        draw(Trunc(ScreenX(low)), false);
        for (int j = 1; j <= FNumVertGrid; ++j)
            draw(Trunc(ScreenX(low + j * (high - low) / (FNumVertGrid + 1))), false);
    }
}

void LMyFFTDraw::DrawGrid() {
    if (FCurvePage.Empty()) return;
    TCanvas& canvas = FCurvePage.Canvas();
    const int wp = FCurvePage.Width();
    const int hp = FCurvePage.Height();
    canvas.Pen().SetColor(FGridColor);
    if (FShowHorzGrid) {
        LinesAtHorizontalGrid([&](int row) {
            canvas.MoveTo(0, row);
            canvas.LineTo(wp, row);
        });
    }
    if (FShowVertGrid) {
        const bool linear = FXAxisFormat == TMyAxisFormat::Linear;
        LinesAtVerticalGrid([&](int column, bool decade) {
            canvas.Pen().SetColor(linear && decade ? FAxisColor : FGridColor);
            canvas.MoveTo(column, 0);
            canvas.LineTo(column, hp);
        });
    }
}

void LMyFFTDraw::DrawTicks() {
    if (FCurvePage.Empty()) return;
    TCanvas& canvas = FCurvePage.Canvas();
    const int hp = FCurvePage.Height();
    canvas.Pen().SetColor(FAxisColor);
    if (FShowHorzTicks) {
        LinesAtHorizontalGrid([&](int row) {
            canvas.MoveTo(0, row);
            canvas.LineTo(FHorzTickLength, row);
        });
    }
    if (FShowVertTicks) {
        const int length = FXAxisFormat == TMyAxisFormat::Linear ? FVertTickLength + 2 : FVertTickLength;
        LinesAtVerticalGrid([&](int column, bool) {
            canvas.MoveTo(column, hp);
            canvas.LineTo(column, hp - length);
        });
    }
}

void LMyFFTDraw::DrawAxis() {
    if (!Visible() || FCurvePage.Empty()) return;
    TCanvas& canvas = FCurvePage.Canvas();
    const int wp = FCurvePage.Width();
    const int hp = FCurvePage.Height();
    canvas.Pen().SetColor(FAxisColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FAxisColor);
    const bool box = FAxisStyle == TMyAxisStyle::Box || FAxisStyle == TMyAxisStyle::CenteredBox;
    const bool centred = FAxisStyle == TMyAxisStyle::Centered || FAxisStyle == TMyAxisStyle::CenteredBox;
    if (box) canvas.FrameRect(FCurvePage.SourceRect);
    if (centred) {
        if (FYMax != FYMin) {
            const int row = Trunc(ScreenY(0));
            canvas.MoveTo(0, row);
            canvas.LineTo(wp, row);
        }
        if (FXMax != FXMin) {
            const int column = Trunc(ScreenX(0));
            canvas.MoveTo(column, 0);
            canvas.LineTo(column, hp);
        }
    }
    if (FAxisStyle == TMyAxisStyle::LB) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(0, hp - 1);
        canvas.LineTo(wp, hp - 1);
    }
}

// Points far outside the page (beyond -2 to +3 page sizes) are only moved
// to, so huge coordinates never reach the line drawing; a point whose value
// is not finite lifts the pen, and the next point is moved to.
void LMyFFTDraw::DrawOnePlot(const TPlotListMember& plot) {
    if (!Visible() || plot.NumPoints <= 0 || FCurvePage.Empty()) return;
    TCanvas& canvas = FCurvePage.Canvas();
    const int wp = FCurvePage.Width();
    const int hp = FCurvePage.Height();
    const TMyPlotStyle style = plot.Style;
    const bool lines = style == TMyPlotStyle::Line || style == TMyPlotStyle::LineSquares ||
                       style == TMyPlotStyle::LineOpenSquares;
    const bool squares = style == TMyPlotStyle::Squares || style == TMyPlotStyle::OpenSquares ||
                         style == TMyPlotStyle::LineSquares || style == TMyPlotStyle::LineOpenSquares;
    const bool filled = style == TMyPlotStyle::Squares || style == TMyPlotStyle::LineSquares;
    canvas.Pen().SetWidth(2);
    canvas.Pen().SetColor(plot.Color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(filled ? plot.Color : FColor);

    // On a page of a denser screen the line runs through the pixels of
    // that screen its values fall on, not only through whole points.
    const qreal ratio = FCurvePage.Bitmap.PixelRatio();
    const auto finer = [ratio](double s) { return Trunc(s * ratio) / ratio; };

    // Consecutive line segments reach the canvas as one polyline; run starts
    // at the pen position.
    std::vector<QPoint> run;
    std::vector<QPointF> fineRun;
    const auto flush = [&] {
        if (run.size() >= 2) {
            if (ratio == 1) canvas.Polyline(run);
            else DrawFinePolyline(canvas, fineRun, plot.Color);
        }
        if (!run.empty()) canvas.MoveTo(run.back().x(), run.back().y());
        run.clear();
        fineRun.clear();
    };
    const auto extend = [&](QPoint point, double sx, double sy) {
        run.push_back(point);
        if (ratio != 1) fineRun.emplace_back(finer(sx), finer(sy));
    };
    for (int i = 0; i < plot.NumPoints; ++i) {
        const double sx = FFTScreenX(plot.X[i]);
        const double sy = FFTScreenY(plot.Y[i]);
        if (!std::isfinite(sx) || !std::isfinite(sy)) {
            flush();
            continue;
        }
        const QPoint point(Trunc(sx), Trunc(sy));
        const bool far = point.x() < -2 * wp || point.x() >= 3 * wp || point.y() < -2 * hp || point.y() >= 3 * hp;
        if (far || run.empty() || !lines) {
            flush();
            extend(point, sx, sy);
            if (far) continue;
        } else {
            extend(point, sx, sy);
        }
        if (squares) {
            flush();
            canvas.Rectangle(point.x() - FPointSize, point.y() - FPointSize, point.x() + FPointSize,
                             point.y() + FPointSize);
            extend(point, sx, sy);
        }
    }
    flush();
}

// The plot's two-point pen with round ends and corners, as the canvas draws
// wide lines, through points between whole points.
void LMyFFTDraw::DrawFinePolyline(TCanvas& canvas, const std::vector<QPointF>& points, TColor colour) {
    QPainter& painter = canvas.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(ToQColor(colour), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// ---------------------------------------------------------------------------
// Titles, copies and painting

void LMyFFTDraw::DrawTitles() {
    FPlotTitlePage.Clear(FColor);
    if (FShowPlotTitle) {
        FPlotTitlePage.AssignFont(FPlotTitleFont);
        const QSize extent = FPlotTitlePage.Canvas().TextExtent(FPlotTitle);
        WritePageText(FPlotTitlePage, (FCurvePage.Width() - extent.width()) / 2 + FCurvePage.DestRect.Left,
                      FPlotTitlePage.Height() - (3 * extent.height()) / 2, FPlotTitle);
    }
    UpdatePaintPage(FPlotTitlePage);
    if (FShowXTitle) {
        FXTitlePage.Clear(FColor);
        FXTitlePage.AssignFont(FAxisTitleFont);
        const QSize extent = FXTitlePage.Canvas().TextExtent(FXTitle);
        WritePageText(FXTitlePage, (FXTitlePage.Width() - extent.width()) / 2,
                      FXTitlePage.Height() - (3 * extent.height()) / 2, FXTitle);
        UpdatePaintPage(FXTitlePage);
    }
    if (FShowYTitle) {
        FYTitlePage.Clear(FColor);
        FYTitleTextPage.Clear(FColor);
        FYTitlePage.AssignFont(FAxisTitleFont);
        FYTitleTextPage.AssignFont(FAxisTitleFont);
        const QSize extent = FYTitlePage.Canvas().TextExtent(FYTitle);
        WritePageText(FYTitleTextPage, 0, 0, FYTitle);
        WritePageText(FYTitlePage, extent.height() / 2, (FCurvePage.Height() - extent.width()) / 2, FYTitle);
        UpdatePaintPage(FYTitlePage);
    }
    FRightMarginPage.Clear(FColor);
    UpdatePaintPage(FRightMarginPage);
}

void LMyFFTDraw::WritePageText(TPaintPage& page, int x, int y, const QString& text) {
    if (!page.Empty()) page.Canvas().TextOut(x, y, text);
}

void LMyFFTDraw::DrawPlotsAndLabelsNoUpdate() {
    DrawAllPlots();
    DrawXAxisLabels();
    DrawYAxisLabels();
}

void LMyFFTDraw::DrawPlotsAndLabels() {
    DrawPlotsAndLabelsNoUpdate();
    UpdatePaintPage(FCurvePage);
}

void LMyFFTDraw::Redraw() {
    FRedrawPending = false;
    DrawPlotsAndLabels();
    DrawTitles();
}

void LMyFFTDraw::RedrawScreen() {
    if (FShowXLabel) UpdatePaintPage(FXLabelPage);
    if (FShowXTitle) UpdatePaintPage(FXTitlePage);
    if (FShowYLabel) UpdatePaintPage(FYLabelPage);
    if (FShowYTitle) UpdatePaintPage(FYTitlePage);
    if (FShowPlotTitle) UpdatePaintPage(FPlotTitlePage);
    UpdatePaintPage(FRightMarginPage);
    UpdatePaintPage(FCurvePage);
}

void LMyFFTDraw::ClearPlot() {
    if (FShowXLabel) FXLabelPage.Clear(FColor);
    if (FShowXTitle) FXTitlePage.Clear(FColor);
    if (FShowYLabel) FYLabelPage.Clear(FColor);
    if (FShowYTitle) {
        FYTitlePage.Clear(FColor);
        FYTitleTextPage.Clear(FColor);
    }
    if (FShowPlotTitle) FPlotTitlePage.Clear(FColor);
    FRightMarginPage.Clear(FColor);
    FCurvePage.Clear(FColor);
}

bool LMyFFTDraw::SetPlotWidth(int width) {
    FCurvePage.Bitmap.SetWidth(width);
    return true;
}

// The curve page reaches the screen with the overlays drawn onto a copy of
// it, so the page itself never accumulates them.
void LMyFFTDraw::UpdatePaintPage(TPaintPage& page) {
    if (page.SourceRect.IsEmpty()) return;
    if (&page != &FCurvePage) {
        FBacking.CopyFrom(page.DestRect, page.Canvas(), page.SourceRect);
        return;
    }
    FComposite.SetSize(page.Width(), page.Height());
    FComposite.Canvas().CopyRect(page.SourceRect, page.Canvas(), page.SourceRect);
    PaintOverlays(FComposite.Canvas());
    FBacking.CopyFrom(page.DestRect, FComposite.Canvas(), page.SourceRect);
}

void LMyFFTDraw::paintEvent(QPaintEvent* event) {
    FBacking.Paint(*event, [this] {
        if (FRedrawPending) Redraw();
        // A move to a screen of another pixel ratio lays the pages out anew.
        if (width() != FLastWidth || height() != FLastHeight || devicePixelRatioF() != FLastPixelRatio) {
            FLastWidth = width();
            FLastHeight = height();
            FLastPixelRatio = devicePixelRatioF();
            ResizePaintPage();
        }
        Redraw();
    });
    PaintBox(*this);
}

}  // namespace qv8
