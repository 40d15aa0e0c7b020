#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "app/SingleInstance.h"

namespace qv8 {
namespace {

constexpr int kWaitMs = 15000;

// Copies of the helper sharing one runtime folder.
class SingleInstanceProcesses : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> Start(const char* mode) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(QV8_SINGLE_INSTANCE_HELPER), {QString::fromLatin1(mode), FFolder.path()});
        EXPECT_TRUE(process->waitForStarted(kWaitMs));
        return process;
    }
    // The first line the process prints.
    static QByteArray FirstLine(QProcess& process) {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(kWaitMs)) return {};
        }
        return process.readLine().trimmed();
    }
    static void ExpectEndsWithCodeZero(QProcess& process) {
        ASSERT_TRUE(process.waitForFinished(kWaitMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    static void Stop(QProcess& process) {
        process.kill();
        process.waitForFinished(kWaitMs);
    }

    QTemporaryDir FFolder;
};

TEST_F(SingleInstanceProcesses, ASecondCopyRaisesTheFirstAndEndsWithCodeZero) {
    auto first = Start("copy");
    ASSERT_EQ(FirstLine(*first), "first");
    auto second = Start("copy");
    EXPECT_EQ(FirstLine(*second), "second");
    ExpectEndsWithCodeZero(*second);
    EXPECT_EQ(FirstLine(*first), "raised") << "the first copy's minimised window comes back";
    ExpectEndsWithCodeZero(*first);
}

TEST_F(SingleInstanceProcesses, AWindowWhoseTitleContainsTheEditorsIsNoRunningCopy) {
    auto lookalike = Start("lookalike");
    ASSERT_EQ(FirstLine(*lookalike), "shown");
    auto copy = Start("copy");
    EXPECT_EQ(FirstLine(*copy), "first");
    Stop(*copy);
    Stop(*lookalike);
}

TEST_F(SingleInstanceProcesses, ACopyThatDiedLeavesNothingBehindThatBlocksTheNext) {
    auto first = Start("copy");
    ASSERT_EQ(FirstLine(*first), "first");
    Stop(*first);  // killed: its socket file stays behind
    auto next = Start("copy");
    EXPECT_EQ(FirstLine(*next), "first");
    auto another = Start("copy");
    EXPECT_EQ(FirstLine(*another), "second");
    ExpectEndsWithCodeZero(*another);
    EXPECT_EQ(FirstLine(*next), "raised");
    ExpectEndsWithCodeZero(*next);
}

TEST(SingleInstance, WithoutAPlaceForTheLockTheCopyRuns) {
    SingleInstance instance(QStringLiteral("qv8-editor"), QStringLiteral("/nonexistent/qv8-runtime"));
    EXPECT_TRUE(instance.Acquire());
}

TEST(SingleInstance, LockAndSocketLiveInTheRuntimeFolder) {
    const QTemporaryDir folder;
    SingleInstance instance(QStringLiteral("qv8-editor"), folder.path());
    ASSERT_TRUE(instance.Acquire());
    EXPECT_EQ(instance.LockPath(), folder.filePath("qv8-editor.lock"));
    EXPECT_TRUE(QFileInfo::exists(instance.SocketPath()));
}

}  // namespace
}  // namespace qv8
