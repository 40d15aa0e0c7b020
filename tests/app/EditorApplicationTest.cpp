/*
 * Checks that exceptions thrown in timer handlers are reported through ShowException while the
 * event loop keeps running.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <stdexcept>

#include "app/EditorStartup.h"

namespace qv8 {
namespace {

// The cast holds because main builds an EditorApplication before running the tests.
EditorApplication& Application() { return static_cast<EditorApplication&>(*qApp); }

TEST(EditorApplication, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn) {
    QStringList shown;
    Application().ShowException = [&shown](const QString& message) { shown << message; };
    QTimer::singleShot(0, [] { throw std::runtime_error("bad reply"); });
    QTimer::singleShot(0, [] { throw 42; });
    bool later = false;
    QTimer::singleShot(20, [&later] { later = true; });
    QElapsedTimer clock;
    // Pumps events by hand, with 5 seconds as the limit, so a stalled loop fails the test instead
    // of hanging it.
    clock.start();
    while (!later && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(later);
    // The thrown 42 carries no message, so it is reported as an empty string.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("bad reply"), QString()}));
}

}  // namespace
}  // namespace qv8

// The tests run inside the editor's own application object.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    qv8::EditorApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
