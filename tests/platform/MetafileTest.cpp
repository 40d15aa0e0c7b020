#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtEndian>

#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "qv8/platform/EnhancedMetafile.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Metafile.h"

namespace qv8 {
namespace {

QByteArray PictureBytes(const QRect& drawn = QRect(0, 0, 10, 5)) {
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(drawn, Qt::red);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer);
    return bytes;
}

void Load(TMetafile& metafile, const QByteArray& bytes) {
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    metafile.LoadFromStream(stream);
}

TEST(Metafile, ARecordingReadFromAStreamTakesItsSizeFromItsBounds) {
    TMetafile metafile;
    Load(metafile, PictureBytes());
    EXPECT_FALSE(metafile.Empty());
    EXPECT_EQ(metafile.Width(), 10);
    EXPECT_EQ(metafile.Height(), 5);

    EXPECT_THROW(Load(metafile, QByteArrayLiteral("not a recording")), Exception);
    EXPECT_EQ(metafile.Width(), 10);  // left as it was
}

TEST(Metafile, BoundsEndingAtTheLargestIntGiveTheLargestSize) {
    TMetafile metafile;
    Load(metafile, PictureBytes(QRect(QPoint(INT_MAX - 4, INT_MAX - 4), QPoint(INT_MAX, INT_MAX))));
    EXPECT_EQ(metafile.Width(), INT_MAX);
    EXPECT_EQ(metafile.Height(), INT_MAX);
}

// ---- The enhanced metafile file ----

quint32 U32At(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
qint32 I32At(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<qint32>(bytes.constData() + at); }
quint16 U16At(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

// A 30 x 20 recording: blue, with a red square at (5, 4)..(9, 8).
TMetafile RecordedMetafile(const QString& description = QString()) {
    TMetafile metafile(30, 20);
    TMetafileCanvas canvas(metafile, QStringLiteral("Varnex"), description);
    canvas.Canvas().Painter().fillRect(0, 0, 30, 20, Qt::blue);
    canvas.Canvas().Painter().fillRect(5, 4, 5, 5, Qt::red);
    return metafile;
}

TEST(EnhancedMetafile, HeaderStatesBoundsFrameSizeRecordsAndCreator) {
    const QByteArray bytes = RecordedMetafile().EnhancedMetafile();
    ASSERT_GE(bytes.size(), emf::kHeaderSize);
    EXPECT_EQ(U32At(bytes, 0), emf::kHeader);
    const quint32 headerSize = U32At(bytes, 4);
    // Bounds in pixels and frame in hundredths of a millimetre, both inclusive.
    EXPECT_EQ((std::vector<qint32>{I32At(bytes, 8), I32At(bytes, 12), I32At(bytes, 16), I32At(bytes, 20)}),
              (std::vector<qint32>{0, 0, 29, 19}));
    EXPECT_EQ((std::vector<qint32>{I32At(bytes, 24), I32At(bytes, 28), I32At(bytes, 32), I32At(bytes, 36)}),
              (std::vector<qint32>{0, 0, 793, 528}));  // 30 px = 7.9375 mm, 20 px = 5.2917 mm at 96 dpi
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(U32At(bytes, 44), 0x10000u);
    EXPECT_EQ(U32At(bytes, 48), static_cast<quint32>(bytes.size()));
    EXPECT_EQ(U32At(bytes, 52), 3u);
    EXPECT_GE(U16At(bytes, 56), 1);
    // "Varnex", a null, no description, two nulls; as UTF-16.
    const quint32 characters = U32At(bytes, 60);
    const quint32 offset = U32At(bytes, 64);
    EXPECT_EQ(characters, 9u);
    ASSERT_LE(offset + 2 * characters, headerSize);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + offset), characters),
              QStringLiteral("Varnex") + QChar(0) + QChar(0) + QChar(0));
    // The reference device: pixels and millimetres at 96 dpi, micrometres.
    EXPECT_EQ(I32At(bytes, 72) * 254, I32At(bytes, 80) * 960);
    EXPECT_EQ(I32At(bytes, 100), I32At(bytes, 80) * 1000);
    EXPECT_EQ(headerSize % 4, 0u);
    EXPECT_GE(headerSize, static_cast<quint32>(emf::kHeaderSize));
}

TEST(EnhancedMetafile, RecordsAreThePictureAsABitmapAndTheEnd) {
    const QByteArray bytes = RecordedMetafile(QStringLiteral("vPlot")).EnhancedMetafile();
    std::vector<quint32> types;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const quint32 size = U32At(bytes, at + 4);
        ASSERT_EQ(size % 4, 0u);
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + size, bytes.size());
        types.push_back(U32At(bytes, at));
        if (types.back() == emf::kStretchDIBits) {
            const QByteArray record = bytes.mid(at, size);
            EXPECT_EQ(I32At(record, 16), 29);  // bounds right, bottom
            EXPECT_EQ(I32At(record, 20), 19);
            EXPECT_EQ(I32At(record, 40), 30);  // source width, height
            EXPECT_EQ(I32At(record, 44), 20);
            EXPECT_EQ(U32At(record, 68), emf::kSourceCopy);
            EXPECT_EQ(I32At(record, 72), 30);  // destination width, height
            EXPECT_EQ(I32At(record, 76), 20);
            const quint32 info = U32At(record, 48);
            const quint32 bits = U32At(record, 56);
            EXPECT_EQ(U32At(record, 52), 40u);
            EXPECT_EQ(I32At(record, info + 4), 30);
            EXPECT_EQ(I32At(record, info + 8), 20);  // bottom-up
            EXPECT_EQ(U16At(record, info + 14), 24);
            const quint32 rowBytes = 92;  // 30 x 3 bytes, padded to four
            EXPECT_EQ(U32At(record, 60), rowBytes * 20);
            EXPECT_EQ(bits + rowBytes * 20, size);
            // Row 0 of the bitmap is the picture's bottom row: blue (BGR).
            EXPECT_EQ(record.mid(bits, 3), QByteArray("\xFF\x00\x00", 3));
            // Picture row 6 (bitmap row 13), column 7: red.
            EXPECT_EQ(record.mid(bits + rowBytes * 13 + 3 * 7, 3), QByteArray("\x00\x00\xFF", 3));
        }
        if (types.back() == emf::kEndOfFile) {
            EXPECT_EQ(size, 20u);
        }
        at += size;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(types, (std::vector<quint32>{emf::kHeader, emf::kStretchDIBits, emf::kEndOfFile}));
}

TEST(EnhancedMetafile, ASavedFileReadsBackAsThePicture) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.emf"));
    RecordedMetafile().SaveToFile(path);
    TMetafile read;
    read.LoadFromFile(path);
    EXPECT_EQ(read.Width(), 30);
    EXPECT_EQ(read.Height(), 20);
    QImage played(30, 20, QImage::Format_RGB32);
    QPainter painter(&played);
    read.Draw(painter, {0, 0, 30, 20});
    painter.end();
    EXPECT_EQ(played.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(played.pixel(7, 6), qRgb(255, 0, 0));
}

TEST(EnhancedMetafile, CutOrDamagedFilesAreRefused) {
    const QByteArray whole = RecordedMetafile().EnhancedMetafile();
    EXPECT_TRUE(EnhancedMetafilePicture(whole).has_value());
    QByteArray noEnd = whole.left(whole.size() - 20);
    QByteArray cut = whole.left(whole.size() - 50);
    QByteArray oddSize = whole;
    qToLittleEndian<quint32>(7, oddSize.data() + 4);
    QByteArray huge = whole;
    qToLittleEndian<qint32>(1'000'000, huge.data() + 16);
    for (const QByteArray& bytes : {noEnd, cut, oddSize, huge, QByteArray("not a metafile")}) {
        EXPECT_FALSE(EnhancedMetafilePicture(bytes).has_value());
        TMetafile metafile(3, 3);
        EXPECT_THROW(Load(metafile, bytes), Exception);
        EXPECT_EQ(metafile.Width(), 3);
    }
}

// ---- Files of many stretch records ----

// Where a record copies its bitmap from and to: the destination in the
// page's coordinates, the source in the bitmap's.
struct TStretch {
    qint32 X, Y, Width, Height;
    qint32 SourceX = 0, SourceY = 0, SourceWidth = 2, SourceHeight = 2;
};

QImage RedBitmap() {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    return red;
}

// A metafile of a width x height page at (left, top) with one record per
// stretch, each copying the bitmap (a red 2 x 2 one unless given).
QByteArray MetafileOfStretches(int width, int height, const std::vector<TStretch>& stretches, qint32 left = 0,
                               qint32 top = 0, const QImage& bitmap = RedBitmap()) {
    const QByteArray one = EnhancedMetafileBytes(bitmap, QString(), QString());
    QByteArray header = one.left(emf::kHeaderSize);
    const QByteArray record = one.mid(emf::kHeaderSize, U32At(one, emf::kHeaderSize + 4));
    const QByteArray end = one.right(emf::kEndOfFileSize);
    qToLittleEndian<qint32>(left, header.data() + 8);
    qToLittleEndian<qint32>(top, header.data() + 12);
    qToLittleEndian<qint32>(left + width - 1, header.data() + 16);
    qToLittleEndian<qint32>(top + height - 1, header.data() + 20);
    QByteArray bytes = header;
    for (const TStretch& s : stretches) {
        QByteArray placed = record;
        for (const auto& [at, value] : std::vector<std::pair<int, qint32>>{{24, s.X},
                                                                           {28, s.Y},
                                                                           {72, s.Width},
                                                                           {76, s.Height},
                                                                           {32, s.SourceX},
                                                                           {36, s.SourceY},
                                                                           {40, s.SourceWidth},
                                                                           {44, s.SourceHeight}})
            qToLittleEndian<qint32>(value, placed.data() + at);
        bytes += placed;
    }
    return bytes + end;
}

// A record whose rectangles reach beyond any page, or whose edges would
// overflow the integer range, refuses the file; one that fits plays at its
// place on the page.
TEST(EnhancedMetafile, RecordsWhoseRectanglesDoNotFitAreRefused) {
    const struct {
        const char* Name;
        TStretch Stretch;
        qint32 Left = 0;
    } refused[] = {
        {"destination at the largest int, size the smallest", {INT_MAX, 0, INT_MIN, 2}},
        {"source at the largest int", {0, 0, 2, 2, INT_MAX, 0, 4, 4}},
        {"destination size the largest int", {0, 0, INT_MAX, INT_MAX}},
        {"destination far from a page at the smallest int", {INT_MAX, 0, 2, 2}, INT_MIN},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(EnhancedMetafilePicture(MetafileOfStretches(8, 8, {c.Stretch}, c.Left)).has_value()) << c.Name;

    const std::optional<QImage> placed = EnhancedMetafilePicture(MetafileOfStretches(8, 8, {{2, 2, 4, 4}}, -5));
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->pixel(7, 5), qRgb(255, 0, 0));
    EXPECT_EQ(placed->pixel(5, 5), qRgb(255, 255, 255));
}

// A 64 x 64 tile: blue, its top-left 8 x 8 corner red.
QImage MarkedTile() {
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tile.setPixel(x, y, qRgb(255, 0, 0));
    return tile;
}

// A 1024 x 768 page tiled once by 192 records of the marked tile, each
// drawn mirrored (a negative width) and flipped (a negative height) as
// asked: a mirrored side starts at its tile's last pixel, as GDI's own
// mirrored copies do, so that it covers its tile and no other.
QByteArray PageOfTiles(bool mirrored, bool flipped) {
    std::vector<TStretch> tiles;
    for (int top = 0; top < 768; top += 64)
        for (int left = 0; left < 1024; left += 64)
            tiles.push_back({mirrored ? left + 63 : left, flipped ? top + 63 : top, mirrored ? -64 : 64,
                             flipped ? -64 : 64, 0, 0, 64, 64});
    return MetafileOfStretches(1024, 768, tiles, 0, 0, MarkedTile());
}

TEST(EnhancedMetafile, MirroredAndFlippedTilesDrawTheirBitmapTurnedOnTheirOwnTile) {
    const struct {
        const char* Name;
        bool Mirrored, Flipped;
        QPoint Corner;  // where the tile's red corner lies in it
    } cases[] = {
        {"as it is", false, false, {0, 0}},
        {"flipped", false, true, {0, 63}},
        {"mirrored", true, false, {63, 0}},
        {"mirrored and flipped", true, true, {63, 63}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<QImage> page = EnhancedMetafilePicture(PageOfTiles(c.Mirrored, c.Flipped));
        ASSERT_TRUE(page.has_value());
        int red = 0;
        int white = 0;
        for (int y = 0; y < page->height(); ++y)
            for (int x = 0; x < page->width(); ++x) {
                red += page->pixel(x, y) == qRgb(255, 0, 0);
                white += page->pixel(x, y) == qRgb(255, 255, 255);
            }
        EXPECT_EQ(white, 0);  // every tile in its place, none beside
        EXPECT_EQ(red, 192 * 64);
        for (const QPoint tile : {QPoint(0, 0), QPoint(960, 0), QPoint(448, 320), QPoint(960, 704)}) {
            const QPoint corner = tile + c.Corner;
            EXPECT_EQ(page->pixel(corner), qRgb(255, 0, 0)) << corner.x() << ", " << corner.y();
            EXPECT_EQ(page->pixel(tile + QPoint(63, 63) - c.Corner), qRgb(0, 0, 255));
        }
    }
}

// The records of a file together cover at most sixteen times its page, what
// falls beside the page not counted, and a mirrored or flipped side counts
// by its size: a background under a few full-page layers plays, while a few
// hundred bytes of tiny bitmaps stretched over a large page each cannot
// make the file take hours.
TEST(EnhancedMetafile, TheAreaDrawnIsBoundedByThePage) {
    const TStretch whole{0, 0, 64, 64};
    const TStretch turned{63, 63, -64, -64};
    const TStretch beside{64, 0, 64, 64};
    const TStretch half{32, 0, 64, 64};
    const auto times = [](int count, const TStretch& stretch) { return std::vector<TStretch>(count, stretch); };
    const struct {
        const char* Name;
        std::vector<TStretch> Stretches;
        bool Played;
        std::optional<QPoint> Red = QPoint(40, 40);
    } cases[] = {
        {"a background and four full-page layers", times(5, whole), true},
        {"sixteen pages", times(16, whole), true},
        {"sixteen mirrored and flipped pages", times(16, turned), true},
        {"thirty-two half pages", times(32, half), true},
        {"sixteen pages and any beside", [&] {
             std::vector<TStretch> stretches = times(100, beside);
             stretches.insert(stretches.end(), 16, whole);
             return stretches;
         }(), true},
        // The bitmap is a sliver of the wide source: next to nothing is drawn.
        {"five mirrored into one column", times(5, TStretch{0, 0, -1, 64, 0, 0, 1 << 20, 2}), true, std::nullopt},
        {"seventeen pages", times(17, whole), false},
        {"seventeen mirrored and flipped pages", times(17, turned), false},
        {"five hundred pages", times(500, whole), false},
        {"five hundred mirrored and flipped pages", times(500, turned), false},
    };
    for (const auto& c : cases) {
        const std::optional<QImage> picture = EnhancedMetafilePicture(MetafileOfStretches(64, 64, c.Stretches));
        EXPECT_EQ(picture.has_value(), c.Played) << c.Name;
        if (picture && c.Red) {
            EXPECT_EQ(picture->pixel(*c.Red), qRgb(255, 0, 0)) << c.Name;
        }
    }
}

// The largest picture a metafile holds, one record over its whole page,
// plays within the bounds.
TEST(EnhancedMetafile, TheLargestPicturePlays) {
    QImage largest(4096, 4096, QImage::Format_RGB32);
    largest.fill(Qt::red);
    largest.setPixel(4095, 0, qRgb(0, 0, 255));
    const std::optional<QImage> played = EnhancedMetafilePicture(EnhancedMetafileBytes(largest, {}, {}));
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->pixel(4095, 0), qRgb(0, 0, 255));
    EXPECT_EQ(played->pixel(0, 4095), qRgb(255, 0, 0));
}

// A file read and saved again is the same file, its creator and
// description kept; header texts that lie beyond the header read as none.
TEST(EnhancedMetafile, AFileReadAndSavedAgainIsTheSameFile) {
    const struct {
        const char* Name;
        QString Creator, Description;
    } cases[] = {
        {"no texts", {}, {}},
        {"a creator", QStringLiteral("Varnex"), {}},
        {"a creator and a description", QStringLiteral("Varnex"), QStringLiteral("vPlot")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMetafile recorded(30, 20);
        {
            TMetafileCanvas canvas(recorded, c.Creator, c.Description);
            canvas.Canvas().Painter().fillRect(0, 0, 30, 20, Qt::blue);
            canvas.Canvas().Painter().fillRect(5, 4, 5, 5, Qt::red);
        }
        const QByteArray saved = recorded.EnhancedMetafile();
        TMetafile read;
        Load(read, saved);
        EXPECT_EQ(read.Creator(), c.Creator);
        EXPECT_EQ(read.Description(), c.Description);
        EXPECT_EQ(read.EnhancedMetafile(), saved);
    }

    QByteArray astray = RecordedMetafile(QStringLiteral("vPlot")).EnhancedMetafile();
    qToLittleEndian<quint32>(100'000, astray.data() + 64);  // text offset far past the header
    TMetafile read;
    Load(read, astray);
    EXPECT_TRUE(read.Creator().isEmpty());
    EXPECT_EQ(read.Width(), 30);
}

// Another program's metafile may hold drawing records (a rectangle here):
// they are not played, so the file reads as its bitmap records on white,
// and saved again it is the one-bitmap file of that picture, the drawing
// records gone.
TEST(EnhancedMetafile, DrawingRecordsAreNotPlayedAndAreGoneOnceSavedAgain) {
    QByteArray rectangle(24, '\0');
    qToLittleEndian<quint32>(43, rectangle.data());  // EMR_RECTANGLE
    qToLittleEndian<quint32>(24, rectangle.data() + 4);
    qToLittleEndian<qint32>(29, rectangle.data() + 16);  // over the whole page
    qToLittleEndian<qint32>(19, rectangle.data() + 20);
    const QByteArray oneBitmap = RecordedMetafile().EnhancedMetafile();
    const qsizetype endRecord = oneBitmap.size() - emf::kEndOfFileSize;
    const qsizetype headerSize = U32At(oneBitmap, 4);
    QImage white(30, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    const struct {
        const char* Name;
        QByteArray File;
        QByteArray SavedAgain;
    } cases[] = {
        {"beside the bitmap", oneBitmap.left(endRecord) + rectangle + oneBitmap.mid(endRecord), oneBitmap},
        {"alone", oneBitmap.left(headerSize) + rectangle + oneBitmap.mid(endRecord),
         EnhancedMetafileBytes(white, QStringLiteral("Varnex"), QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMetafile read;
        Load(read, c.File);
        EXPECT_EQ(read.EnhancedMetafile(), c.SavedAgain);
    }
}

// A canvas's clip, once removed, is gone from a recording too: what is
// clipped afterwards (a text's box) plays as it was drawn.
TEST(Metafile, WhatIsClippedAfterAClipWasRemovedPlaysBack) {
    TMetafile metafile(40, 20);
    {
        TMetafileCanvas recording(metafile, QString(), QString());
        TCanvas& canvas = recording.Canvas();
        canvas.Brush().SetColor(clBlue);
        canvas.IntersectClipRect({0, 0, 10, 10});
        canvas.FillRect({0, 0, 40, 20});
        canvas.RemoveClip();
        canvas.Brush().SetColor(clRed);
        canvas.ExtTextOut(20, 5, ETO_CLIPPED | ETO_OPAQUE, {20, 5, 30, 15}, QString());
    }
    QImage played(40, 20, QImage::Format_RGB32);
    played.fill(Qt::white);
    QPainter painter(&played);
    metafile.Draw(painter, {0, 0, 40, 20});
    painter.end();
    EXPECT_EQ(played.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(played.pixel(15, 15), qRgb(255, 255, 255));
    EXPECT_EQ(played.pixel(25, 10), qRgb(255, 0, 0));
    EXPECT_EQ(played.pixel(35, 10), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qv8
