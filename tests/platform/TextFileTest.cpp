#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../support/AddressSpaceCap.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/FileReader.h"
#include "qv8/platform/TextFile.h"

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
        // GBK text that begins as the UTF-8 mark: what follows is no UTF-8.
        {kGbkLikeTheMark, {kLikeTheMark}},
    };
    for (const TCase& c : cases) EXPECT_EQ(TextLinesFromBytes(c.Bytes), c.Lines) << c.Bytes.toHex().toStdString();
    // The reader by pieces keeps them too.
    for (const TCase& c : {cases[9], cases[11]}) {
        TTextFileReader reader(c.Bytes);
        EXPECT_EQ(reader.Read(), c.Lines.first()) << c.Bytes.toHex().toStdString();
    }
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
