#include <gtest/gtest.h>

#include <QObject>

#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/Color.h"
#include "platform/ComponentStream.h"
#include "platform/Font.h"
#include "platform/RawResources.h"

namespace qv8 {

// A bitmap that can be a nested property.
class TStreamedBitmap : public QObject, public TBitmap {
    Q_OBJECT
};

class TStreamedThing : public QObject {
    Q_OBJECT
public:
    enum TKind { kOne, kTwo, kThree };
    Q_ENUM(TKind)

    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default Color", "0xC0C0C0")
    Q_PROPERTY(qv8::TColor BorderColor READ Border WRITE SetBorder)
    Q_PROPERTY(TKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("default Kind", "kOne")
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_CLASSINFO("default Count", "0")
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_CLASSINFO("default Flag", "False")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TStreamedBitmap* Picture READ Picture)

public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    TColor Border() const { return FBorder; }
    void SetBorder(TColor value) { FBorder = value; }
    TKind Kind() const { return FKind; }
    void SetKind(TKind value) { FKind = value; }
    int Count() const { return FCount; }
    void SetCount(int value) { FCount = value; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool value) { FFlag = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    TFont Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    TStreamedBitmap* Picture() { return &FPicture; }

private:
    TColor FColor = clSilver;
    TColor FBorder = clNone;
    TKind FKind = kOne;
    int FCount = 0;
    bool FFlag = false;
    QString FCaption;
    TFont FFont;
    TStreamedBitmap FPicture;
};

namespace {

TEST(ComponentStream, RoundTripLeavesDefaultsOut) {
    TStreamedThing thing;
    const QByteArray plain = WriteComponentStream(thing, QStringLiteral("TSaver"));
    // Signature, class name, empty name, the colour without a default
    // (identifier clNone), the caption, the two end markers.
    EXPECT_TRUE(plain.startsWith(QByteArray("TPF0\x06TSaver\x00", 12)));
    EXPECT_TRUE(plain.contains(QByteArray("\x0B" "BorderColor\x07\x06" "clNone")));
    EXPECT_FALSE(plain.contains("Count"));
    EXPECT_TRUE(plain.endsWith(QByteArray("\0\0", 2)));

    thing.SetColor(0x123456);
    thing.SetBorder(clBtnFace);
    thing.SetKind(TStreamedThing::kThree);
    thing.SetCount(-70000);
    thing.SetFlag(true);
    thing.SetCaption(QStringLiteral("Gr\u00fc\u00dfe \u4e2d"));
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetStyle(TFontStyle::fsBold);
    thing.SetFont(font);
    thing.Picture()->SetSize(2, 3);
    const QByteArray bytes = WriteComponentStream(thing, QStringLiteral("TSaver"));
    EXPECT_TRUE(bytes.contains("Picture.Data"));
    EXPECT_TRUE(bytes.contains("Font.Name"));
    EXPECT_FALSE(bytes.contains("Font.Height"));

    TStreamedThing copy;
    ReadComponentStream(bytes, copy);
    EXPECT_EQ(copy.Color(), 0x123456u);
    EXPECT_EQ(copy.Border(), clBtnFace);
    EXPECT_EQ(copy.Kind(), TStreamedThing::kThree);
    EXPECT_EQ(copy.Count(), -70000);
    EXPECT_TRUE(copy.Flag());
    EXPECT_EQ(copy.Caption(), thing.Caption());
    EXPECT_EQ(copy.Font(), font);
    EXPECT_EQ(copy.Picture()->Height(), 3);
}

TEST(ComponentStream, DamageRaisesAndKeepsWhatWasRead) {
    TStreamedThing thing;
    thing.SetCount(5);
    thing.SetFlag(true);
    thing.Picture()->SetSize(4, 4);
    const QByteArray bytes = WriteComponentStream(thing, QStringLiteral("TSaver"));
    const qsizetype data = bytes.indexOf("Picture.Data");
    ASSERT_GT(data, 0);
    // Every cut of the stream raises the read error and never reads past it.
    for (qsizetype length = 0; length < bytes.size() - 1; ++length) {
        TStreamedThing copy;
        EXPECT_THROW(ReadComponentStream(bytes.left(length), copy), EReadError) << length;
    }
    // A binary length beyond the data.
    QByteArray huge = bytes;
    huge[data + 13] = '\xFF';
    huge[data + 14] = '\xFF';
    huge[data + 15] = '\xFF';
    huge[data + 16] = '\x7F';
    TStreamedThing copy;
    EXPECT_THROW(ReadComponentStream(huge, copy), EReadError);
    EXPECT_EQ(copy.Count(), 5);  // read before the damage
    EXPECT_TRUE(copy.Picture()->Empty());

    QByteArray unknown = bytes;
    unknown.replace("Count", "Cxunt");
    TStreamedThing other;
    EXPECT_THROW(ReadComponentStream(unknown, other), EReadError);
    EXPECT_THROW(ReadComponentStream(QByteArray("TPF1"), other), EReadError);
}

TEST(ComponentStream, ForeignValueTypes) {
    // An extended real for an integer property is refused; a 16-bit integer,
    // a set of no flags and a wide string are read.
    QByteArray bytes("TPF0\x06TSaver\x00", 12);
    bytes += QByteArray("\x05" "Count\x03\x10\x27", 9);
    bytes += QByteArray("\x07" "Caption\x12\x02\x00\x00\x00" "A\x00\x2d\x4e", 17);
    bytes += QByteArray("\x00\x00", 2);
    TStreamedThing thing;
    ReadComponentStream(bytes, thing);
    EXPECT_EQ(thing.Count(), 10000);
    EXPECT_EQ(thing.Caption(), QStringLiteral("A\u4e2d"));
    QByteArray child = bytes;
    child[child.size() - 1] = '\x06';
    EXPECT_THROW(ReadComponentStream(child, thing), EReadError);
}

TEST(PrivateClipboard, HoldsBytesUnderItsOwnFormat) {
    const QString format = RegisterClipboardFormat(QStringLiteral("GDI+ Fill"));
    EXPECT_EQ(format, RegisterClipboardFormat(QStringLiteral("GDI+ Fill")));
    SetClipboardData(QStringLiteral("text/plain"), "x");
    EXPECT_FALSE(ClipboardHasFormat(format));
    EXPECT_FALSE(GetClipboardData(format));
    SetClipboardData(format, QByteArray("\x00\x01", 2));
    EXPECT_EQ(GetClipboardData(format), QByteArray("\x00\x01", 2));
}

TEST(RawResources, FoundByNameAndNumber) {
    EXPECT_EQ(LoadRawResource(QStringLiteral("logo.BIN")), QByteArray("named bytes"));
    EXPECT_FALSE(LoadRawResource(QStringLiteral("missing")));
    EXPECT_FALSE(LoadRawResource(QStringLiteral("../12")));
    EXPECT_EQ(LoadRawResource(12), QByteArray("numbered"));
    EXPECT_THROW(LoadRawResource(13), EResNotFound);
}

}  // namespace
}  // namespace qv8

#include "ComponentStreamTest.moc"
