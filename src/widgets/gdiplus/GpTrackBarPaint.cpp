// The track bar's layout of parts and its painting.
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "qv8/platform/Rounding.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackBarDrawing.h"

namespace qv8::gdiplus {

namespace {

// Stands for a part that does not exist. Callers compare against it as a whole, so test a
// rectangle before moving or trimming it: a shifted kNone no longer matches and would pass for a
// real part.
constexpr TRect kNone{TCustomTrackBar::kEmptyCoordinate, TCustomTrackBar::kEmptyCoordinate,
                      TCustomTrackBar::kEmptyCoordinate, TCustomTrackBar::kEmptyCoordinate};

bool IsNone(const TRect& rect) { return rect == kNone; }

// Any other position counts as a bottom label. On a vertical bar "top" means the left side of the
// track and "bottom" the right side.
bool IsTopLabel(TLabelPosition position) {
    return position == TLabelPosition::lpTopCenter || position == TLabelPosition::lpTopLeft ||
           position == TLabelPosition::lpTopRight;
}

}  // namespace

// ---- Geometry ----

TRect TCustomTrackBar::GetInnerRect() const {
    // With the initial border of 1 and offset of 2 the inset is 3, so a control of 100 by 30
    // pixels leaves (3, 3, 97, 27). Right and Bottom lie one past the last pixel, here as in the
    // other rectangles.
    const int inset = FBorderWidth + FOffset;
    return Rect(0, 0, width(), height()).Inflated(-inset, -inset);
}

// The minimum button sits where Min is drawn: at the bottom of a vertical bar, at the left of a
// horizontal one. Visible is not looked at here, so a caller has to check it first, as
// GetTrackRect and DrawButtons do.
TRect TCustomTrackBar::GetMinButtonRect() const {
    TRect r = GetInnerRect();
    if (IsVertical()) {
        r.Top = r.Bottom - FButtons->Size();
    } else {
        r.Right = r.Left + FButtons->Size();
    }
    return r;
}

TRect TCustomTrackBar::GetMaxButtonRect() const {
    TRect r = GetInnerRect();
    if (IsVertical()) {
        r.Bottom = r.Top + FButtons->Size();
    } else {
        r.Left = r.Right - FButtons->Size();
    }
    return r;
}

// The root of the layout: tick bands start from this rectangle, the slider from the upper tick
// band, the thumb from the slider or the ticks. Nothing in here may ask for one of those
// rectangles, or the calls would go round in a circle.
TRect TCustomTrackBar::GetTrackRect() const {
    TRect r = GetInnerRect();
    int across = FSlider->Offset();
    // Only a top label pushes the track away from the edge; a bottom label is placed after the
    // other parts instead. The text is fetched anew on each call, so a label handler runs several
    // times during one paint and should answer the same for the same Position, or the parts drift
    // apart.
    if (FTrackLabel->Visible() && IsTopLabel(FTrackLabel->Position())) {
        QString text;
        GetTrackLabelText(text);
        across += TextExtentOf(FTrackLabel->Font(), text).height() + FTrackLabel->Spacing() + 1;
    }
    if (IsVertical()) {
        r.Left += across;
    } else {
        r.Top += across;
    }
    // The buttons shorten the track along its axis only. With an inner rectangle from 3 to 97,
    // buttons of 10 and a spacing of 2, a horizontal track runs from 15 to 85.
    if (FButtons->Visible()) {
        if (IsVertical()) {
            r.Bottom = GetMinButtonRect().Top - FButtons->Spacing();
            r.Top = GetMaxButtonRect().Bottom + FButtons->Spacing();
        } else {
            r.Left = GetMinButtonRect().Right + FButtons->Spacing();
            r.Right = GetMaxButtonRect().Left - FButtons->Spacing();
        }
    }
    return r;
}

TRect TCustomTrackBar::GetTopLeftTickRect() const {
    if (FTickMark->Style() == TTickStyle::tsNone || FTickMark->Position() == TTickMark::tmBottomRight) return kNone;
    const TRect t = GetTrackRect();
    const int a = PointerOffset();
    // The band holds the tick texts as well as the marks. DrawTicks later cuts FTextHeight off it
    // to separate the two.
    const int n = (FTickMark->ShowText() ? FTextHeight : 0) + FTickMark->Size();
    return IsVertical() ? Rect(t.Left, t.Top + a, t.Left + n, t.Bottom - a)
                        : Rect(t.Left + a, t.Top, t.Right - a, t.Top + n);
}

// Placed after whatever precedes it across the bar: the slider if there is one, else the upper
// tick band, else the start of the track. GetSliderRect does not call back into this method, which
// keeps the two from recursing.
TRect TCustomTrackBar::GetBottomRightTickRect() const {
    if (FTickMark->Style() == TTickStyle::tsNone || FTickMark->Position() == TTickMark::tmTopLeft) return kNone;
    const TRect t = GetTrackRect();
    const int a = PointerOffset();
    const int n = (FTickMark->ShowText() ? FTextHeight : 0) + FTickMark->Size();
    int b;
    const TRect topLeft = GetTopLeftTickRect();
    if (FSlider->Visible() && FSlider->Size() > 0) {
        const TRect s = GetSliderRect();
        // With a 3D border the band starts one pixel earlier, so the spacing then counts from the
        // last pixel of the slider and not from the edge after it.
        b = (IsVertical() ? s.Right : s.Bottom) - (FSlider->Border3D() ? 1 : 0) + FTickMark->Spacing();
    } else if (!IsNone(topLeft)) {
        // Twice the spacing, because a slider between the two bands would have one spacing on each
        // side of it. Only the slider's own thickness is saved.
        b = (IsVertical() ? topLeft.Right : topLeft.Bottom) + 2 * FTickMark->Spacing();
    } else {
        b = IsVertical() ? t.Left : t.Top;
    }
    return IsVertical() ? Rect(b, t.Top + a, b + n, t.Bottom - a) : Rect(t.Left + a, b, t.Right - a, b + n);
}

TRect TCustomTrackBar::GetSliderRect() const {
    if (FSlider->Size() <= 0 || !FSlider->Visible()) return kNone;
    TRect r = GetTrackRect();
    const TRect topLeft = GetTopLeftTickRect();
    if (IsVertical()) {
        // The slider moves away from the track start only if there is an upper tick band. Its
        // thickness is Size in either case, whatever room the control has left.
        if (!IsNone(topLeft)) r.Left = topLeft.Right + FTickMark->Spacing();
        r.Right = r.Left + FSlider->Size();
    } else {
        if (!IsNone(topLeft)) r.Top = topLeft.Bottom + FTickMark->Spacing();
        r.Bottom = r.Top + FSlider->Size();
    }
    return r;
}

// Width is the thumb's length along the track and Size its extent across it, in both orientations.
// Across the bar the thumb is placed by the first part that exists, slider before ticks; along the
// bar ValueOffset decides.
TRect TCustomTrackBar::GetThumbRect() const {
    const TRect track = GetTrackRect();
    const int d = ValueOffset();
    const int length = FThumb->Width();
    const int size = FThumb->Size();
    int start;
    if (FSlider->Visible() && FSlider->Size() > 0) {
        const TRect s = GetSliderRect();
        const int s0 = IsVertical() ? s.Left : s.Top;
        const int s1 = IsVertical() ? s.Right : s.Bottom;
        // Centres the thumb on the slider: for a slider from 20 to 24 and a Size of 16 it gives 20
        // + 2 - 8 = 14, so the thumb reaches from 14 to 30 and stands out on both sides.
        start = s0 + Div(s1 - s0, 2) - Div(size, 2);
    } else if (FTickMark->Style() == TTickStyle::tsNone) {
        start = IsVertical() ? track.Left : track.Top;
    } else if (FTickMark->Position() == TTickMark::tmBottomRight) {
        const TRect r = GetBottomRightTickRect();
        start = IsVertical() ? r.Left : r.Top;
    } else {
        const TRect l = GetTopLeftTickRect();
        start = (IsVertical() ? l.Left : l.Top) + FTickMark->Spacing() - Div(size, 2);
    }
    int end = start + size;
    // A line thumb ignores the placement found above and spans the control from the inner edge to
    // the far border. Once it has a picture it is placed like the other shapes.
    if (FThumb->Shape() == TThumbShape::tsLine && FThumb->Picture().Empty()) {
        start = IsVertical() ? GetInnerRect().Left : GetInnerRect().Top;
        end = (IsVertical() ? width() : height()) - FBorderWidth;
    }
    // Min lies at the bottom, so the offset is taken upward from the track's end, and at offset 0
    // the thumb's lower edge rests on that end. On a horizontal bar a track starting at 15, an
    // offset of 20 and a Width of 10 give a thumb from 35 to 45.
    if (IsVertical()) {
        const int bottom = track.Bottom - d;
        return Rect(start, bottom - length, end, bottom);
    }
    const int left = track.Left + d;
    return Rect(left, start, left + length, end);
}

// Without measure the result is the whole strip reserved for the label along the bar; with measure
// it is cut down to the text. On a vertical bar the measured rectangle has Top greater than
// Bottom, since Top marks where the upward text begins, so normalise it before using it as an
// area.
TRect TCustomTrackBar::GetTrackLabelRect(bool measure) const {
    if (!FTrackLabel->Visible()) return kNone;
    QString text;
    GetTrackLabelText(text);
    // A handler that returns no text still gets a strip of normal height, measured on this
    // placeholder. DrawTrackLabel fetches the text itself and does not draw the placeholder.
    if (text.isEmpty() && HasTrackLabelTextHandler()) text = QStringLiteral("Pos");
    const QSize size = TextExtentOf(FTrackLabel->Font(), text);
    const int th = size.height();
    const int tw = size.width();
    TRect r = GetInnerRect();
    const TLabelPosition position = FTrackLabel->Position();
    int from;
    int to;
    if (IsTopLabel(position)) {
        from = (IsVertical() ? r.Left : r.Top) + FSlider->Offset();
        to = from + th + FTrackLabel->Spacing();
    } else {
        const TRect ticks = GetBottomRightTickRect();
        const int end = IsNone(ticks) ? (IsVertical() ? GetSliderRect().Right : GetSliderRect().Bottom)
                                      : (IsVertical() ? ticks.Right : ticks.Bottom);
        from = end + 1;
        to = end + th + FTrackLabel->Spacing() + 1;
    }
    if (IsVertical()) {
        r.Left = from;
        r.Right = to;
    } else {
        r.Top = from;
        r.Bottom = to;
    }
    if (!measure) return r;
    const bool leftSide = position == TLabelPosition::lpTopLeft || position == TLabelPosition::lpBottomLeft;
    const bool rightSide = position == TLabelPosition::lpTopRight || position == TLabelPosition::lpBottomRight;
    if (!IsVertical()) {
        if (leftSide) {
            r.Right = r.Left + tw + 5;
        } else if (rightSide) {
            r.Left = r.Right - tw - 5;
        } else {
            // The order matters: Right is counted from the Left just moved. For a strip from 3 to
            // 103 and a text 40 wide, Left becomes 3 + 30 = 33 and Right 33 + 45 = 78.
            r.Left = r.Left + Div(r.Width() - tw, 2);
            r.Right = r.Left + tw + 5;
        }
    } else if (leftSide) {
        // Top takes over the old Bottom before Bottom is changed; swapped, both ends would be
        // counted from the shortened edge. The right-side case below depends on its order in the
        // same way.
        r.Top = r.Bottom;
        r.Bottom = r.Bottom - tw - 5;
    } else if (rightSide) {
        r.Bottom = r.Top;
        r.Top = r.Top + tw + 5;
    } else {
        // The same centring as on a horizontal bar with the ends exchanged: a strip from 3 to 103
        // and a text 40 long give Bottom 33 and Top 78.
        const int m = r.Top + Div(r.Height() - tw, 2);
        r.Bottom = m;
        r.Top = m + tw + 5;
    }
    return r;
}

void TCustomTrackBar::InvalidateTrackLabel() {
    if (!FTrackLabel->Visible()) return;
    // The text on screen may differ in width from the one measured now. With a handler, which can
    // return anything, the unmeasured strip is used; otherwise the measured rectangle with a
    // margin is enough for small differences.
    TRect r = GetTrackLabelRect(!HasTrackLabelTextHandler());
    if (IsVertical()) {
        // On a measured vertical label, where Top is the larger value, this widens the area by 10
        // pixels at either end.
        r.Top += 10;
        r.Bottom -= 10;
        // The measured rectangle of a vertical label runs bottom-up.
        if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    } else {
        r = Rect(r.Left - 5, r.Top, r.Right + 5, r.Bottom);
    }
    update(r.ToQRect());
}

// ---- Painting ----

void TCustomTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    DrawBackground(canvas);
    // In rating mode the pictures replace the slider, ticks, thumb, buttons and label, and
    // returning here also leaves out the focus frame.
    if (IsRatingMode()) {
        DrawRatingItems(canvas);
        return;
    }
    DrawTrackLabel(canvas);
    DrawSlider(canvas);
    DrawTicks(canvas);
    DrawThumb(canvas);
    DrawButtons(canvas);
    if (hasFocus() && FShowFocus) DrawFocusFrame(canvas, Rect(0, 0, width() - 1, height() - 1), clBlack);
}

void TCustomTrackBar::DrawPictureAt(TCanvas& canvas, const TGDIPPicture& picture, int x, int y) const {
    // Bounds takes a width and height where Rect takes the right and bottom edges. The picture is
    // not scaled, so it can reach beyond the part it belongs to unless the caller clips it.
    picture.Draw(canvas, Bounds(x, y, picture.Width(), picture.Height()));
}

// A picture takes precedence over the colours and is drawn on a transparent bar too; Transparent
// only holds back the colour fill. The border is independent of both.
void TCustomTrackBar::DrawBackground(TCanvas& canvas) {
    const bool enabled = isEnabled();
    // A disabled bar without its own picture falls back to the normal one. The colours have no
    // such fallback: a disabled colour left at clNone paints nothing.
    const TGDIPPicture& picture = !enabled && !FBackGroundDisabled->Empty() ? *FBackGroundDisabled : *FBackGround;
    const TColor border = enabled ? FBorderColor : FBorderColorDisabled;
    const TColor first = enabled ? FColor : FColorDisabled;
    const TColor second = enabled ? FColorTo : FColorDisabledTo;
    const TRect client = Rect(0, 0, width(), height());
    if (!picture.Empty()) {
        if (FBackGroundStretched) {
            picture.Draw(canvas, client);
        } else {
            DrawPictureAt(canvas, picture, 0, 0);
        }
    } else if (!FTransparent && (first != clNone || second != clNone)) {
        // One colour set and the other clNone means a plain fill with the one that is set; a
        // gradient needs both.
        if (first == clNone || second == clNone) {
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(first == clNone ? second : first);
            canvas.FillRect(client);
        } else {
            DrawGradient(canvas, first, second, FDirection, client, 80);
        }
    }
    if (border != clNone && FBorderWidth >= 1) {
        // The clear brush keeps Rectangle from filling over the background just drawn.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Pen().SetColor(border);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(FBorderWidth);
        canvas.Rectangle(client);
    }
}

// Draws the groove in two parts, "done" from Min to the middle of the thumb and "rest" from there
// to Max, and then the border around the whole. Without a completed colour or picture the groove
// stays in one piece.
void TCustomTrackBar::DrawSlider(TCanvas& canvas) {
    if (IsRatingMode() || FSlider->Size() <= 0 || !FSlider->Visible()) return;
    const bool enabled = isEnabled();
    const TTrackBarSlider& slider = *FSlider;
    const TGDIPPicture& picture =
        enabled || slider.PictureDisabled().Empty() ? slider.Picture() : slider.PictureDisabled();
    const TGDIPPicture& completedPicture = enabled ? slider.PictureCompleted() : slider.PictureCompletedDisabled();
    const TColor border = enabled ? slider.BorderColor() : slider.BorderColorDisabled();
    const TColor color = enabled ? slider.Color() : slider.ColorDisabled();
    const TColor colorTo = enabled ? slider.ColorTo() : slider.ColorDisabledTo();
    const TColor completed = enabled ? slider.ColorCompleted() : slider.ColorCompletedDisabled();
    const TColor completedTo = enabled ? slider.ColorCompletedTo() : slider.ColorCompletedDisabledTo();

    const TRect s = GetSliderRect();
    TRect done = kNone;
    TRect rest = s;
    if (completed != clNone || !completedPicture.Empty()) {
        const TRect thumb = GetThumbRect();
        // At either bound the whole groove takes one look. Splitting at the thumb's middle would
        // leave a stub there, as the middle stays half a thumb short of the track's end.
        if (FPosition <= FMin) {
            rest = s;
        } else if (FPosition >= FMax) {
            done = s;
            rest = kNone;
        } else if (IsVertical()) {
            const int c = thumb.Top + Div(FThumb->Width(), 2);
            // Min is at the bottom, so the completed part lies below the thumb's middle.
            done = Rect(s.Left, c, s.Right, s.Bottom);
            rest = Rect(s.Left, s.Top, s.Right, c + 1);
        } else {
            const int c = thumb.Left + Div(FThumb->Width(), 2);
            done = Rect(s.Left, s.Top, c, s.Bottom);
            // The parts overlap by one pixel and "rest", painted second, wins it, so no gap shows
            // between them. For a groove from 15 to 85 and a thumb at 35 with Width 10, the middle
            // is 40, "done" covers 15 to 40 and "rest" 39 to 85.
            rest = Rect(c - 1, s.Top, s.Right, s.Bottom);
        }
    }
    const int saved = canvas.SaveState();
    // The clip rounds the corners of the colour fills only; a picture brings its own outline. The
    // saved state is restored before the border is drawn, so the clip does not cut into the
    // outline.
    if (slider.Rounded() && picture.Empty()) canvas.IntersectClip(RoundRectRegion(s, 7, 7));
    const auto fillPart = [&](const TRect& part, TColor a, TColor b) {
        if (IsNone(part) || part.IsEmpty() || (a == clNone && b == clNone)) return;
        if (a == clNone || b == clNone) {
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(a == clNone ? b : a);
            canvas.FillRect(part);
        } else {
            DrawGradient(canvas, a, b, slider.Direction(), part, slider.Steps());
        }
    };
    const auto drawPicture = [&](const TGDIPPicture& source, const TRect& part) {
        if (source.Empty() || IsNone(part)) return;
        if (slider.PictureStretched()) {
            source.Draw(canvas, part);
        } else if (part.Left > 0 && part.Right > 0) {
            const int inner = canvas.SaveState();
            canvas.IntersectClipRect(part);
            // Both pictures start at the groove's corner, not at their part's, and the clip shows
            // the section needed. A moving thumb thus uncovers the pattern without shifting it.
            DrawPictureAt(canvas, source, s.Left, s.Top);
            canvas.RestoreState(inner);
        }
    };
    // The plain picture alone decides between colours and pictures, for both parts.
    if (picture.Empty()) {
        fillPart(done, completed, completedTo);
        fillPart(rest, color, colorTo);
    } else {
        drawPicture(completedPicture, done);
        drawPicture(picture, rest);
    }
    canvas.RestoreState(saved);
    // No border colour means no border at all, the 3D variants included.
    if (border == clNone) return;
    if (slider.Rounded()) {
        TGPGraphics graphics(canvas);
        graphics.SetSmoothingMode(4);
        DrawRoundRectOutline(graphics, s.Left, s.Top, s.Width(), s.Height(), 3, border);
        if (slider.Border3D()) DrawRoundRectOutline(graphics, s.Left + 1, s.Top + 1, s.Width() - 2, s.Height() - 2, 3, clWhite);
    } else if (slider.Border3D()) {
        DrawFrame3D(canvas, s, false, border, BlendColor(border, clWhite, 10));
    } else {
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Pen().SetColor(border);
        canvas.Pen().SetWidth(1);
        canvas.Rectangle(s);
    }
}

void TCustomTrackBar::DrawThumb(TCanvas& canvas) {
    if (IsRatingMode() || FThumb->Size() < 1) return;
    // Hides the thumb at both bounds, not while it is anywhere between them.
    if (!FThumb->ShowAtMinMax() && (FPosition == FMin || FPosition == FMax)) return;
    const TTrackBarThumb& thumb = *FThumb;
    const TGDIPPicture* picture = &thumb.Picture();
    TPartColors colors{thumb.BorderColor(), thumb.Color(), thumb.ColorTo(), thumb.ColorMirror(), thumb.ColorMirrorTo()};
    // Pressed goes before hot, and the disabled look below overrides the colours of both. A state
    // without a picture keeps the one chosen so far, while its colours are taken as they are,
    // clNone included.
    if (FThumbDown) {
        if (!thumb.PictureDown().Empty()) picture = &thumb.PictureDown();
        colors = {thumb.BorderColorDown(), thumb.ColorDown(), thumb.ColorDownTo(), thumb.ColorMirrorDown(),
                  thumb.ColorMirrorDownTo()};
    } else if (FThumbHot) {
        if (!thumb.PictureHot().Empty()) picture = &thumb.PictureHot();
        colors = {thumb.BorderColorHot(), thumb.ColorHot(), thumb.ColorHotTo(), thumb.ColorMirrorHot(),
                  thumb.ColorMirrorHotTo()};
    }
    if (!isEnabled()) {
        if (!thumb.PictureDisabled().Empty()) picture = &thumb.PictureDisabled();
        colors = {thumb.BorderColorDisabled(), thumb.ColorDisabled(), thumb.ColorDisabledTo(),
                  thumb.ColorMirrorDisabled(), thumb.ColorMirrorDisabledTo()};
    }
    const TRect rect = GetThumbRect();
    if (!picture->Empty()) {
        DrawPictureAt(canvas, *picture, rect.Left, rect.Top);
        return;
    }
    DrawThumbShape(canvas, thumb, rect, IsVertical(), FTickMark->Position(), colors);
}

void TCustomTrackBar::DrawTicks(TCanvas& canvas) {
    const TTrackBarTick& ticks = *FTickMark;
    if (IsRatingMode() || ticks.Size() <= 0 || ticks.Style() != TTickStyle::tsAuto) return;
    const TRect track = GetTrackRect();
    TRect l = GetTopLeftTickRect();
    TRect r = GetBottomRightTickRect();
    const bool vertical = IsVertical();
    // Must be read before the text strips are cut off below: the shift also moves a kNone
    // rectangle, which would then no longer be recognised as missing.
    const bool hasTopLeft = !IsNone(l);
    const bool hasBottomRight = !IsNone(r);
    const int s = ticks.Position() == TTickMark::tmTopLeft ? (vertical ? l.Top : l.Left) : (vertical ? r.Top : r.Left);
    // Limits plain ticks to about one every two pixels: a bar 206 wide with its band at 3 gives
    // (206 - 6) / 2 = 100. With Min 0 and Max 1000 the marks then form an even scale of 100 steps
    // over the full travel, not one mark per value. Texts and handlers need real values, so they
    // lift the limit.
    long long highest = (std::max(width(), height()) - 2LL * s) / 2;
    // With Min above Max the values run down from Min to Max.
    const bool descending = FMax < FMin;
    if (OnDrawTick || ticks.ShowText() || FMax < highest || descending) highest = FMax;
    if (ticks.ShowText()) {
        if (vertical) {
            // From here on the bands hold the marks only. The texts lie on the outer side, and
            // DrawTickText adds FTextHeight back to find them.
            l.Left += FTextHeight;
            r.Right -= FTextHeight;
        } else {
            l.Top += FTextHeight;
            r.Bottom -= FTextHeight;
        }
    }
    const long long step = descending ? -1 : 1;
    // Values after Min, and pixels per value.
    const long long count = (highest - FMin) * step;
    // Spreads the values over the track less the thumb's length, the distance the thumb itself
    // travels. Min equal to Max gives a count of 0 and a single mark at the start.
    const double k = count == 0 ? 0 : ((vertical ? track.Height() : track.Width()) - FThumb->Width()) /
                                          static_cast<double>(count);
    const TColor tickColor = isEnabled() ? ticks.Color() : ticks.ColorDisabled();
    // Far enough below 0 that the first value, at offset 0, is not taken for an already drawn one.
    long long last = -100;
    const bool everyValue = static_cast<bool>(OnDrawTick);
    // Values that would land on an already drawn pixel are skipped in one
    // jump, so a huge range costs as much as the pixels it covers.
    long long n = 0;
    while (n <= count) {
        const long long i = FMin + n * step;
        const long long o = Trunc(static_cast<double>(n) * k);
        if (!everyValue && o <= last + 1) {
            // With no travel no later value can land further along, so the loop would otherwise
            // step through the rest of the range for nothing.
            if (k <= 0) break;
            // Finds the first value at least two pixels past the last mark: with k at 0.5 and the
            // last mark at 0 it is 2 / 0.5 = 4, which lands on pixel 2. The maximum with n + 1
            // keeps the loop advancing when rounding gives back the same value.
            const long long next = static_cast<long long>(std::ceil(static_cast<double>(last + 2) / k));
            n = std::max(n + 1, next);
            continue;
        }
        last = o;
        for (const TTickMark side : {TTickMark::tmTopLeft, TTickMark::tmBottomRight}) {
            const TRect& band = side == TTickMark::tmTopLeft ? l : r;
            if (!(side == TTickMark::tmTopLeft ? hasTopLeft : hasBottomRight)) continue;
            int length = ticks.Size();
            TColor color = tickColor;
            TColor textColor = ticks.Font().Color();
            QString text = ticks.ShowText() ? QString::number(i) : QString();
            if (ticks.ShowText() && OnGetTickMarkText) OnGetTickMarkText(this, static_cast<int>(i), text);
            bool defaultDraw = true;
            const int oi = static_cast<int>(o);
            QPoint location = vertical ? (side == TTickMark::tmTopLeft ? QPoint(band.Left, band.Bottom - oi)
                                                                       : QPoint(band.Right - length, band.Bottom - oi))
                                       : (side == TTickMark::tmTopLeft ? QPoint(band.Left + oi, band.Top)
                                                                       : QPoint(band.Left + oi, band.Top));
            // Called once per side and for every value, before the filters below, so it also sees
            // values that end up undrawn. It may change length, colours and text; its location
            // argument is a copy, and the default mark is placed anew from the band.
            if (OnDrawTick) {
                OnDrawTick(this, canvas, location, static_cast<int>(i), side, length, color, textColor, text,
                           defaultDraw);
            }
            // Despite the names, both filters hold back lines and texts as well as images. With a
            // step of 5, the values -5, 0, 5 and 10 remain.
            if (ticks.ShowImageAtThumbOnly() && i != FPosition) defaultDraw = false;
            if (ticks.ShowImageAtSteps() > 1 && i % ticks.ShowImageAtSteps() != 0) defaultDraw = false;
            if (!defaultDraw) continue;
            DrawTickMark(canvas, band, side, static_cast<int>(i), oi, length, color);
            if (ticks.ShowText() && !text.isEmpty()) DrawTickText(canvas, l, r, side, oi, text, textColor);
        }
        ++n;
    }
}

void TCustomTrackBar::DrawTickMark(TCanvas& canvas, const TRect& band, TTickMark side, int value, int offset,
                                   int length, TColor color) {
    const bool vertical = IsVertical();
    const bool first = side == TTickMark::tmTopLeft;
    if (FImages && FImages->Count() > 0) {
        // Images are picked by value, and a value without one of its own uses the first: with
        // three images, 0 to 2 get their own and 5 gets image 0. Length and colour have no effect
        // on images.
        const int index = value >= 0 && value < FImages->Count() ? value : 0;
        const int w = FImages->Width();
        const int h = FImages->Height();
        if (vertical) {
            FImages->Draw(canvas, first ? band.Left : band.Right - w, band.Bottom - offset - h / 2, index,
                          isEnabled());
        } else {
            FImages->Draw(canvas, band.Left + offset - w / 2, first ? band.Top : band.Bottom - h, index, isEnabled());
        }
        return;
    }
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    const TColor light = BlendColor(color, clWhite, 10);
    if (vertical) {
        const int y = band.Bottom - offset;
        // Marks start at the outer edge of their band, so a length changed by the handler moves
        // the end nearer the slider.
        const int x0 = first ? band.Left : band.Right - length;
        canvas.MoveTo(x0, y);
        canvas.LineTo(x0 + length, y);
        if (FTickMark->Line3D()) {
            canvas.Pen().SetColor(light);
            canvas.MoveTo(x0, y - 1);
            canvas.LineTo(x0 + length, y - 1);
        }
    } else {
        const int x = band.Left + offset;
        const int y0 = first ? band.Top : band.Bottom - length;
        canvas.MoveTo(x, y0);
        canvas.LineTo(x, y0 + length);
        if (FTickMark->Line3D()) {
            canvas.Pen().SetColor(light);
            canvas.MoveTo(x + 1, y0);
            canvas.LineTo(x + 1, y0 + length);
        }
    }
}

void TCustomTrackBar::DrawTickText(TCanvas& canvas, const TRect& l, const TRect& r, TTickMark side, int offset,
                                   const QString& text, TColor textColor) {
    const TTrackBarTick& ticks = *FTickMark;
    const bool first = side == TTickMark::tmTopLeft;
    const TRect& band = first ? l : r;
    canvas.Font() = ticks.Font();
    canvas.Font().SetColor(textColor);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // Measured once the font is set and before it is turned, so the width is the text's length
    // along its own direction in each case below.
    const QSize extent = canvas.TextExtent(text);
    if (!IsVertical()) {
        // Both bands were trimmed by DrawTicks: subtracting FTextHeight leads back to the outer
        // edge of the upper band, while the lower band's Bottom is already where its text strip
        // starts.
        const int y = first ? l.Top + FTickTextOffset - FTextHeight : r.Bottom + FTickTextOffset;
        canvas.TextOut(band.Left + offset - extent.width() / 2, y, text);
    } else if (ticks.RotateFontVert()) {
        const int y = band.Bottom - offset;
        canvas.Font().SetOrientation(first ? -2700 : -900);
        canvas.TextOut(first ? l.Left + FTickTextOffset - FTextHeight : r.Right + FTextHeight, y - extent.width() / 2,
                       text);
    } else {
        const int x = first ? l.Left - extent.width() - FTickTextOffset : r.Left + ticks.Size() + FTickTextOffset;
        canvas.TextOut(x, band.Bottom - offset - FTextHeight / 2, text);
    }
}

void TCustomTrackBar::DrawTrackLabel(TCanvas& canvas) {
    if (!FTrackLabel->Visible()) return;
    QString text;
    GetTrackLabelText(text);
    canvas.Font() = FTrackLabel->Font();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (IsVertical()) {
        // The measured rectangle's Top is its lower end on screen, and the turned text runs upward
        // from there.
        const TRect r = GetTrackLabelRect(true);
        canvas.Font().SetOrientation(-2700);
        canvas.TextOut(r.Left + 3, r.Top, text);
        return;
    }
    // Here the full strip is used and the text aligned within it, so the extra 5 pixels of the
    // measured rectangle do not shift it.
    const TRect r = GetTrackLabelRect(false);
    const QSize extent = canvas.TextExtent(text);
    const TLabelPosition position = FTrackLabel->Position();
    int x = r.Left + Div(r.Width() - extent.width(), 2);
    if (position == TLabelPosition::lpTopLeft || position == TLabelPosition::lpBottomLeft) x = r.Left;
    if (position == TLabelPosition::lpTopRight || position == TLabelPosition::lpBottomRight) {
        x = r.Right - extent.width();
    }
    const int y = IsTopLabel(position) ? r.Top + Div(r.Height() - extent.height(), 2) : r.Bottom - extent.height();
    canvas.TextOut(x, y, text);
}

void TCustomTrackBar::DrawButtons(TCanvas& canvas) {
    if (IsRatingMode() || !FButtons->Visible()) return;
    DrawButton(canvas, false);
    DrawButton(canvas, true);
}

void TCustomTrackBar::DrawButton(TCanvas& canvas, bool maximum) {
    const TTrackBarButtons& b = *FButtons;
    const bool down = maximum ? FMaxButtonDown : FMinButtonDown;
    const bool hot = maximum ? FMaxButtonHot : FMinButtonHot;
    const TRect rect = maximum ? GetMaxButtonRect() : GetMinButtonRect();
    const TGDIPPicture* picture = maximum ? &b.MaxPicture() : &b.MinPicture();
    TPartColors colors{b.BorderColor(), b.Color(), b.ColorTo(), b.ColorMirror(), b.ColorMirrorTo()};
    // Unlike the thumb, a button state without a picture does not fall back to the plain picture;
    // the face is then drawn in that state's colours.
    if (down) {
        picture = maximum ? &b.MaxPictureDown() : &b.MinPictureDown();
        colors = {b.BorderColorDown(), b.ColorDown(), b.ColorDownTo(), b.ColorMirrorDown(), b.ColorMirrorDownTo()};
    } else if (hot) {
        picture = maximum ? &b.MaxPictureHot() : &b.MinPictureHot();
        colors = {b.BorderColorHot(), b.ColorHot(), b.ColorHotTo(), b.ColorMirrorHot(), b.ColorMirrorHotTo()};
    }
    if (picture->Empty()) {
        DrawButtonFace(canvas, b, rect, IsVertical(), maximum, colors);
        return;
    }
    if (!IsVertical()) {
        const int saved = canvas.SaveState();
        // Cuts a picture larger than the button at its edge, so that it does not run into the
        // track.
        canvas.IntersectClipRect(rect);
        DrawPictureAt(canvas, *picture, rect.Left, rect.Top);
        canvas.RestoreState(saved);
    } else if (!maximum || b.Size() >= picture->Height()) {
        DrawPictureAt(canvas, *picture, rect.Left, rect.Top);
    } else {
        DrawPictureAt(canvas, *picture, rect.Left, rect.Bottom - picture->Width());
    }
}

void TCustomTrackBar::DrawRatingItems(TCanvas& canvas) {
    // One item for each value above Min, so Position at Min shows none as active; with Min 0, Max
    // 5 and Position 3, items 1 to 3 are active and 4 and 5 inactive. The 64-bit counter lets the
    // loop end even when Max is the largest int.
    for (long long v = static_cast<long long>(FMin) + 1; v <= FMax; ++v) {
        const TRect item = RatingItemRect(static_cast<int>(v));
        // The first item without a positive Left and Bottom ends the row, and those after it are
        // not tried.
        if (item.Left <= 0 || item.Bottom <= 0) break;
        DrawPictureAt(canvas, FPosition < v ? *FRateInActive : *FRateActive, item.Left, item.Top);
    }
}

}  // namespace qv8::gdiplus
