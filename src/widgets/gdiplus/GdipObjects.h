#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Rect.h"
#include "widgets/gdiplus/GdipTypes.h"

// The GDI+ object layer on Qt. Each class stands for one kind of GDI+
// object and keeps the status convention: an operation answers its Status
// and a failure is kept in the object (an Ok never clears an earlier
// failure); GetLastStatus answers the kept status and resets it. Nothing
// raises. Drawing keeps GDI+'s geometry where Qt's differs: antialiased
// drawing puts pixel centres on integer coordinates (the surface shifts by
// half a pixel), arcs run clockwise with y down from the x axis, dash
// patterns are GDI+'s (dot 1,1; dash 3,1; dash-dot 3,1,1,1; dash-dot-dot
// 3,1,1,1,1,1), hatches are 8 x 8 patterns anchored at the surface origin,
// fonts are sized in pixels at 96 dots per inch.
namespace qv8::gdiplus {

class TGPFontFamily;
class TGPImage;
class TGPStringFormat;

class TGdiplusBase {
public:
    TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;
    virtual ~TGdiplusBase() = default;

protected:
    // Keeps a failure; answers status.
    Status Record(Status status) {
        if (status != Ok) lastResult = status;
        return status;
    }
    Status lastResult = Ok;
};

class TGPMatrix : public TGdiplusBase {
public:
    TGPMatrix() = default;
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) : FTransform(m11, m12, m21, m22, dx, dy) {}
    // The matrix mapping rect onto the parallelogram of three points
    // (top-left, top-right, bottom-left).
    TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg);

    // No object when this matrix has kept a failure.
    std::unique_ptr<TGPMatrix> Clone();
    Status GetElements(TMatrixArray& m);
    Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float OffsetX() const { return static_cast<float>(FTransform.dx()); }
    float OffsetY() const { return static_cast<float>(FTransform.dy()); }
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(float angle, const TGPPointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(TGPPointF* pts, int count);
    Status TransformVectors(TGPPointF* pts, int count);
    bool IsInvertible() const { return FTransform.isInvertible(); }
    bool IsIdentity() const { return FTransform.isIdentity(); }
    Status GetLastStatus();

    const QTransform& Transform() const { return FTransform; }

private:
    Status Combine(const QTransform& step, MatrixOrder order);
    QTransform FTransform;
};

class TGPGraphicsPath : public TGdiplusBase {
public:
    explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
    Status Reset();
    Status CloseFigure();
    Status AddLine(float x1, float y1, float x2, float y2);
    Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status AddLines(const TGPPoint* points, int count);
    Status AddRectangle(const TGPRectF& rect);
    Status AddRectangle(const TGPRect& rect);
    // A clockwise arc (y down) from startAngle over sweepAngle degrees, joined
    // to the figure's last point.
    Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddArc(const TGPRectF& rect, float startAngle, float sweepAngle) {
        return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status AddEllipse(float x, float y, float width, float height);
    Status AddEllipse(const TGPRectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
    Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddPolygon(const TGPPointF* points, int count);
    Status AddPolygon(const TGPPoint* points, int count);
    // A cardinal spline through the points (tension 0.5 by default).
    Status AddCurve(const TGPPointF* points, int count, float tension = 0.5f);
    Status AddCurve(const TGPPoint* points, int count, float tension = 0.5f);
    Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);

    Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
    // The outlines of the text's glyphs in the family (none: the generic
    // sans-serif one), laid out from the rectangle's top-left corner.
    Status AddString(const QString& text, int length, const TGPFontFamily* family, int style, float emSize,
                     const TGPRectF& layoutRect, const TGPStringFormat* format);

    const QPainterPath& Path() const { return FPath; }
    // The ellipse when the path is that one ellipse and nothing else.
    const std::optional<QRectF>& SingleEllipse() const { return FSingleEllipse; }

private:
    void ConnectTo(QPointF point);
    QPainterPath FPath;
    bool FStartNewFigure = true;
    std::optional<QRectF> FSingleEllipse;
};

class TGPRegion : public TGdiplusBase {
public:
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPGraphicsPath* path);
    Status Exclude(const TGPGraphicsPath* path);
    Status Union(const TGPRegion* region);
    const QPainterPath& Area() const { return FArea; }

private:
    QPainterPath FArea;
};

class TGPBrush : public TGdiplusBase {
public:
    // A brush without a native object (not implemented).
    TGPBrush();
    // The Qt brush for a fill; the bounds are those of what is filled.
    virtual QBrush ToQBrush() const;
    virtual PenType Kind() const { return PenTypeSolidColor; }
    // A copy of the brush (a plain brush copies as not implemented).
    virtual std::unique_ptr<TGPBrush> Clone() const { return std::make_unique<TGPBrush>(); }
    Status GetLastStatus();

protected:
    explicit TGPBrush(Status status) { lastResult = status; }
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(ARGB color) : TGPBrush(Ok), FColor(color) {}
    ARGB Color() const { return FColor; }
    QBrush ToQBrush() const override;
    std::unique_ptr<TGPBrush> Clone() const override { return std::make_unique<TGPSolidBrush>(FColor); }

private:
    ARGB FColor;
};

class TGPHatchBrush : public TGPBrush {
public:
    TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = ComposeArgb(255, 0, 0, 0));
    HatchStyle GetHatchStyle() const { return FStyle; }
    Status GetForegroundColor(ARGB& color) const;
    Status GetBackgroundColor(ARGB& color) const;
    QBrush ToQBrush() const override;
    PenType Kind() const override { return PenTypeHatchFill; }
    std::unique_ptr<TGPBrush> Clone() const override {
        return std::make_unique<TGPHatchBrush>(FStyle, FForeColor, FBackColor);
    }
    // The style's 8 x 8 pattern as rows, bit 7 the leftmost pixel; an empty
    // pattern for a style out of range.
    static std::optional<std::array<std::uint8_t, 8>> Pattern(int style);

private:
    HatchStyle FStyle;
    ARGB FForeColor;
    ARGB FBackColor;
};

class TGPImage;

class TGPTextureBrush : public TGPBrush {
public:
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode = WrapModeTile);
    // The part of the image in dstRect (pixels) as the tile.
    TGPTextureBrush(const TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
    QBrush ToQBrush() const override;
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
    QImage FImage;
    WrapMode FWrapMode;
    TGPMatrix FMatrix;
};

class TGPLinearGradientBrush : public TGPBrush {
public:
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle, bool isAngleScalable = false);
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
    // A copy of the pen's brush: none for a pen of a path or linear
    // gradient, whose copy answers NotImplemented.
    std::unique_ptr<TGPBrush> GetBrush();
    QPen ToQPen() const;

private:
    QBrush FBrush;
    ARGB FColor = 0;
    std::unique_ptr<TGPBrush> FSource;
    PenType FKind = PenTypeSolidColor;
    float FWidth;
    DashStyle FDashStyle = DashStyleSolid;
    LineCap FEndCap = LineCapFlat;
};

class TGPFontFamily : public TGdiplusBase {
public:
    // FontFamilyNotFound for a name no installed family (and no known face
    // substitute) answers to.
    explicit TGPFontFamily(const QString& name);
    const QString& Family() const { return FFamily; }
    Status GetLastStatus();
    static TGPFontFamily* GenericSansSerif();
    static TGPFontFamily* GenericSerif();
    static TGPFontFamily* GenericMonospace();

private:
    QString FFamily;
};

// A font collection holds nothing here: families are found among the
// installed fonts.
class TGPFontCollection : public TGdiplusBase {};

class TGPFont : public TGdiplusBase {
public:
    TGPFont(const TGPFontFamily* family, float emSize, int style = FontStyleRegular, Unit_ unit = UnitPoint);
    // Falls back to the generic sans-serif family when the name is unknown.
    TGPFont(const QString& familyName, float emSize, int style = FontStyleRegular, Unit_ unit = UnitPoint);
    // The font sized in pixels at 96 dots per inch.
    const QFont& Font() const { return FFont; }
    // The em height in pixels.
    double EmPixels() const { return FEmPixels; }
    Status GetLastStatus();

private:
    void Make(const QString& family, float emSize, int style, Unit_ unit);
    QFont FFont;
    double FEmPixels = 0;
};

class TGPStringFormat : public TGdiplusBase {
public:
    explicit TGPStringFormat(int formatFlags = 0, int language = 0) : FFlags(formatFlags) { (void)language; }
    explicit TGPStringFormat(const TGPStringFormat* format);
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const { return FAlignment; }
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const { return FLineAlignment; }
    Status SetFormatFlags(int flags);
    int GetFormatFlags() const { return FFlags; }
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming() const { return FTrimming; }
    Status SetHotkeyPrefix(HotkeyPrefix prefix);
    HotkeyPrefix GetHotkeyPrefix() const { return FHotkeyPrefix; }
    Status GetLastStatus();

private:
    int FFlags;
    StringAlignment FAlignment = StringAlignmentNear;
    StringAlignment FLineAlignment = StringAlignmentNear;
    StringTrimming FTrimming = StringTrimmingCharacter;
    HotkeyPrefix FHotkeyPrefix = HotkeyPrefixNone;
};

// An image decoded from bytes or a file. The format is read from the
// bytes' magic: PNG, BMP, JPEG, GIF, ICO and TIFF are decoded through Qt's
// image plugins; EMF and WMF are recognised but not decoded (0 x 0, nothing
// drawn). A decode is refused above the allocation limit set at start-up.
class TGPImage : public TGdiplusBase {
public:
    TGPImage() = default;
    explicit TGPImage(const QByteArray& bytes);
    explicit TGPImage(const QString& fileName);

    TGPImageFormat GetFormat() const { return FFormat; }
    unsigned GetWidth() const { return static_cast<unsigned>(FImage.width()); }
    unsigned GetHeight() const { return static_cast<unsigned>(FImage.height()); }
    // A GDI+ pixel-format number: depth in bits 8..15, palette bit 16,
    // alpha bit 18.
    int GetPixelFormat() const;
    int GetPixelDepth() const { return (GetPixelFormat() >> 8) & 0xFF; }
    bool HasPalette() const { return (GetPixelFormat() & 0x10000) != 0; }
    bool HasAlphaChannel() const { return (GetPixelFormat() & 0x40000) != 0; }
    Status GetLastStatus();
    // Rotations by quarter turns (0..3) and, from 4 on, the same followed by
    // a horizontal flip.
    Status RotateFlip(int rotateFlipType);
    // A new image scaled to the size, with this image's kept status.
    std::unique_ptr<TGPImage> GetThumbnailImage(unsigned width, unsigned height) const;
    // Saves in the format given (PNG, BMP, JPEG, GIF or TIFF).
    Status Save(const QString& fileName, TGPImageFormat format) const;
    Status Save(QIODevice& stream, TGPImageFormat format) const;
    // Multi-frame files are not written here.
    Status SaveAdd(const TGPImage* newImage);
    QImage& MutableImage() { return FImage; }

    // The decoded pixels (premultiplied ARGB), null when nothing decoded.
    const QImage& Image() const { return FImage; }
    // The format of the bytes by their magic.
    static TGPImageFormat FormatOf(const QByteArray& bytes);

protected:
    void Decode(const QByteArray& bytes);
    void ReadSourceLayout(const QByteArray& bytes, const QImage& decoded);
    QImage FImage;
    TGPImageFormat FFormat = ifUndefined;
    int FSourceDepth = 0;
    bool FSourcePalette = false;
    bool FSourceAlpha = false;
};

class TGPBitmap : public TGPImage {
public:
    using TGPImage::TGPImage;
    TGPBitmap(int width, int height);
    Status GetPixel(int x, int y, ARGB& color) const;
    Status SetPixel(int x, int y, ARGB color);
    // There are no device bitmaps: NotImplemented.
    Status GetHBITMAP(ARGB colorBackground, void*& bitmap);
};

// Image attributes: the colour key (pixels within the key's range drawn
// transparent) is carried out; the other adjustments answer NotImplemented.
class TGPImageAttributes : public TGdiplusBase {
public:
    // A copy with this object's kept status.
    std::unique_ptr<TGPImageAttributes> Clone() const;
    Status SetToIdentity(ColorAdjustType type = ColorAdjustTypeDefault) { return Reset(type); }
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
    // While on, no adjustment is applied.
    Status SetNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    // Colour matrices, remap tables, output channels and profiles have no
    // counterpart here: NotImplemented.
    Status SetColorMatrix(const void* colorMatrix, int mode = 0, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetRemapTable(int mapSize, const void* map, ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetOutputChannel(int channelFlags, ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetWrapMode(WrapMode wrap, ARGB color = 0, bool clamp = false);
    Status SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetGamma(float gamma, ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetThreshold(float threshold, ColorAdjustType type = ColorAdjustTypeDefault);
    Status GetLastStatus();
    // The image as drawn through these attributes.
    QImage Apply(const QImage& image) const;

private:
    std::optional<std::pair<ARGB, ARGB>> FColorKey;
    bool FNoOp = false;
    WrapMode FWrapMode = WrapModeClamp;
};

// The drawing surface. On a canvas it borrows the canvas's painter and
// saves the painter's state when made and restores it when released; on an
// image it paints into the image.
class TGPGraphics : public TGdiplusBase {
public:
    explicit TGPGraphics(TCanvas& canvas);
    explicit TGPGraphics(QPainter& painter);
    explicit TGPGraphics(QImage& image);
    // A surface on the image; without one the surface has nothing to draw
    // on and answers Ok until it is used.
    explicit TGPGraphics(TGPImage* image);
    static std::unique_ptr<TGPGraphics> FromImage(TGPImage* image) { return std::make_unique<TGPGraphics>(image); }
    ~TGPGraphics() override;

    // Drawing happens at once: nothing to flush, nothing answered or kept.
    void Flush(FlushIntention) {}
    // There are no device contexts: GetHDC keeps NotImplemented and answers
    // none.
    void* GetHDC() {
        Record(NotImplemented);
        return nullptr;
    }
    void ReleaseHDC(void*) {}

    Status Clear(ARGB color);
    Status SetTransform(const TGPMatrix* matrix);
    Status ResetTransform();
    Status SetSmoothingMode(int mode);
    int GetSmoothingMode() const { return FSmoothing; }
    Status SetTextRenderingHint(TextRenderingHint mode);
    TextRenderingHint GetTextRenderingHint() const { return FTextHint; }
    Status SetCompositingQuality(int quality);
    int GetCompositingQuality() const { return FCompositingQuality; }

    Status DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);
    Status FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
    Status FillRectangle(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillRectangle(const TGPBrush* brush, const TGPRectF& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillEllipse(const TGPBrush* brush, const TGPRect& rect) {
        return FillEllipse(brush, static_cast<float>(rect.X), static_cast<float>(rect.Y), static_cast<float>(rect.Width),
                           static_cast<float>(rect.Height));
    }
    Status FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count, FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const TGPBrush* brush, const TGPPoint* points, int count, FillMode fillMode = FillModeAlternate);
    Status DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    Status DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawEllipse(const TGPPen* pen, const TGPRect& rect) {
        return DrawEllipse(pen, static_cast<float>(rect.X), static_cast<float>(rect.Y), static_cast<float>(rect.Width),
                           static_cast<float>(rect.Height));
    }

    Status DrawImage(const TGPImage* image, int x, int y);
    Status DrawImage(const TGPImage* image, float x, float y, float width, float height);
    Status DrawImageRect(const TGPImage* image, int x, int y, int width, int height);
    // Each coordinate rounded to the nearest integer, halves to even.
    Status DrawImageRect(const TGPImage* image, const TGPRectF& rect);
    // The source rectangle (in pixels) of the image through the attributes.
    Status DrawImage(const TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                     float srcHeight, Unit_ srcUnit, const TGPImageAttributes* attributes);

    // Length -1, or one beyond the text, means the whole text; a text is
    // never read past its end.
    Status DrawString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                      const TGPStringFormat* format, const TGPBrush* brush);
    Status DrawString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                      const TGPBrush* brush);
    Status DrawString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                      const TGPStringFormat* format, const TGPBrush* brush) {
        return DrawString(text, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, format, brush);
    }
    Status MeasureString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                         const TGPStringFormat* format, TGPRectF& boundingBox) {
        return MeasureString(text, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, format, boundingBox);
    }
    Status MeasureString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                         TGPRectF& boundingBox) {
        return MeasureString(text, length, font, layoutRect, nullptr, boundingBox);
    }
    Status MeasureString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                         const TGPStringFormat* format, TGPRectF& boundingBox, int* codepointsFitted = nullptr,
                         int* linesFilled = nullptr);

    // The GDI+ font of a canvas font: its size in points, bold, italic and
    // underline (not strike-out); a face no family answers to becomes
    // "Arial". The caller owns it.
    static std::unique_ptr<TGPFont> MakeFont(const TFont& font);
    // The text's measured box in the font, rounded halves to even.
    int TextWidth(const QString& text, const TFont& font);
    int TextHeight(const QString& text, const TFont& font);
    // Text output in the manner of the classic DrawText, of whose flags only
    // DT_CALCRECT is looked at: with it (or with a background colour other
    // than clNone) the text is measured and rect's right and bottom set from
    // the measure less the padding, and a background filled; without
    // DT_CALCRECT the text is drawn at rect's top-left in the font colour.
    // Answers rect's height as it then stands.
    int DrawText(const QString& text, int length, TRect& rect, const TFont& font, unsigned style, TColor bkColor);

    Status SetClip(const TGPGraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status SetClip(const TGPRegion* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const TGPRectF& rect, CombineMode mode = CombineModeReplace);
    Status ExcludeClip(const TGPRectF& rect);
    Status ResetClip();
    // The clip set through this surface, in device coordinates (none: no
    // clip of its own), and setting it back, so that a routine can leave the
    // caller's clip as it found it.
    std::optional<QPainterPath> GetClip() const;
    Status RestoreClip(const std::optional<QPainterPath>& clip);

    Status GetLastStatus();
    QPainter& Painter() { return *FPainter; }

private:
    void Prepare(bool shape);
    Status Fill(const TGPBrush* brush, const QPainterPath& area);
    Status Stroke(const TGPPen* pen, const QPainterPath& outline);
    Status Combine(const QPainterPath& area, CombineMode mode);
    void ApplyClip();

    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    QTransform FWorld;
    QTransform FBase;
    int FSmoothing = SmoothingModeDefault;
    TextRenderingHint FTextHint = TextRenderingHintSystemDefault;
    int FCompositingQuality = 0;
    // The clip the surface found when made, and the clip set since (in
    // surface coordinates).
    std::optional<QPainterPath> FOuterClip;
    std::optional<QPainterPath> FClip;
};

}  // namespace qv8::gdiplus
