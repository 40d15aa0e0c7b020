/*
 * Drives ini files through their public reads and writes and checks the exact bytes that result,
 * first on disk and then in a memory storage. The disk tests share a fixture that hands each test
 * a temporary home and one path in it; they put raw bytes there or write through an ini object,
 * then compare the file or open it again with a second object. Since a write reaches the storage
 * at once, bytes can be compared while the writing object is still open. The memory tests hand in
 * a storage that has to outlive the ini object using it. The last test runs its parse in a child
 * process with bounded memory and time.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "../support/BoundedChild.h"
#include "PlatformServicesTestSupport.h"
#include "qv8/platform/IniFile.h"
#include "qv8/platform/IniStorage.h"

namespace qv8 {
namespace {

// Google Test builds a new fixture for each test, so settings written by one test are not seen by
// the next.
class IniFile : public ::testing::Test {
protected:
    // Goes to the path and not to an ini object, so it shows what was really written.
    QByteArray Bytes() const { return TTemporaryHome::FileBytes(FPath); }

    TTemporaryHome FHome;
    // Initialised from FHome, so it has to stay declared after it: members are built in order of
    // declaration.
    QString FPath = FHome.Path(QStringLiteral("settings.ini"));
};

TEST_F(IniFile, SectionsAndKeysIgnoreCaseAndKeepTheirFirstSpelling) {
    // The text mixes CRLF line ends, a comment, blanks around a name and its value, and a key with
    // nothing after the equals sign.
    TTemporaryHome::WriteFileBytes(FPath, "; settings\r\n[Frame]\r\nColor=-16777211\r\n  Style = 1 \r\n\r\n[Other]\r\nx=\r\n");
    TMemIniFile ini(FPath);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Frame", "Other"}));
    EXPECT_EQ(ini.ReadInteger("FRAME", "color", 0), -16777211);
    EXPECT_EQ(ini.ReadInteger("frame", "STYLE", 0), 1);
    EXPECT_EQ(ini.ReadString("other", "X", "default"), "");  // present but empty
    EXPECT_EQ(ini.ReadString("Other", "y", "default"), "default");
    EXPECT_TRUE(ini.SectionExists("oTHER"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("frame", "STYLE"));
    EXPECT_FALSE(ini.ValueExists("frame", "Missing"));
    EXPECT_EQ(ini.ReadSection("frame"), QStringList({"Color", "Style"}));
    EXPECT_EQ(ini.ReadSectionValues("FRAME"), QStringList({"Color=-16777211", "Style=1"}));

    ini.WriteInteger("FRAME", "COLOR", 5);
    // One write rewrites the whole text: line ends become LF and the blanks around Style and 1 go,
    // while the comment, the empty line and the first spelling Color stay, although the write said
    // COLOR.
    EXPECT_EQ(Bytes(), "; settings\n[Frame]\nColor=5\nStyle=1\n\n[Other]\nx=\n");
}

TEST_F(IniFile, EveryChangeIsOnDiskAtOnce) {
    TMemIniFile ini(FPath);
    EXPECT_FALSE(QFileInfo::exists(FPath));  // opening writes nothing
    ini.WriteString("Frame", "Caption", "Gain");
    ini.WriteBool("Frame", "Visible", true);
    ini.WriteString("Dock", "Side", "left");
    EXPECT_EQ(Bytes(), "[Frame]\nCaption=Gain\nVisible=1\n[Dock]\nSide=left\n");
    // Only the matching line goes; the section keeps its place and its other value.
    ini.DeleteKey("frame", "caption");
    EXPECT_EQ(Bytes(), "[Frame]\nVisible=1\n[Dock]\nSide=left\n");
    ini.EraseSection("FRAME");
    EXPECT_EQ(Bytes(), "[Dock]\nSide=left\n");
    // A second object opened on the path while the first still lives finds the value, so nothing
    // waits for the first one to close.
    EXPECT_EQ(TMemIniFile(FPath).ReadString("dock", "side", ""), "left");
}

TEST_F(IniFile, TypedValuesRoundTripAndBadTextGivesTheDefault) {
    TIniFile ini(FPath);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
    // plain literal.
    ini.WriteInteger("S", "Negative", -2147483647 - 1);
    ini.WriteBool("S", "Off", false);
    ini.WriteFloat("S", "Tenth", 0.1);
    ini.WriteFloat("S", "Big", 1.5e300);
    ini.WriteDateTime("S", "When", EncodeDateTime(QDate(2024, 2, 29), QTime(13, 45, 7, 250)));
    // WriteDate drops the 06:00. The day lies one before day zero, 1899-12-30, so it reads back as
    // -1.0.
    ini.WriteDate("S", "Day", EncodeDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // WriteTime drops the date, so the value reads back as the same time on day zero and not on
    // 2000-01-01.
    ini.WriteTime("S", "Clock", EncodeDateTime(QDate(2000, 1, 1), QTime(23, 59, 59)));
    // The explicit length keeps the trailing zero byte, which a constructor working from a C
    // string would cut off.
    ini.WriteBinaryStream("S", "Blob", QByteArray("\x01\xAB\x00", 3));
    // Blanks around a value are trimmed when a file is read, so outer blanks that belong to the
    // value need protection to survive, and so do quotes that are part of it.
    ini.WriteString("S", "Padded", "  two blanks each side  ");
    ini.WriteString("S", "Quoted", "\"quoted\"");

    // Opened after the writes, so every check below goes through the text of the file and not
    // through values the writer still holds.
    const TMemIniFile read(FPath);
    EXPECT_EQ(read.ReadInteger("S", "Negative", 0), -2147483647 - 1);
    EXPECT_FALSE(read.ReadBool("S", "Off", true));
    EXPECT_EQ(read.ReadFloat("S", "Tenth", 0), 0.1);
    EXPECT_EQ(read.ReadString("S", "Tenth", ""), "0.1");
    EXPECT_EQ(read.ReadFloat("S", "Big", 0), 1.5e300);
    EXPECT_EQ(read.ReadString("S", "When", ""), "2024-02-29 13:45:07.250");
    EXPECT_EQ(read.ReadDateTime("S", "When", 0), EncodeDateTime(QDate(2024, 2, 29), QTime(13, 45, 7, 250)));
    EXPECT_EQ(read.ReadString("S", "Day", ""), "1899-12-29");
    EXPECT_EQ(read.ReadDate("S", "Day", 0), -1.0);
    EXPECT_EQ(read.ReadString("S", "Clock", ""), "23:59:59");
    EXPECT_EQ(read.ReadTime("S", "Clock", 0), EncodeDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)));
    EXPECT_EQ(read.ReadString("S", "Blob", ""), "01AB00");
    EXPECT_EQ(read.ReadBinaryStream("S", "Blob"), QByteArray("\x01\xAB\x00", 3));
    EXPECT_EQ(read.ReadString("S", "Padded", ""), "  two blanks each side  ");
    EXPECT_EQ(read.ReadString("S", "Quoted", ""), "\"quoted\"");

    // The padded text is no number, date or hex string, so each typed read falls back to the
    // default it was given; the binary read takes no default and gives an empty array.
    EXPECT_EQ(read.ReadInteger("S", "Padded", 7), 7);
    EXPECT_EQ(read.ReadFloat("S", "Padded", 2.5), 2.5);
    EXPECT_EQ(read.ReadDateTime("S", "Padded", 3.0), 3.0);
    EXPECT_TRUE(read.ReadBinaryStream("S", "Padded").isEmpty());
    EXPECT_TRUE(read.ReadBool("S", "Missing", true));
}

TEST_F(IniFile, IntegerTextForms) {
    // Hex digits may fill all 32 bits, so $FFFFFFFF reads as -1, while $100000000 needs a 33rd bit
    // and is refused. Decimal text has to fit a signed int: 2147483647 passes and 2147483648 gives
    // the default. A sign may stand before the hex prefix, as in -$10 for -16.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},          {" -42 ", -42},      {"+7", 7},           {"0x1F", 31},       {"$FF", 255},
        {"$FFFFFFFF", -1},   {"-$10", -16},       {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},         {"2147483648", 99}, {"$100000000", 99},
        {"12abc", 99},       {"", 99},            {"--1", 99},         {"0x", 99},         {"1.5", 99},
    };
    TMemIniFile ini(FPath);
    // Each case overwrites the same key. 99 is the default and the value of no valid case, so
    // getting it means the text was refused.
    for (const auto& c : cases) {
        ini.WriteString("S", "V", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "V", 99), c.value) << c.text;
    }
    ini.WriteString("S", "V", "1");
    EXPECT_TRUE(ini.ReadBool("S", "V", false));
    // Any integer but zero counts as true, a negative one too.
    ini.WriteString("S", "V", "-3");
    EXPECT_TRUE(ini.ReadBool("S", "V", false));
    ini.WriteString("S", "V", "True");  // not an integer: the default
    EXPECT_FALSE(ini.ReadBool("S", "V", false));
}

TEST_F(IniFile, AFailedWriteRaisesAndChangesNothing) {
    // A regular file where a folder is needed makes the write fail whatever the user's
    // permissions.
    TTemporaryHome::WriteFileBytes(FHome.Path("plain-file"), "x");
    // Opening does not raise here: a file that is not there reads as an empty one.
    TMemIniFile ini(FHome.Path("plain-file/settings.ini"));  // its folder is a regular file
    try {
        ini.WriteString("Frame", "Color", "1");
        FAIL() << "the write reported success";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.Message(), "Unable to write to " + FHome.Path("plain-file/settings.ini"));
    }
    // The value must not stay in memory either, or the object would report a setting the disk does
    // not have.
    EXPECT_FALSE(ini.SectionExists("Frame"));
    EXPECT_EQ(ini.ReadString("Frame", "Color", "none"), "none");
}

TEST_F(IniFile, TextThatWouldBreakTheFileIsRefused) {
    TMemIniFile ini(FPath);
    ini.WriteString("S", "Kept", "1");
    // The line break would end the value, and the rest would read back as a section header and a
    // key of its own.
    EXPECT_THROW(ini.WriteString("S", "V", "line\n[Injected]\nx=1"), EIniFileException);
    // The bracket would close the header early, leaving a section named S.
    EXPECT_THROW(ini.WriteString("S]x", "V", "1"), EIniFileException);
    EXPECT_THROW(ini.WriteString("", "V", "1"), EIniFileException);
    // A line is split at its equals sign, so this would read back as key a with the value b=1.
    EXPECT_THROW(ini.WriteString("S", "a=b", "1"), EIniFileException);
    // A line starting with a semicolon reads back as a comment, so the value would be lost.
    EXPECT_THROW(ini.WriteString("S", ";comment", "1"), EIniFileException);
    // The refusals leave both the sections in memory and the file as the one good write left them.
    EXPECT_EQ(ini.ReadSections(), QStringList({"S"}));
    EXPECT_EQ(Bytes(), "[S]\nKept=1\n");
}

TEST_F(IniFile, EncodingsFollowTheByteOrderMarkOrTheChoice) {
    {
        TMemIniFile ini(FPath, TIniFileEncoding::ieUTF8);
        ini.WriteString("Sección", "Nombre", "Größe");
        // The literal is split before the e because a hex escape takes every hex digit that
        // follows, and e is one.
        EXPECT_EQ(Bytes(), "\xEF\xBB\xBF[Secci\xC3\xB3n]\nNombre=Gr\xC3\xB6\xC3\x9F" "e\n");
        ini.SetEncoding(TIniFileEncoding::ieUnicode);
        // No value changes here, so the explicit update is what puts the text on disk in the new
        // encoding.
        ini.UpdateFile();
        // Six bytes: the little-endian mark, then the bracket and S at two bytes each. The length
        // is needed because the literal holds zeros.
        EXPECT_TRUE(Bytes().startsWith(QByteArray("\xFF\xFE[\0S\0", 6)));
    }
    const TMemIniFile unicode(FPath);  // the mark decides
    EXPECT_EQ(unicode.Encoding(), TIniFileEncoding::ieUnicode);
    // Case is ignored beyond ASCII too: the accented capital finds the small letter that was
    // written.
    EXPECT_EQ(unicode.ReadString("SECCIÓN", "nombre", ""), "Größe");

    // With no mark the encoding is reported as the default, yet the two bytes C3 A9 still read as
    // one UTF-8 letter.
    TTemporaryHome::WriteFileBytes(FPath, "[A]\nk=\xC3\xA9\n");
    const TMemIniFile plain(FPath);
    EXPECT_EQ(plain.Encoding(), TIniFileEncoding::ieDefault);
    EXPECT_EQ(plain.ReadString("a", "K", ""), "é");
}

TEST_F(IniFile, AnUnreadableFileRaises) {
    QDir().mkpath(FPath);  // a folder where the file should be
    EXPECT_THROW(TMemIniFile ini(FPath), EIniFileException);
}

// Text kept in memory is read and written as the text of a file is.
TEST(IniFileInMemory, ReadsAndWritesTheBytesItHolds) {
    // Bytes() is an optional, so a storage never written to can be told from one holding an empty
    // text.
    TIniMemoryStorage empty;
    {
        TMemIniFile ini(empty);
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        EXPECT_FALSE(empty.Bytes().has_value());  // opening writes nothing
        ini.WriteString("Frame", "Caption", "Gain");
    }
    EXPECT_EQ(empty.Bytes(), QByteArray("[Frame]\nCaption=Gain\n"));

    TIniMemoryStorage held(QByteArray("\xEF\xBB\xBF; kept\r\n[Frame]\r\nStyle = 1\r\n"));
    TMemIniFile ini(held);
    EXPECT_EQ(ini.Encoding(), TIniFileEncoding::ieUTF8);
    EXPECT_EQ(ini.ReadInteger("FRAME", "style", 0), 1);
    ini.DeleteKey("frame", "style");
    // The mark and the comment outlive the rewrite, and the header stays after its last key is
    // gone.
    EXPECT_EQ(held.Bytes(), QByteArray("\xEF\xBB\xBF; kept\n[Frame]\n"));
}

// A text whose marks read as another encoding's: UTF-16 beginning with NUL
// starts with the bytes of the UTF-32 little-endian mark.
TEST(IniFileInMemory, UnicodeTextBeginningWithNulReadsBackAfterAWrite) {
    // The 22 bytes are a big-endian mark and ten characters, the first of them NUL.
    TIniMemoryStorage held(QByteArray("\xFE\xFF\0\0\0\n\0[\0A\0]\0\n\0k\0=\0v\0\n", 22));
    TMemIniFile ini(held);
    ASSERT_EQ(ini.Encoding(), TIniFileEncoding::ieUnicode);
    ini.WriteString("A", "n", "w");
    // The write turns the text little-endian: FF FE, then the NUL as 00 00, the four bytes that
    // also begin UTF-32.
    EXPECT_TRUE(held.Bytes()->startsWith(QByteArray("\xFF\xFE\0\0", 4)));
    const TMemIniFile again(held);
    EXPECT_EQ(again.Encoding(), TIniFileEncoding::ieUnicode);
    EXPECT_EQ(again.ReadSectionValues("a"), QStringList({"k=v", "n=w"}));
}

// Finding sections and values by name follows every change that moves,
// hides or adds them.
TEST(IniFileInMemory, LookupsFollowErasedSectionsDeletedValuesAndAdditions) {
    // B appears twice in different case, and x twice within it, so the steps below meet both kinds
    // of repeated name.
    TIniMemoryStorage storage(QByteArray("[A]\na=1\n[B]\nb=2\nx=first\ny=3\nX=second\n[C]\nc=3\n[b]\nz=4\n"));
    TMemIniFile ini(storage);
    EXPECT_EQ(ini.ReadSection("b"), QStringList({"b", "x", "y", "X", "z"}));  // a repeated header adds to the first
    EXPECT_EQ(ini.ReadString("B", "X", ""), "first");                        // the first of a repeated name wins

    ini.EraseSection("a");  // the sections behind it move up
    EXPECT_EQ(ini.ReadString("B", "b", ""), "2");
    EXPECT_EQ(ini.ReadString("c", "C", ""), "3");
    ini.DeleteKey("B", "x");  // the lines behind it move up and the repeated name shows
    EXPECT_EQ(ini.ReadString("B", "x", ""), "second");
    EXPECT_EQ(ini.ReadString("B", "y", ""), "3");
    EXPECT_EQ(ini.ReadString("B", "z", ""), "4");

    ini.WriteString("a", "A", "5");  // added again, last
    ini.WriteString("C", "New", "6");
    EXPECT_EQ(ini.ReadSections(), QStringList({"B", "C", "a"}));
    EXPECT_EQ(ini.ReadString("A", "a", ""), "5");
    EXPECT_EQ(ini.ReadString("c", "NEW", ""), "6");
    EXPECT_TRUE(ini.ValueExists("C", "new"));
    EXPECT_FALSE(ini.ValueExists("C", "x"));
    // The second [b] header is gone: its z now stands in the first B, and the re-added section
    // comes last with its new spelling.
    EXPECT_EQ(storage.Bytes(), QByteArray("[B]\nb=2\ny=3\nX=second\nz=4\n[C]\nc=3\nNew=6\n[a]\nA=5\n"));

    ini.DeleteKey("a", "a");  // a section left without values reads as missing
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"B", "C", "a"}));
}

// A section of many values is searched through its index, a small one line
// by line: both find every name without regard to case, the first of a
// repeated name first, also past deletions and additions.
TEST(IniFileInMemory, LargeAndSmallSectionsFindTheSameValues) {
    for (const int values : {3, 40}) {
        QByteArray text = "[Big]\n";
        for (int i = 0; i < values; ++i) text += "key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        // KEY1 repeats key1 in another case. The last name is a capital outside the 16-bit range,
        // stored by QString as two units, so folding case one unit at a time would miss its small
        // form below.
        text += "KEY1=second\n\xC3\x84rger=umlaut\n\xF0\x90\x90\x80=deseret\n";
        TIniMemoryStorage storage(text);
        TMemIniFile ini(storage);
        for (int i = 0; i < values; ++i)
            EXPECT_EQ(ini.ReadInteger("big", QStringLiteral("KEY%1").arg(i), -1), i) << values;
        EXPECT_EQ(ini.ReadString("BIG", QString::fromUtf8("\xC3\xA4RGER"), ""), "umlaut") << values;
        EXPECT_EQ(ini.ReadString("BIG", QString::fromUtf8("\xF0\x90\x90\xA8"), ""), "deseret") << values;
        // Deleting takes the first match only, which uncovers KEY1=second; the second delete
        // removes that one too.
        ini.DeleteKey("big", "key1");
        EXPECT_EQ(ini.ReadString("big", "key1", ""), "second") << values;
        ini.DeleteKey("big", "key1");
        EXPECT_FALSE(ini.ValueExists("big", "Key1")) << values;
        // Blanks around a key name are dropped on writing, so the plain name finds it.
        ini.WriteString("big", " Added ", "new");
        EXPECT_EQ(ini.ReadString("BIG", "added", ""), "new") << values;
        EXPECT_EQ(ini.ReadString("big", "key2", ""), "2") << values;
    }
}

// A file of many one-key sections takes memory near its size: 2 MB of them
// are read under an address space of 20 times the file's size beyond what
// the process holds, and within a time-out that only a hang reaches.
TEST(IniFileInMemory, AFileOfManySmallSectionsTakesMemoryNearItsSize) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap leaves";
#endif
    QByteArray text;
    // The first 100,000 sections take at most 15 bytes each, about 1.5 MB, so the loop runs past
    // s100000, the section looked up below.
    for (int i = 0; text.size() < (2 << 20); ++i) text += "[s" + QByteArray::number(i) + "]\r\nk=1\r\n";
    // Storage and parse both live inside the function the child runs, so their memory counts
    // against the cap; the text itself is built before.
    const auto read = [&] {
        TIniMemoryStorage storage(text);
        const TMemIniFile ini(storage);
        return ini.ReadInteger("S100000", "K", 0) == 1;
    };
    // 20 times a text of about 2 MB leaves the child some 40 MB to parse in.
    const test::TChildEnd end = test::RunInBoundedChild(read, {60, 20L * text.size()});
    EXPECT_EQ(end, test::TChildEnd::Passed) << test::ChildEndName(end);
}

}  // namespace
}  // namespace qv8
