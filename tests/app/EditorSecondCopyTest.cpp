#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

#include "app/EditorStartup.h"
#include "mainwindow/TfmMain.h"

namespace qv8 {
namespace {

constexpr int kWaitMs = 30000;

// A second qv8-editor started while this process runs the first copy: it
// asks the first copy to raise its window and ends with 0, showing nothing.
TEST(EditorSecondCopy, EndsWithZeroAndTheFirstCopyRaisesItsMinimisedWindow) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EditorStartup first(*qApp);
    ASSERT_TRUE(first.Start());
    TfmMain& window = *first.MainWindow();
    window.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QV8_EDITOR), {});
    ASSERT_TRUE(second.waitForStarted(kWaitMs));
    QElapsedTimer clock;
    clock.start();
    // The first copy answers from its event loop, so keep it running.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < kWaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    clock.restart();
    while (window.isMinimized() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

// Only the lock tells a running copy: a window of another program whose
// title holds the editor's title (a text editor showing such a file) is no
// running copy.
TEST(EditorSecondCopy, AWindowTitledLikeTheEditorIsNoRunningCopy) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QWidget other;
    other.setWindowTitle(QStringLiteral("notes about MORVELA QV-8 Digital Karaoke Editor V1.0.txt - Text Editor"));
    other.show();
    QApplication::processEvents();
    EditorStartup startup(*qApp);
    ASSERT_TRUE(startup.Start());
    EXPECT_TRUE(startup.MainWindow()->isVisible());
    EXPECT_TRUE(other.isVisible());
    EXPECT_FALSE(other.isMinimized());
}

}  // namespace
}  // namespace qv8
