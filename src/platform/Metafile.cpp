/*
 * Records drawing as a QPicture, plays it back scaled, and converts it to and from enhanced
 * metafile bytes. Saving paints the recording onto a white raster page and encodes that page;
 * loading an enhanced metafile turns its played image into a new recording, while other data is
 * tried as a Qt picture. TMetafileCanvas does the recording itself, which is complete only once
 * the canvas is destroyed.
 */
#include "qv8/platform/Metafile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <optional>

#include "qv8/platform/EnhancedMetafile.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Graphic.h"
#include "qv8/platform/TextFile.h"

namespace qv8 {
namespace {

// The size that reaches from 0 to the last pixel; a file's bounds may end
// at the largest int, whose size an int cannot hold, so it is held there.
int ExtentTo(int last) { return static_cast<int>(std::min<qint64>(qint64{last} + 1, std::numeric_limits<int>::max())); }

}  // namespace

void TMetafile::Draw(QPainter& painter, const TRect& dest) const {
    if (FPicture.isNull() || FWidth <= 0 || FHeight <= 0) return;
    painter.save();
    // Translating before scaling keeps the offset in the painter's own units. A 200 x 100
    // recording drawn into a 100 x 50 rectangle is scaled by 0.5 both ways, and its origin still
    // lands on Left, Top.
    painter.translate(dest.Left, dest.Top);
    painter.scale(static_cast<double>(dest.Width()) / FWidth, static_cast<double>(dest.Height()) / FHeight);
    painter.drawPicture(0, 0, FPicture);
    painter.restore();
}

QByteArray TMetafile::EnhancedMetafile() const {
    // No larger than a reader takes back.
    if (FWidth <= 0 || FHeight <= 0 || FWidth > kMaxEnhancedMetafileSide || FHeight > kMaxEnhancedMetafileSide ||
        qint64{FWidth} * FHeight > kMaxEnhancedMetafilePixels)
        throw Exception(QStringLiteral("Cannot encode a metafile of %1 x %2 pixels").arg(FWidth).arg(FHeight));
    QImage page(FWidth, FHeight, QImage::Format_RGB32);
    if (page.isNull()) throw Exception(QStringLiteral("Cannot encode the metafile"));
    page.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the page before the page
        // is encoded.
        QPainter painter(&page);
        Draw(painter, {0, 0, FWidth, FHeight});
    }
    return EnhancedMetafileBytes(page, FCreator, FDescription);
}

void TMetafile::SaveToFile(const QString& fileName) const { SaveFileBytes(fileName, EnhancedMetafile()); }

void TMetafile::LoadFromFile(const QString& fileName) {
    // Read outside the try, so a read error keeps its own message; only a failure to parse is
    // reported as not being a metafile.
    QByteArray bytes = ReadFileBytes(fileName, kMaxPictureFileBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        LoadFromStream(buffer);
    } catch (const Exception&) {
        throw Exception(QStringLiteral("\"%1\" is not a metafile").arg(fileName));
    }
}

void TMetafile::LoadFromStream(QIODevice& stream) {
    // Peeking leaves the stream's position alone, so whichever branch follows reads from the first
    // byte.
    if (IsEnhancedMetafileStart(stream.peek(emf::kHeaderSize))) {
        const QByteArray bytes = stream.read(std::min(stream.bytesAvailable(), kMaxPictureFileBytes));
        const std::optional<QImage> played = EnhancedMetafilePicture(bytes);
        if (!played) throw Exception(QStringLiteral("The data is not a metafile"));
        TakePicture(*played);
        // Kept, so that the file saved again is the file read.
        const TEnhancedMetafileTexts texts = EnhancedMetafileTexts(bytes);
        SetCreatorAndDescription(texts.Creator, texts.Description);
        return;
    }
    // Loaded into a local picture first, so a failed load leaves the present recording, size and
    // texts untouched.
    QPicture picture;
    if (!picture.load(&stream)) throw Exception(QStringLiteral("The data is not a metafile"));
    SetCreatorAndDescription({}, {});
    FPicture = picture;
    const QRect bounds = picture.boundingRect();
    // The size runs from 0, not from the left edge of the bounds: a drawing at x = 10 that is 50
    // wide ends at pixel 59 and gives a width of 60.
    FWidth = ExtentTo(bounds.right());
    FHeight = ExtentTo(bounds.bottom());
}

void TMetafile::TakePicture(const QImage& image) {
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, image);
    }
    picture.setBoundingRect(image.rect());
    FPicture = picture;
    FWidth = image.width();
    FHeight = image.height();
}

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, const QString& creator, const QString& description)
    : FMetafile(metafile) {
    FMetafile.SetCreatorAndDescription(creator, description);
    // Starts from an empty picture, so any earlier recording is dropped while the nominal size
    // stays. The metafile is held by reference and must outlive this canvas.
    FMetafile.Picture() = QPicture();
    FPainter.begin(&FMetafile.Picture());
    FCanvas = std::make_unique<TCanvas>(FPainter);
}

TMetafileCanvas::~TMetafileCanvas() {
    // The canvas draws through FPainter, so it goes first; the painter must then end before the
    // picture is complete and its bounds are set.
    FCanvas.reset();
    FPainter.end();
    // The recording covers the nominal size, whatever was drawn.
    FMetafile.Picture().setBoundingRect(QRect(0, 0, FMetafile.Width(), FMetafile.Height()));
}

}  // namespace qv8
