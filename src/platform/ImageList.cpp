#include "qv8/platform/ImageList.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>

#include "qv8/platform/Canvas.h"

namespace qv8 {
namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Pixels at least this light (0..255 luminance) stay out of the disabled
// look, so a white page or lens leaves a hollow rather than a blot.
constexpr int kDisabledLightness = 192;

constexpr char kMagic[2] = {'I', 'L'};
constexpr quint16 kStreamVersion = 0x0101;
constexpr int kStreamHeaderSize = 12;

constexpr qint64 kMaxStreamedPixels = qint64{1} << 24;

// PNG encoders and decoders (libpng's default user limits, which Qt's PNG
// support keeps) refuse a picture wider or higher than this.
constexpr int kMaxPngSide = 1'000'000;

// Where the pictures stand in the list's PNG: side by side in one row
// while that row fits a PNG, as every list was written before rows were
// needed; otherwise in as few rows as fit, the rows of equal length but
// the last, which may be shorter.
struct TPictureGrid {
    int Columns;
    int Rows;

    TPictureGrid(int count, int width) {
        const int widest = std::max(1, kMaxPngSide / std::max(1, width));
        Rows = std::max(1, (count + widest - 1) / widest);
        Columns = std::max(1, (count + Rows - 1) / Rows);
    }
    QSize PngSize(int width, int height) const { return {Columns * width, Rows * height}; }
    QPoint Place(int index, int width, int height) const {
        return {index % Columns * width, index / Columns * height};
    }
};

// The most bytes a PNG of that size takes: four a pixel and a filter byte
// a line when nothing compresses, and 1/64 more for the heads of its
// chunks and of its stored deflate blocks.
qint64 MaxPngBytes(QSize size) {
    const qint64 raw = (qint64{size.width()} * 4 + 1) * size.height();
    return raw + raw / 64 + 4096;
}

}  // namespace

bool TCustomImageList::Streamable(int count, int width, int height) {
    if (count < 0 || count > kMaxStreamedPictures || width < 0 || width > kMaxStreamedSide || height < 0 ||
        height > kMaxStreamedSide)
        return false;
    return count == 0 || (width > 0 && height > 0 && qint64{width} * count * height <= kMaxStreamedPixels);
}

bool TCustomImageList::Write(QIODevice& device) const {
    if (!Streamable(Count(), FWidth, FHeight)) return false;
    std::array<char, kStreamHeaderSize> header{};
    header[0] = kMagic[0];
    header[1] = kMagic[1];
    const quint16 fields[] = {kStreamVersion, static_cast<quint16>(Count()), static_cast<quint16>(FWidth),
                              static_cast<quint16>(FHeight), 0};
    for (std::size_t i = 0; i < std::size(fields); ++i) qToLittleEndian(fields[i], header.data() + 2 + 2 * i);
    QByteArray png;
    if (!FImages.empty()) {
        const TPictureGrid grid(Count(), FWidth);
        QImage page(grid.PngSize(FWidth, FHeight), QImage::Format_ARGB32);
        page.fill(Qt::transparent);
        {
            QPainter painter(&page);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (int index = 0; index < Count(); ++index)
                painter.drawImage(grid.Place(index, FWidth, FHeight), Picture(index));
        }
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!page.save(&buffer, "PNG") || png.size() > MaxPngBytes(page.size())) return false;
    }
    char length[4];
    qToLittleEndian(static_cast<quint32>(png.size()), length);
    return device.write(header.data(), kStreamHeaderSize) == kStreamHeaderSize && device.write(length, 4) == 4 &&
           device.write(png) == png.size();
}

bool TCustomImageList::Read(QIODevice& device) {
    FImages.clear();
    const QByteArray header = device.read(kStreamHeaderSize + 4);
    if (header.size() != kStreamHeaderSize + 4 || header[0] != kMagic[0] || header[1] != kMagic[1]) return false;
    const auto field = [&](int at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const int count = field(4);
    const int width = field(6);
    const int height = field(8);
    const quint32 length = qFromLittleEndian<quint32>(header.constData() + kStreamHeaderSize);
    if (field(2) != kStreamVersion || !Streamable(count, width, height)) return false;
    if (count == 0) {
        if (length != 0) return false;
        SetSize(width, height);
        return true;
    }
    const TPictureGrid grid(count, width);
    const QSize pngSize = grid.PngSize(width, height);
    if (length > MaxPngBytes(pngSize)) return false;
    QByteArray png = device.read(length);
    if (png.size() != static_cast<qsizetype>(length)) return false;
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    if (reader.size() != pngSize) return false;
    QImage page;
    if (!reader.read(&page) || page.size() != pngSize) return false;
    SetSize(width, height);
    for (int index = 0; index < count; ++index)
        FImages.push_back(page.copy(QRect(grid.Place(index, width, height), QSize(width, height))).convertToFormat(kFormat));
    return true;
}

void TCustomImageList::SetSize(int width, int height) {
    FWidth = width;
    FHeight = height;
    FImages.clear();
}

int TCustomImageList::Add(const QImage& image) {
    FImages.push_back(image.scaled(FWidth, FHeight).convertToFormat(kFormat));
    return Count() - 1;
}

int TCustomImageList::AddMasked(const QImage& image, TColor maskColor) {
    if (image.isNull() || FWidth <= 0 || FHeight <= 0) return -1;
    const QRgb mask = ToQColor(maskColor).rgb() & 0xFFFFFF;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int first = Count();
    const int pieces = std::max(1, source.width() / FWidth);
    for (int piece = 0; piece < pieces; ++piece) {
        QImage picture(FWidth, FHeight, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < std::min(FHeight, source.height()); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < FWidth; ++x) {
                const int sx = piece * FWidth + x;
                if (sx >= source.width()) break;
                out[x] = (in[sx] & 0xFFFFFF) == mask ? 0 : in[sx];
            }
        }
        FImages.push_back(picture.convertToFormat(kFormat));
    }
    return first;
}

void TCustomImageList::Draw(QPainter& painter, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    painter.drawImage(x, y, FImages[static_cast<std::size_t>(index)]);
}

// The picture's darker opaque pixels in one colour, the rest transparent.
QImage TCustomImageList::DisabledSilhouette(int index, TColor color) const {
    const QImage& picture = FImages[static_cast<std::size_t>(index)];
    const QRgb ink = ToQColor(color).rgb() | 0xFF000000;
    QImage result(picture.size(), kFormat);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 && qGray(in[x]) < kDisabledLightness ? ink : 0;
    }
    return result;
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
    if (index < 0 || index >= Count()) return;
    QPainter& painter = canvas.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (enabled) {
        painter.drawImage(x, y, FImages[static_cast<std::size_t>(index)]);
        return;
    }
    painter.drawImage(x + 1, y + 1, DisabledSilhouette(index, clBtnHighlight));
    painter.drawImage(x, y, DisabledSilhouette(index, clBtnShadow));
}

}  // namespace qv8
