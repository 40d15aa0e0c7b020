#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/gdiplus/GdipBrushes.h"
#include "qv8/widgets/gdiplus/GdipGeometry.h"
#include "qv8/widgets/gdiplus/GdipImage.h"
#include "qv8/widgets/gdiplus/GdipImageAttributes.h"
#include "qv8/widgets/gdiplus/GdipText.h"

namespace qv8::gdiplus {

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
    // -1 for a surface with nothing to draw on.
    int GetSmoothingMode() const { return FPainter != nullptr ? FSmoothing : SmoothingModeInvalid; }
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
    Status FillEllipse(const TGPBrush* brush, const TGPRectF& rect) {
        return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillEllipse(const TGPBrush* brush, const TGPRect& rect) {
        return FillEllipse(brush, static_cast<float>(rect.X), static_cast<float>(rect.Y), static_cast<float>(rect.Width),
                           static_cast<float>(rect.Height));
    }
    Status FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count, FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const TGPBrush* brush, const TGPPoint* points, int count, FillMode fillMode = FillModeAlternate);
    Status DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawRectangle(const TGPPen* pen, const TGPRectF& rect) {
        return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    Status DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle) {
        return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawEllipse(const TGPPen* pen, const TGPRectF& rect) {
        return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawEllipse(const TGPPen* pen, const TGPRect& rect) {
        return DrawEllipse(pen, static_cast<float>(rect.X), static_cast<float>(rect.Y), static_cast<float>(rect.Width),
                           static_cast<float>(rect.Height));
    }

    Status DrawImage(const TGPImage* image, int x, int y);
    Status DrawImage(const TGPImage* image, float x, float y, float width, float height);
    Status DrawImage(const TGPImage* image, const TGPRectF& rect) {
        return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status DrawImageRect(const TGPImage* image, int x, int y, int width, int height);
    // Each coordinate rounded to the nearest integer, halves to even.
    Status DrawImageRect(const TGPImage* image, const TGPRectF& rect);
    // The source rectangle (in pixels) of the image through the attributes'
    // bitmap settings; only the pixels the draw reads are recoloured. A
    // coordinate that is not a finite number answers InvalidParameter. The
    // callback is asked once before anything is drawn: true breaks the draw
    // off, Aborted.
    Status DrawImage(const TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                     float srcHeight, Unit_ srcUnit, const TGPImageAttributes* attributes, ImageAbort callback = nullptr,
                     void* callbackData = nullptr);

    // The text a length asks for (TextOfLength: -1 ends at the first null
    // character, a length beyond the text means the whole text; a text is
    // never read past its end), whose control characters other than the tab
    // and the line ends draw nothing and take no room, and whose tabs take a
    // space's room each (TextToLayOut).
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
    // How far below the top of text drawn at a point its baseline lies.
    int TextAscent(const TFont& font);
    // The same for this text's first line, which stands lower where a
    // fallback font draws characters the font lacks.
    int TextAscent(const QString& text, const TFont& font);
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
    Status ExcludeClip(const TGPRegion* region) { return SetClip(region, CombineModeExclude); }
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
    void PrepareImage(const QSizeF& source, const QSizeF& target);
    Status Fill(const TGPBrush* brush, const QPainterPath& area);
    Status Stroke(const TGPPen* pen, const QPainterPath& outline);
    Status Combine(const QPainterPath& area, CombineMode mode);
    void ApplyClip();
    QRectF VisibleArea() const;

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
