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

// A metafile of a width x height page at (left, top) with one record per
// stretch, each copying a red 2 x 2 bitmap.
QByteArray MetafileOfStretches(int width, int height, const std::vector<TStretch>& stretches, qint32 left = 0,
                               qint32 top = 0) {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray one = EnhancedMetafileBytes(red, QString(), QString());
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

// The records of a file together cover at most four times its page, what
// falls beside the page not counted: a few hundred bytes of tiny bitmaps
// stretched over a large page each cannot make the file take hours.
TEST(EnhancedMetafile, TheAreaDrawnIsBoundedByThePage) {
    const TStretch whole{0, 0, 64, 64};
    const TStretch beside{64, 0, 64, 64};
    const TStretch half{32, 0, 64, 64};
    const struct {
        const char* Name;
        std::vector<TStretch> Stretches;
        bool Played;
    } cases[] = {
        {"four pages", std::vector<TStretch>(4, whole), true},
        {"five pages", std::vector<TStretch>(5, whole), false},
        {"eight half pages", std::vector<TStretch>(8, half), true},
        {"four pages and any beside", [&] {
             std::vector<TStretch> stretches(100, beside);
             stretches.insert(stretches.end(), 4, whole);
             return stretches;
         }(), true},
        {"five hundred pages", std::vector<TStretch>(500, whole), false},
        // Drawn at the source's size, which may reach across the page.
        {"five of no width", std::vector<TStretch>(5, TStretch{0, 0, -1, 64, 0, 0, 1 << 20, 2}), false},
    };
    for (const auto& c : cases) {
        const std::optional<QImage> picture = EnhancedMetafilePicture(MetafileOfStretches(64, 64, c.Stretches));
        EXPECT_EQ(picture.has_value(), c.Played) << c.Name;
        if (picture) EXPECT_EQ(picture->pixel(40, 40), qRgb(255, 0, 0)) << c.Name;
    }
}

}  // namespace
}  // namespace qv8
