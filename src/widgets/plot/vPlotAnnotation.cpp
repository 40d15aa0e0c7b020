/*
 * Draws one annotation on a data view and lets the user select, move and size it. Stored
 * coordinates are channel axis values or data view percentages, chosen separately for X, Y, width
 * and height. Draw converts them to pixels and records the drawn rectangle, click area and corner
 * grips, which the hit test and mouse methods then use, so they depend on the last drawing. A
 * press takes a snapshot of the geometry, and each drag step works from that snapshot and writes
 * back through the setters. Those setters notify the plot, whose handlers may free the annotation.
 */
#include "qv8/widgets/plot/vPlotAnnotation.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotDataView.h"

namespace qv8::plot {
namespace {

using TSelect = TvPlotAnnotation::TvPlotAnnotationSelectStyle;

// Half the width of the band around a line across the data view, and half
// the side of a corner grip.
constexpr int kLineClickHalfWidth = 5;
constexpr int kGripHalfSide = 3;

// Rectangles that touch along an edge meet: a line on the data view's
// border still shows.
bool Meets(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// The result is not normalized: spans 0..10 and 20..30 give left 20 and right 10. FinishBox tests
// the box with Meets first, but a grip may still lie wholly outside the view.
TRect Intersection(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

// Whether the segment from a to b meets the rectangle (edges included):
// Liang-Barsky clipping against its four sides.
bool SegmentMeets(QPoint a, QPoint b, const TRect& r) {
    // The fractions t0 and t1 bound the part of the segment not yet cut away, 0 being a and 1
    // being b.
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // The sides come in the order left, right, top, bottom; a point at fraction t is inside a side
    // while p * t <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x() - r.Left), double(r.Right - a.x()), double(a.y() - r.Top),
                         double(r.Bottom - a.y())};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it is either wholly outside or not cut by it.
        // The test also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this side, a positive one that it leaves.
        // From (0,5) to (20,5) against 5..15 by 0..10, the left side gives t0 = -5 / -20 = 0.25
        // and the right side t1 = 15 / 20 = 0.75, so they meet.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

TRect GripAt(int x, int y) { return {x - kGripHalfSide, y - kGripHalfSide, x + kGripHalfSide, y + kGripHalfSide}; }

}  // namespace

TvPlotAnnotation::TvPlotAnnotation(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                   TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)) {
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetColor(clWhite);
    // Connected last, so the default name and colour above do not report a change during
    // construction.
    FFont.SetOnChange([this] { DoChange(); });
}

// The handler captures this annotation, so it is disconnected before the members are torn down.
TvPlotAnnotation::~TvPlotAnnotation() { FFont.SetOnChange(nullptr); }

// ---- Properties ----

void TvPlotAnnotation::SetPenStyleOrdinal(int value) {
    // The range is checked before the cast, so a bad number raises and leaves the property as it
    // was; 0 and psAlternate are both accepted.
    if (value < 0 || value > static_cast<int>(TPenStyle::psAlternate))
        throw EConvertError(QStringLiteral("'%1' is not a valid TPenStyle value").arg(value));
    SetPenStyle(static_cast<TPenStyle>(value));
}

void TvPlotAnnotation::SetBrushStyleOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TBrushStyle::bsDiagCross))
        throw EConvertError(QStringLiteral("'%1' is not a valid TBrushStyle value").arg(value));
    SetBrushStyle(static_cast<TBrushStyle>(value));
}

// The plot is told only when SetDoubleProperty returns true. A handler reached from here may free
// the annotation, so a caller that goes on afterwards has to check for that.
void TvPlotAnnotation::SetCoordinate(double& field, double value) {
    if (SetDoubleProperty(field, value)) FireCoordinatesChange();
}

void TvPlotAnnotation::FireCoordinatesChange() {
    if (Owner()) Owner()->DoAnnotationCoordinatesChange(this);
}

void TvPlotAnnotation::SetChannelName(const QString& value) {
    if (FChannelName == value) return;
    FChannelName = value;
    // The cached channel belongs to the old name. Channel() searches again on next use, so a name
    // may be set before a channel of that name exists.
    FChannel = nullptr;
    DoChange();
}

// The picture is assigned into a bitmap owned here and the caller's pointer is not kept, which is
// what lets ImageLoadFromFile pass a local one. Null drops the picture, and drawing then falls
// back to the image list.
void TvPlotAnnotation::SetImage(const TBitmap* value) {
    if (value) {
        if (!FImage) FImage = std::make_unique<TBitmap>();
        FImage->Assign(*value);
    } else {
        FImage.reset();
    }
    DoChange();
}

void TvPlotAnnotation::ImageClear() {
    if (!FImage) return;
    FImage.reset();
    DoChange();
}

void TvPlotAnnotation::ImageLoadFromFile(const QString& fileName) {
    TBitmap loaded;
    // Loading goes into a local bitmap first, so an exception here leaves the current picture in
    // place.
    loaded.LoadFromFile(fileName);
    SetImage(&loaded);
}

int TvPlotAnnotation::PolyPointAdd(double x, double y) {
    FPolyPoints.push_back({x, y});
    return PolyPointsCount() - 1;
}

const TvPlotAnnotationPoint& TvPlotAnnotation::PolyPoint(int index) const {
    if (index < 0 || index >= PolyPointsCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FPolyPoints[index];
}

// A polygon gets grips from FinishBox as well but is not sizable, so pressing one of its grips can
// only start a move.
bool TvPlotAnnotation::IsSizable() const {
    switch (FStyle) {
    case ipasRectangle:
    case ipasRectangle2:
    case ipasEllipse2:
    case ipasTextRectangle:
    case ipasEllipse: return true;
    default: return false;
    }
}

// ---- Frames ----

TvPlotChannelCustom* TvPlotAnnotation::Channel() {
    // A found channel stays cached until it is removed or the channel name is set anew. A failed
    // search is not remembered, so a channel added later is found by the next call.
    if (FChannel || !Owner()) return FChannel;
    for (IvPlotChannelData* data : Owner()->Channels())
        if (auto* channel = dynamic_cast<TvPlotChannelCustom*>(data);
            channel && channel->Name().compare(FChannelName, Qt::CaseInsensitive) == 0)
            return FChannel = channel;
    return nullptr;
}

// The setting of the single frame wins, and only ipriAuto leaves the choice to FReference. With
// all four on auto, iprtXChannelYDataView reads X and width as channel axis values, and Y and
// height as data view percentages.
bool TvPlotAnnotation::UsesChannel(TFrame frame) const {
    const TvPlotReferenceIndividual individual = frame == frPositionX   ? FReferencePositionX
                                                 : frame == frPositionY ? FReferencePositionY
                                                 : frame == frSizeX     ? FReferenceSizeX
                                                                        : FReferenceSizeY;
    if (individual != ipriAuto) return individual == ipriChannel;
    const bool xFrame = frame == frPositionX || frame == frSizeX;
    return FReference == iprtChannel || FReference == (xFrame ? iprtXChannelYDataView : iprtXDataViewYChannel);
}

bool TvPlotAnnotation::UsesAnyChannelFrame() const {
    return UsesChannel(frPositionX) || UsesChannel(frPositionY) || UsesChannel(frSizeX) || UsesChannel(frSizeY);
}

// Both axes are required although one is returned, so a channel with a single axis counts as
// having none.
TvPlotAxis* TvPlotAnnotation::ChannelAxis(bool xAxis) {
    TvPlotChannelCustom* channel = Channel();
    if (!channel || !channel->XAxis() || !channel->YAxis()) return nullptr;
    return xAxis ? channel->XAxis() : channel->YAxis();
}

// A position or size far off the plot is drawn as one a million pixels off:
// the same picture, and the rectangles built from it stay in range.
int TvPlotAnnotation::PositionToPixels(bool xDirection, double value) {
    return std::clamp(UnboundPositionToPixels(xDirection, value), -kMaxPixels, kMaxPixels);
}

// The 0 for a missing axis or data view is a placeholder, not a position; Draw avoids it by asking
// FramesAvailable first.
int TvPlotAnnotation::UnboundPositionToPixels(bool xDirection, double value) {
    if (UsesChannel(xDirection ? frPositionX : frPositionY)) {
        TvPlotAxis* axis = ChannelAxis(xDirection);
        return axis ? axis->PositionToPixels(value) : 0;
    }
    if (!FDataView) return 0;
    // The X direction runs vertically when the plot swaps its axes.
    return xDirection != XYAxesReversed() ? FDataView->PositionPercentToPixelsX(value)
                                          : FDataView->PositionPercentToPixelsY(value);
}

double TvPlotAnnotation::PixelsToPosition(bool xDirection, int pixel) {
    if (UsesChannel(xDirection ? frPositionX : frPositionY)) {
        TvPlotAxis* axis = ChannelAxis(xDirection);
        return axis ? axis->PixelsToPosition(pixel) : 0;
    }
    if (!FDataView) return 0;
    // The inequality picks the horizontal scale for X on a normal plot and for Y on a swapped one,
    // matching UnboundPositionToPixels so that the two conversions undo each other apart from
    // rounding.
    return xDirection != XYAxesReversed() ? FDataView->PixelsXToPositionPercent(pixel)
                                          : FDataView->PixelsYToPositionPercent(pixel);
}

int TvPlotAnnotation::SizeToPixels(bool xDirection, double value) {
    if (UsesChannel(xDirection ? frSizeX : frSizeY)) {
        TvPlotAxis* axis = ChannelAxis(xDirection);
        if (!axis) return 0;
        // A size is the distance between the pixels of the axis minimum and of the minimum plus
        // the value. On a linear axis from 10 to 110 over 200 pixels, 25 gives the distance from
        // 10 to 35, which is 50 pixels. The subtraction is done in 64 bits because two distant int
        // positions could overflow, and the absolute value covers axes whose pixels fall as values
        // rise.
        const qint64 size = qint64{axis->PositionToPixels(axis->Min() + value)} - axis->PositionToPixels(axis->Min());
        return static_cast<int>(std::min<qint64>(std::abs(size), kMaxPixels));
    }
    if (!FDataView) return 0;
    const bool horizontal = xDirection != XYAxesReversed();
    const auto pixel = [&](double percent) {
        return horizontal ? FDataView->PositionPercentToPixelsX(percent) : FDataView->PositionPercentToPixelsY(percent);
    };
    // The same measure for percentages, taken from the 0 percent position.
    return static_cast<int>(std::min<qint64>(std::abs(qint64{pixel(value)} - pixel(0)), kMaxPixels));
}

double TvPlotAnnotation::PixelsToSize(bool xDirection, int pixels) {
    if (UsesChannel(xDirection ? frSizeX : frSizeY)) {
        TvPlotAxis* axis = ChannelAxis(xDirection);
        if (!axis) return 0;
        const int start = axis->MinPixels();
        // The step runs from the minimum towards the maximum so that it stays on the axis side of
        // the start. With the minimum at pixel 300 and the maximum at 100, a size of 50 reads
        // pixel 250 and not 350.
        const int step = axis->MaxPixels() >= start ? pixels : -pixels;
        return std::abs(axis->PixelsToPosition(start + step) - axis->PixelsToPosition(start));
    }
    if (!FDataView) return 0;
    const TRect view = FDataView->DrawRect();
    if (xDirection != XYAxesReversed())
        return std::abs(FDataView->PixelsXToPositionPercent(view.Left + pixels) -
                        FDataView->PixelsXToPositionPercent(view.Left));
    return std::abs(FDataView->PixelsYToPositionPercent(view.Top + pixels) -
                    FDataView->PixelsYToPositionPercent(view.Top));
}

int TvPlotAnnotation::PositionXToPixels(double value) { return PositionToPixels(true, value); }
int TvPlotAnnotation::PositionYToPixels(double value) { return PositionToPixels(false, value); }
double TvPlotAnnotation::PixelsXToPosition(int pixel) { return PixelsToPosition(true, pixel); }
double TvPlotAnnotation::PixelsYToPosition(int pixel) { return PixelsToPosition(false, pixel); }
int TvPlotAnnotation::SizeXToPixels(double value) { return SizeToPixels(true, value); }
int TvPlotAnnotation::SizeYToPixels(double value) { return SizeToPixels(false, value); }
double TvPlotAnnotation::PixelsToSizeX(int pixels) { return PixelsToSize(true, pixels); }
double TvPlotAnnotation::PixelsToSizeY(int pixels) { return PixelsToSize(false, pixels); }

// A data view is needed even when every frame uses the channel, because the figures are tested
// against its rectangle. Any channel frame needs both axes, which is what allows ClipToChannelAxes
// to use them without a null test.
bool TvPlotAnnotation::FramesAvailable() {
    if (!FDataView) return false;
    return !UsesAnyChannelFrame() || (ChannelAxis(true) && ChannelAxis(false));
}

TRect TvPlotAnnotation::ViewRect() const { return FDataView ? FDataView->DrawRect() : TRect{}; }

// ---- Drawing ----

void TvPlotAnnotation::ClipToChannelAxes(TCanvas& canvas) {
    // The plot's option counts only for the overall channel reference, while the annotation's own
    // flag works with any mix that has at least one channel frame.
    const bool clip = FClipToAxes || (FReference == iprtChannel && Owner() && Owner()->ClipAnnotationsToAxes());
    if (!clip || !UsesAnyChannelFrame()) return;
    TvPlotAxis* xAxis = ChannelAxis(true);
    TvPlotAxis* yAxis = ChannelAxis(false);
    // Normalizing is needed because an axis may have its minimum at the larger pixel, as a
    // vertical axis that grows upwards does.
    const TRect axes = NormalizeRectXY(XYAxesReversed(), xAxis->MinPixels(), yAxis->MinPixels(),
                                       xAxis->MaxPixels(), yAxis->MaxPixels());
    // Both end pixels of each axis belong to it.
    canvas.IntersectClipRect({axes.Left, axes.Top, axes.Right + 1, axes.Bottom + 1});
}

void TvPlotAnnotation::Draw(TCanvas& canvas, TColor backGroundColor) {
    // The results of the last drawing are cleared before any early return, so an annotation that
    // is now hidden, off the view or without its channel cannot be clicked where it used to be.
    FShowing = false;
    FDrawRect = {};
    FClickRect = {};
    FGrips = {};
    if (!Visible() || !FramesAvailable()) return;
    // DrawFigure returns early in several cases; with the save and restore kept out here, the
    // clip, pen and brush are put back on each of those paths.
    const int saved = canvas.SaveState();
    ClipToChannelAxes(canvas);
    canvas.Pen().SetColor(FPenColor);
    canvas.Pen().SetWidth(FPenWidth);
    canvas.Pen().SetStyle(FPenStyle);
    canvas.SetGapColor(backGroundColor);
    canvas.Brush().SetColor(FBrushColor);
    canvas.Brush().SetStyle(FBrushStyle);
    DrawFigure(canvas, backGroundColor);
    canvas.RestoreState(saved);
}

void TvPlotAnnotation::DrawFigure(TCanvas& canvas, TColor backGroundColor) {
    const bool swap = XYAxesReversed();
    const int x = PositionXToPixels(FX);
    const int y = PositionYToPixels(FY);
    const QPoint anchor = PointSwapped(swap, x, y);
    // The half size is converted by itself and laid off on both sides of the centre, so the box
    // stays symmetric: centre 100 and half width 20 give 80..120.
    const int halfWidth = SizeXToPixels(FWidth / 2);
    const int halfHeight = SizeYToPixels(FHeight / 2);
    const TRect centred = NormalizeRectXY(swap, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
    const TRect view = ViewRect();
    switch (FStyle) {
    case ipasText: DrawText(canvas, backGroundColor, anchor); break;
    case ipasTextBox: DrawTextBox(canvas, backGroundColor, anchor); break;
    case ipasImage: DrawPicture(canvas, anchor); break;
    case ipasLine: {
        const QPoint end = PointSwapped(swap, PositionXToPixels(FX2), PositionYToPixels(FY2));
        // The segment itself is tested, not its bounding box. A line from (-8,5) to (5,-8) has a
        // box that overlaps a view of 0..10 by 0..10, yet it passes outside the corner.
        if (!SegmentMeets(anchor, end, view)) return;
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(backGroundColor);
        canvas.MoveTo(anchor.x(), anchor.y());
        canvas.LineTo(end.x(), end.y());
        break;
    }
    case ipasLineX: DrawAcross(canvas, backGroundColor, true, x); break;
    case ipasLineY: DrawAcross(canvas, backGroundColor, false, y); break;
    // For these styles X and Y are the centre, and Width and Height the full extents.
    case ipasRectangle:
    case ipasEllipse2:
    case ipasTextRectangle: FinishBox(canvas, backGroundColor, centred); break;
    // These two are given by opposite corners, X, Y and X2, Y2, in either order since the
    // rectangle is normalized.
    case ipasRectangle2:
    case ipasEllipse:
        FinishBox(canvas, backGroundColor, NormalizeRectXY(swap, x, y, PositionXToPixels(FX2), PositionYToPixels(FY2)));
        break;
    case ipasPolygon: {
        if (FPolyPoints.size() < 2) return;
        std::vector<QPoint> points;
        for (const TvPlotAnnotationPoint& point : FPolyPoints)
            points.push_back(PointSwapped(swap, PositionXToPixels(point.X), PositionYToPixels(point.Y)));
        const QRect bounds = PolygonRegion(points, true).boundingRect();
        // QRect counts its last pixel as inside: left 10 and width 5 give right() 14. Adding 1
        // gives the outer edge of 15 that the other boxes here use.
        const TRect box{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
        FinishBox(canvas, backGroundColor, box, points);
        break;
    }
    }
}

void TvPlotAnnotation::DrawAcross(TCanvas& canvas, TColor backGroundColor, bool xLine, int at) {
    const TRect view = ViewRect();
    // An X line is vertical, unless the plot swaps its axes.
    const bool vertical = xLine != XYAxesReversed();
    const TRect line = vertical ? TRect{at, view.Top, at + 1, view.Bottom} : TRect{view.Left, at, view.Right, at + 1};
    if (!Meets(line, view)) return;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(backGroundColor);
    if (vertical) {
        canvas.MoveTo(at, view.Top);
        canvas.LineTo(at, view.Bottom);
        // The line is one pixel wide, so the click area is a band around it: at pixel 100 it
        // covers 95 to 105 over the height of the view. The grips stay empty because a line across
        // the view has no corners.
        FClickRect = {at - kLineClickHalfWidth, view.Top, at + kLineClickHalfWidth, view.Bottom};
    } else {
        canvas.MoveTo(view.Right, at);
        canvas.LineTo(view.Left, at);
        FClickRect = {view.Left, at - kLineClickHalfWidth, view.Right, at + kLineClickHalfWidth};
    }
    FDrawRect = line;
    FShowing = true;
}

// Common end of the box-like styles. The geometry is recorded first, then the shape is drawn, then
// its text over the fill, and the grips last so that nothing covers them.
void TvPlotAnnotation::FinishBox(TCanvas& canvas, TColor backGroundColor, const TRect& box,
                                 std::span<const QPoint> polygon) {
    const TRect view = ViewRect();
    if (!Meets(box, view)) return;
    FShowing = true;
    // The whole box is kept here, even the part outside the view, because sizing starts from this
    // rectangle; only the click area is cut to the view.
    FDrawRect = box;
    FClickRect = Intersection(box, view);
    // The order is top left, top right, bottom left, bottom right, and GetMouseCursor and
    // DoMouseLeft rely on these indexes. A corner at (50,40) gives a grip of 47..53 by 37..43,
    // which reaches outside the box.
    FGrips = {Intersection(GripAt(box.Left, box.Top), view), Intersection(GripAt(box.Right, box.Top), view),
              Intersection(GripAt(box.Left, box.Bottom), view), Intersection(GripAt(box.Right, box.Bottom), view)};
    switch (FStyle) {
    case ipasEllipse:
    case ipasEllipse2: canvas.Ellipse(box); break;
    case ipasPolygon: canvas.Polygon(polygon); break;
    default: canvas.Rectangle(box); break;
    }
    if (FStyle == ipasTextRectangle) DrawTextInBox(canvas, backGroundColor, box);
    if (UserSelected() && FShowFocusRect)
        for (const TRect& grip : FGrips) canvas.InvertRect(grip);
}

TRect TvPlotAnnotation::TextRectAt(TCanvas& canvas, QPoint anchor, int w, int h) const {
    // Adding the full size to the left edge keeps an odd size exact: width 41 around 100 gives
    // 80..121.
    TRect r{anchor.x() - w / 2, anchor.y() - h / 2, anchor.x() - w / 2 + w, anchor.y() - h / 2 + h};
    const QString a = QStringLiteral("A");
    // The margins are multiples of the size of a letter A, so they grow with the font. Adding half
    // the text size moves the centred rectangle wholly to one side of the anchor: with width 40
    // and a margin of 3 pixels, left alignment starts the text 3 pixels right of the anchor, and
    // right alignment ends it 3 pixels left.
    const int dx = Round(canvas.TextWidth(a) * FTextHorzMargin) + w / 2;
    const int dy = Round(canvas.TextHeight(a) * FTextVertMargin) + h / 2;
    if (FTextHorzAlignment == iahLeft) r = r.Offset(dx, 0);
    else if (FTextHorzAlignment == iahRight) r = r.Offset(-dx, 0);
    if (FTextVertAlignment == iavTop) r = r.Offset(0, dy);
    else if (FTextVertAlignment == iavBottom) r = r.Offset(0, -dy);
    return r;
}

void TvPlotAnnotation::DrawText(TCanvas& canvas, TColor backGroundColor, QPoint anchor) {
    // The font has to be selected before measuring, since the text sizes below depend on it.
    canvas.Font() = FFont;
    int w = GetMultiLineTextWidth(canvas, FText);
    int h = GetMultiLineTextHeight(canvas, FText);
    // The text is measured unrotated; a quarter turn exchanges its width and height.
    if (FTextRotation == ira090 || FTextRotation == ira270) std::swap(w, h);
    const TRect r = TextRectAt(canvas, anchor, w, h);
    if (!Meets(r, ViewRect())) return;
    // Draw has selected the annotation's own brush; it is cleared so that no fill is painted
    // behind plain text.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect occupied;
    DrawRotatedText(canvas, FText, r, occupied, backGroundColor, true, FTextLineAlignment, FTextRotation);
    FDrawRect = r;
    FClickRect = r;
    FShowing = true;
}

void TvPlotAnnotation::DrawTextBox(TCanvas& canvas, TColor backGroundColor, QPoint anchor) {
    canvas.Font() = FFont;
    int w = GetMultiLineTextWidth(canvas, FText);
    int h = GetMultiLineTextHeight(canvas, FText);
    if (FTextRotation == ira090 || FTextRotation == ira270) std::swap(w, h);
    // The margin is added on both sides: text of 60 x 14 with a margin of 4 gives a box of 68 x
    // 22, and shrinking that by 4 below gives the text its 60 x 14 back.
    const TRect box = TextRectAt(canvas, anchor, w + 2 * FOuterMargin, h + 2 * FOuterMargin);
    if (!Meets(box, ViewRect())) return;
    // The frame must be drawn while the annotation's brush is still selected, because the next
    // step clears it for the text.
    canvas.Rectangle(box);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect occupied;
    DrawRotatedText(canvas, FText, box.Inflated(-FOuterMargin, -FOuterMargin), occupied, backGroundColor, true,
                    FTextLineAlignment, FTextRotation);
    FDrawRect = box;
    FClickRect = box;
    FShowing = true;
}

void TvPlotAnnotation::DrawTextInBox(TCanvas& canvas, TColor backGroundColor, const TRect& box) {
    canvas.Font() = FFont;
    int w = GetMultiLineTextWidth(canvas, FText);
    int h = GetMultiLineTextHeight(canvas, FText);
    if (FTextRotation == ira090 || FTextRotation == ira270) std::swap(w, h);
    const int dx = Round(canvas.TextWidth(QStringLiteral("0")) * FTextHorzMargin);
    const int dy = Round(canvas.TextHeight(QStringLiteral("A")) * FTextVertMargin);
    // A direction that is neither left nor right, or neither top nor bottom, keeps the full extent
    // of the box. Otherwise the rectangle shrinks to the text, set in by the margin: in a box of
    // 100..200 with margin 5 and text width 30, left alignment gives 105..135 and right alignment
    // 165..195.
    TRect r = box;
    if (FTextHorzAlignment == iahLeft) r = {box.Left + dx, r.Top, box.Left + dx + w, r.Bottom};
    else if (FTextHorzAlignment == iahRight) r = {box.Right - dx - w, r.Top, box.Right - dx, r.Bottom};
    if (FTextVertAlignment == iavTop) r = {r.Left, box.Top + dy, r.Right, box.Top + dy + h};
    else if (FTextVertAlignment == iavBottom) r = {r.Left, box.Bottom - dy - h, r.Right, box.Bottom - dy};
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect occupied;
    DrawRotatedText(canvas, FText, r, occupied, backGroundColor, true, FTextLineAlignment, FTextRotation);
}

void TvPlotAnnotation::DrawPicture(TCanvas& canvas, QPoint anchor) {
    // The annotation's own bitmap takes precedence; the image list is used only when there is
    // none.
    if (FImage) {
        const TRect r = Bounds(anchor.x() - FImage->Width() / 2, anchor.y() - FImage->Height() / 2, FImage->Width(),
                               FImage->Height());
        if (!Meets(r, ViewRect())) return;
        // The bottom-left pixel gives the transparent colour.
        FImage->SetTransparentMode(TTransparentMode::tmAuto);
        FImage->SetTransparent(true);
        canvas.Draw(r.Left, r.Top, *FImage);
        FDrawRect = FClickRect = r;
        FShowing = true;
        return;
    }
    const int list = SelectedImageList();
    // An index outside the list draws nothing and leaves the annotation unclickable, as FShowing
    // stays false.
    if (!Owner() || FImageIndex < 0 || FImageIndex >= Owner()->ImageListCount(list)) return;
    const int size = Owner()->ImageListWidth(list);
    const TRect r = Bounds(anchor.x() - size / 2, anchor.y() - size / 2, size, size);
    if (!Meets(r, ViewRect())) return;
    Owner()->DrawImageListPicture(canvas, list, FImageIndex, r.Left, r.Top, Enabled());
    FDrawRect = FClickRect = r;
    FShowing = true;
}

// ---- Mouse ----

bool TvPlotAnnotation::vMouseHitTest(const TvPlotMouseData& mouseData) {
    // With this option set, the annotation reacts only while the toolbar's select mode is active,
    // and not at all without an owner.
    if (FSelectModeOnlyInteraction && !(Owner() && Owner()->ToolbarSelectActive())) return false;
    if (!FShowing) return false;
    if (FClickRect.Contains(mouseData.X, mouseData.Y)) return true;
    // The grips are tested separately because they stick out past the click rectangle.
    return std::any_of(FGrips.begin(), FGrips.end(),
                       [&](const TRect& grip) { return grip.Contains(mouseData.X, mouseData.Y); });
}

TCursor TvPlotAnnotation::GetMouseCursor(const TvPlotMouseData& mouseData) {
    TCursor cursor = crHandPoint;
    // Size cursors need a selected annotation, since the grips are painted only then. Opposite
    // corners share a diagonal: 0 and 3 run from top left to bottom right, 1 and 2 the other way.
    if (FUserCanSize && IsSizable() && UserSelected()) {
        const int x = mouseData.X;
        const int y = mouseData.Y;
        if (FGrips[0].Contains(x, y) || FGrips[3].Contains(x, y)) cursor = crSizeNWSE;
        else if (FGrips[1].Contains(x, y) || FGrips[2].Contains(x, y)) cursor = crSizeNESW;
    }
    if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    return cursor;
}

void TvPlotAnnotation::DoMouseLeft(const TvPlotMouseData& mouseData) {
    if (!FShowing) return;
    FSelectStyle = TSelect::ipassNone;
    const int x = mouseData.X;
    const int y = mouseData.Y;
    // Grips are tried before moving, because they overlap the box. When sizing is not allowed, a
    // press on a grip falls through to a move, and when moving is not allowed either, the style
    // stays ipassNone.
    if (IsSizable() && FUserCanSize) {
        if (FGrips[0].Contains(x, y)) FSelectStyle = TSelect::ipassSizeTopLeft;
        else if (FGrips[3].Contains(x, y)) FSelectStyle = TSelect::ipassSizeBottomRight;
        else if (FGrips[1].Contains(x, y)) FSelectStyle = TSelect::ipassSizeTopRight;
        else if (FGrips[2].Contains(x, y)) FSelectStyle = TSelect::ipassSizeBottomLeft;
    }
    if (FSelectStyle == TSelect::ipassNone && FUserCanMove) FSelectStyle = TSelect::ipassMove;
    // MoveTo and SizeTo compute from this snapshot and not from the previous step, so pixel
    // rounding does not add up during a long drag. The mouse is kept twice: plain pixels for
    // sizing the rectangle, axis pixels for moving the coordinates.
    FDown.Mouse = {x, y};
    FDown.AxisMouse = {mouseData.XAxisPixels, mouseData.YAxisPixels};
    FDown.Rect = FDrawRect;
    FDown.X = FX;
    FDown.Y = FY;
    FDown.X2 = FX2;
    FDown.Y2 = FY2;
    FDown.Width = FWidth;
    FDown.Height = FHeight;
    FDown.AnchorX = PositionXToPixels(FX);
    FDown.AnchorY = PositionYToPixels(FY);
    // Set again by the first move or size step, which is how DoMouseUp tells a drag from a plain
    // click.
    FRectChanged = false;
}

// The travel since the press is added to the anchor's pixel at the press, so the annotation keeps
// its offset from the pointer. With the anchor at 120, a press at 130 and the pointer now at 145,
// the new anchor pixel is 135.
void TvPlotAnnotation::MoveTo(const TvPlotMouseData& mouseData) {
    // Axis pixels: a swapped plot moves X with the vertical travel.
    const double x = PixelsXToPosition(FDown.AnchorX + mouseData.XAxisPixels - FDown.AxisMouse.x());
    const double y = PixelsYToPosition(FDown.AnchorY + mouseData.YAxisPixels - FDown.AxisMouse.y());
    // Every coordinate change tells the plot, whose handlers may free the
    // annotation: each step checks that it is still there.
    const QPointer<TvPlotAnnotation> alive(this);
    if (FStyle == ipasEllipse || FStyle == ipasRectangle2) {
        // The second corner keeps its distance in value: X 10 and X2 30 with a new X of 15 give X2
        // = 30 - 10 + 15 = 35.
        SetX2(FDown.X2 - FDown.X + x);
        if (!alive) return;
        SetY2(FDown.Y2 - FDown.Y + y);
        if (!alive) return;
    }
    SetX(x);
    if (!alive) return;
    SetY(y);
    if (!alive) return;
    FRectChanged = true;
    DoChange();
    if (Owner()) Owner()->DoAnnotationMoveUser(this);
    if (!alive) return;
    FireCoordinatesChange();
}

void TvPlotAnnotation::SizeTo(const TvPlotMouseData& mouseData) {
    const int dx = mouseData.X - FDown.Mouse.x();
    const int dy = mouseData.Y - FDown.Mouse.y();
    // Only the two edges that meet at the dragged corner move; the opposite corner stays where it
    // was at the press.
    TRect r = FDown.Rect;
    switch (FSelectStyle) {
    case TSelect::ipassSizeTopLeft: r = {r.Left + dx, r.Top + dy, r.Right, r.Bottom}; break;
    case TSelect::ipassSizeTopRight: r = {r.Left, r.Top + dy, r.Right + dx, r.Bottom}; break;
    case TSelect::ipassSizeBottomLeft: r = {r.Left + dx, r.Top, r.Right, r.Bottom + dy}; break;
    default: r = {r.Left, r.Top, r.Right + dx, r.Bottom + dy}; break;
    }
    // The corner may be dragged past the opposite one: left 100 moved by 80 against right 150
    // gives 180..150, which becomes 150..180.
    r = NormalizeRect(r.Left, r.Top, r.Right, r.Bottom);
    const QPoint first = GetAxisPixels(r.Left, r.Top);
    const QPointer<TvPlotAnnotation> alive(this);
    // Each setter may reach a plot handler that frees the annotation.
    const auto set = [&](void (TvPlotAnnotation::*setter)(double), double value) {
        if (alive) (this->*setter)(value);
    };
    if (FStyle == ipasEllipse || FStyle == ipasRectangle2) {
        const QPoint second = GetAxisPixels(r.Right, r.Bottom);
        set(&TvPlotAnnotation::SetX, PixelsXToPosition(first.x()));
        set(&TvPlotAnnotation::SetY, PixelsYToPosition(first.y()));
        set(&TvPlotAnnotation::SetX2, PixelsXToPosition(second.x()));
        set(&TvPlotAnnotation::SetY2, PixelsYToPosition(second.y()));
    } else {
        // The other sizable styles store a centre and extents, so the rectangle is taken apart
        // again: 100..160 gives centre 130 and extent 60.
        const QPoint centre = GetAxisPixels(Div(r.Left + r.Right, 2), Div(r.Top + r.Bottom, 2));
        const QPoint extent = GetAxisPixels(r.Width(), r.Height());
        set(&TvPlotAnnotation::SetX, PixelsXToPosition(centre.x()));
        set(&TvPlotAnnotation::SetY, PixelsYToPosition(centre.y()));
        set(&TvPlotAnnotation::SetWidth, PixelsToSizeX(extent.x()));
        set(&TvPlotAnnotation::SetHeight, PixelsToSizeY(extent.y()));
    }
    if (!alive) return;
    FRectChanged = true;
    DoChange();
    FireCoordinatesChange();
    if (!alive) return;
    if (Owner()) Owner()->DoAnnotationResizeUser(this);
    if (!alive) return;
    DoChange();
}

void TvPlotAnnotation::DoMouseMove(const TvPlotMouseData& mouseData) {
    if (!UserSelected() || !MouseDown()) return;
    switch (FSelectStyle) {
    // The press allowed neither moving nor sizing, so the drag changes no coordinates.
    case TSelect::ipassNone: DoChange(); break;
    case TSelect::ipassMove: MoveTo(mouseData); break;
    default: SizeTo(mouseData); break;
    }
}

void TvPlotAnnotation::DoMouseUp(const TvPlotMouseData& mouseData) {
    if (!MouseDown()) return;
    const QPointer<TvPlotAnnotation> alive(this);
    // A click counts only when the button is released over the annotation; letting go elsewhere
    // still ends the drag below.
    if (vMouseHitTest(mouseData) && Owner()) Owner()->DoObjectClick(this);
    if (!alive) return;
    // The drag state is copied and reset before the finishing event, so the annotation's fields
    // are not touched after a handler that may free it.
    const bool changed = FRectChanged;
    FRectChanged = false;
    FSelectStyle = TSelect::ipassNone;
    if (changed && Owner()) Owner()->DoAnnotationCoordinatesChangeFinished(this);
}

void TvPlotAnnotation::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
}

// ---- Notifications ----

void TvPlotAnnotation::NotificationRemove(TvPlotObject* sender) {
    // Both pointers are borrowed and must be forgotten when their object goes. The channel name is
    // kept, so a later channel of the same name is picked up again by Channel().
    if (!sender) return;
    if (sender == FChannel) FChannel = nullptr;
    if (sender == FDataView) FDataView = nullptr;
}

void TvPlotAnnotation::NotificationRename(TvPlotObject* sender) {
    // The field is written directly because SetChannelName would drop the cached channel, which is
    // still the right one.
    if (sender && sender == FChannel) FChannelName = sender->Name();
}

void TvPlotAnnotation::NotificationSetFocus(TvPlotObject* sender) {
    // Selection moves to the other object: this annotation gives up its own only when the sender
    // is really selected, and its own notification is ignored.
    if (sender && sender != this && sender->UserSelected()) SetUserSelected(false);
}

}  // namespace qv8::plot
