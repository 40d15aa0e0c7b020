/*
 * Checks both ways the splash can end: when the main window shows, or by its own time if no window
 * ever does. The tests share a fixture that points the runtime directory at a temporary folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include "app/EditorSplash.h"
#include "app/EditorStartup.h"
#include "mainwindow/TfmMain.h"

namespace qv8 {
namespace {

class EditorSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRuntime.isValid());
        // Set before any EditorStartup is made, so each test starts with an empty runtime folder.
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
    }
    QTemporaryDir FRuntime;
};

TEST_F(EditorSplashTest, ShowsWhileTheMainWindowIsBuiltAndClosesWhenItShows) {
    EditorStartup startup(*qApp);
    EditorSplash splash;
    bool shownBeforeTheWindow = false;
    bool showingWhenTheWindowExists = false;
    ASSERT_TRUE(startup.Start(
        [&](TfmMain& window) {
            // Recorded inside the callback, because the splash may be gone once Start returns.
            showingWhenTheWindowExists = splash.Screen().Showing();
            splash.CloseWhenShown(window);
        },
        [&] {
            splash.Show();
            shownBeforeTheWindow = splash.Screen().Showing();
        }));
    QApplication::processEvents();
    EXPECT_TRUE(shownBeforeTheWindow);
    EXPECT_TRUE(showingWhenTheWindowExists);
    EXPECT_TRUE(startup.MainWindow()->isVisible());
    EXPECT_FALSE(splash.Screen().Showing()) << "the main window's show closes the splash";
}

TEST_F(EditorSplashTest, ClosesOnItsOwnTimeWithoutAMainWindow) {
    EditorSplash splash;
    splash.Show();
    ASSERT_TRUE(splash.Screen().Showing());
    QWidget window;
    splash.CloseWhenShown(window);
    // Each round sleeps 5 ms, so 100 rounds allow at least 500 ms, well over the splash's 100.
    for (int i = 0; i < 100 && splash.Screen().Showing(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_FALSE(splash.Screen().Showing()) << "100 ms is its time";
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qv8
