#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../support/AddressSpaceCap.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/FileReader.h"
#include "qv8/platform/TextDecoder.h"
#include "qv8/platform/TextFile.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {
namespace {

// "锘俊\t好": GBK writes its first character EF BB and the second BF A1.
const QString kLikeTheMark = QString::fromUtf8("\xE9\x94\x98\xE4\xBF\x8A\t\xE5\xA5\xBD");
const QByteArray kGbkLikeTheMark("\xEF\xBB\xBF\xA1\t\xBA\xC3");

TEST(TextFileTest, ReadsEveryEncodingAndLineEnd) {
    struct TCase {
        QByteArray Bytes;
        QStringList Lines;
    };
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const TCase cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\r\n\n\rz", {"", "", "", "", "z"}},
        {"", {}},
        {"\xEF\xBB\xBF\xE4\xB8\xAD\n", {zhong}},
        {QByteArray("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00x\x00", 10), {zhong, "x"}},
        {QByteArray("\xFE\xFF\x4E\x2D\x00\x0A", 6), {zhong}},
        {"\xD6\xD0", {zhong}},  // GBK without a mark
        // A U+FEFF after the mark is a character of the first line.
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", {QString(QChar(0xFEFF)) + "x"}},
        {QByteArray("\xFF\xFE\xFF\xFEx\x00", 6), {QString(QChar(0xFEFF)) + "x"}},
        // A file that begins as the UTF-8 mark is UTF-8, even where GBK text
        // would begin so: its stray bytes read as their Latin-1 characters.
        {kGbkLikeTheMark, {QString::fromLatin1("\xA1\t\xBA\xC3")}},
    };
    for (const TCase& c : cases) EXPECT_EQ(TextLinesFromBytes(c.Bytes), c.Lines) << c.Bytes.toHex().toStdString();
    // The reader by pieces keeps them too.
    for (const TCase& c : {cases[9], cases[11]}) {
        TTextFileReader reader(c.Bytes);
        EXPECT_EQ(reader.Read(), c.Lines.first()) << c.Bytes.toHex().toStdString();
    }
}

QByteArray Utf8Lines(const QStringList& lines) { return (lines.join('\n') + '\n').toUtf8(); }

QByteArray GbkLines(const QStringList& lines) {
    return QByteArray::fromStdString(ToAnsi((lines.join('\n') + '\n').toStdString()));
}

QByteArray Utf16LeLines(const QStringList& lines) {
    const QString text = lines.join('\n') + '\n';
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype{sizeof(char16_t)});
}

// Lines of Chinese text with a Tab, as a translation table holds them.
QStringList ChineseLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 %1\t\xE6\xB1\x89\xE5\xAD\x97 %1").arg(i);
    return lines;
}

QString ReadInPieces(const QByteArray& bytes) {
    TTextFileReader reader(bytes);
    QString text;
    for (QString piece = reader.Read(); !piece.isEmpty(); piece = reader.Read()) text += piece;
    return text;
}

// The lines of the bytes to the in-memory reader and to the file reader,
// and the same text to the reader by pieces.
void ExpectEveryReaderReads(const QByteArray& bytes, const QStringList& lines) {
    EXPECT_EQ(TextLinesFromBytes(bytes), lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("file.txt");
    SaveFileBytes(path, bytes);
    EXPECT_EQ(LoadTextFileLines(path), lines);
    EXPECT_EQ(ReadInPieces(bytes), DecodeTextFile(bytes));
}

// A file that begins with the UTF-8 mark is UTF-8 to every reader, read
// whole or in pieces, wherever a stray byte stands: the byte reads as its
// Latin-1 character and costs no other. Files without the mark, or with
// the UTF-16 mark, read as before.
TEST(TextFileTest, EveryReaderReadsAMarkedFileAsUtf8) {
    const QByteArray mark("\xEF\xBB\xBF");
    const QString cafe = QString::fromLatin1("caf\xE9");
    const QStringList thousand = ChineseLines(1000);
    const QStringList beyondFirstPiece = ChineseLines(4000);  // some 100 KB
    ASSERT_GT(Utf8Lines(beyondFirstPiece).size(), 64 * 1024);
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"a Latin-1 byte early", mark + "caf\xE9\n" + Utf8Lines(thousand), QStringList{cafe} + thousand},
        {"a Latin-1 byte after the first 64 KB", mark + Utf8Lines(beyondFirstPiece) + "caf\xE9\n",
         beyondFirstPiece + QStringList{cafe}},
        {"1,000 Chinese lines", mark + Utf8Lines(thousand), thousand},
        {"GBK without a mark", GbkLines(thousand), thousand},
        {"UTF-16", Utf16LeLines(thousand), thousand},
        // Each byte of what is no sequence is a character of its own: a cut
        // sequence, a lone continuation byte, an overlong form, a surrogate,
        // a cut sequence at the very end.
        {"bytes of no sequence", mark + "\xE4\xB8-\x80-\xC0\xAF-\xED\xA0\x80\n\xE4\n",
         {QString::fromLatin1("\xE4\xB8-\x80-\xC0\xAF-\xED\xA0\x80"), QString::fromLatin1("\xE4")}},
        // A sequence cut short where the first piece ends.
        {"a cut sequence across pieces", mark + QByteArray(65535, 'a') + "\xE4\xB8" + "b\n",
         {QString(65535, u'a') + QString::fromLatin1("\xE4\xB8") + "b"}},
        // A lead byte and a continuation byte that make no sequence, where
        // the first piece ends, and at the end of the file.
        {"an overlong start across pieces", mark + QByteArray(65534, 'a') + "\xE0\x80" + "b\n",
         {QString(65534, u'a') + QString::fromLatin1("\xE0\x80") + "b"}},
        {"a surrogate's start at the end", mark + "x\xED\xA0", {QString::fromLatin1("x\xED\xA0")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectEveryReaderReads(c.Bytes, c.Lines);
    }
}

// The odd last byte of a UTF-16 file (a program appended one byte, or the
// file was cut) reads as its Latin-1 character to every reader, rather than
// vanishing; whole UTF-16 files read as before.
TEST(TextFileTest, TheOddLastByteOfAUtf16FileReadsAsItsLatin1Character) {
    const QStringList thousand = ChineseLines(1000);
    const QStringList beyondFirstPiece = ChineseLines(4000);
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"1,000 Chinese lines", Utf16LeLines(thousand), thousand},
        {"lines beyond the first piece", Utf16LeLines(beyondFirstPiece), beyondFirstPiece},
        {"big endian", QByteArray("\xFE\xFF\x4E\x2D\x00\x0A\x00z", 8), {QString::fromUtf8("\xE4\xB8\xAD"), "z"}},
        {"one byte appended", Utf16LeLines({"a", "b"}) + "z", {"a", "b", "z"}},
        {"one byte after the first piece", Utf16LeLines(beyondFirstPiece) + "z", beyondFirstPiece + QStringList{"z"}},
        {"the mark and one byte", QByteArray("\xFF\xFEz"), {"z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectEveryReaderReads(c.Bytes, c.Lines);
    }
    // A piece that ends inside a character waits for the next.
    TTextDecoder decoder;
    EXPECT_EQ(decoder.Start(QByteArrayView("\xFF\xFEx", 3)), 2);
    EXPECT_EQ(decoder.Decode(QByteArrayView("x\0y", 3), false), "x");
    EXPECT_EQ(decoder.Decode(QByteArrayView("\0z", 2), true), "yz");
}

TEST(TextFileTest, SavesGbkWithCrLfAfterEveryLine) {
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    EXPECT_EQ(TextLinesToBytes({zhong, "b"}), QByteArray("\xD6\xD0\r\nb\r\n"));
    // The text's own question marks are no loss.
    EXPECT_EQ(TextLinesToBytes({"?", zhong + "??"}), QByteArray("?\r\n\xD6\xD0??\r\n"));
}

// A text with a character GBK cannot hold is written whole as UTF-8 after
// its mark, and reads back as it was.
TEST(TextFileTest, SavesUtf8WithItsMarkWhenGbkWouldLoseACharacter) {
    const QString mixed = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93 ?");
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const QByteArray bytes = TextLinesToBytes({zhong, mixed});
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + zhong.toUtf8() + "\r\n" + mixed.toUtf8() + "\r\n");
    EXPECT_EQ(TextLinesFromBytes(bytes), QStringList({zhong, mixed}));
}

// GBK bytes that would begin as the UTF-8 mark are not written: the text is
// written as UTF-8 after the mark, and reads back as it was.
TEST(TextFileTest, SavesUtf8WhenGbkWouldBeginAsTheMark) {
    const QString suo = kLikeTheMark.first(1);
    const struct {
        QStringList Lines;
        QByteArray Bytes;
    } cases[] = {
        {{kLikeTheMark, "b"}, "\xEF\xBB\xBF" + kLikeTheMark.toUtf8() + "\r\nb\r\n"},
        {{suo}, "\xEF\xBB\r\n"},  // only the first two bytes of the mark
        {{"b", kLikeTheMark}, "b\r\n" + kGbkLikeTheMark + "\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextLinesToBytes(c.Lines), c.Bytes) << c.Lines.join('|').toStdString();
        EXPECT_EQ(TextLinesFromBytes(c.Bytes), c.Lines) << c.Lines.join('|').toStdString();
    }
}

TEST(TextFileTest, AFileOfMoreLinesThanTheReaderTakesIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("three.txt");
    SaveTextFileLines(path, {"a", "b", "c"});
    EXPECT_EQ(LoadTextFileLines(path, kMaxTextFileBytes, 3), QStringList({"a", "b", "c"}));
    try {
        LoadTextFileLines(path, kMaxTextFileBytes, 2);
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot read file \"%1\". It has more than 2 lines").arg(path));
    }
}

TEST(TextFileTest, ASaveThatCannotCompleteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    SaveTextFileLines(path, {"old"});
    EXPECT_EQ(LoadTextFileLines(path), QStringList{"old"});
    // A folder that cannot take the temporary file refuses the save.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(dir.path()).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_THROW(SaveTextFileLines(path, {"new"}), Exception);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(LoadTextFileLines(path), QStringList{"old"});
}

TEST(TextFileTest, AFolderThatTakesNoNewFileKeepsTheOldOne) {
    // The kernel's own files: the old file is there, but no temporary file
    // can be made beside it, whatever the rights.
    const QString path = "/proc/version";
    if (!QFile::exists(path)) GTEST_SKIP() << "no /proc";
    const QStringList before = LoadTextFileLines(path);
    EXPECT_THROW(SaveTextFileLines(path, {"new"}), Exception);
    EXPECT_EQ(LoadTextFileLines(path), before);
}

// A read takes memory for what the file holds, not for the largest file it
// would take: a small file reads while the system has little memory left.
TEST(TextFileTest, ASmallFileReadsWithoutMemoryForTheLargestOne) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than a cap leaves";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("small.txt");
    SaveTextFileLines(path, {"a = 1"});
    const testing::TAddressSpaceCap cap(16L << 20);
    ASSERT_TRUE(cap.Capped());
    EXPECT_EQ(ReadFileBytes(path, kMaxDataFileBytes), QByteArray("a = 1\r\n"));
    EXPECT_EQ(LoadTextFileLines(path), QStringList{"a = 1"});
}

TEST(TextFileTest, AMissingFileRaisesWithItsName) {
    try {
        LoadTextFileLines("/nonexistent/x.txt");
        FAIL();
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains("/nonexistent/x.txt"));
    }
}

// A file read in pieces is read as it was when it was opened: bytes
// appended meanwhile are not taken.
TEST(FileReaderTest, ReadsUpToTheSizeSeenAtOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.flush();
    TBoundedFileReader reader(path, 1 << 20);
    EXPECT_EQ(reader.Read(4), "0123");
    file.write("appended");
    file.flush();
    EXPECT_EQ(reader.Read(100), "456789");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Read(100), "");
    reader.Rewind();
    EXPECT_EQ(reader.Read(100), "0123456789");
    EXPECT_THROW(TBoundedFileReader("/dev/zero", 1 << 20), Exception);
}

// Pieces are cut between characters: a character that straddles the end of
// a piece is decoded whole, in every encoding. (The first piece ends at byte
// 65539: the three bytes read for the mark and 64 KB more.)
TEST(FileReaderTest, ACharacterSplitBetweenPiecesIsDecodedWhole) {
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"GBK", QByteArray(65538, 'a') + "\xD6\xD0" + "b"},
        {"UTF-8", "\xEF\xBB\xBF" + QByteArray(65535, 'a') + "\xE4\xB8\xAD" + "b"},
        {"UTF-16", QByteArray("\xFF\xFE", 2) + QByteArray("a\0", 2).repeated(32768) + QByteArray("\x2D\x4E", 2) +
                       QByteArray("b\0", 2)},
    };
    for (const auto& c : cases) {
        TTextFileReader reader(c.bytes);
        QString text;
        for (QString piece = reader.Read(); !piece.isEmpty(); piece = reader.Read()) text += piece;
        ASSERT_TRUE(text.endsWith(zhong + "b")) << c.name;
        EXPECT_EQ(text.count(zhong), 1) << c.name;
        EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter))) << c.name;
    }
}

}  // namespace
}  // namespace qv8
