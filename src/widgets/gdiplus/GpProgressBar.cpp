/*
 * Draws a level-coloured gauge and drives it as a Qt widget showing a value between a minimum and
 * a maximum. RenderGauge works on its own copy of the settings and paints in layers: frame, zone
 * backgrounds, filled part, the masks of the infinite mode, then the text. The widget keeps range,
 * position and animation state in its own fields, and Settings merges them with the stored look
 * for paintEvent. SetPosition remembers the last percentage and block to skip needless repaints,
 * while a timer moves the window of the infinite mode.
 */
#include "qv8/widgets/gdiplus/GpProgressBar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/SafeFormat.h"

namespace qv8::gdiplus {

namespace {

constexpr TColor kKeyColor = clFuchsia;

// Saturated lies along the middle of the bar's thickness and Light at its two outer edges; without
// a gradient Saturated alone is used.
struct TColorPair {
    TColor Saturated;
    TColor Light;
};

// Pen and brush get the same colour, so the outline that Rectangle draws merges with the fill and
// a block shows no border.
void PenAndBrush(TCanvas& canvas, TColor color) {
    canvas.Pen().SetColor(color);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void FillBlock(TCanvas& canvas, const TRect& rect, TColor color) {
    PenAndBrush(canvas, color);
    canvas.Rectangle(rect);
}

// A piece in a level's pair: two mirrored gradient halves across the bar's
// thickness, or the saturated colour alone.
void FillPiece(TCanvas& canvas, const TRect& piece, const TColorPair& pair, const TGaugeSettings& s) {
    if (!s.ShowGradient) {
        FillBlock(canvas, piece, pair.Saturated);
        return;
    }
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        const int mid = piece.Top + Div(piece.Bottom - piece.Top, 2);
        DrawBandedGradient(canvas, pair.Light, pair.Saturated, false, Rect(piece.Left, piece.Top, piece.Right, mid),
                           s.Steps);
        DrawBandedGradient(canvas, pair.Saturated, pair.Light, false,
                           Rect(piece.Left, mid, piece.Right, piece.Bottom), s.Steps);
    } else {
        const int mid = piece.Left + Div(piece.Right - piece.Left, 2);
        DrawBandedGradient(canvas, pair.Light, pair.Saturated, true, Rect(piece.Left, piece.Top, mid, piece.Bottom),
                           s.Steps);
        DrawBandedGradient(canvas, pair.Saturated, pair.Light, true,
                           Rect(mid, piece.Top, piece.Right, piece.Bottom), s.Steps);
    }
}

int Share(double percent, int length) { return Round(percent / 100.0 * length); }

void DrawLevelBackgrounds(TCanvas& canvas, const TRect& r, const TGaugeSettings& s, int length) {
    if (s.Level0BkColor == clNone && s.Level1BkColor == clNone && s.Level2BkColor == clNone) return;
    const int z0 = Share(s.Level1Perc, length);
    const int z1 = Share(s.Level2Perc - s.Level1Perc, length);
    // The last zone takes the remainder, so rounding leaves no gap at the far end. A bar 128 wide
    // has length 126; with levels 70 and 90 the shares are 88, 25 and 13, and the zones end at 88,
    // 113 and 126 from the left.
    const int z2 = length - (z0 + z1);
    TRect zones[3];
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        zones[0] = Rect(r.Left + 2, r.Top + 1, r.Left + z0, r.Bottom - 1);
        zones[1] = Rect(zones[0].Right, r.Top + 1, zones[0].Right + z1, r.Bottom - 1);
        zones[2] = Rect(zones[1].Right, r.Top + 1, zones[1].Right + z2, r.Bottom - 1);
    } else {
        zones[0] = Rect(r.Left + 1, r.Bottom - z0 + 1, r.Right - 1, r.Bottom - 2);
        zones[1] = Rect(r.Left + 1, zones[0].Top - z1, r.Right - 1, zones[0].Top);
        zones[2] = Rect(r.Left + 1, zones[1].Top - 1 - z2, r.Right - 1, zones[1].Top - 1);
    }
    const TColor colors[3] = {s.Level0BkColor, s.Level1BkColor, s.Level2BkColor};
    for (int i = 0; i < 3; ++i) {
        if (colors[i] != clNone) FillBlock(canvas, zones[i], colors[i]);
    }
}

void DrawStacked(TCanvas& canvas, const TRect& r, const TGaugeSettings& s, int p, int length) {
    const TColorPair pairs[3] = {{s.Level0Color, s.Level0ColorTo},
                                 {s.Level1Color, s.Level1ColorTo},
                                 {s.Level2Color, s.Level2ColorTo}};
    // Each level contributes the part of p that lies within it. With p 80, levels 70 and 90 and
    // length 126, level 0 gets 88 pixels, level 1 gets 10 percent or 13, and count stays 2.
    int lengths[3] = {Share(std::min(p, s.Level1Perc), length), 0, 0};
    int count = 1;
    if (p >= s.Level1Perc) {
        lengths[1] = Share(std::min(p, s.Level2Perc) - s.Level1Perc, length);
        count = 2;
        if (p >= s.Level2Perc) {
            // At 100 the last segment is the remainder instead of its own rounded share: for
            // length 122 the shares 85, 24 and 12 add up to 121 and would leave one pixel
            // unfilled.
            lengths[2] = p == 100 ? length - (lengths[0] + lengths[1]) : Share(p - s.Level2Perc, length);
            count = 3;
        }
    }
    const bool horizontal = s.Orientation == TGaugeOrientation::goHorizontal;
    TRect piece = horizontal ? Rect(r.Left + 2, r.Top + 1, r.Left + lengths[0], r.Bottom - 1)
                             : Rect(r.Left + 1, r.Bottom - lengths[0] + 1, r.Right - 1, r.Bottom - 2);
    for (int i = 0; i < count; ++i) {
        if (i == 1) {
            piece = horizontal ? Rect(piece.Right, r.Top + 1, piece.Right + lengths[1], r.Bottom - 1)
                               : Rect(r.Left + 1, piece.Top - lengths[1], r.Right - 1, piece.Top);
        } else if (i == 2) {
            piece = horizontal ? Rect(piece.Right, r.Top + 1, piece.Right + lengths[2], r.Bottom - 1)
                               : Rect(r.Left + 1, piece.Top - 1 - lengths[2], r.Right - 1, piece.Top - 1);
        }
        FillPiece(canvas, piece, pairs[i], s);
    }
}

// A level starts at its lower limit: with 70 and 90, 69 is level 0, 70 is level 1, 90 is level 2,
// and level 3 is kept for 100. The whole bar takes this one pair, unlike in DrawStacked.
TColorPair LevelPair(const TGaugeSettings& s, int p) {
    if (p < s.Level1Perc) return {s.Level0Color, s.Level0ColorTo};
    if (p < s.Level2Perc) return {s.Level1Color, s.Level1ColorTo};
    if (p < 100) return {s.Level2Color, s.Level2ColorTo};
    return {s.Level3Color, s.Level3ColorTo};
}

void DrawBlocks(TCanvas& canvas, const TRect& r, const TGaugeSettings& s, int p, int length) {
    const TColorPair pair = LevelPair(s, p);
    const bool horizontal = s.Orientation == TGaugeOrientation::goHorizontal;
    if (s.CompletionSmooth) {
        const int w = Share(p, length);
        FillPiece(canvas,
                  horizontal ? Rect(r.Left + 2, r.Top + 2, r.Left + w, r.Bottom - 2)
                             : Rect(r.Left + 2, r.Bottom - w, r.Right - 2, r.Bottom - 2),
                  pair, s);
        return;
    }
    canvas.Brush().SetColor(s.BackgroundColor);
    const long long filled = static_cast<long long>(p) * length;
    const int n = Round(static_cast<double>(filled) / 100.0);
    // A block of the given start (from the bar's start edge) and length.
    const auto block = [&](int start, int size) {
        if (horizontal) {
            FillPiece(canvas, Rect(r.Left + start, r.Top + 2, r.Left + start + size, r.Bottom - 2), pair, s);
        } else {
            const int bottom = r.Bottom - start;
            FillPiece(canvas, Rect(r.Left + 2, std::max(bottom - size, r.Top + 2), r.Right - 2, bottom), pair, s);
        }
    };
    // Blocks repeat every 9 pixels, 7 filled and 2 open. Up to 9 pixels there is a single block of
    // n - 1 pixels, and none for n of 1 or less.
    if (n <= 9) {
        if (n > 1) block(2, n - 1);
    } else {
        block(2, 7);
        // Every further full block looks like the first: copy its pixels.
        const TRect first = horizontal ? Rect(r.Left + 2, r.Top + 2, r.Left + 9, r.Bottom - 2)
                                       : Rect(r.Left + 2, r.Bottom - 9, r.Right - 2, r.Bottom - 2);
        int end = 9;
        // With p 55 and length 126, n is 69: six copies at shifts 9 to 54 follow the first block
        // and leave end at 63, and the remainder 6 adds a block of 5 pixels at 65. A remainder of
        // 1 or 2 falls into the gap and adds nothing.
        for (int i = 0; i < Div(n, 9) - 1; ++i) {
            const int shift = end + 2 - 2;
            canvas.CopyRect(horizontal ? first.Offset(shift, 0) : first.Offset(0, -shift), canvas, first);
            end += 9;
        }
        if (Mod(n, 9) > 2) block(end + 2, Mod(n, 9) - 1);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
}

void BlankOutsideWindow(TCanvas& canvas, const TRect& r, const TGaugeSettings& s) {
    const bool horizontal = s.Orientation == TGaugeOrientation::goHorizontal;
    const int along = horizontal ? r.Width() : r.Height();
    // InfinitePos is a percentage of the bar less 2 pixels at each end: at 50 on 128 pixels q is
    // 62, and the bar stays visible from 52 to 74. The max and min below keep the masks from
    // turning inside out near an end; at q 0 the first one is empty.
    const int q = along <= 4 ? 0 : Share(s.InfinitePos, along - 4);
    PenAndBrush(canvas, s.BackgroundColor);
    if (horizontal) {
        canvas.Rectangle(r.Left + 2, r.Top + 1, std::max(r.Left + 2, r.Left + q - 10), r.Bottom - 1);
        canvas.Rectangle(std::min(r.Right - 2, r.Left + q + 12), r.Top + 2, r.Right - 2, r.Bottom - 2);
    } else {
        canvas.Rectangle(r.Left + 2, r.Top + 2, r.Right - 2, std::max(r.Top + 2, r.Top + q - 10));
        canvas.Rectangle(r.Left + 2, std::min(r.Bottom - 2, r.Top + q + 12), r.Right - 2, r.Bottom - 2);
    }
}

void DrawText(TCanvas& canvas, const TRect& r, const TGaugeSettings& s) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font() = s.Font;
    const QString text = GaugeText(s);
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        const QSize extent = canvas.TextExtent(text);
        canvas.TextOut(r.Left + Div(r.Width(), 2) - Div(extent.width(), 2),
                       r.Top + Div(r.Height(), 2) - Div(extent.height(), 2), text);
        return;
    }
    canvas.Font().SetOrientation(900);
    const QSize extent = canvas.TextExtent(text);
    // The turned text runs upward from its start point, so the extent's width is laid along the
    // bar's height and the start lies half of it below the centre.
    canvas.TextOut(r.Left + Div(r.Width(), 2) - Div(extent.height(), 2),
                   r.Top + Div(r.Height(), 2) + Div(extent.width(), 2), text);
}

}  // namespace

// A Format takes precedence over ShowPercentage. In the infinite mode the percentage reads 100,
// whatever s.Percentage holds.
QString GaugeText(const TGaugeSettings& s) {
    if (!s.Format.isEmpty()) {
        return SafeFormat(s.Format, static_cast<long long>(s.Value), static_cast<long long>(s.Max));
    }
    if (s.ShowPercentage) return QString::number(s.Infinite ? 100 : s.Percentage) + QLatin1Char('%');
    return QString::number(s.Value);
}

void DrawBandedGradient(TCanvas& canvas, TColor from, TColor to, bool acrossX, const TRect& rect, int bands) {
    if (bands <= 0) bands = 1;
    const TColor first = ColorToRGB(from);
    const TColor last = ColorToRGB(to);
    // Band i lies i steps from the first colour, so the last band stays one step short of the end
    // colour: black to white in 8 bands has a step of 31.875 and ends at 223.
    const double steps[3] = {(GetRValue(last) - GetRValue(first)) / static_cast<double>(bands),
                             (GetGValue(last) - GetGValue(first)) / static_cast<double>(bands),
                             (GetBValue(last) - GetBValue(first)) / static_cast<double>(bands)};
    const double size = (acrossX ? rect.Width() : rect.Height()) / static_cast<double>(bands);
    const int origin = acrossX ? rect.Left : rect.Top;
    const int limit = acrossX ? rect.Right : rect.Bottom;
    for (int i = 0; i < bands; ++i) {
        const auto channel = [&](int base, double step) {
            return static_cast<std::uint8_t>(std::clamp(base + Round(i * step), 0, 255));
        };
        PenAndBrush(canvas, RGB(channel(GetRValue(first), steps[0]), channel(GetGValue(first), steps[1]),
                                channel(GetBValue(first), steps[2])));
        // Each start is rounded from the exact offset, so errors do not add up, and each band
        // reaches at least the next start. With 28 pixels in 8 bands size is 3.5 and the bands run
        // 0 to 4, 4 to 8, 7 to 11; limit stops the last at the rectangle's edge.
        const int start = origin + Round(i * size);
        const int end = std::min(limit, start + Trunc(size) + 1);
        if (acrossX) {
            canvas.Rectangle(start, rect.Top, end, rect.Bottom);
        } else {
            canvas.Rectangle(rect.Left, start, rect.Right, end);
        }
    }
}

void RenderGauge(TCanvas& canvas, const TRect& r, const TGaugeSettings& settings) {
    TGaugeSettings s = settings;
    const bool horizontal = s.Orientation == TGaugeOrientation::goHorizontal;
    const int length = horizontal ? r.Width() - 2 : r.Height() - 2;
    if (s.Rounded) {
        // The key colour goes down first over the whole rectangle; RoundRect then covers it except
        // at the corners.
        PenAndBrush(canvas, kKeyColor);
        canvas.Rectangle(r);
    }
    // A full bar with both limits above 100 makes LevelPair and DrawStacked use the level 0
    // colours alone, and BlankOutsideWindow later hides all but the moving window. The caller's
    // settings are not touched, since s is a copy.
    if (s.Infinite) {
        s.Percentage = 100;
        s.Level1Perc = 101;
        s.Level2Perc = 101;
    }
    canvas.Brush().SetColor(s.BackgroundColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Pen().SetColor(s.ShowBorder ? s.BorderColor : s.BackgroundColor);
    if (s.Rounded) {
        canvas.RoundRect(r, 6, 6);
    } else {
        canvas.Rectangle(r);
    }
    DrawLevelBackgrounds(canvas, r, s, length);
    const int p = std::clamp(s.Percentage, 0, 100);
    if (p > 0) {
        if (s.Stacked) {
            DrawStacked(canvas, r, s, p, length);
        } else {
            DrawBlocks(canvas, r, s, p, length);
        }
    }
    if (s.Infinite) BlankOutsideWindow(canvas, r, s);
    s.Percentage = p;
    if (s.ShowPosition) DrawText(canvas, r, s);
}

namespace {

// A colour of a disabled bar: its brightness only, washed out toward white.
TColor Washed(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // The weights add up to 100, so luminance stays within 0..255 and level within 176..240. Pure
    // green has luminance 150 and gives 213.
    const int luminance = (30 * GetRValue(rgb) + 59 * GetGValue(rgb) + 11 * GetBValue(rgb)) / 100;
    const auto level = static_cast<std::uint8_t>(176 + luminance * 64 / 255);
    return RGB(level, level, level);
}

}  // namespace

// Changes the struct it is given, so Settings passes a copy and the stored colours come back once
// the bar is enabled. Border, background and zone colours stay as they are.
void TGpProgressBar::Grey(TGaugeSettings& s) {
    for (TColor* color : {&s.Level0Color, &s.Level0ColorTo, &s.Level1Color, &s.Level1ColorTo, &s.Level2Color,
                          &s.Level2ColorTo, &s.Level3Color, &s.Level3ColorTo}) {
        *color = Washed(*color);
    }
    s.Font.SetColor(clGrayText);
}

// ---- The control ----

TGpProgressBar::TGpProgressBar(QWidget* parent) : TGuardedEvents(parent) {
    resize(128, 18);
    // OnMouseMove fires for moves without a button too, which Qt sends only
    // to a widget that tracks the mouse.
    setMouseTracking(true);
    FSettings.Font.SetName(QStringLiteral("Verdana"));
    FSettings.Font.SetSize(10);
    FSettings.Font.SetOnChange([this] { update(); });
    FTimer = new QTimer(this);
    FTimer->setInterval(FInfiniteInterval);
    connect(FTimer, &QTimer::timeout, this, Guarded(this, [this] { InfiniteTimerTick(); }));
}

TGpProgressBar::~TGpProgressBar() = default;

void TGpProgressBar::UpdateUnit() {
    // One percent of the range in whole units: 0..1000 gives 10, 0..100 gives 1, and a range below
    // 100 gives 0, which SetPosition must test before it divides. Two ints can lie further apart
    // than an int holds, hence the 64 bits.
    FMaxIncrement = (static_cast<long long>(FMax) - FMin) / 100;
}

void TGpProgressBar::SetMin(int value) {
    FMin = value;
    UpdateUnit();
    KeepPositionInRange();
    update();
}

void TGpProgressBar::SetMax(int value) {
    FMax = value;
    UpdateUnit();
    KeepPositionInRange();
    update();
}

void TGpProgressBar::KeepPositionInRange() {
    // std::clamp needs a lower bound not above the upper one, so a reversed range is handled
    // apart. FOldPos is refreshed because the repaint test of the next SetPosition compares
    // against it.
    FPosition = FMax < FMin ? FMin : std::clamp(FPosition, FMin, FMax);
    FOldPos = Percentage();
}

int TGpProgressBar::Percentage() const {
    const long long range = static_cast<long long>(FMax) - FMin;
    // An empty or reversed range counts as 0, which also avoids a division by zero. With 10..30,
    // position 15 is 5 of 20, so 25.
    if (range <= 0) return 0;
    const double share = static_cast<double>(static_cast<long long>(FPosition) - FMin) / static_cast<double>(range);
    return std::clamp(Round(share * 100.0), 0, 100);
}

void TGpProgressBar::SetPosition(int value) {
    if (FMax < FMin) {
        FPosition = FMin;
        FOldPos = Percentage();
        PaintNow();
        return;
    }
    if (value < FMin || value > FMax) {
        FPosition = value < FMin ? FMin : FMax;
        FOldPos = Percentage();
        if (FMaxIncrement != 0) FOldBlockPos = FPosition / FMaxIncrement;
        PaintNow();
        return;
    }
    FPosition = value;
    const int p = Percentage();
    // The repaint is skipped when the value stays in the same unit, is not a multiple of it and
    // leaves the percentage as it was. With 0..1000, going from 503 to 504 paints nothing, while
    // 510 does. With 0..100 the unit is 1, so each value is a multiple and paints.
    const bool sameBlock = FMaxIncrement != 0 && value % FMaxIncrement != 0 && value / FMaxIncrement == FOldBlockPos &&
                           p == FOldPos;
    if (!sameBlock) PaintNow();
    FOldPos = p;
    if (FMaxIncrement != 0) FOldBlockPos = value / FMaxIncrement;
}

void TGpProgressBar::PaintNow() {
    if (isVisible()) repaint();
}

void TGpProgressBar::UpdateTimer() {
    if (FInfinite && FAnimated) {
        FTimer->start();
    } else {
        FTimer->stop();
    }
}

void TGpProgressBar::SetAnimated(bool value) {
    FAnimated = value;
    UpdateTimer();
    update();
}

void TGpProgressBar::SetInfinite(bool value) {
    FInfinite = value;
    UpdateTimer();
    if (value) FInfinitePos = 0;
    update();
}

void TGpProgressBar::SetInfiniteInterval(int value) {
    FInfiniteInterval = value;
    FTimer->setInterval(value);
}

// Moves the window to and fro in steps of 4, 25 ticks each way; reaching an end turns the
// direction for the next tick. As FInfiniteInc starts false, the very first tick at 0 falls to -4,
// is held at 0 and just turns the direction.
void TGpProgressBar::InfiniteTimerTick() {
    if (FInfiniteInc) {
        FInfinitePos += 4;
        if (FInfinitePos >= 100) {
            FInfinitePos = 100;
            FInfiniteInc = false;
        }
    } else {
        FInfinitePos -= 4;
        if (FInfinitePos <= 0) {
            FInfinitePos = 0;
            FInfiniteInc = true;
        }
    }
    PaintNow();
}

TGaugeSettings TGpProgressBar::Settings() const {
    // FSettings holds the look; value, range and infinite state live in their own fields and are
    // filled in here, so the copies of them inside FSettings carry no meaning.
    TGaugeSettings settings = FSettings;
    if (!isEnabled()) Grey(settings);
    settings.Percentage = Percentage();
    settings.Value = FPosition;
    settings.Max = FMax;
    settings.Infinite = FInfinite;
    settings.InfinitePos = FInfinitePos;
    return settings;
}

void TGpProgressBar::paintEvent(QPaintEvent*) {
    // Drawing goes to an image first, since the corners are made transparent by rewriting finished
    // pixels. The inner block ends the canvas's life before those pixels are read.
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        TCanvas canvas(image);
        RenderGauge(canvas, Rect(0, 0, width(), height()), Settings());
    }
    if (FSettings.Rounded && !image.isNull()) {
        // The key colour is that of the bottom-left pixel, outside the
        // rounded corner.
        const QRgb key = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == key) line[x] = 0;
            }
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TGpProgressBar::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (OnMouseDown) {
        OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons()),
                    point.x(), point.y());
    }
}

void TGpProgressBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (OnMouseUp) {
        OnMouseUp(this, MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons()),
                  point.x(), point.y());
    }
}

void TGpProgressBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, ShiftStateFrom(event->modifiers(), event->buttons()), point.x(), point.y());
}

}  // namespace qv8::gdiplus
