/*
 * Holds a picture as 32-bit RGB pixels, with its size counted in points and its pixels scaled by a
 * pixel ratio. The canvas paints straight on FImage, so the methods that replace FImage release
 * the canvas first and call Changed last. A null image stands for an empty bitmap, and loading,
 * resizing and assigning all keep to that.
 */
#include "qv8/platform/Bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "qv8/platform/BitmapFileLayout.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TransparentBitmap.h"

namespace qv8 {

TBitmap::TBitmap() : FCanvas(FImage) {}

TBitmap::TBitmap(int width, int height) : FCanvas(FImage) { SetSize(width, height); }

// The pixels a side of ratio times a number of points needs hold that many
// points: the pixels reach at most one point's pixels past them.
int TBitmap::Points(int pixels) const {
    const qreal ratio = PixelRatio();
    if (ratio == 1) return pixels;
    // Undoes the rounding up in Blank: 5 points at ratio 1.5 need 8 pixels, and 8 / 1.5 = 5.33
    // gives 5 again. The small addend saves a quotient that falls just short of a whole number.
    return static_cast<int>(std::floor(pixels / ratio + 1e-9));
}

// A black picture of the size in points, at the bitmap's pixel ratio.
QImage TBitmap::Blank(int width, int height) const {
    if (width <= 0 || height <= 0) return QImage();
    QImage image(static_cast<int>(std::ceil(width * FPixelRatio)), static_cast<int>(std::ceil(height * FPixelRatio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(FPixelRatio);
    image.fill(Qt::black);
    return image;
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    FCanvas.Release();
    QImage resized = Blank(width, height);
    if (!resized.isNull() && !FImage.isNull()) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Drawn unscaled at the top left: a smaller size cuts the picture and a larger one leaves
        // black around it.
        painter.drawImage(0, 0, FImage);
    }
    FImage = resized;
    Changed();
}

// Keeps the size in points and scales the picture to the new pixels: 100 points go from 150 pixels
// at 1.5 to 200 at 2.
void TBitmap::SetPixelRatio(qreal value) {
    if (value <= 0 || value == PixelRatio()) return;
    const int width = Width();
    const int height = Height();
    // Stored even when there is no image yet, so the next Blank uses it.
    FPixelRatio = value;
    if (FImage.isNull()) return;
    FCanvas.Release();
    QImage resampled = Blank(width, height);
    QPainter painter(&resampled);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, width, height), FImage);
    // Ended by hand because the painter is still in scope when its image is handed over.
    painter.end();
    FImage = resampled;
    Changed();
}

void TBitmap::SetImage(const QImage& image) {
    FCanvas.Release();
    // Other formats are converted because SetMonochrome walks the lines as 32-bit pixels.
    FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    if (!FImage.isNull()) FPixelRatio = FImage.devicePixelRatio();
    if (Monochrome()) {
        // SetMonochrome returns at once when the value is unchanged, so it is switched off and on
        // to reduce the new pixels too.
        FCanvas.SetMonochrome(false);
        SetMonochrome(true);
    }
    Changed();
}

void TBitmap::SetMonochrome(bool value) {
    if (value == Monochrome()) return;
    FCanvas.SetMonochrome(value);
    // Switching off leaves the pixels black and white; the colours are not kept anywhere.
    if (!value || FImage.isNull()) return;
    FCanvas.Release();
    for (int y = 0; y < FImage.height(); ++y) {
        // Only pure white stays white; 0xFEFFFF already turns black.
        auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
        for (int x = 0; x < FImage.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFF : 0xFF000000;
    }
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
    if (value == FTransparentMode) return;
    FTransparentMode = value;
    Changed();
}

// Without a fixed colour, the bottom left pixel decides, so drawing there changes what is
// transparent. An empty bitmap gives black.
TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    if (FImage.isNull()) return clBlack;
    return FromQColor(FImage.pixelColor(0, FImage.height() - 1));
}

void TBitmap::SetTransparentColor(TColor value) {
    if (value == FTransparentColor && FTransparentMode == TTransparentMode::tmFixed) return;
    FTransparentColor = value;
    FTransparentMode = value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    FCanvas.Release();
    // Shares the pixels until either side draws: an image detaches before
    // it is painted on, and one being painted on is copied at once.
    FImage = source.FImage;
    FPixelRatio = source.FPixelRatio;
    // Sets the canvas's flag alone; the pixels are taken as they are, without the pass
    // SetMonochrome makes.
    FCanvas.SetMonochrome(source.Monochrome());
    FTransparentMode = source.FTransparentMode;
    FTransparentColor = source.FTransparentColor;
    if (source.Transparent() != Transparent()) SetTransparent(source.Transparent());
    Changed();
}

// Another kind of graphic is drawn into a fresh image at this bitmap's own pixel ratio. A null or
// empty source leaves the bitmap empty.
void TBitmap::Assign(const TGraphic* source) {
    if (source == this) return;
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        Assign(*bitmap);
        return;
    }
    FCanvas.Release();
    FImage = QImage();
    if (source != nullptr && !source->Empty()) {
        FImage = Blank(source->Width(), source->Height());
        // Blank gives black; white is put under the source for the parts it does not cover.
        FImage.fill(Qt::white);
        source->Draw(FCanvas, Rect(0, 0, source->Width(), source->Height()));
        FCanvas.Release();
    }
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
    const TRect whole = Rect(0, 0, Width(), Height());
    if (Empty()) return;
    if (Transparent()) StretchBitmapTransparent(canvas, *this, rect, whole, TransparentColor());
    else canvas.CopyRect(rect, FCanvas, whole);
}

QByteArray TBitmap::SaveToBytes() const {
    QByteArray bytes;
    if (FImage.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FImage.save(&buffer, "BMP");
    return bytes;
}

// The image is replaced only after the bytes have been decoded, so a failed load raises and leaves
// the old picture in place.
void TBitmap::LoadFromBytes(const QByteArray& bytes) {
    // RefuseOtherPicture raises on both its paths, so the lines below see only data that starts
    // with "BM".
    if (!bytes.startsWith("BM")) RefuseOtherPicture(bytes);
    QImage image;
    if (BitmapPixelsMissing(bytes) || !image.loadFromData(bytes, "BMP"))
        throw Exception(QStringLiteral("Bitmap image is not valid"));
    SetImage(image);
}

// A bitmap reads bitmap files only; given another picture, it says which.
void TBitmap::RefuseOtherPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is found from the content, so PNG bytes give "the picture is PNG"; unknown
    // content gives an empty name.
    const QByteArray format = QImageReader::imageFormat(&buffer).toUpper();
    if (format.isEmpty()) throw Exception(QStringLiteral("Bitmap image is not valid"));
    throw Exception(QStringLiteral("Not a bitmap file: the picture is %1").arg(QString::fromLatin1(format)));
}

}  // namespace qv8
