/*
 * Translates GDI+ style brushes and pens into what QPainter can use. Solid, hatch, texture and
 * linear gradient brushes answer a QBrush; the path gradient answers an empty one and paints
 * itself, through a radial gradient for an ellipse or pixel by pixel for other outlines.
 * Constructors mark a brush built from bad input as unusable, and setters that refuse a value
 * record the failure and leave the old value in force. A pen takes the QBrush at the moment its
 * brush is set and keeps a clone beside it, so that it can hand the brush back later.
 */
#include <QLinearGradient>
#include <QRadialGradient>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>

#include "qv8/platform/Rounding.h"
#include "qv8/widgets/gdiplus/GdipBrushes.h"
#include "qv8/widgets/gdiplus/GdipImage.h"
#include "qv8/widgets/gdiplus/GdipImageAttributes.h"

namespace qv8::gdiplus {

namespace {

QColor ToQColor(ARGB argb) { return QColor(ArgbRed(argb), ArgbGreen(argb), ArgbBlue(argb), ArgbAlpha(argb)); }

// The library's own 8 x 8 hatch designs, one row a byte, bit 7 leftmost.
constexpr std::array<std::array<std::uint8_t, 8>, HatchStyleTotal> kHatchPatterns = {{
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                               // Horizontal
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},          // Vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // ForwardDiagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // BackwardDiagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},          // Cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // DiagonalCross
    {0x80, 0, 0, 0, 0x08, 0, 0, 0},                            // 05Percent
    {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0},                      // 10Percent
    {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0},                      // 20Percent
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},          // 25Percent
    {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11},          // 30Percent
    {0xAA, 0x55, 0xAA, 0x51, 0xAA, 0x55, 0xAA, 0x15},          // 40Percent
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},          // 50Percent
    {0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55},          // 60Percent
    {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB},          // 70Percent
    {0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF},          // 75Percent
    {0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF},          // 80Percent
    {0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF},          // 90Percent
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},          // LightDownwardDiagonal
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},          // LightUpwardDiagonal
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99},          // DarkDownwardDiagonal
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},          // DarkUpwardDiagonal
    {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},          // WideDownwardDiagonal
    {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1},          // WideUpwardDiagonal
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},          // LightVertical
    {0xFF, 0, 0, 0, 0xFF, 0, 0, 0},                            // LightHorizontal
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},          // NarrowVertical
    {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0},                      // NarrowHorizontal
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},          // DarkVertical
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // DarkHorizontal
    {0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0},                      // DashedDownwardDiagonal
    {0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0},                      // DashedUpwardDiagonal
    {0xF0, 0, 0, 0, 0x0F, 0, 0, 0},                            // DashedHorizontal
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08},          // DashedVertical
    {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04},          // SmallConfetti
    {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D},          // LargeConfetti
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},          // ZigZag
    {0, 0x18, 0xA4, 0x03, 0, 0x18, 0xA4, 0x03},                // Wave
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},          // DiagonalBrick
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},          // HorizontalBrick
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},          // Weave
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},          // Plaid
    {0, 0x10, 0x08, 0x10, 0, 0x01, 0x80, 0x01},                // Divot
    {0xAA, 0, 0x80, 0, 0x80, 0, 0x80, 0},                      // DottedGrid
    {0x80, 0, 0x22, 0, 0x08, 0, 0x22, 0},                      // DottedDiamond
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},          // Shingle
    {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},          // Trellis
    {0xEE, 0x91, 0xF1, 0xF1, 0xEE, 0x19, 0x1F, 0x1F},          // Sphere
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // SmallGrid
    {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99},          // SmallCheckerBoard
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},          // LargeCheckerBoard
    {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01},          // OutlinedDiamond
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0},             // SolidDiamond
}};

// Blends two colours channel by channel, premultiplied by nothing: GDI+
// interpolates the straight channels.
ARGB Mix(ARGB a, ARGB b, double t) {
    // Rounds to nearest: black to white at t 0.5 gives 127.5, so 128, in each colour channel. t
    // must lie within 0 to 1, because a result outside 0 to 255 would spill into the neighbouring
    // channel once shifted.
    const auto channel = [&](int shift) {
        const double from = (a >> shift) & 0xFF;
        const double to = (b >> shift) & 0xFF;
        return static_cast<ARGB>(std::lround(from + (to - from) * t)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// Gamma-corrected blending as extra stops: each channel interpolated in
// linear light (gamma 2.2).
void AddGammaStops(QGradient& gradient, ARGB from, ARGB to, double start, double end) {
    // Qt blends linearly between stops, so nine stops approximate the curve in eight straight
    // pieces. Halfway from black to white the channel is 0.5 to the power 1/2.2, times 255, which
    // is 186, where plain blending gives 128.
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const auto channel = [&](int shift) {
            const double a = std::pow(((from >> shift) & 0xFF) / 255.0, 2.2);
            const double b = std::pow(((to >> shift) & 0xFF) / 255.0, 2.2);
            return static_cast<ARGB>(std::lround(std::pow(a + (b - a) * t, 1 / 2.2) * 255)) << shift;
        };
        // Alpha is coverage rather than light, so it is blended linearly without the gamma curve.
        const double fromAlpha = (from >> 24) & 0xFF;
        const double alpha = fromAlpha + (static_cast<double>((to >> 24) & 0xFF) - fromAlpha) * t;
        const ARGB mixed = (static_cast<ARGB>(std::lround(alpha)) << 24) | channel(16) | channel(8) | channel(0);
        // The steps are spread over the part of the gradient between start and end: from 0.5 to 1,
        // step 4 lands at 0.75.
        gradient.setColorAt(start + (end - start) * t, ToQColor(mixed));
    }
}

bool KnownWrapMode(WrapMode mode) { return InRange(mode, WrapModeTile, WrapModeClamp); }

// A gradient varies along one line only, so the three flipping modes all come down to the same
// reflection.
QGradient::Spread SpreadOf(WrapMode mode) {
    switch (mode) {
        case WrapModeTile: return QGradient::RepeatSpread;
        case WrapModeTileFlipX:
        case WrapModeTileFlipY:
        case WrapModeTileFlipXY: return QGradient::ReflectSpread;
        case WrapModeClamp: break;
    }
    return QGradient::PadSpread;
}

}  // namespace

// ---- TGPBrush ----

TGPBrush::TGPBrush() : FEmpty(true) { lastResult = NotImplemented; }

QBrush TGPBrush::ToQBrush() const { return QBrush(Qt::NoBrush); }

Status TGPBrush::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

QBrush TGPSolidBrush::ToQBrush() const { return QBrush(ToQColor(FColor)); }

// ---- TGPHatchBrush ----

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor)
    : TGPBrush(Ok), FStyle(hatchStyle), FForeColor(foreColor), FBackColor(backColor) {
    // The style is stored even when refused, so ToQBrush looks the pattern up again instead of
    // relying on the constructor.
    if (!Pattern(hatchStyle)) Unusable(InvalidParameter);
}

std::optional<std::array<std::uint8_t, 8>> TGPHatchBrush::Pattern(int style) {
    if (style < 0 || style >= HatchStyleTotal) return std::nullopt;
    // The style value is the row index, so the rows of the table must stay in the order of the
    // HatchStyle values.
    return kHatchPatterns[static_cast<std::size_t>(style)];
}

Status TGPHatchBrush::GetForegroundColor(ARGB& color) {
    // The colour is written before the status is known, so the caller receives it even when the
    // answer is a failure.
    color = FForeColor;
    return RequireContent();
}

Status TGPHatchBrush::GetBackgroundColor(ARGB& color) {
    color = FBackColor;
    return RequireContent();
}

QBrush TGPHatchBrush::ToQBrush() const {
    const auto pattern = Pattern(FStyle);
    if (!pattern) return QBrush(Qt::NoBrush);
    // This format holds straight alpha like ARGB itself, so the colours can be written unchanged;
    // a premultiplied tile would need translucent colours converted first. Bit 7 is the left
    // pixel: a row of 0x88 puts the foreground at x 0 and x 4 and the background elsewhere.
    QImage tile(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, ((*pattern)[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0 ? FForeColor : FBackColor);
    return QBrush(tile);
}

// ---- TGPTextureBrush ----

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, WrapMode wrapMode)
    : TGPBrush(Ok), FWrapMode(KnownWrapMode(wrapMode) ? wrapMode : WrapModeTile) {
    // A refused brush keeps a null FImage, which is what TakePart, Recolour and ToQBrush test.
    // FWrapMode receives a valid mode even then. The QImage is shared with the source image until
    // one of them is written to.
    if (image == nullptr || image->Image().isNull() || !KnownWrapMode(wrapMode)) Unusable(InvalidParameter);
    else FImage = image->Image();
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect)
    : TGPTextureBrush(image, wrapMode) {
    TakePart(dstRect);
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect)
    : TGPTextureBrush(image, wrapMode) {
    TakePart(dstRect.X, dstRect.Y, dstRect.Width, dstRect.Height);
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth,
                                 float dstHeight)
    : TGPTextureBrush(image, wrapMode, TGPRectF{dstX, dstY, dstWidth, dstHeight}) {}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth,
                                 int dstHeight)
    : TGPTextureBrush(image, wrapMode, TGPRect{dstX, dstY, dstWidth, dstHeight}) {}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, const TGPRectF& dstRect,
                                 const TGPImageAttributes* imageAttributes)
    : TGPTextureBrush(image, WrapModeOf(imageAttributes), dstRect) {
    // The delegated constructor has already cut out the part, so only the pixels that remain are
    // recoloured. FImage is this brush's own handle, and QImage detaches on writing, so the source
    // image keeps its colours.
    Recolour(imageAttributes);
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, const TGPRect& dstRect,
                                 const TGPImageAttributes* imageAttributes)
    : TGPTextureBrush(image, WrapModeOf(imageAttributes), dstRect) {
    Recolour(imageAttributes);
}

WrapMode TGPTextureBrush::WrapModeOf(const TGPImageAttributes* imageAttributes) {
    return imageAttributes != nullptr ? imageAttributes->GetWrapMode() : WrapModeTile;
}

void TGPTextureBrush::Recolour(const TGPImageAttributes* imageAttributes) {
    if (imageAttributes != nullptr && !FImage.isNull())
        imageAttributes->AdjustmentFor(ColorAdjustTypeBitmap).Adjust(FImage);
}

void TGPTextureBrush::TakePart(const TGPRectF& rect) {
    // Fractions go through Round before the part is cut, so a width or height that rounds to 0 is
    // refused as an empty part.
    TakePart(Round(rect.X), Round(rect.Y), Round(rect.Width), Round(rect.Height));
}

void TGPTextureBrush::TakePart(long long x, long long y, long long width, long long height) {
    if (FImage.isNull()) return;
    // Clips the part to the picture, in long long so that position plus size cannot overflow for
    // int values. In a picture 100 wide, x -10 with width 50 keeps columns 0 to 39, and x 90 with
    // width 50 keeps the last ten.
    const long long left = std::max(x, 0LL);
    const long long top = std::max(y, 0LL);
    const long long right = std::min(x + width, static_cast<long long>(FImage.width()));
    const long long bottom = std::min(y + height, static_cast<long long>(FImage.height()));
    if (right <= left || bottom <= top) {
        Unusable(InvalidParameter);
        // Dropping the image makes ToQBrush answer no brush, rather than filling with the whole
        // picture when the requested part lies outside it.
        FImage = QImage();
        return;
    }
    FImage = FImage.copy(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top));
}

TGPTextureBrush::TGPTextureBrush(const TGPTextureBrush& other)
    : TGPBrush(other.lastResult), FImage(other.FImage), FWrapMode(other.FWrapMode) {
    // The base constructor takes only the status, so the empty flag is carried over by hand. The
    // matrix is rebuilt from its six affine elements; the perspective elements of the QTransform
    // are not copied.
    FEmpty = other.FEmpty;
    const QTransform& t = other.FMatrix.Transform();
    FMatrix.SetElements(static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
                        static_cast<float>(t.m22()), static_cast<float>(t.dx()), static_cast<float>(t.dy()));
}

Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order) {
    return Record(FMatrix.Scale(sx, sy, order));
}

Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order) { return Record(FMatrix.Rotate(angle, order)); }

std::unique_ptr<TGPImage> TGPTextureBrush::GetImage() const {
    // Answers the picture as cut and recoloured, without the mirror images of the flipping modes.
    // A brush without a picture has size 0 x 0, and the lower bound of 1 turns that into a 1 x 1
    // bitmap.
    auto image = std::make_unique<TGPBitmap>(std::max(FImage.width(), 1), std::max(FImage.height(), 1));
    if (!FImage.isNull()) image->MutableImage() = FImage;
    return image;
}

QBrush TGPTextureBrush::ToQBrush() const {
    if (FImage.isNull()) return QBrush(Qt::NoBrush);
    // The flips are drawn into the tile because a QBrush texture can only repeat as it is. The
    // brush matrix then places and scales the finished tile.
    QBrush brush(WrappedTile());
    brush.setTransform(FMatrix.Transform());
    return brush;
}

// The picture with its mirror images as the flipping modes repeat it.
QImage TGPTextureBrush::WrappedTile() const {
    const bool flipX = FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY;
    const bool flipY = FWrapMode == WrapModeTileFlipY || FWrapMode == WrapModeTileFlipXY;
    if (!flipX && !flipY) return FImage;
    const int width = FImage.width();
    const int height = FImage.height();
    // With both flips a 10 x 6 picture needs a 20 x 12 tile: the picture at 0,0, its left-right
    // mirror at 10,0, its top-bottom mirror at 0,6 and the doubly mirrored one at 10,6. Repeating
    // that tile makes neighbouring copies meet edge to edge.
    QImage tile(flipX ? 2 * width : width, flipY ? 2 * height : height, QImage::Format_ARGB32_Premultiplied);
    // QImage is null when the doubled size cannot be allocated; the picture then repeats without
    // flipping.
    if (tile.isNull()) return FImage;
    QPainter painter(&tile);
    // A new QImage starts with undefined pixels, so the copies must replace them rather than blend
    // over them. Together the copies cover the whole tile.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, FImage);
    if (flipX) painter.drawImage(width, 0, FImage.mirrored(true, false));
    if (flipY) painter.drawImage(0, height, FImage.mirrored(false, true));
    if (flipX && flipY) painter.drawImage(width, height, FImage.mirrored(true, true));
    return tile;
}

std::optional<QPainterPath> TGPTextureBrush::Reach() const {
    // Repeating modes have no limit and answer none. A texture QBrush repeats without end, so
    // clamping cannot be expressed in ToQBrush; the outline answered here is where the single
    // picture lies under the brush matrix.
    if (FWrapMode != WrapModeClamp) return std::nullopt;
    QPainterPath picture;
    picture.addRect(QRectF(FImage.rect()));
    return FMatrix.Transform().map(picture);
}

Status TGPTextureBrush::SetWrapMode(WrapMode wrapMode) {
    // An unknown mode leaves the current one in force.
    if (!KnownWrapMode(wrapMode)) return Record(InvalidParameter);
    FWrapMode = wrapMode;
    return Ok;
}

Status TGPTextureBrush::TranslateTransform(float dx, float dy, MatrixOrder order) {
    return Record(FMatrix.Translate(dx, dy, order));
}

Status TGPTextureBrush::ResetTransform() { return Record(FMatrix.Reset()); }

// ---- TGPLinearGradientBrush ----

// Two equal points give a gradient of no length: there is no direction to
// grade along, so the brush is refused rather than painting one colour.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1,
                                               ARGB color2)
    : TGPBrush(Ok), FStart(point1.X, point1.Y), FStop(point2.X, point2.Y), FStops{{0.f, color1}, {1.f, color2}} {
    // QPointF compares with a tolerance, so points that are nearly equal are refused as well as
    // identical ones. The finite test comes first and also covers infinities, for which no line
    // can be drawn.
    if (!AllFinite({point1.X, point1.Y, point2.X, point2.Y}) || FStart == FStop) Unusable(InvalidParameter);
}

namespace {
TGPPointF ToFloat(const TGPPoint& point) { return {static_cast<float>(point.X), static_cast<float>(point.Y)}; }
TGPRectF ToFloat(const TGPRect& rect) {
    return {static_cast<float>(rect.X), static_cast<float>(rect.Y), static_cast<float>(rect.Width),
            static_cast<float>(rect.Height)};
}
}  // namespace

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1,
                                               ARGB color2)
    : TGPLinearGradientBrush(ToFloat(point1), ToFloat(point2), color1, color2) {}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode)
    : TGPLinearGradientBrush(ToFloat(rect), color1, color2, mode) {}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, float angle,
                                               bool isAngleScalable)
    : TGPLinearGradientBrush(ToFloat(rect), color1, color2, angle, isAngleScalable) {}

// Copies the gradient but reports the given status instead of the source's; TGPPen::GetBrush uses
// it to hand back a usable gradient together with NotImplemented.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPLinearGradientBrush& fill, Status status)
    : TGPLinearGradientBrush(fill) {
    lastResult = status;
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                               LinearGradientMode mode)
    : TGPBrush(Ok), FStops{{0.f, color1}, {1.f, color2}} {
    // QRectF corners are exact, unlike those of QRect: a rectangle at 0,0 sized 100 x 50 has its
    // bottom right at 100,50, so the forward diagonal runs from 0,0 to 100,50.
    const QRectF r(rect.X, rect.Y, rect.Width, rect.Height);
    switch (mode) {
        case LinearGradientModeHorizontal: FStart = r.topLeft(); FStop = r.topRight(); break;
        case LinearGradientModeVertical: FStart = r.topLeft(); FStop = r.bottomLeft(); break;
        case LinearGradientModeForwardDiagonal: FStart = r.topLeft(); FStop = r.bottomRight(); break;
        case LinearGradientModeBackwardDiagonal: FStart = r.topRight(); FStop = r.bottomLeft(); break;
        default: Unusable(InvalidParameter); return;
    }
    // Finite values are tested first because a NaN width would fail the comparison with 0 and pass
    // as a good size.
    if (!AllFinite({rect.X, rect.Y, rect.Width, rect.Height})) Unusable(InvalidParameter);
    else if (rect.Width <= 0 || rect.Height <= 0) Unusable(OutOfMemory);
}

// The gradient line at the angle (clockwise, y down) spans the projections
// of the rectangle's corners onto it.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle,
                                               bool /*isAngleScalable*/)
    : TGPBrush(Ok), FStops{{0.f, color1}, {1.f, color2}} {
    if (!AllFinite({rect.X, rect.Y, rect.Width, rect.Height, angle})) {
        Unusable(InvalidParameter);
        return;
    }
    // For a 100 x 50 rectangle at the origin, 0 degrees gives projections -50 and 50 and a line
    // from 0,25 to 100,25; 90 degrees gives -25 and 25 and a line from 50,0 to 50,50. At 45
    // degrees the line runs from 12.5,-12.5 to 87.5,62.5: its ends may leave the rectangle so that
    // the outermost corners receive the pure end colours.
    const double radians = angle * M_PI / 180.0;
    const QPointF direction(std::cos(radians), std::sin(radians));
    const QRectF r(rect.X, rect.Y, rect.Width, rect.Height);
    const std::array<QPointF, 4> corners = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    // The starting values lie beyond ordinary projections, so the first corner replaces both.
    double low = 1e300;
    double high = -1e300;
    for (const QPointF& corner : corners) {
        const double d = QPointF::dotProduct(corner - r.center(), direction);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    FStart = r.center() + direction * low;
    FStop = r.center() + direction * high;
    if (rect.Width <= 0 || rect.Height <= 0) Unusable(OutOfMemory);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPLinearGradientBrush& other)
    : TGPBrush(other.lastResult), FStart(other.FStart), FStop(other.FStop), FStops(other.FStops),
      FGamma(other.FGamma), FWrapMode(other.FWrapMode) {
    // Brushes cannot be copied by default because their base forbids it, so each member is listed
    // by hand; a new member has to be added here or clones lose it.
    FEmpty = other.FEmpty;
}

Status TGPLinearGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    FGamma = useGammaCorrection;
    return Ok;
}

Status TGPLinearGradientBrush::SetInterpolationColors(const ARGB* presetColors, const float* blendPositions,
                                                      int count) {
    if (count <= 0 || presetColors == nullptr || blendPositions == nullptr) return Record(InvalidParameter);
    std::vector<std::pair<float, ARGB>> stops;
    // Positions are clamped to 0 to 1, the range Qt accepts for stops. The order is kept as given:
    // Qt sorts plain stops by itself, but gamma correction blends each stop with the next one in
    // this list, so positions should be passed in ascending order.
    for (int i = 0; i < count; ++i) stops.emplace_back(std::clamp(blendPositions[i], 0.f, 1.f), presetColors[i]);
    // The new list replaces the old one whole, so colours set earlier do not mix with these.
    FStops = std::move(stops);
    return Ok;
}

Status TGPLinearGradientBrush::SetWrapMode(WrapMode wrapMode) {
    if (!KnownWrapMode(wrapMode)) return Record(InvalidParameter);
    FWrapMode = wrapMode;
    return Ok;
}

QBrush TGPLinearGradientBrush::ToQBrush() const {
    QLinearGradient gradient(FStart, FStop);
    gradient.setSpread(SpreadOf(FWrapMode));
    for (std::size_t i = 0; i < FStops.size(); ++i) {
        // With gamma each pair of neighbours is expanded into nine stops, and the last stop,
        // having no neighbour, takes the plain branch. Where two pairs meet they set the same
        // position twice, and Qt keeps one stop there.
        if (FGamma && i + 1 < FStops.size())
            AddGammaStops(gradient, FStops[i].second, FStops[i + 1].second, FStops[i].first, FStops[i + 1].first);
        else gradient.setColorAt(FStops[i].first, ToQColor(FStops[i].second));
    }
    return QBrush(gradient);
}

// ---- TGPPathGradientBrush ----

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* path) : TGPBrush(Ok) {
    if (path == nullptr || path->Path().isEmpty()) {
        Unusable(OutOfMemory);
        return;
    }
    // Curves are flattened into short straight edges and the subpaths are joined into one polygon,
    // which is what PaintOutline needs to cast rays against.
    FOutline = path->Path().toFillPolygon();
    // The outline is closed without repeating its first point: the brush
    // has as many points as the path has vertices.
    if (FOutline.size() > 1 && FOutline.isClosed()) FOutline.removeLast();
    // The default centre is the middle of the bounding box, not the balance point of the shape;
    // SetCenterPoint can move it.
    FCenter = path->Path().boundingRect().center();
    // A path that is a single ellipse is remembered as such, and Paint uses this to choose the
    // radial gradient over the slower ray casting.
    FEllipse = path->SingleEllipse();
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPPathGradientBrush& other)
    : TGPBrush(other.lastResult), FOutline(other.FOutline), FEllipse(other.FEllipse), FCenter(other.FCenter),
      FCenterColor(other.FCenterColor), FSurround(other.FSurround), FBlend(other.FBlend) {
    FEmpty = other.FEmpty;
}

Status TGPPathGradientBrush::GetCenterColor(ARGB& color) {
    // The kept status is answered without being reset, so a failure recorded earlier shows up here
    // although the colour itself was read.
    color = FCenterColor;
    return lastResult;
}

Status TGPPathGradientBrush::SetCenterColor(ARGB color) {
    FCenterColor = color;
    return lastResult;
}

// Counts vertices after flattening, so a curved path answers more points than it was built from.
// SetSurroundColors uses this as its upper limit.
int TGPPathGradientBrush::GetPointCount() { return static_cast<int>(FOutline.size()); }

Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int& count) {
    if (colors == nullptr) return Record(InvalidParameter);
    if (lastResult != Ok) return lastResult;
    // count is the room in the array on entry and the number of colours written on return. With
    // three colours set and room for four, three are copied and count becomes 3; with room for two
    // nothing is copied and count stays 2.
    const int n = static_cast<int>(FSurround.size());
    if (count < n || n <= 0) return Record(InsufficientBuffer);
    std::copy(FSurround.begin(), FSurround.end(), colors);
    count = n;
    return lastResult;
}

Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count) {
    const int points = GetPointCount();
    // At least one colour is required because painting reads the front of FSurround without
    // testing for an empty list.
    if (colors == nullptr || count > points || points <= 0 || count <= 0) return Record(InvalidParameter);
    FSurround.assign(colors, colors + count);
    return lastResult;
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& point) {
    point = {static_cast<float>(FCenter.x()), static_cast<float>(FCenter.y())};
    return Ok;
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& point) {
    point = {Round(FCenter.x()), Round(FCenter.y())};
    return Ok;
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point) {
    FCenter = QPointF(point.X, point.Y);
    return Ok;
}

Status TGPPathGradientBrush::SetWrapMode(WrapMode wrapMode) {
    return KnownWrapMode(wrapMode) ? Ok : Record(InvalidParameter);
}

Status TGPPathGradientBrush::SetGammaCorrection(bool) { return Ok; }

Status TGPPathGradientBrush::SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count) {
    if (count <= 0 || presetColors == nullptr || blendPositions == nullptr) return Record(InvalidParameter);
    FBlend.clear();
    for (int i = 0; i < count; ++i) FBlend.emplace_back(std::clamp(blendPositions[i], 0.f, 1.f), presetColors[i]);
    // ColorAt walks the list upwards and needs ascending positions. The stable sort keeps stops at
    // equal positions in the caller's order, which gives a hard change from the first colour to
    // the last.
    std::stable_sort(FBlend.begin(), FBlend.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return Ok;
}

QBrush TGPPathGradientBrush::ToQBrush() const { return QBrush(Qt::NoBrush); }

// Position 0 is the outline, 1 the centre.
ARGB TGPPathGradientBrush::ColorAt(double position) const {
    // Without preset colours the blend runs straight from the first surround colour to the centre
    // colour.
    if (FBlend.empty()) return Mix(FSurround.front(), FCenterColor, position);
    // Before the first stop and after the last the colour is constant. With opaque green at 0.5
    // and blue at 1, position 0.75 is halfway between them and gives 0xFF008080.
    if (position <= FBlend.front().first) return FBlend.front().second;
    for (std::size_t i = 1; i < FBlend.size(); ++i) {
        if (position <= FBlend[i].first) {
            const double span = FBlend[i].first - FBlend[i - 1].first;
            return Mix(FBlend[i - 1].second, FBlend[i].second, span > 0 ? (position - FBlend[i - 1].first) / span : 1);
        }
    }
    return FBlend.back().second;
}

void TGPPathGradientBrush::Paint(QPainter& painter, const QPainterPath& area, const QTransform& transform) const {
    // area is already in the painter's untransformed coordinates, while the brush geometry is
    // still in path coordinates and goes through transform. Both painters therefore reset the
    // world transform before filling.
    if (FEllipse) PaintEllipse(painter, area, transform);
    else PaintOutline(painter, area, transform);
}

// An ellipse is a radial gradient under a transform: the unit circle
// stretched onto the ellipse, the centre point its focal point.
void TGPPathGradientBrush::PaintEllipse(QPainter& painter, const QPainterPath& area, const QTransform& transform) const {
    const QRectF& e = *FEllipse;
    // Qt applies the left factor first, so the circle is scaled and then moved. For an ellipse in
    // the box 10,20 sized 200 x 100, the unit point 1,0 becomes 100,0 and then 210,70.
    const QTransform unitToPath = QTransform::fromScale(e.width() / 2, e.height() / 2) *
                                  QTransform::fromTranslate(e.center().x(), e.center().y());
    QPointF focal = unitToPath.inverted().map(FCenter);
    // Qt needs the focal point inside the circle.
    const double reach = std::hypot(focal.x(), focal.y());
    // A focal point farther out is pulled back along its own direction: at distance 2 it is scaled
    // by 0.4995 to end at 0.999.
    if (reach > 0.999) focal *= 0.999 / reach;
    QRadialGradient gradient(QPointF(0, 0), 1.0, focal);
    if (FBlend.empty()) {
        gradient.setColorAt(0, ToQColor(FCenterColor));
        gradient.setColorAt(1, ToQColor(FSurround.front()));
    } else {
        // Preset positions count from the outline inwards and Qt's from the focal point outwards,
        // so they are reversed: a colour at 0.25 goes to 0.75.
        for (const auto& [position, color] : FBlend) gradient.setColorAt(1.0 - position, ToQColor(color));
    }
    QBrush brush(gradient);
    // Reads from left to right: unit circle to path, then path to the painter's untransformed
    // coordinates.
    brush.setTransform(unitToPath * transform);
    QPainterPath ellipse;
    ellipse.addEllipse(e);
    painter.save();
    painter.setWorldTransform(QTransform());
    // A radial gradient goes on with its last colour outside the circle, so the fill is clipped to
    // the ellipse. The transform is reset first because the clip path is taken in the painter's
    // current coordinates, and intersecting keeps the clip that was already set.
    painter.setClipPath(transform.map(ellipse), Qt::IntersectClip);
    painter.fillPath(area, brush);
    painter.restore();
}

void TGPPathGradientBrush::PaintOutline(QPainter& painter, const QPainterPath& area, const QTransform& transform) const {
    if (FOutline.size() < 3) return;
    // Outline and centre are mapped once, so the loops below can work directly in device pixels.
    const QPolygonF outline = transform.map(FOutline);
    const QPointF center = transform.map(FCenter);
    // Only pixels in both the area and the outline can be coloured, so the block is limited to the
    // overlap of their bounding boxes, widened to whole pixels.
    const QRect bounds = area.boundingRect().toAlignedRect().intersected(outline.boundingRect().toAlignedRect());
    if (bounds.isEmpty()) return;
    // 256 colours along the ray are enough for 8-bit channels.
    std::array<QRgb, 257> table{};
    // 257 entries give both ends an exact place: entry 0 is the outline and entry 256 the centre.
    // The colours are premultiplied here because the block's format stores them that way.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ARGB c = ColorAt(static_cast<double>(i) / 256.0);
        table[i] = qPremultiply(c);
    }
    QImage block(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // Pixels outside the outline are skipped below and must already be transparent, or they would
    // cover the surface.
    block.fill(Qt::transparent);
    // Each edge relative to the centre: its start a, its run e and the
    // cross product a x e, fixed for every ray.
    struct TEdge {
        double Ax, Ay, Ex, Ey, Cross;
    };
    std::vector<TEdge> edges;
    edges.reserve(static_cast<std::size_t>(outline.size()));
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i] - center;
        const QPointF e = outline[(i + 1) % outline.size()] - outline[i];
        // Repeated vertices give an edge without direction that no ray can cross.
        if (e.isNull()) continue;
        edges.push_back({a.x(), a.y(), e.x(), e.y(), a.x() * e.y() - a.y() * e.x()});
    }
    for (int y = 0; y < bounds.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
        // The half samples each pixel at its middle.
        const double dy = bounds.top() + y + 0.5 - center.y();
        for (int x = 0; x < bounds.width(); ++x) {
            const double dx = bounds.left() + x + 0.5 - center.x();
            // At the centre itself the ray has no direction, so the centre colour is taken
            // directly.
            if (dx == 0 && dy == 0) {
                line[x] = table.back();
                continue;
            }
            // The farthest crossing of the ray centre + s * d with the outline.
            double reach = 0;
            for (const TEdge& edge : edges) {
                // Solves s * d = a + u * e by cross products. With the centre at 50,50, the edge
                // from 100,0 to 100,100 and the point 75,50: d is 25,0, a is 50,-50 and e is
                // 0,100, so the denominator is 2500, the stored cross product 5000, s is 2 and u
                // is 0.5, the middle of the edge.
                const double denominator = dx * edge.Ey - dy * edge.Ex;
                // A ray parallel to the edge has no single crossing, and dividing by the tiny
                // value would give a meaningless one.
                if (std::abs(denominator) < 1e-12) continue;
                const double s = edge.Cross / denominator;
                // Also drops crossings behind the centre, where s is negative, before the second
                // division is spent on them.
                if (s <= reach) continue;
                const double u = (edge.Ax * dy - edge.Ay * dx) / denominator;
                // u runs from 0 to 1 along the edge; other values hit only its extension.
                if (u >= 0 && u <= 1) reach = s;
            }
            // The pixel itself lies at s = 1 on its ray, so an outline crossed earlier leaves it
            // outside.
            if (reach < 1) continue;  // outside the outline
            // A crossing at s = 2 means the pixel is halfway out: the position is 0.5 and the
            // colour comes from entry 128. A pixel on the outline has s = 1 and position 0.
            const double position = 1.0 - 1.0 / reach;
            line[x] = table[static_cast<std::size_t>(std::clamp(position, 0.0, 1.0) * 256)];
        }
    }
    painter.save();
    painter.setWorldTransform(QTransform());
    // The block is a rectangle, so the clip cuts it to the area's real shape; the outline's shape
    // is already in its transparent pixels.
    painter.setClipPath(area, Qt::IntersectClip);
    painter.drawImage(bounds.topLeft(), block);
    painter.restore();
}

// ---- TGPPen ----

TGPPen::TGPPen(ARGB color, float width) : FBrush(ToQColor(color)), FColor(color), FHasBrush(true), FWidth(width) {
    // The failure is recorded but the width is kept as given; Usable tests it again and answers
    // false.
    if (!std::isfinite(width)) Record(InvalidParameter);
}

TGPPen::TGPPen(const TGPBrush* brush, float width) : FWidth(width) {
    if (brush == nullptr) Record(InvalidParameter);
    else SetBrush(brush);
    if (!std::isfinite(width)) Record(InvalidParameter);
}

bool TGPPen::Usable() const { return FHasBrush && std::isfinite(FWidth); }

Status TGPPen::SetBrush(const TGPBrush* brush) {
    if (brush == nullptr || brush->Empty()) return Record(InvalidParameter);
    // The pen takes a snapshot: FBrush for drawing and a clone for GetBrush. Changing the caller's
    // brush afterwards does not reach the pen, which needs another SetBrush. A refused brush
    // leaves the previous one in force.
    FBrush = brush->ToQBrush();
    FHasBrush = true;
    FKind = brush->Kind();
    FSource = brush->Clone();
    return Ok;
}

std::unique_ptr<TGPBrush> TGPPen::GetBrush() {
    switch (FKind) {
        // A pen made from a colour has no source brush, so a solid one is built from FColor; after
        // SetBrush the clone is the one that counts. The caller owns whatever is returned.
        case PenTypeSolidColor: return FSource ? FSource->Clone() : std::make_unique<TGPSolidBrush>(FColor);
        case PenTypeHatchFill:
        case PenTypeTextureFill: return FSource ? FSource->Clone() : nullptr;
        case PenTypePathGradient: return std::make_unique<TGPBrush>();
        case PenTypeLinearGradient:
            // The cast relies on Kind matching the brush's class, and FSource is set here because
            // SetBrush stores the kind and the clone together.
            return std::make_unique<TGPLinearGradientBrush>(static_cast<const TGPLinearGradientBrush&>(*FSource),
                                                            NotImplemented);
    }
    return nullptr;
}

Status TGPPen::SetDashStyle(DashStyle dashStyle) {
    if (dashStyle < DashStyleSolid || dashStyle > DashStyleCustom) return Record(InvalidParameter);
    FDashStyle = dashStyle;
    return Ok;
}

Status TGPPen::SetEndCap(LineCap endCap) {
    if (!InRange(endCap, LineCapFlat, LineCapTriangle)) return Record(InvalidParameter);
    FEndCap = endCap;
    return Ok;
}

QPen TGPPen::ToQPen() const {
    // Qt draws a pen of width 0 one pixel wide at any scale; replacing widths of 0 and below by 1
    // gives a line that scales with the transform.
    QPen pen(FBrush, FWidth <= 0 ? 1.0 : FWidth);
    // Qt has no triangular cap, so that one is drawn flat along with the remaining styles.
    pen.setCapStyle(FEndCap == LineCapRound ? Qt::RoundCap : FEndCap == LineCapSquare ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // The lengths are multiples of the pen width: a dash of 3,1 at width 4 draws 12 and skips 4.
    // They are spelled out because Qt's built-in dash styles use other proportions.
    switch (FDashStyle) {
        case DashStyleDash: pen.setDashPattern({3, 1}); break;
        case DashStyleDot: pen.setDashPattern({1, 1}); break;
        case DashStyleDashDot: pen.setDashPattern({3, 1, 1, 1}); break;
        case DashStyleDashDotDot: pen.setDashPattern({3, 1, 1, 1, 1, 1}); break;
        default: break;
    }
    return pen;
}

}  // namespace qv8::gdiplus
