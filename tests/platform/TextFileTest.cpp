#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../support/AddressSpaceCap.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"

namespace qv8 {
namespace {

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
        {"", {}},
        {"\xEF\xBB\xBF\xE4\xB8\xAD\n", {zhong}},
        {QByteArray("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00x\x00", 10), {zhong, "x"}},
        {QByteArray("\xFE\xFF\x4E\x2D\x00\x0A", 6), {zhong}},
        {"\xD6\xD0", {zhong}},  // GBK without a mark
    };
    for (const TCase& c : cases) EXPECT_EQ(TextLinesFromBytes(c.Bytes), c.Lines) << c.Bytes.toHex().toStdString();
}

TEST(TextFileTest, SavesGbkWithCrLfAfterEveryLine) {
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    EXPECT_EQ(TextLinesToBytes({zhong, "b"}), QByteArray("\xD6\xD0\r\nb\r\n"));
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

}  // namespace
}  // namespace qv8
