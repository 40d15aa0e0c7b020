#include <gtest/gtest.h>

#include <QIODevice>
#include <QObject>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Clipboard.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/RawResources.h"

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

// An object that stores a count and a blob of its own after its published
// properties, and notes each end of a read.
class TStoredThing : public TStreamedThing, public IStoredComponent {
    Q_OBJECT
    Q_PROPERTY(int Steps READ Steps WRITE SetSteps)
    Q_CLASSINFO("default Steps", "0")

public:
    int Steps() const { return FSteps; }
    void SetSteps(int value) { FSteps = value; }

    void DefineProperties(TFiler& filer) override {
        filer.DefineProperty(
            QStringLiteral("Steps"), [this](TComponentReader& reader) { FSteps = static_cast<int>(reader.ReadInteger()); },
            [this](TComponentWriter& writer) { writer.WriteInteger(FSteps); }, true);
        filer.DefineBinaryProperty(
            QStringLiteral("Blob"), [this](QIODevice& device) { Blob = device.readAll(); },
            [this](QIODevice& device) { device.write(Blob); }, !Blob.isEmpty());
    }
    void Loaded() override { ++LoadedCalls; }

    QByteArray Blob;
    int LoadedCalls = 0;

private:
    int FSteps = 0;
};

// A stored object whose texts are held to eight characters.
class TShortTextThing : public TStoredThing {
public:
    qsizetype MaxTextLength() const override { return 8; }
};

// A stored object whose texts are held to twelve characters together.
class TFewTextsThing : public TStoredThing {
public:
    qsizetype MaxTextsLength() const override { return 12; }
};

// A stored object of short texts, twelve characters together, that keeps
// notes outside that total and a tail inside it after them.
class TNotedThing : public TStoredThing {
public:
    qsizetype MaxTextLength() const override { return 8; }
    qsizetype MaxTextsLength() const override { return 12; }
    void DefineProperties(TFiler& filer) override {
        TStoredThing::DefineProperties(filer);
        filer.DefineProperty(
            QStringLiteral("Notes"),
            [this](TComponentReader& reader) {
                const TUncountedTexts uncounted(reader);
                Notes.clear();
                reader.ReadListBegin();
                while (!reader.EndOfList()) Notes << reader.ReadString();
                reader.ReadListEnd();
            },
            [this](TComponentWriter& writer) {
                const TUncountedTexts uncounted(writer);
                writer.WriteListBegin();
                for (const QString& note : Notes) writer.WriteString(note);
                writer.WriteListEnd();
            },
            true);
        filer.DefineProperty(
            QStringLiteral("Tail"), [this](TComponentReader& reader) { Tail = reader.ReadString(); },
            [this](TComponentWriter& writer) { writer.WriteString(Tail); }, true);
    }

    QStringList Notes;
    QString Tail;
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
    // An enumeration given a number that names none of its values.
    QByteArray outOfRange("TPF0\x06TSaver\x00", 12);
    outOfRange += QByteArray("\x04" "Kind\x02\x07", 7) + QByteArray("\x00\x00", 2);
    EXPECT_THROW(ReadComponentStream(outOfRange, thing), EReadError);
    QByteArray inRange = outOfRange;
    inRange[inRange.size() - 3] = '\x01';
    ReadComponentStream(inRange, thing);
    EXPECT_EQ(thing.Kind(), TStreamedThing::kTwo);
    QByteArray child = bytes;
    child[child.size() - 1] = '\x06';
    EXPECT_THROW(ReadComponentStream(child, thing), EReadError);
}

// The system writes lists of texts only. A list inside a list is refused
// at once, however deep the input nests: as the value of the optional child
// position (flag byte F2) and as a property's value.
TEST(ComponentStream, AListInsideAListIsRefusedAtAnyDepth) {
    const QByteArray deep(1 << 20, '\x01');
    const QByteArray caption("TPF0\x06TSaver\x00\x07" "Caption", 20);
    for (const QByteArray& bytes : {QByteArray("TPF0\xF2") + deep, caption + deep,
                                    caption + QByteArray("\x01\x01\x00\x00\x00\x00", 6)}) {
        TStreamedThing thing;
        EXPECT_THROW(ReadComponentStream(bytes, thing), EReadError) << bytes.left(24).toHex().constData();
    }
    // A list of texts in the child position is read past.
    TStreamedThing thing;
    ReadComponentStream(QByteArray("TPF0\xF2\x01\x06\x01" "a\x00\x06TSaver\x00\x07" "Caption\x06\x02" "ok\x00\x00", 32),
                        thing);
    EXPECT_EQ(thing.Caption(), QStringLiteral("ok"));
}

// A root's text limit holds on both paths: what it writes reads back, and a
// longer text is refused by the writer and, in each text encoding, by the
// reader.
TEST(ComponentStream, TextsBeyondTheRootsLimitAreRefusedOnWritingAndReading) {
    TShortTextThing thing;
    thing.SetCaption(QStringLiteral("Gr\u00fc\u00dfe \u4e2d\u4e2d"));  // 8 characters, 11 bytes in UTF-8
    TShortTextThing copy;
    ReadComponentStream(WriteComponentStream(thing, QStringLiteral("TSaver")), copy);
    EXPECT_EQ(copy.Caption(), thing.Caption());
    thing.SetCaption(QStringLiteral("123456789"));
    EXPECT_THROW(WriteComponentStream(thing, QStringLiteral("TSaver")), EWriteError);

    const QByteArray head("TPF0\x06TSaver\x00\x07" "Caption", 20);
    const QByteArray end("\x00\x00", 2);
    const QByteArray eightWide = QStringLiteral("\u4e2d").repeated(8).toUtf8();  // 24 bytes
    const QByteArray nineWide = QStringLiteral("\u4e2d").repeated(9).toUtf8();
    const QByteArray nineUnits(reinterpret_cast<const char*>(u"123456789"), 18);
    EXPECT_NO_THROW(ReadComponentStream(head + '\x14' + QByteArray("\x18\x00\x00\x00", 4) + eightWide + end, copy));
    EXPECT_EQ(copy.Caption(), QStringLiteral("\u4e2d").repeated(8));
    for (const QByteArray& value : {QByteArray("\x06\x09" "123456789"),                                // short
                                    QByteArray("\x0C\x09\x00\x00\x00" "123456789", 14),              // long
                                    '\x14' + QByteArray("\x1B\x00\x00\x00", 4) + nineWide,          // UTF-8
                                    '\x14' + QByteArray("\x09\x00\x00\x00", 4) + "123456789",       // UTF-8, one byte each
                                    '\x12' + QByteArray("\x09\x00\x00\x00", 4) + nineUnits}) {      // UTF-16
        TShortTextThing read;
        EXPECT_THROW(ReadComponentStream(head + value + end, read), EReadError) << value.toHex().constData();
        EXPECT_TRUE(read.Caption().isEmpty());
    }
}

// The root's texts together, here a caption and a font's name, are held
// to its limit on writing and on reading; what was read before the text
// that goes beyond keeps its value.
TEST(ComponentStream, TextsBeyondTheRootsLimitTogetherAreRefusedOnWritingAndReading) {
    TFewTextsThing thing;
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    thing.SetFont(font);
    thing.SetCaption(QStringLiteral("\u4e2d23456"));  // 6 + 6 characters
    const QByteArray atLimit = WriteComponentStream(thing, QStringLiteral("TSaver"));
    TFewTextsThing copy;
    ReadComponentStream(atLimit, copy);
    EXPECT_EQ(copy.Caption(), thing.Caption());
    EXPECT_EQ(copy.Font().Name(), QStringLiteral("Tahoma"));

    thing.SetCaption(QStringLiteral("1234567"));
    EXPECT_THROW(WriteComponentStream(thing, QStringLiteral("TSaver")), EWriteError);
    QByteArray beyond = atLimit;
    beyond.replace(QByteArray("\x06" "Tahoma"), QByteArray("\x07" "Tahomas"));
    ASSERT_NE(beyond, atLimit);
    TFewTextsThing read;
    EXPECT_THROW(ReadComponentStream(beyond, read), EReadError);
    EXPECT_EQ(read.Caption(), copy.Caption());
    EXPECT_TRUE(read.Font().Name().isEmpty() || read.Font().Name() == TFont().Name());
}

// Texts kept outside the total still have the length limit, and the
// total holds again for what follows them, on writing and on reading.
TEST(ComponentStream, UncountedTextsLeaveTheTotalToTheTextsAroundThem) {
    TNotedThing thing;
    thing.SetCaption(QStringLiteral("cap456"));
    thing.Notes = QStringList(4, QStringLiteral("12345678"));
    thing.Tail = QStringLiteral("tail56");  // 6 + 6 characters counted
    const QByteArray atLimit = WriteComponentStream(thing, QStringLiteral("TNotedThing"));
    TNotedThing copy;
    ReadComponentStream(atLimit, copy);
    EXPECT_EQ(copy.Caption(), thing.Caption());
    EXPECT_EQ(copy.Notes, thing.Notes);
    EXPECT_EQ(copy.Tail, thing.Tail);

    thing.Tail = QStringLiteral("tail567");
    EXPECT_THROW(WriteComponentStream(thing, QStringLiteral("TNotedThing")), EWriteError);
    thing.Tail = QStringLiteral("tail56");
    thing.Notes.append(QStringLiteral("123456789"));
    EXPECT_THROW(WriteComponentStream(thing, QStringLiteral("TNotedThing")), EWriteError);

    for (const auto& [from, to] : {std::pair{QByteArray("\x06tail56"), QByteArray("\x07tail567")},
                                   std::pair{QByteArray("\x08" "12345678"), QByteArray("\x09" "123456789")}}) {
        QByteArray beyond = atLimit;
        beyond.replace(from, to);
        ASSERT_NE(beyond, atLimit);
        TNotedThing read;
        EXPECT_THROW(ReadComponentStream(beyond, read), EReadError) << to.constData();
    }
}

TEST(ComponentStream, DefinedValuesFollowThePublishedOnesAndEndWithLoaded) {
    TStoredThing thing;
    thing.SetCount(4);
    thing.SetSteps(0);  // the declared default, yet defined values are written as their owner says
    thing.Blob = QByteArray("\x00\x01blob", 6);
    const QByteArray bytes = WriteComponentStream(thing, QStringLiteral("TStoredThing"));
    EXPECT_LT(bytes.indexOf("Count"), bytes.indexOf("Steps"));
    EXPECT_LT(bytes.indexOf("Steps"), bytes.indexOf("Blob"));
    EXPECT_EQ(bytes.count("Steps"), 1);  // the published property of that name is left to the defined value

    TStoredThing read;
    read.SetSteps(9);
    ReadComponentStream(bytes, read);
    EXPECT_EQ(read.Count(), 4);
    EXPECT_EQ(read.Steps(), 0);
    EXPECT_EQ(read.Blob, thing.Blob);
    EXPECT_EQ(read.LoadedCalls, 1);

    thing.Blob.clear();
    EXPECT_EQ(WriteComponentStream(thing, QStringLiteral("TStoredThing")).indexOf("Blob"), -1);

    // A cut read and a name neither published nor defined still end with Loaded.
    TStoredThing cut;
    EXPECT_THROW(ReadComponentStream(bytes.left(bytes.size() - 4), cut), EReadError);
    EXPECT_EQ(cut.LoadedCalls, 1);
    QByteArray unknown = bytes;
    unknown.replace("Blob", "Blub");
    TStoredThing foreign;
    EXPECT_THROW(ReadComponentStream(unknown, foreign), EReadError);
    EXPECT_EQ(foreign.LoadedCalls, 1);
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
