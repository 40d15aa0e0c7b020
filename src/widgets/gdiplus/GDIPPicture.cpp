/*
 * Keeps a picture as encoded bytes and turns them into pixels only when it is measured, drawn or
 * used as a fill. The load and assign paths set FDatastream and FIsEmpty together, then learn the
 * size by decoding or from a file header; the draw paths start from the same two members and do
 * nothing when there is nothing to decode. The flag has to be cleared before the size is asked
 * for, since decoding answers null while it is set. The canvas draw is shared by both classes,
 * while drawing on a GDI+ surface with a colour key belongs to the second.
 */
#include "qv8/widgets/gdiplus/GDIPPicture.h"

#include <new>
#include <optional>

#include "qv8/platform/Exception.h"
#include "qv8/platform/RawResources.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/gdiplus/GdipPixelFormats.h"
#include "qv8/widgets/gdiplus/ImageHeaderSize.h"

namespace qv8::gdiplus {

// ---- TGDIPPictureBase ----

std::unique_ptr<TGPImage> TGDIPPictureBase::Decode() const {
    if (FIsEmpty || FDatastream.isEmpty()) return nullptr;
    QByteArray copy;
    try {
        // Building from pointer and length makes a deep copy, so the allocation happens here,
        // inside the try; copying the QByteArray itself would only share its buffer.
        copy = QByteArray(FDatastream.constData(), FDatastream.size());
    } catch (const std::bad_alloc&) {
        throw Exception(QStringLiteral("Could not allocate memory for image"));
    }
    return std::make_unique<TGPImage>(copy);
}

bool TGDIPPictureBase::GetImageSizes() {
    const std::unique_ptr<TGPImage> image = Decode();
    if (!image) return false;
    FWidth = static_cast<int>(image->GetWidth());
    FHeight = static_cast<int>(image->GetHeight());
    return true;
}

void TGDIPPictureBase::LoadFromBytes(const QByteArray& bytes) {
    FDatastream = bytes;
    FIsEmpty = false;
    // An empty array still counts as loaded, but then nothing is decoded and the former width and
    // height stay.
    GetImageSizes();
    Changed();
}

void TGDIPPictureBase::LoadFromFile(const QString& fileName) {
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(fileName, kMaxPictureFileBytes);
    } catch (const Exception&) {
        // Only the flag changes: FDatastream keeps the bytes of the picture before, so readers
        // have to test FIsEmpty as well as the bytes.
        FIsEmpty = true;
        return;
    }
    FDatastream = std::move(bytes);
    FIsEmpty = false;
    try {
        // The OnClear handler runs with the new bytes already in place but the old size; a
        // std::exception it throws empties the picture just as a failed size does.
        FireClear();
        SizeAfterFileLoad(fileName);
    } catch (const std::exception&) {
        FIsEmpty = true;
        return;
    }
    Changed();
}

void TGDIPPictureBase::LoadFromResourceName(const QString& name) {
    if (const auto bytes = LoadRawResource(name)) LoadFromBytes(*bytes);
}

void TGDIPPictureBase::LoadFromResourceID(int id) { LoadFromBytes(LoadRawResource(id)); }

void TGDIPPictureBase::LoadFromURL(const QString& url) {
    const QString upper = url.toUpper();
    if (upper.startsWith(QLatin1String("RES://"))) {
        const QString rest = url.mid(6);
        if (!rest.isEmpty()) LoadFromResourceName(rest);
    } else if (upper.startsWith(QLatin1String("FILE://"))) {
        const QString rest = url.mid(7);
        if (!rest.isEmpty()) LoadFromFile(rest);
    }
}

void TGDIPPictureBase::Clear() {
    FDatastream.clear();
    FIsEmpty = true;
}

void TGDIPPictureBase::FireClear() {
    if (FOnClear) FOnClear(this);
}

void TGDIPPictureBase::AssignPicture(const TGraphic* source, bool anyGraphic) {
    // Set first so that a source no branch below accepts leaves the picture empty; GetImageSizes
    // at the end then finds nothing to decode.
    FIsEmpty = true;
    if (source == nullptr) {
        FDatastream.clear();
        Changed();
        FireClear();
        return;
    }
    if (source == this) {
        // Self-assignment has to restore the flag that was just overwritten; the bytes are
        // untouched.
        FIsEmpty = FDatastream.isEmpty();
    } else if (typeid(*source) == typeid(*this)) {
        // The types must match exactly, so the two picture classes do not meet here: between them
        // the bytes pass only when anyGraphic is true.
        FDatastream = static_cast<const TGDIPPictureBase*>(source)->FDatastream;
        FIsEmpty = FDatastream.isEmpty();
        Changed();
    } else if (anyGraphic || dynamic_cast<const TBitmap*>(source) != nullptr) {
        FDatastream = source->SaveToBytes();
        FIsEmpty = false;
        Changed();
    }
    GetImageSizes();
}

void TGDIPPictureBase::DrawOnCanvas(TCanvas& canvas, const TRect& rect, bool stretchBitmaps) const {
    if (FIsEmpty || FDatastream.isEmpty()) return;
    // A bitmap is drawn through the canvas's own bitmap, which decodes the
    // bytes itself; the format comes from the bytes' magic, as the decoded
    // image would answer it, so the picture is not decoded twice.
    if (TGPImage::FormatOf(FDatastream) == ifBMP) {
        TBitmap bitmap;
        try {
            bitmap.LoadFromBytes(FDatastream);
        } catch (const Exception&) {
            return;
        }
        // Bitmaps are drawn transparent on a canvas for both classes, whatever transparency
        // settings a TGpGDIPPicture carries.
        bitmap.SetTransparentMode(TTransparentMode::tmAuto);
        bitmap.SetTransparent(true);
        if (stretchBitmaps) canvas.StretchDraw(rect, bitmap);
        else canvas.Draw(rect.Left, rect.Top, bitmap);
        return;
    }
    const std::unique_ptr<TGPImage> image = Decode();
    if (!image) return;
    // The size members are mutable so that this const draw can refresh them; the bitmap path above
    // leaves them alone.
    FWidth = static_cast<int>(image->GetWidth());
    FHeight = static_cast<int>(image->GetHeight());
    TGPGraphics graphics(canvas);
    graphics.DrawImageRect(image.get(), rect.Left, rect.Top, rect.Width(), rect.Height());
}

// ---- TGDIPPicture ----

void TGDIPPicture::ReadData(const QByteArray& bytes) {
    FDatastream = bytes;
    FIsEmpty = false;
}

void TGDIPPicture::DrawImage(TGPGraphics& graphics, int x, int y) const {
    if (const std::unique_ptr<TGPImage> image = Decode()) graphics.DrawImage(image.get(), x, y);
}

void TGDIPPicture::DrawImageRect(TGPGraphics& graphics, int x, int y, int width, int height) const {
    if (const std::unique_ptr<TGPImage> image = Decode()) graphics.DrawImageRect(image.get(), x, y, width, height);
}

// ---- TGpGDIPPicture ----

namespace {

// The automatic key of a transparent bitmap, read from the image already
// decoded for the draw (the same bytes decode to the same pixels); none for
// an image without pixels.
std::optional<ARGB> BottomLeftPixel(const TGPImage& image) {
    const QImage& pixels = image.Image();
    // An image without pixels has height 0, which makes the row -1 and the position invalid.
    if (!pixels.valid(0, pixels.height() - 1)) return std::nullopt;
    return StraightPixel(pixels, 0, pixels.height() - 1);
}

}  // namespace

TGpGDIPPicture::TGpGDIPPicture() { SetTransparent(false); }

void TGpGDIPPicture::ReadData(const QByteArray& bytes) {
    // Empty input keeps the picture already loaded instead of clearing it.
    if (bytes.isEmpty()) return;
    FDatastream = bytes;
    FIsEmpty = false;
    GetImageSizes();
}

void TGpGDIPPicture::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    TGDIPPictureBase::LoadFromBytes(bytes);
}

namespace {

// The size the header states, by the file name's extension; none for bytes
// that do not decode, whose header promises a picture that is not there.
TImageHeaderSize ReadableHeaderSize(const QString& fileName, const QByteArray& bytes) {
    const TImageHeaderSize size = HeaderSizeByExtension(fileName, bytes);
    if (size == TImageHeaderSize{}) return size;
    // The decode serves only as a test of the bytes; the size answered is still the header's.
    TGPImage image(bytes);
    return image.GetLastStatus() == Ok ? size : TImageHeaderSize{};
}

}  // namespace

// The bytes just loaded are the file's: its header is read from them
// rather than from a second read of a file that may have changed since.
void TGpGDIPPicture::SizeAfterFileLoad(const QString& fileName) { StoreHeaderSize(fileName, FDatastream); }

bool TGpGDIPPicture::GetImageSizesFromFileName(const QString& fileName) {
    if (FIsEmpty || FDatastream.isEmpty()) return false;
    // The file's bytes stay local: only the size members change, and the loaded picture remains
    // what is drawn.
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(fileName, kMaxPictureFileBytes);
    } catch (const Exception&) {
        // Read as an empty file: a bitmap's missing header raises below.
    }
    StoreHeaderSize(fileName, bytes);
    return false;
}

void TGpGDIPPicture::StoreHeaderSize(const QString& fileName, const QByteArray& bytes) {
    const TImageHeaderSize size = ReadableHeaderSize(fileName, bytes);
    FWidth = size.Width;
    FHeight = size.Height;
}

void TGpGDIPPicture::GDIPDraw(TGPGraphics& graphics, const TRect& rect) {
    Draw(graphics,
         TGPRectF{static_cast<float>(rect.Left), static_cast<float>(rect.Top), static_cast<float>(rect.Width()),
                  static_cast<float>(rect.Height())},
         true);
}

void TGpGDIPPicture::GDIPDraw(TGPGraphics& graphics, const TGPRectF& rect) {
    // The flag must be cleared on the exception path too, or later calls of this overload would
    // return here without drawing.
    if (FDrawing) return;
    FDrawing = true;
    try {
        Draw(graphics, rect, false);
    } catch (...) {
        FDrawing = false;
        throw;
    }
    FDrawing = false;
}

void TGpGDIPPicture::Draw(TGPGraphics& graphics, const TGPRectF& destination, bool ownSizeForBitmaps) {
    const std::unique_ptr<TGPImage> image = Decode();
    if (!image) return;
    // The pixel-format members are filled only here, so their getters answer the initial values
    // until the picture has been drawn on a GDI+ surface.
    FHasAlpha = image->HasAlphaChannel();
    FHasPalette = image->HasPalette();
    FPixelDepth = image->GetPixelDepth();
    FPixelFormat = image->GetPixelFormat();
    FWidth = static_cast<int>(image->GetWidth());
    FHeight = static_cast<int>(image->GetHeight());
    if (image->GetFormat() == ifBMP && Transparent()) {
        // The set colour is the key in the non-automatic mode, and the fallback when an image has
        // no corner pixel. The same colour as both ends of the range removes exact matches only.
        ARGB key = ArgbFromColor(255, FBitmapTransparentColor);
        if (FBitmapTransparentMode == TTransparentMode::tmAuto) {
            if (const std::optional<ARGB> corner = BottomLeftPixel(*image)) key = *corner;
        }
        TGPImageAttributes attributes;
        attributes.SetColorKey(key, key);
        // A 32 x 32 bitmap sent to a 100 x 50 rectangle covers 32 x 32 at its top-left when
        // ownSizeForBitmaps is true, and is stretched to 100 x 50 when it is false.
        const TGPRectF target = ownSizeForBitmaps ? TGPRectF{destination.X, destination.Y, static_cast<float>(FWidth),
                                                             static_cast<float>(FHeight)}
                                                  : destination;
        graphics.DrawImage(image.get(), target, 0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight),
                           UnitPixel, &attributes);
        return;
    }
    graphics.DrawImageRect(image.get(), destination);
}

void TGpGDIPPicture::FillRect(TGPGraphics& graphics, const TGPRectF& rect) const {
    const std::unique_ptr<TGPImage> image = Decode();
    if (!image) return;
    const TGPTextureBrush brush(image.get(), WrapModeTile);
    graphics.FillRectangle(&brush, rect);
}

void TGpGDIPPicture::FillPath(TGPGraphics& graphics, const TGPGraphicsPath& path) const {
    const std::unique_ptr<TGPImage> image = Decode();
    if (!image) return;
    const TGPTextureBrush brush(image.get(), WrapModeTile);
    graphics.FillPath(&brush, &path);
}

}  // namespace qv8::gdiplus
