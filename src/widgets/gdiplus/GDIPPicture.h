#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Graphic.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {

// What the two picture classes share: the encoded bytes exactly as loaded,
// decoded again for every draw or measure (no decoded image is kept; each
// draw decodes once, a bitmap drawn on a canvas through the canvas's own
// bitmap), an empty flag and the size as last determined. The stored form is the bytes
// themselves. Decoding copies the bytes first; a copy that cannot be
// allocated raises "Could not allocate memory for image". Metafiles (EMF,
// WMF) are recognised but not decoded: 0 x 0, nothing drawn.
class TGDIPPictureBase : public QObject, public TGraphic {
    Q_OBJECT
public:
    bool Empty() const override { return FIsEmpty; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // Sizes come from the picture only.
    void SetWidth(int) override {}
    void SetHeight(int) override {}

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    const QByteArray& Data() const { return FDatastream; }

    // Decodes to learn the size (0 x 0 for bytes that do not decode);
    // false when there was nothing to decode.
    bool GetImageSizes();

    QByteArray SaveToBytes() const override { return FDatastream; }
    QByteArray WriteData() const override { return FDatastream; }
    // Loads all the bytes, counts as not empty, learns the size and fires
    // OnChange.
    void LoadFromBytes(const QByteArray& bytes) override;
    // Swallows a file that cannot be read, or whose size cannot be read
    // from it (a bitmap file too short for its header): the picture is then
    // empty and OnChange is not fired.
    void LoadFromFile(const QString& fileName);
    // A raw-data resource missing by name is ignored; one missing by number
    // raises EResNotFound.
    void LoadFromResourceName(const QString& name);
    void LoadFromResourceID(int id);
    // "RES://name" (any case) loads the named resource, "FILE://path" the
    // file; the prefix alone or any other url does nothing.
    void LoadFromURL(const QString& url);

    const TNotifyEvent& OnClear() const { return FOnClear; }
    void SetOnClear(TNotifyEvent value) { FOnClear = std::move(value); }

    // The decoded image; none when the picture is empty or holds no bytes.
    std::unique_ptr<TGPImage> Decode() const;

protected:
    TGDIPPictureBase() = default;
    void Clear();
    void FireClear();
    // The size after a file load; the plain picture decodes, the GDI+
    // picture reads the header.
    virtual void SizeAfterFileLoad(const QString& fileName) { (void)fileName; GetImageSizes(); }
    void AssignPicture(const TGraphic* source, bool anyGraphic);
    void DrawOnCanvas(TCanvas& canvas, const TRect& rect, bool stretchBitmaps) const;

    QByteArray FDatastream;
    bool FIsEmpty = true;
    mutable int FWidth = 0;
    mutable int FHeight = 0;
    bool FDoubleBuffered = false;
    TNotifyEvent FOnClear;
};

// The plain picture: stretches bitmaps into the rectangle it is drawn in.
class TGDIPPicture : public TGDIPPictureBase {
    Q_OBJECT
public:
    TGDIPPicture() = default;
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value) { FBackgroundColor = value; }

    void Draw(TCanvas& canvas, const TRect& rect) const override { DrawOnCanvas(canvas, rect, true); }
    // Takes a picture of this class, or a bitmap (as BMP bytes).
    void Assign(const TGraphic* source) override { AssignPicture(source, false); }
    // Loads the bytes without learning the size.
    void ReadData(const QByteArray& bytes) override;
    void DrawImage(TGPGraphics& graphics, int x, int y) const;
    void DrawImageRect(TGPGraphics& graphics, int x, int y, int width, int height) const;

private:
    TColor FBackgroundColor = clNone;
};

// The GDI+ picture: transparent bitmaps, pixel-format queries, drawing on a
// GDI+ surface, tiled fills and sizes read from file headers. Bitmaps are
// drawn at their own size.
class TGpGDIPPicture : public TGDIPPictureBase {
    Q_OBJECT
public:
    TGpGDIPPicture();

    void Draw(TCanvas& canvas, const TRect& rect) const override { DrawOnCanvas(canvas, rect, false); }
    // Takes a picture of this class, or any other picture through its bytes.
    void Assign(const TGraphic* source) override { AssignPicture(source, true); }
    // Loads only bytes of a size above 0, and learns the size.
    void ReadData(const QByteArray& bytes) override;
    void LoadFromBytes(const QByteArray& bytes) override;

    TTransparentMode TransparentMode() const { return FBitmapTransparentMode; }
    void SetTransparentMode(TTransparentMode value) { FBitmapTransparentMode = value; }
    TColor TransparentColor() const { return FBitmapTransparentColor; }
    void SetTransparentColor(TColor value) { FBitmapTransparentColor = value; }
    const QString& ID() const { return FID; }
    void SetID(const QString& value) { FID = value; }
    int PixelDepth() const { return FPixelDepth; }
    bool HasAlpha() const { return FHasAlpha; }
    bool HasPalette() const { return FHasPalette; }
    int PixelFormat() const { return FPixelFormat; }

    // Reads the size from the file's header by its extension; always false.
    // The size is the header's own, or 0 x 0 when the file does not decode.
    // A bitmap file too short for its header raises EInOutError.
    bool GetImageSizesFromFileName(const QString& fileName);
    // A transparent bitmap is drawn at its own size at the rectangle's
    // top-left without its key colour; anything else scaled into the
    // rectangle.
    void GDIPDraw(TGPGraphics& graphics, const TRect& rect);
    // The same into the float rectangle; a nested call does nothing.
    void GDIPDraw(TGPGraphics& graphics, const TGPRectF& rect);
    // Tiles the picture from the surface's origin over the rectangle or path.
    void FillRect(TGPGraphics& graphics, const TGPRectF& rect) const;
    void FillPath(TGPGraphics& graphics, const TGPGraphicsPath& path) const;

protected:
    void SizeAfterFileLoad(const QString& fileName) override;

private:
    void Draw(TGPGraphics& graphics, const TGPRectF& destination, bool ownSizeForBitmaps);
    void StoreHeaderSize(const QString& fileName, const QByteArray& bytes);

    bool FDrawing = false;
    TTransparentMode FBitmapTransparentMode = TTransparentMode::tmAuto;
    TColor FBitmapTransparentColor = clWhite;
    QString FID;
    int FPixelDepth = 0;
    bool FHasAlpha = false;
    bool FHasPalette = false;
    int FPixelFormat = 0;
};

}  // namespace qv8::gdiplus
