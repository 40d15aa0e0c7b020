#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include "widgets/gdiplus/GdipBase.h"

namespace qv8::gdiplus {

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

}  // namespace qv8::gdiplus
