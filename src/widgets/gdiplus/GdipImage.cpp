#include "qv8/widgets/gdiplus/GdipImage.h"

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
#include <optional>

#include "qv8/platform/BitmapFileLayout.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Graphic.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/gdiplus/GdipPixelFormats.h"

namespace qv8::gdiplus {

namespace {

// A picture decoded from its bytes, with the pixel format of its file.
struct TDecodedPicture {
    QImage Image;
    int PixelFormat = PixelFormatUndefined;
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
        FPixelFormat = decoded.PixelFormat;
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
    FPixelFormat = DecodedPixelFormat(FFormat, bytes, image);
    // The decoded image is not needed after this and no longer shared with
    // the reader: converted in place where the formats allow, a large
    // picture is neither held twice nor copied.
    FImage = std::move(image).convertToFormat(StorageFormat(FPixelFormat));
    const QColorSpace embedded = FImage.colorSpace();
    if (useEmbeddedColorManagement && embedded.isValid() && embedded != QColorSpace(QColorSpace::SRgb))
        FImage.convertToColorSpace(QColorSpace::SRgb);
    TDecodedPictures::Instance().Keep(key, {FImage, FPixelFormat});
}

int TGPImage::GetPixelFormat() const { return FImage.isNull() ? PixelFormatUndefined : FPixelFormat; }

Status TGPImage::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

TGPBitmap::TGPBitmap(int width, int height, int format) {
    if (width <= 0 || height <= 0 || !IsBitmapFormat(format)) {
        Record(InvalidParameter);
        return;
    }
    FImage = QImage(width, height, StorageFormat(format));
    if (FImage.isNull()) {
        Record(OutOfMemory);
        return;
    }
    FImage.fill((format & PixelFormatAlpha) != 0 ? Qt::transparent : Qt::black);
    FPixelFormat = format;
    FFormat = ifMemoryBMP;
}

Status TGPBitmap::GetPixel(int x, int y, ARGB& color) {
    if (!FImage.valid(x, y)) return Record(InvalidParameter);
    color = StraightPixel(FImage, x, y);
    return Ok;
}

Status TGPBitmap::SetPixel(int x, int y, ARGB color) {
    if (!FImage.valid(x, y) || (FPixelFormat & PixelFormatIndexed) != 0) return Record(InvalidParameter);
    SetStraightPixel(FImage, x, y, HeldColor(color, FPixelFormat));
    return Ok;
}

Status TGPImage::RotateFlip(RotateFlipType rotateFlipType) {
    if (rotateFlipType < RotateNoneFlipNone || rotateFlipType > Rotate270FlipX) return Record(InvalidParameter);
    if (FImage.isNull()) return Ok;
    QImage turned = FImage.transformed(QTransform().rotate(90.0 * (rotateFlipType % 4)));
    if (rotateFlipType >= 4) turned = turned.mirrored(true, false);
    FImage = turned.convertToFormat(FImage.format());
    return Ok;
}

std::unique_ptr<TGPImage> TGPImage::GetThumbnailImage(unsigned width, unsigned height, ImageAbort /*callback*/,
                                                      void* /*callbackData*/) const {
    auto thumbnail = std::make_unique<TGPImage>();
    thumbnail->lastResult = lastResult;
    thumbnail->FFormat = ifMemoryBMP;
    thumbnail->FPixelFormat = FPixelFormat;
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

// The quality the parameters ask of a JPEG (-1: the writer's own), or none
// when a quality parameter is malformed or above 100. Parameters of other
// categories are passed over.
std::optional<int> QualityOf(const EncoderParameters* encoderParams) {
    if (encoderParams == nullptr) return -1;
    int quality = -1;
    for (std::uint32_t i = 0; i < encoderParams->Count; ++i) {
        const EncoderParameter& parameter = encoderParams->Parameter[i];
        if (!(parameter.Guid == EncoderQuality)) continue;
        if (parameter.Type != EncoderParameterValueTypeLong || parameter.NumberOfValues < 1 ||
            parameter.Value == nullptr)
            return std::nullopt;
        const std::uint32_t value = *static_cast<const std::uint32_t*>(parameter.Value);
        if (value > 100) return std::nullopt;
        quality = static_cast<int>(value);
    }
    return quality;
}
}  // namespace

// InvalidParameter for a format without an encoder, an image without pixels
// or a malformed quality, NotImplemented for an encoder Qt's writers lack
// (GIF), else Ok.
Status TGPImage::CanSave(TGPImageFormat format, const EncoderParameters* encoderParams) const {
    const char* encoder = EncoderOf(format);
    if (encoder == nullptr || FImage.isNull() || !QualityOf(encoderParams)) return InvalidParameter;
    if (!QImageWriter::supportedImageFormats().contains(QByteArray(encoder).toLower())) return NotImplemented;
    return Ok;
}

Status TGPImage::Save(QIODevice& stream, TGPImageFormat format, const EncoderParameters* encoderParams) {
    if (const Status refused = CanSave(format, encoderParams); refused != Ok) return Record(refused);
    const int quality = format == ifJPEG ? *QualityOf(encoderParams) : -1;
    return Record(FImage.save(&stream, EncoderOf(format), quality) ? Ok : Win32Error);
}

Status TGPImage::Save(const QString& fileName, TGPImageFormat format, const EncoderParameters* encoderParams) {
    if (const Status refused = CanSave(format, encoderParams); refused != Ok) return Record(refused);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return Record(Win32Error);
    const Status status = Save(file, format, encoderParams);
    if (status != Ok) return status;
    return Record(file.commit() ? Ok : Win32Error);
}

Status TGPImage::SaveAdd(const TGPImage* newImage, const EncoderParameters* /*encoderParams*/) {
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
