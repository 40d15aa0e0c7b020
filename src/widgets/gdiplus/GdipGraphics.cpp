/*
 * Draws shapes, pictures and text through a QPainter while keeping GDI+'s transform, clip and
 * status rules. A drawing call checks its arguments, then has Prepare (or PrepareImage) reload the
 * painter's hints, composition mode and transform from the stored settings, so setters such as
 * SetTransform need not touch the painter. The transform is FWorld, set by callers, followed by
 * FBase, the one the painter arrived with. The clip is held in device coordinates as FClip,
 * limited by FOuterClip, and ApplyClip passes both on. The text helpers at the end measure and
 * draw with fonts kept in a per-thread cache.
 */
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "qv8/platform/Font.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/SaturatedMath.h"
#include "qv8/widgets/gdiplus/DrawnImagePart.h"
#include "qv8/widgets/gdiplus/GdipGraphics.h"

namespace qv8::gdiplus {

namespace {

// GDI+ centres antialiased pixels on integer coordinates, Qt on halves.
const QTransform kHalfPixel = QTransform::fromTranslate(0.5, 0.5);

bool Smooth(int mode) { return mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality; }

bool FiniteTransform(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22()) &&
           std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// The compositing qualities GDI+ knows, default to assume-linear.
constexpr int kLastCompositingQuality = 4;

// Qt lays out one string in a time that grows faster than its length once
// it runs to hundreds of thousands of characters. A text that can only lay
// out as one line is measured and drawn in pieces of about this many
// characters instead: the same glyphs in the same places, in linear time.
constexpr qsizetype kPieceLength = 4096;

bool HasLineEnd(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// The text in pieces of about kPieceLength characters, each ending on a
// character's boundary.
std::vector<QString> Pieces(const QString& text) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    std::vector<QString> pieces;
    for (qsizetype start = 0; start < text.size();) {
        // A text of 10000 plain characters gives pieces of 4096, 4096 and 1808. An end that falls
        // inside a grapheme is moved forward to the next boundary, so a combining mark stays with
        // its letter.
        qsizetype end = std::min(start + kPieceLength, text.size());
        characters.setPosition(end);
        if (!characters.isAtBoundary()) end = characters.toNextBoundary();
        // toNextBoundary answers -1 when it finds none; taking the rest of the text then keeps the
        // loop moving forward to its end.
        if (end <= start) end = text.size();
        pieces.push_back(text.mid(start, end - start));
        start = end;
    }
    return pieces;
}

// The pieces of a long text with no place a line may break at (no space,
// no line end, no character lines break beside); none for any other text,
// which lays out whole.
std::vector<QString> SingleLinePieces(const QString& text) {
    if (text.size() <= kPieceLength || HasLineEnd(text)) return {};
    QTextBoundaryFinder lineBreaks(QTextBoundaryFinder::Line, text);
    // The finder starts at the beginning, so its first break being the end of the text means there
    // is none in between.
    if (lineBreaks.toNextBoundary() != text.size()) return {};
    return Pieces(text);
}

// The box Qt lays the text out in, in pieces when it is one long line.
QRectF LaidOutBox(const QFontMetricsF& metrics, const QRectF& layout, int flags, const QString& text) {
    const std::vector<QString> pieces = SingleLinePieces(text);
    if (pieces.empty()) return metrics.boundingRect(layout, flags, text);
    double width = 0;
    // With one line certain, the widths of the pieces add up and the height is that of a single
    // line.
    for (const QString& piece : pieces) width += metrics.boundingRect(layout, flags, piece).width();
    return {layout.x(), layout.y(), width, metrics.height()};
}

int AlignmentOf(const TGPStringFormat* format) {
    int flags = 0;
    const StringAlignment across = format != nullptr ? format->GetAlignment() : StringAlignmentNear;
    const StringAlignment down = format != nullptr ? format->GetLineAlignment() : StringAlignmentNear;
    flags |= across == StringAlignmentCenter ? Qt::AlignHCenter : across == StringAlignmentFar ? Qt::AlignRight : Qt::AlignLeft;
    flags |= down == StringAlignmentCenter ? Qt::AlignVCenter : down == StringAlignmentFar ? Qt::AlignBottom : Qt::AlignTop;
    // Wrapping is on unless the format forbids it, so a null format means left, top and wrapped.
    const bool wrap = format == nullptr || (format->GetFormatFlags() & StringFormatFlagsNoWrap) == 0;
    if (wrap) flags |= Qt::TextWordWrap;
    return flags;
}

}  // namespace

TGPGraphics::TGPGraphics(TCanvas& canvas) : TGPGraphics(canvas.Painter()) {}

TGPGraphics::TGPGraphics(QPainter& painter) : FPainter(&painter) {
    FPainter->save();
    // clipPath is in the painter's logical coordinates; mapping it here fixes the caller's clip in
    // the coordinates ApplyClip works in, whatever transforms are set afterwards.
    if (FPainter->hasClipping()) FOuterClip = FPainter->worldTransform().map(FPainter->clipPath());
    FWorld = QTransform();
    // Drawing is laid on top of the transform the caller's painter already has, which the
    // destructor's restore brings back.
    FBase = FPainter->worldTransform();
}

TGPGraphics::TGPGraphics(QImage& image) {
    if (image.isNull()) {
        Record(InvalidParameter);
        return;
    }
    // The painter keeps writing to this image until the object is destroyed, so the image has to
    // outlive it.
    FOwnPainter = std::make_unique<QPainter>(&image);
    FPainter = FOwnPainter.get();
    FPainter->save();
}

TGPGraphics::TGPGraphics(TGPImage* image) {
    if (image == nullptr) return;
    if (image->Image().isNull()) {
        Record(InvalidParameter);
        return;
    }
    FOwnPainter = std::make_unique<QPainter>(&image->MutableImage());
    FPainter = FOwnPainter.get();
    FPainter->save();
}

TGPGraphics::~TGPGraphics() {
    // Pairs with the save in the constructors and runs before FOwnPainter is destroyed. A borrowed
    // painter gets back its transform, clip, pen and hints.
    if (FPainter != nullptr) FPainter->restore();
}

Status TGPGraphics::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

void TGPGraphics::Prepare(bool shape) {
    // Smoothing applies to shapes; text and pictures pass false and so get neither antialiased
    // edges nor the half-pixel shift.
    const bool smooth = shape && Smooth(FSmoothing);
    FPainter->setRenderHint(QPainter::Antialiasing, smooth);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The shift sits between the two transforms, so FWorld does not scale it: with FWorld doubling
    // and FBase the identity, x = 3 lands at 6.5, not at 7.
    FPainter->setWorldTransform(smooth ? FWorld * kHalfPixel * FBase : FWorld * FBase);
}

// A picture is interpolated where the drawing resizes it. Drawn at its own
// size it is enlarged for a denser surface pixel for pixel, as every other
// picture of the libraries is, so that it stays the same picture, scaled.
void TGPGraphics::PrepareImage(const QSizeF& source, const QSizeF& target) {
    Prepare(false);
    // Any scaling, rotation or shear in the combined transform counts as resizing; a plain move
    // does not. The hint is set after Prepare, which would otherwise turn it back on.
    const bool resized = source != target || (FWorld * FBase).type() > QTransform::TxTranslate;
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, resized);
}

Status TGPGraphics::Clear(ARGB color) {
    if (FPainter == nullptr) return Record(InvalidParameter);
    FPainter->save();
    FPainter->setWorldTransform(QTransform());
    // Source mode replaces pixels instead of blending, so clearing to a transparent colour erases
    // what was there. A clip in force still limits the fill.
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    const QRect whole(QPoint(), QSize(FPainter->device()->width(), FPainter->device()->height()));
    FPainter->fillRect(whole, QColor(ArgbRed(color), ArgbGreen(color), ArgbBlue(color), ArgbAlpha(color)));
    FPainter->restore();
    return Ok;
}

// A matrix that flattens the plane (or holds no numbers) cannot be drawn
// through: it is refused and the transform kept.
Status TGPGraphics::SetTransform(const TGPMatrix* matrix) {
    if (matrix == nullptr || !FiniteTransform(matrix->Transform()) || !matrix->IsInvertible()) return Record(InvalidParameter);
    // The painter learns of this at the next Prepare. An existing clip stays where it is, because
    // it is kept in device coordinates.
    FWorld = matrix->Transform();
    return Ok;
}

Status TGPGraphics::ResetTransform() {
    FWorld = QTransform();
    return Ok;
}

Status TGPGraphics::SetSmoothingMode(int mode) {
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return Record(InvalidParameter);
    FSmoothing = mode;
    return Ok;
}

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint mode) {
    if (!InRange(mode, TextRenderingHintSystemDefault, TextRenderingHintClearTypeGridFit)) return Record(InvalidParameter);
    FTextHint = mode;
    return Ok;
}

Status TGPGraphics::SetCompositingQuality(int quality) {
    if (quality < 0 || quality > kLastCompositingQuality) return Record(InvalidParameter);
    FCompositingQuality = quality;
    return Ok;
}

Status TGPGraphics::Fill(const TGPBrush* brush, const QPainterPath& area) {
    if (FPainter == nullptr || brush == nullptr || brush->Empty()) return Record(InvalidParameter);
    Prepare(true);
    // A path gradient paints itself from an area already mapped to the device. The transform is
    // read after Prepare so that it includes the half-pixel shift.
    if (const auto* gradient = dynamic_cast<const TGPPathGradientBrush*>(brush)) {
        const QTransform transform = FPainter->worldTransform();
        gradient->Paint(*FPainter, transform.map(area), transform);
        return Ok;
    }
    QBrush qbrush = brush->ToQBrush();
    // Hatches are anchored at the surface's origin, whatever the transform.
    if (brush->Kind() == PenTypeHatchFill) qbrush.setTransform((FWorld * (Smooth(FSmoothing) ? kHalfPixel : QTransform())).inverted());
    // A hatch, and a picture tile the drawing does not resize, is enlarged
    // pixel for pixel on a denser surface, as a picture drawn at its own size.
    if (brush->Kind() == PenTypeHatchFill || brush->Kind() == PenTypeTextureFill) {
        // For a hatch the brush transform cancels FWorld and the shift, leaving FBase: the hatch
        // counts as resized when the surface itself is scaled or turned, not when the caller's
        // matrix is.
        const bool resized = (qbrush.transform() * FPainter->worldTransform()).type() > QTransform::TxTranslate;
        FPainter->setRenderHint(QPainter::SmoothPixmapTransform, resized);
    }
    // Some brushes cover a limited area; the fill is cut to it, and without a reach the whole area
    // is painted.
    const std::optional<QPainterPath> reach = brush->Reach();
    FPainter->fillPath(reach ? area.intersected(*reach) : area, qbrush);
    return Ok;
}

Status TGPGraphics::Stroke(const TGPPen* pen, const QPainterPath& outline) {
    // This is the one check of painter and pen for the outline methods, which is why they leave
    // both unchecked.
    if (FPainter == nullptr || pen == nullptr || !pen->Usable()) return Record(InvalidParameter);
    Prepare(true);
    FPainter->strokePath(outline, pen->ToQPen());
    return Ok;
}

Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path) {
    if (path == nullptr) return Record(InvalidParameter);
    return Stroke(pen, path->Path());
}

Status TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path) {
    if (path == nullptr) return Record(InvalidParameter);
    return Fill(brush, path->Path());
}

Status TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float width, float height) {
    if (!AllFinite({x, y, width, height})) return Record(InvalidParameter);
    QPainterPath area;
    area.addRect(x, y, width, height);
    return Fill(brush, area);
}

Status TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height) {
    if (!AllFinite({x, y, width, height})) return Record(InvalidParameter);
    QPainterPath area;
    area.addEllipse(QRectF(x, y, width, height));
    return Fill(brush, area);
}

Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count, FillMode fillMode) {
    if (points == nullptr || count <= 0 || !InRange(fillMode, FillModeAlternate, FillModeWinding))
        return Record(InvalidParameter);
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) {
        if (!AllFinite({points[i].X, points[i].Y})) return Record(InvalidParameter);
        polygon << QPointF(points[i].X, points[i].Y);
    }
    QPainterPath area;
    area.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    area.addPolygon(polygon);
    area.closeSubpath();
    return Fill(brush, area);
}

Status TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPoint* points, int count, FillMode fillMode) {
    if (points == nullptr || count <= 0) return Record(InvalidParameter);
    std::vector<TGPPointF> floats;
    for (int i = 0; i < count; ++i) floats.push_back({static_cast<float>(points[i].X), static_cast<float>(points[i].Y)});
    return FillPolygon(brush, floats.data(), count, fillMode);
}

Status TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height) {
    if (!AllFinite({x, y, width, height})) return Record(InvalidParameter);
    QPainterPath outline;
    outline.addRect(x, y, width, height);
    return Stroke(pen, outline);
}

Status TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2) {
    if (!AllFinite({x1, y1, x2, y2})) return Record(InvalidParameter);
    QPainterPath line;
    line.moveTo(x1, y1);
    line.lineTo(x2, y2);
    return Stroke(pen, line);
}

Status TGPGraphics::DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                            float sweepAngle) {
    if (!AllFinite({x, y, width, height, startAngle, sweepAngle})) return Record(InvalidParameter);
    TGPGraphicsPath path;
    // The failure is recorded by the temporary path, so it has to be recorded again on this object
    // to be seen by its caller.
    if (path.AddArc(x, y, width, height, startAngle, sweepAngle) != Ok) return Record(InvalidParameter);
    return Stroke(pen, path.Path());
}

Status TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height) {
    if (!AllFinite({x, y, width, height})) return Record(InvalidParameter);
    QPainterPath outline;
    outline.addEllipse(QRectF(x, y, width, height));
    return Stroke(pen, outline);
}

Status TGPGraphics::DrawImage(const TGPImage* image, int x, int y) {
    if (image == nullptr) return Record(InvalidParameter);
    return DrawImageRect(image, x, y, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
}

Status TGPGraphics::DrawImage(const TGPImage* image, float x, float y, float width, float height) {
    if (FPainter == nullptr || image == nullptr || !AllFinite({x, y, width, height})) return Record(InvalidParameter);
    if (image->Image().isNull()) return Ok;
    PrepareImage(image->Image().size(), QSizeF(width, height));
    FPainter->drawImage(QRectF(x, y, width, height), image->Image());
    return Ok;
}

Status TGPGraphics::DrawImageRect(const TGPImage* image, int x, int y, int width, int height) {
    return DrawImage(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height));
}

Status TGPGraphics::DrawImageRect(const TGPImage* image, const TGPRectF& rect) {
    // Position and size are rounded separately: X 1.4 with width 2.4 draws from 1 to 3, although
    // the exact right edge is 3.8.
    return DrawImageRect(image, Round(rect.X), Round(rect.Y), Round(rect.Width), Round(rect.Height));
}

Status TGPGraphics::DrawImage(const TGPImage* image, const TGPRectF& destRect, float srcX, float srcY,
                              float srcWidth, float srcHeight, Unit_ srcUnit,
                              const TGPImageAttributes* attributes, ImageAbort callback, void* callbackData) {
    if (FPainter == nullptr || image == nullptr || !InRange(srcUnit, UnitWorld, UnitMillimeter))
        return Record(InvalidParameter);
    for (const float value : {destRect.X, destRect.Y, destRect.Width, destRect.Height, srcX, srcY, srcWidth, srcHeight})
        if (!std::isfinite(value)) return Record(InvalidParameter);
    // The callback is asked once, before drawing; answering true abandons the call with Aborted.
    if (callback != nullptr && callback(callbackData)) return Record(Aborted);
    if (image->Image().isNull()) return Ok;
    const QRectF target(destRect.X, destRect.Y, destRect.Width, destRect.Height);
    const QRectF source(srcX, srcY, srcWidth, srcHeight);
    // The comparison is between the source part and its target, not the whole picture: a 16 by 16
    // part drawn 16 by 16 is not resized.
    PrepareImage(source.size(), target.size());
    const TColorAdjustment* adjustment =
        attributes != nullptr ? &attributes->AdjustmentFor(ColorAdjustTypeBitmap) : nullptr;
    if (adjustment == nullptr || !adjustment->ChangesPixels()) {
        FPainter->drawImage(target, image->Image(), source);
        return Ok;
    }
    // Recolouring goes pixel by pixel, so it is done on a cut-out part instead of the whole
    // picture. PrepareImage must come first, as both VisibleArea and this call read the painter's
    // transform.
    std::optional<TDrawnImagePart> part =
        DrawnImagePart(image->Image(), source, target, VisibleArea(), FPainter->worldTransform());
    if (!part) return Ok;
    adjustment->Adjust(part->Pixels);
    FPainter->drawImage(part->Target, part->Pixels, part->Source);
    return Ok;
}

// The part of the surface's coordinates that can reach the device or its
// clip, a pixel wider all round so that smoothing at the edge reads the
// same neighbours.
QRectF TGPGraphics::VisibleArea() const {
    const QTransform toDevice = FPainter->worldTransform();
    const QRectF device(-1, -1, FPainter->device()->width() + 2, FPainter->device()->height() + 2);
    if (!toDevice.isInvertible()) return {};
    // Under a rotation mapRect gives the bounding rectangle, so the area may be larger than what
    // shows but not smaller.
    QRectF area = toDevice.inverted().mapRect(device);
    if (FPainter->hasClipping()) {
        const QRectF clip = FPainter->clipBoundingRect();
        // One device pixel measured in surface coordinates: under a scale of 2 the margin is 0.5
        // wide. The clip rectangle is already in surface coordinates, so it is widened by that
        // rather than by 1.
        const QRectF margin = toDevice.inverted().mapRect(QRectF(0, 0, 1, 1));
        area &= clip.adjusted(-margin.width(), -margin.height(), margin.width(), margin.height());
    }
    return area;
}

Status TGPGraphics::DrawString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                               const TGPStringFormat* format, const TGPBrush* brush) {
    if (FPainter == nullptr || font == nullptr || brush == nullptr || brush->Empty()) return Record(InvalidParameter);
    const QString part = TextToLayOut(text, length);
    Prepare(false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, FTextHint != TextRenderingHintSingleBitPerPixel &&
                                                            FTextHint != TextRenderingHintSingleBitPerPixelGridFit);
    FPainter->setFont(font->Font());
    // Text takes its colour from the pen, so the brush is wrapped in one; a gradient or tile then
    // fills the glyphs.
    FPainter->setPen(QPen(brush->ToQBrush(), 0));
    // Text starts a sixth of an em in from the layout's left edge.
    const double padding = font->EmPixels() / 6.0;
    QRectF box(layoutRect.X, layoutRect.Y, layoutRect.Width, layoutRect.Height);
    int flags = AlignmentOf(format);
    // A width or height of zero or less means no limit. The huge box put in its place is shifted
    // so that the alignment point stays: text centred at x = 100 gets a box from -499900 to
    // 500100, whose middle is still 100.
    if (box.width() <= 0 || box.height() <= 0) {
        constexpr double kUnbounded = 1e6;
        const double width = box.width() > 0 ? box.width() : kUnbounded;
        const double height = box.height() > 0 ? box.height() : kUnbounded;
        double left = box.x();
        double top = box.y();
        if (box.width() <= 0 && (flags & Qt::AlignHCenter) != 0) left -= width / 2;
        if (box.width() <= 0 && (flags & Qt::AlignRight) != 0) left -= width;
        if (box.height() <= 0 && (flags & Qt::AlignVCenter) != 0) top -= height / 2;
        if (box.height() <= 0 && (flags & Qt::AlignBottom) != 0) top -= height;
        box = QRectF(left, top, width, height);
        flags &= ~Qt::TextWordWrap;
    }
    // Qt's rasteriser holds coordinates in 26.6 fixed point, so text placed
    // tens of millions of pixels away would wrap round onto the surface.
    // Text that far off lies outside every surface and is not drawn.
    constexpr double kFarOff = 1 << 24;
    const QRectF onDevice = FPainter->transform().mapRect(box);
    if (onDevice.right() < -kFarOff || onDevice.left() > kFarOff || onDevice.bottom() < -kFarOff ||
        onDevice.top() > kFarOff)
        return Ok;
    const QRectF inside = box.adjusted(padding, 0, -padding, 0);
    // Centred or right-aligned text would need the total width before its first piece could be
    // placed, so pieces serve left-aligned text alone.
    const std::vector<QString> pieces = (flags & Qt::AlignHorizontal_Mask) == Qt::AlignLeft ? SingleLinePieces(part)
                                                                                          : std::vector<QString>();
    if (pieces.empty()) {
        FPainter->drawText(inside, flags, part);
        return Ok;
    }
    const QFontMetricsF metrics(font->Font());
    double left = inside.left();
    // What lies past the layout's right edge is not drawn.
    for (const QString& piece : pieces) {
        if (left >= inside.right()) break;
        FPainter->drawText(QRectF(QPointF(left, inside.top()), inside.bottomRight()), flags, piece);
        // The advance, not the bounding width, is where the next glyph begins.
        left += metrics.horizontalAdvance(piece);
    }
    return Ok;
}

Status TGPGraphics::DrawString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                               const TGPBrush* brush) {
    // A layout of no size takes the unbounded case, so lines break just where the text has line
    // ends.
    return DrawString(text, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, nullptr, brush);
}

Status TGPGraphics::MeasureString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                                  const TGPStringFormat* format, TGPRectF& boundingBox, int* codepointsFitted,
                                  int* linesFilled) {
    if (font == nullptr) return Record(InvalidParameter);
    const QString part = TextToLayOut(text, length);
    const QFontMetricsF metrics(font->Font());
    const double padding = font->EmPixels() / 6.0;
    // The layout is measured from the origin and only its size is used, so alignment is dropped;
    // wrapping stays because it changes the size.
    int flags = AlignmentOf(format) & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom);
    // The text has the layout's width less a sixth of an em on both sides: 100 wide with an em of
    // 12 leaves 96. The same padding is added back to the reported width.
    double width = layoutRect.Width > 0 ? layoutRect.Width - 2 * padding : 1e6;
    if (layoutRect.Width <= 0) flags &= ~Qt::TextWordWrap;
    // A layout narrower than its padding is measured at a width of 1. Empty text is measured as a
    // space, and its width, height and line count are then reported as zero.
    const QRectF used =
        LaidOutBox(metrics, QRectF(0, 0, std::max(width, 1.0), 1e6), flags, part.isEmpty() ? QStringLiteral(" ") : part);
    const double lineHeight = metrics.lineSpacing();
    // Dividing by the line spacing and rounding copes with a box that lacks the last line's
    // leading: a height of 34 at a spacing of 18 is 1.89, so two lines.
    const int lines = part.isEmpty() ? 0 : std::max(1, static_cast<int>(std::lround(used.height() / lineHeight)));
    // Characters the font lacks are drawn in a fallback font (Chinese in a
    // Latin face), whose lines may stand taller: the box is as high as the
    // lines are drawn.
    const double height = part.isEmpty() ? 0.0 : std::max(lines * lineHeight, used.height());
    boundingBox = {layoutRect.X, layoutRect.Y, part.isEmpty() ? 0.f : static_cast<float>(used.width() + 2 * padding),
                   static_cast<float>(height)};
    // QString counts UTF-16 units, so a character outside the basic plane counts as two. The
    // layout's height plays no part in the count.
    if (codepointsFitted != nullptr) *codepointsFitted = static_cast<int>(TextOfLength(text, length).size());
    if (linesFilled != nullptr) *linesFilled = lines;
    return Ok;
}

void TGPGraphics::ApplyClip() {
    std::optional<QPainterPath> clip = FOuterClip;
    // The caller's clip always bounds the result, so no combine mode can draw outside it.
    if (FClip) clip = clip ? clip->intersected(*FClip) : *FClip;
    // The clip is in device coordinates, so it must be set under the identity. The painter stays
    // that way until the next Prepare loads the drawing transform.
    FPainter->setWorldTransform(QTransform());
    if (clip) FPainter->setClipPath(*clip);
    else FPainter->setClipping(false);
}

Status TGPGraphics::Combine(const QPainterPath& area, CombineMode mode) {
    if (FPainter == nullptr) return Record(InvalidParameter);
    // The area is fixed with the transform in force now; a later SetTransform does not move it. No
    // clip held means everything may be drawn, and whole stands in for that where a path is needed
    // to subtract from.
    const QPainterPath device = (FWorld * FBase).map(area);
    const auto whole = [&] {
        QPainterPath everything;
        everything.addRect(-1e6, -1e6, 2e6, 2e6);
        return everything;
    };
    switch (mode) {
        case CombineModeReplace: FClip = device; break;
        case CombineModeIntersect: FClip = FClip ? FClip->intersected(device) : device; break;
        // Everything united with an area is still everything, so no clip stays no clip.
        case CombineModeUnion:
            if (FClip) FClip = FClip->united(device);
            break;
        case CombineModeXor: {
            const QPainterPath current = FClip ? *FClip : whole();
            FClip = current.united(device).subtracted(current.intersected(device));
            break;
        }
        case CombineModeExclude: FClip = (FClip ? *FClip : whole()).subtracted(device); break;
        // The new area less the current clip, the reverse of exclude: with no clip held, an area
        // inside whole leaves nothing.
        case CombineModeComplement: FClip = device.subtracted(FClip ? *FClip : whole()); break;
        // An unknown mode leaves both the kept clip and the painter's as they were.
        default: return Record(InvalidParameter);
    }
    ApplyClip();
    return Ok;
}

Status TGPGraphics::SetClip(const TGPGraphicsPath* path, CombineMode mode) {
    if (path == nullptr) return Record(InvalidParameter);
    return Combine(path->Path(), mode);
}

Status TGPGraphics::SetClip(const TGPRegion* region, CombineMode mode) {
    if (region == nullptr) return Record(InvalidParameter);
    return Combine(region->Area(), mode);
}

Status TGPGraphics::SetClip(const TGPRectF& rect, CombineMode mode) {
    QPainterPath area;
    area.addRect(rect.X, rect.Y, rect.Width, rect.Height);
    return Combine(area, mode);
}

Status TGPGraphics::ExcludeClip(const TGPRectF& rect) { return SetClip(rect, CombineModeExclude); }

Status TGPGraphics::ResetClip() {
    if (FPainter == nullptr) return Record(InvalidParameter);
    // The caller's outer clip survives, as ApplyClip still applies it.
    FClip.reset();
    ApplyClip();
    return Ok;
}

std::optional<QPainterPath> TGPGraphics::GetClip() const { return FClip; }

Status TGPGraphics::RestoreClip(const std::optional<QPainterPath>& clip) {
    if (FPainter == nullptr) return Record(InvalidParameter);
    // Takes a value from GetClip. It needs no mapping, being in device coordinates, and an empty
    // optional means no clip.
    FClip = clip;
    ApplyClip();
    return Ok;
}

}  // namespace qv8::gdiplus

namespace qv8::gdiplus {

namespace {
constexpr unsigned kCalcRect = 0x400;

int GdipStyleOf(const TFont& font) {
    int style = FontStyleRegular;
    if (font.Style().Contains(TFontStyle::fsBold)) style |= FontStyleBold;
    if (font.Style().Contains(TFontStyle::fsItalic)) style |= FontStyleItalic;
    if (font.Style().Contains(TFontStyle::fsUnderline)) style |= FontStyleUnderline;
    return style;
}

// The fonts the text routines made, kept: finding a face among the
// installed families asks the font configuration every time, which costs
// more than measuring a word. Keyed on everything MakeFont reads. One per
// thread, as a font may not be shared between threads. Emptied when the
// installed fonts change, when it has grown past a limit (faces come from
// markup and are not bounded in number), and on the main thread before the
// application goes, whose font engines its fonts hold.
class TTextFontCache {
public:
    static TTextFontCache& ForThisThread() {
        WatchApplication();
        thread_local TTextFontCache cache;
        return cache;
    }

    std::shared_ptr<const TGPFont> FontFor(const TFont& font) {
        if (const unsigned generation = FontDatabaseGeneration(); FGeneration != generation) {
            // Fonts are handed out as shared pointers, so one still in use survives the clearing.
            FFonts.clear();
            FGeneration = generation;
        }
        TKey key{font.Name(), font.Size(), GdipStyleOf(font)};
        const auto found = FFonts.find(key);
        if (found != FFonts.end()) return found->second;
        // The whole cache goes at the limit, not the oldest entry: the 257th distinct font finds
        // 256 kept, empties them and is stored alone.
        if (FFonts.size() >= kLimit) FFonts.clear();
        std::shared_ptr<const TGPFont> made = TGPGraphics::MakeFont(font);
        FFonts.emplace(std::move(key), made);
        return made;
    }

private:
    struct TKey {
        QString Name;
        int Size = 0;
        int Style = 0;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        // Hashes the same three fields that the defaulted == compares, so equal keys meet in one
        // bucket; a field added to TKey belongs here too.
        std::size_t operator()(const TKey& key) const { return qHashMulti(0, key.Name, key.Size, key.Style); }
    };
    static constexpr std::size_t kLimit = 256;

    static void WatchApplication() {
        static std::once_flag once;
        // Leaving before call_once keeps the flag unspent, so the routine is still registered by a
        // later call once the application exists.
        if (qGuiApp == nullptr) return;
        std::call_once(once, [] { qAddPostRoutine([] { ForThisThread().FFonts.clear(); }); });
    }

    std::unordered_map<TKey, std::shared_ptr<const TGPFont>, THash> FFonts;
    unsigned FGeneration = 0;
};

}  // namespace

std::unique_ptr<TGPFont> TGPGraphics::MakeFont(const TFont& font) {
    std::unique_ptr<TGPFontFamily> family = std::make_unique<TGPFontFamily>(font.Name());
    if (family->GetLastStatus() != Ok) family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    // The family is destroyed when this returns, so the font must not depend on the pointer after
    // its constructor.
    return std::make_unique<TGPFont>(family.get(), static_cast<float>(font.Size()), GdipStyleOf(font), UnitPoint);
}

int TGPGraphics::TextWidth(const QString& text, const TFont& font) {
    const std::shared_ptr<const TGPFont> gpFont = TTextFontCache::ForThisThread().FontFor(font);
    TGPRectF box;
    // The width includes the padding MeasureString adds, a third of an em in all: 4 pixels for an
    // em of 12. With no format given, text that has places to break at wraps once it runs past the
    // 10000-wide layout.
    MeasureString(text, static_cast<int>(text.size()), gpFont.get(), TGPRectF{0, 0, 10000, 10000}, nullptr, box);
    return Round(box.Width);
}

int TGPGraphics::TextHeight(const QString& text, const TFont& font) {
    const std::shared_ptr<const TGPFont> gpFont = TTextFontCache::ForThisThread().FontFor(font);
    TGPRectF box;
    MeasureString(text, static_cast<int>(text.size()), gpFont.get(), TGPRectF{0, 0, 10000, 10000}, nullptr, box);
    return Round(box.Height);
}

int TGPGraphics::TextAscent(const TFont& font) {
    const std::shared_ptr<const TGPFont> gpFont = TTextFontCache::ForThisThread().FontFor(font);
    return Round(QFontMetricsF(gpFont->Font()).ascent());
}

int TGPGraphics::TextAscent(const QString& text, const TFont& font) {
    const std::shared_ptr<const TGPFont> gpFont = TTextFontCache::ForThisThread().FontFor(font);
    // The font's own ascent is the floor; a fallback font used for some characters can raise it.
    double ascent = QFontMetricsF(gpFont->Font()).ascent();
    const QString shown = WithoutControlCharacters(text);
    const qsizetype lineEnd = shown.indexOf(u'\n');
    // The ascent is that of the first line, so what follows a line end is left out. Pieces keeps a
    // very long line from being laid out at once.
    for (const QString& piece : Pieces(lineEnd < 0 ? shown : shown.left(lineEnd))) {
        QTextLayout layout(piece, gpFont->Font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            // Wide enough that a piece of about 4096 characters stays on one line at ordinary
            // sizes, so the one line created covers all of it.
            line.setLineWidth(1e7);
            ascent = std::max(ascent, line.ascent());
        }
        layout.endLayout();
    }
    return Round(ascent);
}

int TGPGraphics::DrawText(const QString& text, int length, TRect& rect, const TFont& font, unsigned style,
                          TColor bkColor) {
    const std::shared_ptr<const TGPFont> gpFont = TTextFontCache::ForThisThread().FontFor(font);
    if ((style & kCalcRect) != 0 || bkColor != clNone) {
        int pad = 2;
        // Larger fonts lose more of the measured width: size 14 gives 2 + 6 / 1.5 = 6, while size
        // 8 or less stays at 2.
        if (font.Size() > 8) pad += Round((font.Size() - 8) / 1.5);
        QString measured = text;
        // A trailing space measures as nothing: a narrow letter stands in.
        if (measured.size() > 1 && measured.back() == u' ') measured.back() = u'i';
        // Edges may lie anywhere in the int range: sizes are taken in wide
        // arithmetic and the new edges stop at the range's ends.
        const long long width = static_cast<long long>(rect.Right) - rect.Left;
        const long long height = static_cast<long long>(rect.Bottom) - rect.Top;
        // The extra 1000 lets text run past the rectangle before it wraps; the rectangle is then
        // set to what was measured.
        const TGPRectF layout{static_cast<float>(rect.Left), static_cast<float>(rect.Top),
                              static_cast<float>(width + 1000), static_cast<float>(height)};
        TGPRectF box;
        MeasureString(measured, length, gpFont.get(), layout, nullptr, box);
        rect.Right = SaturatedAdd(rect.Left, Round(box.Width - static_cast<float>(pad)));
        rect.Bottom = SaturatedAdd(rect.Top, Round(box.Height));
        if (bkColor != clNone) {
            const TGPSolidBrush background(OpaqueArgbFromColor(bkColor));
            FillRectangle(&background, static_cast<float>(rect.Left) + 1, static_cast<float>(rect.Top),
                          box.Width - static_cast<float>(pad) + 1, box.Height);
        }
    }
    if ((style & kCalcRect) == 0) {
        const TGPSolidBrush ink(OpaqueArgbFromColor(font.Color()));
        // The point overload sets no bounds, so the text is not cut to rect.
        DrawString(text, length, gpFont.get(),
                   TGPPointF{static_cast<float>(rect.Left), static_cast<float>(rect.Top)}, &ink);
    }
    // The height is the measured one if rect was updated above, otherwise that of the rect passed
    // in.
    return SaturatedSub(rect.Bottom, rect.Top);
}

}  // namespace qv8::gdiplus
