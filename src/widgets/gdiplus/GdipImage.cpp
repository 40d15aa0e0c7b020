#include "widgets/gdiplus/GdipImage.h"

#include <QBuffer>
#include <QCache>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QMutex>

#include <algorithm>
#include <cstdint>

#include "platform/BitmapFileLayout.h"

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
// need pixels, and many controls carry the same picture (every slider's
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Record(FileNotFound);
        return;
    }
    Decode(file.readAll(), useEmbeddedColorManagement);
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
        FImage = decoded.Image;
        FSourceDepth = decoded.SourceDepth;
        FSourcePalette = decoded.SourcePalette;
        FSourceAlpha = decoded.SourceAlpha;
        return;
    }
    QImage image = ReadImage(bytes);
    if (image.isNull()) {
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
    if (FImage.isNull()) return 0;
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

TGPBitmap::TGPBitmap(int width, int height) {
    if (width <= 0 || height <= 0) {
        Record(InvalidParameter);
        return;
    }
    FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    FImage.fill(Qt::transparent);
    FSourceDepth = 32;
    FSourceAlpha = true;
    FFormat = ifMemoryBMP;
}

Status TGPBitmap::GetPixel(int x, int y, ARGB& color) const {
    if (!FImage.valid(x, y)) return InvalidParameter;
    color = qUnpremultiply(FImage.pixel(x, y));
    return Ok;
}

Status TGPBitmap::SetPixel(int x, int y, ARGB color) {
    if (!FImage.valid(x, y)) return Record(InvalidParameter);
    FImage.setPixel(x, y, qPremultiply(color));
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

Status TGPImage::Save(QIODevice& stream, TGPImageFormat format) const {
    const char* encoder = EncoderOf(format);
    if (encoder == nullptr || FImage.isNull()) return InvalidParameter;
    return FImage.save(&stream, encoder) ? Ok : Win32Error;
}

Status TGPImage::Save(const QString& fileName, TGPImageFormat format) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Win32Error;
    return Save(file, format);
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
