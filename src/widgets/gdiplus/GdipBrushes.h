#pragma once

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qv8/widgets/gdiplus/GdipGeometry.h"

namespace qv8::gdiplus {

class TGPImage;
class TGPImageAttributes;

class TGPBrush : public TGdiplusBase {
public:
    // A brush without a native object (not implemented).
    TGPBrush();
    // Whether the brush has something to paint with: a brush made empty, the
    // plain brush, or one whose making failed (a style that is none of the
    // styles, a gradient of no length, no picture) has not, and filling
    // with it answers InvalidParameter and draws nothing.
    bool Empty() const { return FEmpty; }
    // The Qt brush for a fill; the bounds are those of what is filled.
    virtual QBrush ToQBrush() const;
    // The part of the plane the brush paints (in the coordinates it fills
    // in); none for all of it.
    virtual std::optional<QPainterPath> Reach() const { return std::nullopt; }
    virtual PenType Kind() const { return PenTypeSolidColor; }
    // A copy of the brush (a plain brush copies as not implemented).
    virtual std::unique_ptr<TGPBrush> Clone() const { return std::make_unique<TGPBrush>(); }
    Status GetLastStatus();

protected:
    explicit TGPBrush(Status status) { lastResult = status; }
    // An empty brush: nothing to paint with, status Ok.
    struct TEmpty {};
    explicit TGPBrush(TEmpty) : FEmpty(true) {}
    Status RequireContent() { return FEmpty ? Record(InvalidParameter) : Ok; }
    // Making the brush failed: it keeps the status and paints nothing.
    void Unusable(Status status) {
        Record(status);
        FEmpty = true;
    }
    bool FEmpty = false;
};

class TGPSolidBrush : public TGPBrush {
public:
    // An empty brush, status Ok.
    TGPSolidBrush() : TGPBrush(TEmpty{}), FColor(0) {}
    explicit TGPSolidBrush(ARGB color) : TGPBrush(Ok), FColor(color) {}
    ARGB Color() const { return FColor; }
    QBrush ToQBrush() const override;
    std::unique_ptr<TGPBrush> Clone() const override {
        return FEmpty ? std::make_unique<TGPSolidBrush>() : std::make_unique<TGPSolidBrush>(FColor);
    }

private:
    ARGB FColor;
};

class TGPHatchBrush : public TGPBrush {
public:
    // An empty brush, status Ok; its getters answer InvalidParameter.
    TGPHatchBrush() : TGPBrush(TEmpty{}), FStyle(HatchStyleHorizontal), FForeColor(0), FBackColor(0) {}
    TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = ComposeArgb(255, 0, 0, 0));
    HatchStyle GetHatchStyle() {
        RequireContent();
        return FStyle;
    }
    Status GetForegroundColor(ARGB& color);
    Status GetBackgroundColor(ARGB& color);
    QBrush ToQBrush() const override;
    PenType Kind() const override { return PenTypeHatchFill; }
    std::unique_ptr<TGPBrush> Clone() const override {
        return FEmpty ? std::make_unique<TGPHatchBrush>() : std::make_unique<TGPHatchBrush>(FStyle, FForeColor, FBackColor);
    }
    // The style's 8 x 8 pattern as rows, bit 7 the leftmost pixel; an empty
    // pattern for a style out of range.
    static std::optional<std::array<std::uint8_t, 8>> Pattern(int style);

private:
    HatchStyle FStyle;
    ARGB FForeColor;
    ARGB FBackColor;
};

// A brush that fills with a picture laid from the origin of the surface's
// coordinates by the wrap mode: repeated, repeated beside its mirror image
// across (TileFlipX), down (TileFlipY) or both, or once and nothing beyond
// it (Clamp).
//
// The destination rectangle of the constructors that take one is the part
// of the image (in its pixels, a float rectangle rounded halves to even)
// that makes the tile; only what lies within the image is taken, and a
// part that leaves nothing answers InvalidParameter, as no image does.
class TGPTextureBrush : public TGPBrush {
public:
    // An empty brush, status Ok.
    TGPTextureBrush() : TGPBrush(TEmpty{}), FWrapMode(WrapModeTile) {}
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode = WrapModeTile);
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect);
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth, float dstHeight);
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth, int dstHeight);
    // The tile recoloured once, when the brush is made, as the attributes
    // recolour a drawn image (their bitmap settings, else their default
    // ones), so later changes to the attributes leave the brush as it is.
    // The wrap mode is the attributes' own; without attributes the tile is
    // the image's part as it stands and the wrap mode WrapModeTile.
    TGPTextureBrush(const TGPImage* image, const TGPRectF& dstRect, const TGPImageAttributes* imageAttributes);
    TGPTextureBrush(const TGPImage* image, const TGPRect& dstRect, const TGPImageAttributes* imageAttributes);
    QBrush ToQBrush() const override;
    std::optional<QPainterPath> Reach() const override;
    PenType Kind() const override { return PenTypeTextureFill; }
    std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TGPTextureBrush>(*this); }
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const { return FWrapMode; }
    Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status ResetTransform();
    // A new image of the tile, with the brush's kept status.
    std::unique_ptr<TGPImage> GetImage() const;
    TGPTextureBrush(const TGPTextureBrush& other);

private:
    // Keeps of the tile only its part in the rectangle (image pixels).
    void TakePart(long long x, long long y, long long width, long long height);
    void TakePart(const TGPRectF& rect);
    void Recolour(const TGPImageAttributes* imageAttributes);
    QImage WrappedTile() const;
    static WrapMode WrapModeOf(const TGPImageAttributes* imageAttributes);

    QImage FImage;
    WrapMode FWrapMode;
    TGPMatrix FMatrix;
};

class TGPLinearGradientBrush : public TGPBrush {
public:
    // A gradient with nothing to paint, made as the plain brush is: status
    // NotImplemented.
    TGPLinearGradientBrush() = default;
    // Adopts the gradient of fill with the status given.
    TGPLinearGradientBrush(const TGPLinearGradientBrush& fill, Status status);
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable = false);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable = false);
    Status SetGammaCorrection(bool useGammaCorrection);
    // count <= 0 or no arrays: InvalidParameter without any change.
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);
    Status SetWrapMode(WrapMode wrapMode);
    QBrush ToQBrush() const override;
    PenType Kind() const override { return PenTypeLinearGradient; }
    std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TGPLinearGradientBrush>(*this); }
    TGPLinearGradientBrush(const TGPLinearGradientBrush& other);

private:
    QPointF FStart;
    QPointF FStop;
    std::vector<std::pair<float, ARGB>> FStops;
    bool FGamma = false;
    WrapMode FWrapMode = WrapModeTile;
};

// A gradient from the centre of a path out to its outline. Filled in
// software: every pixel takes the colour at its relative distance between
// the centre (position 1 of the interpolation colours) and the outline
// (position 0) along the ray from the centre through it.
class TGPPathGradientBrush : public TGPBrush {
public:
    explicit TGPPathGradientBrush(const TGPGraphicsPath* path);
    Status GetCenterColor(ARGB& color);
    Status SetCenterColor(ARGB color);
    int GetPointCount();
    Status GetSurroundColors(ARGB* colors, int& count);
    Status SetSurroundColors(const ARGB* colors, int& count);
    Status GetCenterPoint(TGPPointF& point);
    Status SetCenterPoint(const TGPPointF& point);
    // The centre rounded to the nearest integer, halves to even.
    Status GetCenterPoint(TGPPoint& point);
    // A template so that a braced pair of floats still picks the float form.
    template <std::same_as<TGPPoint> Point>
    Status SetCenterPoint(const Point& point) {
        return SetCenterPoint(TGPPointF{static_cast<float>(point.X), static_cast<float>(point.Y)});
    }
    Status SetWrapMode(WrapMode wrapMode);
    Status SetGammaCorrection(bool useGammaCorrection);
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);
    PenType Kind() const override { return PenTypePathGradient; }
    QBrush ToQBrush() const override;
    std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TGPPathGradientBrush>(*this); }
    TGPPathGradientBrush(const TGPPathGradientBrush& other);

    // Paints area (in surface coordinates, already transformed) with the
    // gradient, the transform mapping the brush's path onto the surface.
    void Paint(QPainter& painter, const QPainterPath& area, const QTransform& transform) const;

private:
    ARGB ColorAt(double position) const;
    void PaintEllipse(QPainter& painter, const QPainterPath& area, const QTransform& transform) const;
    void PaintOutline(QPainter& painter, const QPainterPath& area, const QTransform& transform) const;

    QPolygonF FOutline;
    std::optional<QRectF> FEllipse;
    QPointF FCenter;
    ARGB FCenterColor = ComposeArgb(255, 255, 255, 255);
    std::vector<ARGB> FSurround{ComposeArgb(255, 255, 255, 255)};
    std::vector<std::pair<float, ARGB>> FBlend;
};

class TGPPen : public TGdiplusBase {
public:
    TGPPen(ARGB color, float width = 1.0f);
    TGPPen(const TGPBrush* brush, float width = 1.0f);
    Status SetBrush(const TGPBrush* brush);
    Status SetDashStyle(DashStyle dashStyle);
    DashStyle GetDashStyle() const { return FDashStyle; }
    Status SetEndCap(LineCap endCap);
    PenType GetPenType() const { return FKind; }
    // A pen of no usable width (NaN, infinite) or made without a brush to
    // paint with draws nothing: drawing with it answers InvalidParameter.
    bool Usable() const;
    // A copy of the pen's brush. A path gradient is answered as a plain
    // brush, a linear gradient as a gradient made as the plain brush is, so
    // both answer NotImplemented.
    std::unique_ptr<TGPBrush> GetBrush();
    QPen ToQPen() const;

private:
    QBrush FBrush;
    ARGB FColor = 0;
    std::unique_ptr<TGPBrush> FSource;
    PenType FKind = PenTypeSolidColor;
    bool FHasBrush = false;
    float FWidth;
    DashStyle FDashStyle = DashStyleSolid;
    LineCap FEndCap = LineCapFlat;
};

}  // namespace qv8::gdiplus
