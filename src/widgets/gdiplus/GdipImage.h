#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include "qv8/widgets/gdiplus/GdipBase.h"

namespace qv8::gdiplus {

// An image decoded from bytes or a file. The format is read from the
// bytes' magic: PNG, BMP, JPEG, GIF, ICO and TIFF are decoded through Qt's
// image plugins; EMF and WMF are recognised but not decoded (0 x 0, nothing
// drawn). A decode is refused above the allocation limit set at start-up,
// and a truncated bitmap (uncompressed rows running past the end of the
// bytes) is refused like bytes that do not decode, rather than allocating
// the whole declared picture for pixels the file does not hold.
class TGPImage : public TGdiplusBase {
public:
    TGPImage() = default;
    // With embedded colour management an image that carries a colour
    // profile is converted from it to sRGB; without, its values are taken
    // as they stand.
    explicit TGPImage(const QByteArray& bytes, bool useEmbeddedColorManagement = false);
    // Only a regular file of at most kMaxPictureFileBytes is read; any other
    // (missing, unreadable, a FIFO or device, too large) answers FileNotFound.
    explicit TGPImage(const QString& fileName, bool useEmbeddedColorManagement = false);
    // The bytes from the stream's position to its end; a stream that is not
    // open for reading answers InvalidParameter.
    TGPImage(QIODevice& stream, bool useEmbeddedColorManagement);

    TGPImageFormat GetFormat() const { return FFormat; }
    unsigned GetWidth() const { return static_cast<unsigned>(FImage.width()); }
    unsigned GetHeight() const { return static_cast<unsigned>(FImage.height()); }
    // One of the pixel-format constants: the format a bitmap was made in, or
    // for a decoded picture the format its file holds (an RGBA PNG 32 bpp
    // ARGB, a JPEG 24 bpp RGB, a palette picture indexed); undefined without
    // pixels.
    int GetPixelFormat() const;
    int GetPixelDepth() const { return (GetPixelFormat() >> 8) & 0xFF; }
    bool HasPalette() const { return (GetPixelFormat() & PixelFormatIndexed) != 0; }
    bool HasAlphaChannel() const { return (GetPixelFormat() & PixelFormatAlpha) != 0; }
    Status GetLastStatus();
    // Rotations by quarter turns clockwise and, from RotateNoneFlipX on, the
    // same followed by a horizontal flip; a value outside the type answers
    // InvalidParameter.
    Status RotateFlip(RotateFlipType rotateFlipType);
    // A new image scaled to the size, with this image's kept status. The
    // scaling is not broken off, so the callback is never called.
    std::unique_ptr<TGPImage> GetThumbnailImage(unsigned width, unsigned height, ImageAbort callback = nullptr,
                                                void* callbackData = nullptr) const;
    // Saves in the format given (PNG, BMP, JPEG or TIFF); any other format,
    // or an image without pixels, answers InvalidParameter, and a file or
    // stream that cannot be written Win32Error. GIF answers NotImplemented:
    // Qt 6.4 reads GIF but has no writer for it. Nothing is written when a
    // save is refused, and a file is written beside its name and renamed
    // over it, so a save that fails leaves what was there before.
    // Of the encoder parameters, the quality of a JPEG is taken (a malformed
    // one, or one above 100, answers InvalidParameter); the others are
    // passed over.
    Status Save(const QString& fileName, TGPImageFormat format, const EncoderParameters* encoderParams = nullptr);
    Status Save(QIODevice& stream, TGPImageFormat format, const EncoderParameters* encoderParams = nullptr);
    // Adding a frame to a multi-frame file: no image answers
    // InvalidParameter; any other call NotImplemented, since Qt 6.4's TIFF
    // writer (the only multi-frame format among Qt's writers) writes one
    // image per file and Save opens no multi-frame file to add to.
    Status SaveAdd(const TGPImage* newImage, const EncoderParameters* encoderParams = nullptr);
    QImage& MutableImage() { return FImage; }

    // The pixels, held as the pixel format asks (see GdipPixelFormats.h),
    // null when nothing decoded.
    const QImage& Image() const { return FImage; }
    // The format of the bytes by their magic.
    static TGPImageFormat FormatOf(const QByteArray& bytes);

protected:
    void Decode(const QByteArray& bytes, bool useEmbeddedColorManagement = false);
    QImage FImage;
    TGPImageFormat FFormat = ifUndefined;
    // The pixel format a bitmap was made in, or that of a decoded picture's
    // file.
    int FPixelFormat = PixelFormatUndefined;

private:
    Status CanSave(TGPImageFormat format, const EncoderParameters* encoderParams) const;
};

class TGPBitmap : public TGPImage {
public:
    using TGPImage::TGPImage;
    // A new bitmap in one of the pixel formats a bitmap in memory can have:
    // 1, 4 and 8 bpp indexed, 16 bpp grey scale, RGB 555, RGB 565 and
    // ARGB 1555, 24 and 32 bpp RGB, 32 bpp ARGB and PARGB, 48 bpp RGB, 64 bpp
    // ARGB and PARGB. Any other format (undefined, CMYK, an unknown number)
    // or a size below 1 answers InvalidParameter, a size that cannot be
    // allocated OutOfMemory. Whatever the format, the pixels are held at
    // 8 bits a channel, premultiplied only in the PARGB formats; the format
    // is what GetPixelFormat answers and what SetPixel keeps of a colour. A
    // format with alpha starts transparent, any other black (the first entry
    // of an indexed format's palette).
    TGPBitmap(int width, int height, int format = PixelFormat32bppARGB);
    // Outside the bitmap: InvalidParameter, kept.
    Status GetPixel(int x, int y, ARGB& color);
    // Keeps what the format holds of the colour: no alpha (opaque) in a
    // format without it, one bit of alpha in ARGB 1555, 5 bits a channel in
    // the 16 bpp colour formats (6 for green in RGB 565), the mean of red,
    // green and blue in grey scale. An indexed format's pixels are palette
    // entries that a colour does not name: InvalidParameter, as outside the
    // bitmap; both kept.
    Status SetPixel(int x, int y, ARGB color);
    // A new bitmap decoded from the stream, owned by the caller.
    static std::unique_ptr<TGPBitmap> FromStream(QIODevice& stream, bool useEmbeddedColorManagement = false) {
        return std::make_unique<TGPBitmap>(stream, useEmbeddedColorManagement);
    }
    // There are no device bitmaps or icons: NotImplemented, none answered.
    Status GetHBITMAP(ARGB colorBackground, void*& bitmap);
    Status GetHICON(void*& icon);
};

}  // namespace qv8::gdiplus
