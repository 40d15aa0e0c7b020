#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPicture>

#include <climits>

#include "platform/Exception.h"
#include "platform/Metafile.h"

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

}  // namespace
}  // namespace qv8
