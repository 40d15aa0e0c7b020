/*
 * Checks that the first copy on a runtime folder takes the place and that a later copy hands over
 * to it. The process tests start a helper program several times on one temporary folder and follow
 * the words each copy prints. The request tests hold the first copy's object in this process and
 * talk to its socket, so they have to turn the event loop themselves. The last two tests look at
 * Acquire by itself, with a folder that does not exist and with a folder name outside ASCII.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/SingleInstance.h"

namespace qv8 {
namespace {

constexpr int kWaitMs = 15000;

// Copies of the helper sharing one runtime folder.
class SingleInstanceProcesses : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> Start(const char* mode) {
        // The caller owns the process; destroying a QProcess kills a child that still runs, so a
        // test left early by an ASSERT leaves no helper behind.
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(QV8_SINGLE_INSTANCE_HELPER), {QString::fromLatin1(mode), FFolder.path()});
        EXPECT_TRUE(process->waitForStarted(kWaitMs));
        return process;
    }
    // The first line the process prints.
    static QByteArray FirstLine(QProcess& process) {
        // Output may arrive in pieces, so wait for a whole line. Further lines stay buffered, and
        // a second call on the same process returns the next one. A timeout or an ended process
        // gives an empty array.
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
        // kill returns at once; without the wait the next copy could start while this one still
        // runs.
        process.kill();
        process.waitForFinished(kWaitMs);
    }

    QTemporaryDir FFolder;
};

TEST_F(SingleInstanceProcesses, ASecondCopyRaisesTheFirstAndEndsWithCodeZero) {
    auto first = Start("copy");
    // Waiting for this word settles which copy is first before the other starts.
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
    // No second copy raises this one, so the test ends both processes itself.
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

// Client and first copy share this thread, so a blocking wait on one would hold up the other. A
// condition that already holds returns true without handling events.
bool RunLoopUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kWaitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The first copy's side of the socket, with a client in this process.
class SingleInstanceRequests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFirst.Acquire());
        FFirst.OnRaiseRequest = [this] { ++FRaises; };
        FClient.connectToServer(FFirst.SocketPath());
        ASSERT_TRUE(RunLoopUntil([&] { return FClient.state() == QLocalSocket::ConnectedState; }));
    }

    QTemporaryDir FFolder;
    // Takes its path from FFolder, which must therefore be declared before it; the folder is then
    // also destroyed after it.
    SingleInstance FFirst{QStringLiteral("qv8-editor"), FFolder.path()};
    QLocalSocket FClient;
    int FRaises = 0;
};

TEST_F(SingleInstanceRequests, ARaiseRequestIsAnsweredAndPassedOn) {
    FClient.write("raise\n");
    ASSERT_TRUE(RunLoopUntil([&] { return FClient.canReadLine(); }));
    EXPECT_EQ(FClient.readLine(), "ok\n");
    EXPECT_EQ(FRaises, 1);
}

TEST_F(SingleInstanceRequests, AnythingElseIsDroppedWithoutRaising) {
    // One complete line with another word, and 4096 bytes without a line end, so the drop cannot
    // wait for a line to be finished. Connecting again shows that the first copy still accepts
    // clients.
    for (const QByteArray& request : {QByteArray("hello\n"), QByteArray(4096, 'x')}) {
        FClient.write(request);
        ASSERT_TRUE(RunLoopUntil([&] { return FClient.state() == QLocalSocket::UnconnectedState; })) << request.left(8).data();
        FClient.connectToServer(FFirst.SocketPath());
        ASSERT_TRUE(RunLoopUntil([&] { return FClient.state() == QLocalSocket::ConnectedState; }));
    }
    EXPECT_EQ(FRaises, 0);
}

TEST(SingleInstance, WithoutAPlaceForTheLockTheCopyRuns) {
    SingleInstance instance(QStringLiteral("qv8-editor"), QStringLiteral("/nonexistent/qv8-runtime"));
    EXPECT_TRUE(instance.Acquire());
}

TEST(SingleInstance, LockAndSocketLiveInTheRuntimeFolderUnderTheirNativeNames) {
    // A folder name outside ASCII stays UTF-8 on disk: file names are never
    // turned into the device's code page.
    const QTemporaryDir parent;
    const QString folder = parent.filePath(QString::fromUtf8("运行目录"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SingleInstance instance(QStringLiteral("qv8-editor"), folder);
    ASSERT_TRUE(instance.Acquire());
    EXPECT_EQ(instance.LockPath(), QDir(folder).filePath("qv8-editor.lock"));
    // Built as raw bytes and checked with access, so that Qt's own file name conversion cannot
    // hide a wrong name.
    const QByteArray nativeLock = parent.path().toUtf8() + "/\xE8\xBF\x90\xE8\xA1\x8C\xE7\x9B\xAE\xE5\xBD\x95/qv8-editor.lock";
    EXPECT_EQ(::access(nativeLock.constData(), F_OK), 0);
    EXPECT_TRUE(QFileInfo::exists(instance.SocketPath()));
}

}  // namespace
}  // namespace qv8
