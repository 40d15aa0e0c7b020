#include "widgets/gdiplus/GdipImage.h"

#include <QBuffer>
#include <QCache>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/BitmapFileLayout.h"
#include "platform/Exception.h"
#include "platform/Graphic.h"
#include "platform/TextFile.h"

namespace qv8::gdiplus {

namespace {

// A picture decoded from its bytes, with the file's own pixel layout.
struct TDecodedPicture {
    QImage Image;
    int SourceDepth = 0;
    bool SourcePalette = false;
    bool SourceAlpha = false;
};

// The picture classes keep the encoded bytes and decode them whenever they
// need pixels (a null image: the bytes do not decode), and many controls carry the same picture (every slider's
// thumb), so each distinct picture is decoded once and its pixels shared
// (an image detaches before anyone writes into it). Bounded, so pictures no
// control uses any more do not stay forever.
class TDecodedPictures {
public:
    static TDecodedPictures& Instance() {
        static TDecodedPictures pictures;
        return pictures;
    }

    bool Find(const QByteArray& key, TDecodedPicture& picture) {
        const QMutexLocker lock(&FMutex);
        const TDecodedPicture* found = FCache.object(key);
        if (found == nullptr) return false;
        picture = *found;
        return true;
    }

    void Keep(const QByteArray& key, const TDecodedPicture& picture) {
        const QMutexLocker lock(&FMutex);
        const qsizetype cost = std::max<qsizetype>(1, picture.Image.sizeInBytes() / 1024);
        FCache.insert(key, new TDecodedPicture(picture), cost);
    }

private:
    static constexpr qsizetype kBudgetKb = 8 * 1024;
    QMutex FMutex;
    QCache<QByteArray, TDecodedPicture> FCache{kBudgetKb};
};

// The cache key: the bytes (shared, not copied) and the colour-management
// switch in front.
QByteArray DecodedPictureKey(const QByteArray& bytes, bool useEmbeddedColorManagement) {
    return (useEmbeddedColorManagement ? QByteArrayLiteral("C") : QByteArrayLiteral("-")) + bytes;
}

// The first picture in the bytes, null when none decodes. The reader is
// gone when this returns: some image handlers keep the picture they read
// for the next frame, and an image shared so cannot be converted in place.
QImage ReadImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

}  // namespace

TGPImageFormat TGPImage::FormatOf(const QByteArray& bytes) {
    const auto starts = [&](const char* magic, qsizetype size) {
        return bytes.startsWith(QByteArrayView(magic, size));
    };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return ifPNG;
    if (starts("BM", 2)) return ifBMP;
    if (starts("\xFF\xD8", 2)) return ifJPEG;
    if (starts("GIF8", 4)) return ifGIF;
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return ifTIFF;
    if (starts("\0\0\1\0", 4)) return ifIcon;
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\1\0\x09\0", 4) || starts("\2\0\x09\0", 4)) return ifWMF;
    if (bytes.size() >= 44 && starts("\1\0\0\0", 4) && QByteArrayView(bytes).sliced(40, 4) == QByteArrayView(" EMF"))
        return ifEMF;
    return ifUndefined;
}

TGPImage::TGPImage(const QByteArray& bytes, bool useEmbeddedColorManagement) {
    Decode(bytes, useEmbeddedColorManagement);
}

TGPImage::TGPImage(const QString& fileName, bool useEmbeddedColorManagement) {
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(fileName, kMaxPictureFileBytes);
    } catch (const Exception&) {
        Record(FileNotFound);
        return;
    }
    Decode(bytes, useEmbeddedColorManagement);
}

TGPImage::TGPImage(QIODevice& stream, bool useEmbeddedColorManagement) {
    if (!stream.isReadable()) {
        Record(InvalidParameter);
        return;
    }
    Decode(stream.readAll(), useEmbeddedColorManagement);
}

void TGPImage::Decode(const QByteArray& bytes, bool useEmbeddedColorManagement) {
    FFormat = FormatOf(bytes);
    if (FFormat == ifUndefined) {
        Record(UnknownImageFormat);
        return;
    }
    // Metafiles are recognised only; there is nothing on this platform to
    // play them back.
    if (FFormat == ifEMF || FFormat == ifWMF) return;
    if (BitmapPixelsMissing(bytes)) {
        Record(OutOfMemory);
        return;
    }
    const QByteArray key = DecodedPictureKey(bytes, useEmbeddedColorManagement);
    TDecodedPicture decoded;
    if (TDecodedPictures::Instance().Find(key, decoded)) {
        if (decoded.Image.isNull()) {
            Record(OutOfMemory);
            return;
        }
        FImage = decoded.Image;
        FSourceDepth = decoded.SourceDepth;
        FSourcePalette = decoded.SourcePalette;
        FSourceAlpha = decoded.SourceAlpha;
        return;
    }
    QImage image = ReadImage(bytes);
    if (image.isNull()) {
        // Bytes that do not decode are remembered too: the decoder's own
        // complaint about them is printed once, not at every use.
        TDecodedPictures::Instance().Keep(key, {});
        Record(OutOfMemory);
        return;
    }
    ReadSourceLayout(bytes, image);
    // The decoded image is not needed after this and no longer shared with
    // the reader: converted in place where the formats allow, a large
    // picture is neither held twice nor copied.
    FImage = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QColorSpace embedded = FImage.colorSpace();
    if (useEmbeddedColorManagement && embedded.isValid() && embedded != QColorSpace(QColorSpace::SRgb))
        FImage.convertToColorSpace(QColorSpace::SRgb);
    TDecodedPictures::Instance().Keep(key, {FImage, FSourceDepth, FSourcePalette, FSourceAlpha});
}

int TGPImage::GetPixelFormat() const {
    if (FImage.isNull()) return PixelFormatUndefined;
    if (FPixelFormat != PixelFormatUndefined) return FPixelFormat;
    return (FSourceDepth << 8) | (FSourcePalette ? 0x10000 : 0) | (FSourceAlpha ? 0x40000 : 0);
}

// The pixel layout of the file itself, which the decoder widens: the
// bitmap's bit count, the PNG's bit depth times its channels, else what the
// decoder kept.
void TGPImage::ReadSourceLayout(const QByteArray& bytes, const QImage& decoded) {
    const auto byteAt = [&](qsizetype at) { return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0; };
    FSourceDepth = decoded.depth();
    FSourcePalette = decoded.format() == QImage::Format_Indexed8 || decoded.format() == QImage::Format_Mono ||
                     decoded.format() == QImage::Format_MonoLSB;
    FSourceAlpha = decoded.hasAlphaChannel();
    if (FFormat == ifBMP && bytes.size() >= 30) {
        FSourceDepth = byteAt(28) | (byteAt(29) << 8);
        FSourcePalette = FSourceDepth <= 8;
    } else if (FFormat == ifPNG && bytes.size() >= 26) {
        const int colourType = byteAt(25);
        const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
        FSourceDepth = byteAt(24) * channels;
        FSourcePalette = colourType == 3;
        FSourceAlpha = colourType == 4 || colourType == 6 || decoded.hasAlphaChannel();
    }
}

Status TGPImage::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

namespace {

// The formats a bitmap can be made in.
constexpr int kBitmapFormats[] = {
    PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed, PixelFormat16bppGrayScale,
    PixelFormat16bppRGB555, PixelFormat16bppRGB565, PixelFormat16bppARGB1555, PixelFormat24bppRGB,
    PixelFormat32bppRGB, PixelFormat32bppARGB, PixelFormat32bppPARGB, PixelFormat48bppRGB,
    PixelFormat64bppARGB, PixelFormat64bppPARGB,
};

bool IsBitmapFormat(int format) {
    return std::find(std::begin(kBitmapFormats), std::end(kBitmapFormats), format) != std::end(kBitmapFormats);
}

// The top bits of a channel, widened back to 8 bits as a 16 bpp pixel is read.
std::uint8_t ChannelBits(std::uint8_t channel, int bits) {
    const int kept = channel >> (8 - bits);
    return static_cast<std::uint8_t>((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
}

// The colour as a pixel of the format holds it.
ARGB HeldColor(ARGB color, int format) {
    const std::uint8_t r = ArgbRed(color);
    const std::uint8_t g = ArgbGreen(color);
    const std::uint8_t b = ArgbBlue(color);
    switch (format) {
        case PixelFormat16bppRGB555: return ComposeArgb(255, ChannelBits(r, 5), ChannelBits(g, 5), ChannelBits(b, 5));
        case PixelFormat16bppRGB565: return ComposeArgb(255, ChannelBits(r, 5), ChannelBits(g, 6), ChannelBits(b, 5));
        case PixelFormat16bppARGB1555:
            return ComposeArgb((ArgbAlpha(color) & 0x80) != 0 ? 255 : 0, ChannelBits(r, 5), ChannelBits(g, 5),
                               ChannelBits(b, 5));
        case PixelFormat16bppGrayScale: {
            const auto grey = static_cast<std::uint8_t>((r + g + b + 1) / 3);
            return ComposeArgb(255, grey, grey, grey);
        }
        default: break;
    }
    return (format & PixelFormatAlpha) != 0 ? color : ComposeArgb(255, r, g, b);
}

}  // namespace

TGPBitmap::TGPBitmap(int width, int height, int format) {
    if (width <= 0 || height <= 0 || !IsBitmapFormat(format)) {
        Record(InvalidParameter);
        return;
    }
    FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (FImage.isNull()) {
        Record(OutOfMemory);
        return;
    }
    FImage.fill((format & PixelFormatAlpha) != 0 ? Qt::transparent : Qt::black);
    FPixelFormat = format;
    FSourceDepth = (format >> 8) & 0xFF;
    FSourcePalette = (format & PixelFormatIndexed) != 0;
    FSourceAlpha = (format & PixelFormatAlpha) != 0;
    FFormat = ifMemoryBMP;
}

Status TGPBitmap::GetPixel(int x, int y, ARGB& color) {
    if (!FImage.valid(x, y)) return Record(InvalidParameter);
    color = qUnpremultiply(FImage.pixel(x, y));
    return Ok;
}

Status TGPBitmap::SetPixel(int x, int y, ARGB color) {
    if (!FImage.valid(x, y) || (FPixelFormat & PixelFormatIndexed) != 0) return Record(InvalidParameter);
    FImage.setPixel(x, y, qPremultiply(HeldColor(color, FPixelFormat)));
    return Ok;
}

Status TGPImage::RotateFlip(int rotateFlipType) {
    if (rotateFlipType < 0 || rotateFlipType > 7) return Record(InvalidParameter);
    if (FImage.isNull()) return Ok;
    QImage turned = FImage.transformed(QTransform().rotate(90.0 * (rotateFlipType % 4)));
    if (rotateFlipType >= 4) turned = turned.mirrored(true, false);
    FImage = turned.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return Ok;
}

std::unique_ptr<TGPImage> TGPImage::GetThumbnailImage(unsigned width, unsigned height) const {
    auto thumbnail = std::make_unique<TGPImage>();
    thumbnail->lastResult = lastResult;
    thumbnail->FFormat = ifMemoryBMP;
    thumbnail->FSourceDepth = 32;
    thumbnail->FSourceAlpha = true;
    if (!FImage.isNull() && width > 0 && height > 0 && width <= 0x7FFF && height <= 0x7FFF)
        thumbnail->FImage = FImage.scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    return thumbnail;
}

namespace {
const char* EncoderOf(TGPImageFormat format) {
    switch (format) {
        case ifPNG: return "PNG";
        case ifBMP:
        case ifMemoryBMP: return "BMP";
        case ifJPEG: return "JPEG";
        case ifGIF: return "GIF";
        case ifTIFF: return "TIFF";
        default: return nullptr;
    }
}
}  // namespace

// InvalidParameter for a format without an encoder or an image without
// pixels, NotImplemented for an encoder Qt's writers lack (GIF), else Ok.
Status TGPImage::CanSave(TGPImageFormat format) const {
    const char* encoder = EncoderOf(format);
    if (encoder == nullptr || FImage.isNull()) return InvalidParameter;
    if (!QImageWriter::supportedImageFormats().contains(QByteArray(encoder).toLower())) return NotImplemented;
    return Ok;
}

Status TGPImage::Save(QIODevice& stream, TGPImageFormat format) {
    if (const Status refused = CanSave(format); refused != Ok) return Record(refused);
    return Record(FImage.save(&stream, EncoderOf(format)) ? Ok : Win32Error);
}

Status TGPImage::Save(const QString& fileName, TGPImageFormat format) {
    if (const Status refused = CanSave(format); refused != Ok) return Record(refused);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return Record(Win32Error);
    const Status status = Save(file, format);
    if (status != Ok) return status;
    return Record(file.commit() ? Ok : Win32Error);
}

Status TGPImage::SaveAdd(const TGPImage* newImage) {
    if (newImage == nullptr) return Record(InvalidParameter);
    return Record(NotImplemented);
}

Status TGPBitmap::GetHBITMAP(ARGB, void*& bitmap) {
    bitmap = nullptr;
    return Record(NotImplemented);
}

Status TGPBitmap::GetHICON(void*& icon) {
    icon = nullptr;
    return Record(NotImplemented);
}

}  // namespace qv8::gdiplus
