#include "qv8/platform/EnhancedMetafile.h"

#include <QPainter>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qv8 {
namespace {

using namespace emf;

// The reference device: 96 dots per inch exactly (1920 px = 508 mm).
constexpr qint32 kDeviceWidthPixels = 1920;
constexpr qint32 kDeviceHeightPixels = 1440;
constexpr qint32 kDeviceWidthMillimetres = 508;
constexpr qint32 kDeviceHeightMillimetres = 381;
constexpr qint32 kPixelsPerMetre = 3780;  // 96 dots per inch

// Hundredths of a millimetre from pixels at 96 dots per inch.
qint32 HundredthsOfMillimetre(int pixels) { return static_cast<qint32>(std::lround(pixels * 2540.0 / 96.0)); }

int RowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

class TRecordWriter {
public:
    QByteArray Bytes;

    void U16(quint16 value) { Append(qToLittleEndian(value)); }
    void U32(quint32 value) { Append(qToLittleEndian(value)); }
    void I32(qint32 value) { Append(qToLittleEndian(value)); }
    void Rect(qint32 left, qint32 top, qint32 right, qint32 bottom) {
        I32(left);
        I32(top);
        I32(right);
        I32(bottom);
    }
    void PadToFour() {
        while (Bytes.size() % 4 != 0) Bytes.append('\0');
    }
    void PatchU32(qsizetype at, quint32 value) {
        const quint32 little = qToLittleEndian(value);
        std::memcpy(Bytes.data() + at, &little, sizeof little);
    }

private:
    template <typename T>
    void Append(T value) {
        Bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
};

// UTF-16 text of the header: the creator, a null, the description, two
// nulls; empty when there is neither.
QByteArray DescriptionText(const QString& creator, const QString& description) {
    if (creator.isEmpty() && description.isEmpty()) return {};
    const QString text = creator + QChar(0) + description + QChar(0) + QChar(0);
    QByteArray bytes;
    for (QChar c : text) {
        const quint16 little = qToLittleEndian(c.unicode());
        bytes.append(reinterpret_cast<const char*>(&little), 2);
    }
    return bytes;
}

void WriteHeader(TRecordWriter& out, int width, int height, const QByteArray& description) {
    const quint32 size = static_cast<quint32>(kHeaderSize + description.size() + (4 - description.size() % 4) % 4);
    out.U32(kHeader);
    out.U32(size);
    out.Rect(0, 0, width - 1, height - 1);
    out.Rect(0, 0, HundredthsOfMillimetre(width) - 1, HundredthsOfMillimetre(height) - 1);
    out.U32(kSignature);
    out.U32(kVersion);
    out.U32(0);  // file size, patched at the end
    out.U32(3);  // records
    out.U16(1);  // handles: the reserved one
    out.U16(0);
    out.U32(static_cast<quint32>(description.size() / 2));
    out.U32(description.isEmpty() ? 0 : kHeaderSize);
    out.U32(0);  // palette entries
    out.I32(kDeviceWidthPixels);
    out.I32(kDeviceHeightPixels);
    out.I32(kDeviceWidthMillimetres);
    out.I32(kDeviceHeightMillimetres);
    out.U32(0);  // pixel format size
    out.U32(0);  // pixel format offset
    out.U32(0);  // no OpenGL records
    out.I32(kDeviceWidthMillimetres * 1000);
    out.I32(kDeviceHeightMillimetres * 1000);
    out.Bytes.append(description);
    out.PadToFour();
}

void WriteStretchDIBits(TRecordWriter& out, const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const int rowBytes = RowBytes(width, 24);
    const quint32 bitsSize = static_cast<quint32>(rowBytes) * static_cast<quint32>(height);
    out.U32(kStretchDIBits);
    out.U32(static_cast<quint32>(kStretchDIBitsSize + kBitmapInfoSize) + bitsSize);
    out.Rect(0, 0, width - 1, height - 1);
    out.I32(0);  // destination x, y
    out.I32(0);
    out.I32(0);  // source x, y, width, height
    out.I32(0);
    out.I32(width);
    out.I32(height);
    out.U32(kStretchDIBitsSize);
    out.U32(kBitmapInfoSize);
    out.U32(kStretchDIBitsSize + kBitmapInfoSize);
    out.U32(bitsSize);
    out.U32(0);  // DIB_RGB_COLORS
    out.U32(kSourceCopy);
    out.I32(width);  // destination width, height
    out.I32(height);
    // BITMAPINFOHEADER: bottom-up, 24 bits, uncompressed.
    out.U32(kBitmapInfoSize);
    out.I32(width);
    out.I32(height);
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(bitsSize);
    out.I32(kPixelsPerMetre);
    out.I32(kPixelsPerMetre);
    out.U32(0);
    out.U32(0);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const uchar* source = rgb.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(source[3 * x + 2]);  // blue, green, red
            row[3 * x + 1] = static_cast<char>(source[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(source[3 * x]);
        }
        out.Bytes.append(row);
    }
}

void WriteEndOfFile(TRecordWriter& out) {
    out.U32(kEndOfFile);
    out.U32(kEndOfFileSize);
    out.U32(0);   // palette entries
    out.U32(16);  // palette offset
    out.U32(kEndOfFileSize);
}

// ---- Reading ----

class TRecordReader {
public:
    TRecordReader(const QByteArray& bytes, qsizetype start, qsizetype size) : FBytes(bytes), FStart(start), FSize(size) {}

    bool Has(qsizetype offset, qsizetype size) const { return offset >= 0 && size >= 0 && offset <= FSize - size; }
    quint32 U32(qsizetype offset) const { return qFromLittleEndian<quint32>(FBytes.constData() + FStart + offset); }
    qint32 I32(qsizetype offset) const { return qFromLittleEndian<qint32>(FBytes.constData() + FStart + offset); }
    quint16 U16(qsizetype offset) const { return qFromLittleEndian<quint16>(FBytes.constData() + FStart + offset); }
    const uchar* Data(qsizetype offset) const {
        return reinterpret_cast<const uchar*>(FBytes.constData() + FStart + offset);
    }

private:
    const QByteArray& FBytes;
    qsizetype FStart;
    qsizetype FSize;
};

bool SideFits(qint64 side) { return side > 0 && side <= kMaxEnhancedMetafileSide; }

// The bitmap of a device-independent bitmap record; null when it is of a
// kind this reader does not draw or does not fit in its record.
QImage BitmapOf(const TRecordReader& record) {
    const quint32 infoOffset = record.U32(48);
    const quint32 infoSize = record.U32(52);
    const quint32 bitsOffset = record.U32(56);
    const quint32 bitsSize = record.U32(60);
    if (infoSize < kBitmapInfoSize || !record.Has(infoOffset, kBitmapInfoSize) || !record.Has(bitsOffset, bitsSize))
        return {};
    const qint32 width = record.I32(infoOffset + 4);
    const qint32 signedHeight = record.I32(infoOffset + 8);
    const quint16 bitsPerPixel = record.U16(infoOffset + 14);
    const quint32 compression = record.U32(infoOffset + 16);
    const qint64 height = std::llabs(static_cast<qint64>(signedHeight));
    if (!SideFits(width) || !SideFits(height) || qint64{width} * height > kMaxEnhancedMetafilePixels) return {};
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || compression != 0) return {};
    const int rowBytes = RowBytes(width, bitsPerPixel);
    if (qint64{rowBytes} * height > bitsSize) return {};
    QImage image(width, static_cast<int>(height), QImage::Format_RGB32);
    const int bytesPerPixel = bitsPerPixel / 8;
    for (int row = 0; row < height; ++row) {
        const uchar* source = record.Data(bitsOffset + qint64{rowBytes} * row);
        const int y = signedHeight > 0 ? static_cast<int>(height) - 1 - row : row;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* pixel = source + bytesPerPixel * x;
            target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
        }
    }
    return image;
}

// The pixels [First, Last) one side of a rectangle covers. A negative size
// reaches back from the start and, as GDI places a mirrored copy, takes in
// the start's own pixel: (63, -64) covers 0 to 63, as (0, 64) does.
struct TSpan {
    qint64 First, Last;
};

TSpan SpanOf(qint64 start, qint64 size) {
    if (size < 0) return {start + size + 1, start + 1};
    return {start, start + size};
}

// A rectangle of a record, in 64 bits; a negative width or height draws
// the bitmap mirrored or flipped.
struct TRecordRect {
    qint64 X, Y, Width, Height;

    // Every edge within kMaxEnhancedMetafileCoordinate of the origin, so
    // that no edge or size computed from them leaves the integer range.
    bool Fits() const {
        const auto near = [](qint64 value) { return std::abs(value) <= kMaxEnhancedMetafileCoordinate; };
        return near(X) && near(Y) && near(X + Width) && near(Y + Height);
    }
    bool Empty() const { return Width == 0 || Height == 0; }
    // The pixels it covers, whatever the signs of its sides.
    QRect Rect() const {
        const TSpan across = SpanOf(X, Width);
        const TSpan down = SpanOf(Y, Height);
        return {static_cast<int>(across.First), static_cast<int>(down.First), static_cast<int>(across.Last - across.First),
                static_cast<int>(down.Last - down.First)};
    }
    // The pixels it covers of the page.
    qint64 AreaOn(const QSize& page) const {
        const auto covered = [](TSpan span, qint64 side) {
            return std::clamp(span.Last, qint64{0}, side) - std::clamp(span.First, qint64{0}, side);
        };
        return covered(SpanOf(X, Width), page.width()) * covered(SpanOf(Y, Height), page.height());
    }
};

// The page of the file: its size, and where its top-left lies in the
// records' coordinates.
struct TPage {
    QSize Size;
    qint64 Left, Top;
};

// A stretch record's rectangles: the source in the bitmap, the
// destination on the page.
struct TStretchPlacement {
    TRecordRect Source, Target;
};

TStretchPlacement PlacementOf(const TRecordReader& record, const TPage& page) {
    return {{record.I32(32), record.I32(36), record.I32(40), record.I32(44)},
            {record.I32(24) - page.Left, record.I32(28) - page.Top, record.I32(72), record.I32(76)}};
}

// The stretch records to play, in file order; none when the file is to be
// refused: a record runs past the end or is shorter than its kind, no end
// record comes, a rectangle does not fit, or the records cover more of the
// page than the bound. Checked before anything is drawn, so a refused file
// costs no drawing.
std::optional<std::vector<TRecordReader>> StretchRecords(const QByteArray& bytes, const TPage& page) {
    const TRecordReader file(bytes, 0, bytes.size());
    qint64 areaLeft = kMaxEnhancedMetafilePagesDrawn * page.Size.width() * page.Size.height();
    std::vector<TRecordReader> records;
    for (qsizetype at = 0; file.Has(at, 8);) {
        const quint32 type = file.U32(at);
        const quint32 size = file.U32(at + 4);
        if (size < 8 || size % 4 != 0 || !file.Has(at, size)) return std::nullopt;
        if (type == kEndOfFile) return records;
        if (type == kStretchDIBits) {
            const TRecordReader record(bytes, at, size);
            if (size < kStretchDIBitsSize) return std::nullopt;
            const TStretchPlacement placement = PlacementOf(record, page);
            if (!placement.Source.Fits() || !placement.Target.Fits()) return std::nullopt;
            areaLeft -= placement.Target.AreaOn(page.Size);
            if (areaLeft < 0) return std::nullopt;
            records.push_back(record);
        }
        at += size;
    }
    return std::nullopt;
}

// The part of the bitmap a record copies, mirrored across or flipped over
// where the source's and the destination's sides differ in sign, as GDI
// copies it.
void DrawStretchDIBits(QPainter& painter, const TRecordReader& record, const TPage& page) {
    const TStretchPlacement placement = PlacementOf(record, page);
    const TRecordRect& source = placement.Source;
    const TRecordRect& target = placement.Target;
    if (source.Empty() || target.Empty()) return;
    QImage bitmap = BitmapOf(record);
    if (bitmap.isNull()) return;
    QRect from = source.Rect();
    const bool across = (source.Width < 0) != (target.Width < 0);
    const bool over = (source.Height < 0) != (target.Height < 0);
    if (across || over) {
        bitmap = bitmap.mirrored(across, over);
        if (across) from.moveLeft(bitmap.width() - 1 - from.right());
        if (over) from.moveTop(bitmap.height() - 1 - from.bottom());
    }
    painter.drawImage(target.Rect(), bitmap, from);
}

}  // namespace

QByteArray EnhancedMetafileBytes(const QImage& picture, const QString& creator, const QString& description) {
    TRecordWriter out;
    WriteHeader(out, picture.width(), picture.height(), DescriptionText(creator, description));
    WriteStretchDIBits(out, picture);
    WriteEndOfFile(out);
    out.PatchU32(48, static_cast<quint32>(out.Bytes.size()));
    return out.Bytes;
}

bool IsEnhancedMetafileStart(const QByteArray& bytes) {
    const TRecordReader file(bytes, 0, bytes.size());
    return file.Has(0, 44) && file.U32(0) == kHeader && file.U32(40) == kSignature;
}

std::optional<QImage> EnhancedMetafilePicture(const QByteArray& bytes) {
    const TRecordReader file(bytes, 0, bytes.size());
    if (!file.Has(0, 88) || !IsEnhancedMetafileStart(bytes)) return std::nullopt;
    const qint64 left = file.I32(8), top = file.I32(12), right = file.I32(16), bottom = file.I32(20);
    const qint64 width = right - left + 1;
    const qint64 height = bottom - top + 1;
    if (!SideFits(width) || !SideFits(height) || width * height > kMaxEnhancedMetafilePixels) return std::nullopt;
    const TPage page{QSize(static_cast<int>(width), static_cast<int>(height)), left, top};
    const std::optional<std::vector<TRecordReader>> records = StretchRecords(bytes, page);
    if (!records) return std::nullopt;
    QImage picture(page.Size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const TRecordReader& record : *records) DrawStretchDIBits(painter, record, page);
    return picture;
}

TEnhancedMetafileTexts EnhancedMetafileTexts(const QByteArray& bytes) {
    const TRecordReader file(bytes, 0, bytes.size());
    if (!file.Has(0, 88) || !IsEnhancedMetafileStart(bytes)) return {};
    const qint64 headerSize = file.U32(4);
    const qint64 characters = file.U32(60);
    const qint64 offset = file.U32(64);
    if (characters == 0 || offset + 2 * characters > std::min<qint64>(headerSize, bytes.size())) return {};
    QString text(static_cast<qsizetype>(characters), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(file.U16(offset + 2 * i));
    const QStringList parts = text.split(QChar(0));
    return {parts.value(0), parts.value(1)};
}

}  // namespace qv8
