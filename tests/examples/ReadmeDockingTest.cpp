#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <vector>

// The README's docking snippets as a reader pastes them into a window: their
// includes here, their statements in a member function below, taken from the
// README when the build is configured.
#include "ReadmeDockingIncludes.inc"

namespace {

class ReadmeDockingWindow : public QWidget {
public:
    enum class TWhen { OnRequest, InTheConstructor };

    explicit ReadmeDockingWindow(TWhen when = TWhen::OnRequest) : FTools(new QWidget(this)), FLog(new QWidget(this)) {
        resize(320, 220);
        FTools->resize(100, 60);
        FLog->resize(100, 60);
        if (when == TWhen::InTheConstructor) Dock();
    }

    void Dock() { DockAsTheReadmeShows(FTools, FLog); }
    QWidget& Tools() const { return *FTools; }
    QWidget& Log() const { return *FLog; }

private:
    void DockAsTheReadmeShows(QWidget* tools, QWidget* log);

    QWidget* FTools;
    QWidget* FLog;
};

void ReadmeDockingWindow::DockAsTheReadmeShows(QWidget* tools, QWidget* log) {
#include "ReadmeDockingStatements.inc"
}

bool AnyWindowFloats() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<qv8::TFloatingDockHost*>(window) != nullptr) return true;
    return false;
}

// Docked, floated and docked again on the right: both widgets are the
// site's clients side by side, and the window the log floated in is gone.
TEST(ReadmeDocking, TheSnippetsLeaveTheLogDockedRightOfTheTools) {
    ReadmeDockingWindow window;
    window.Dock();
    window.show();
    auto* site = qobject_cast<qv8::TPbPanel*>(window.Log().parentWidget());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(window.Tools().parentWidget(), site);
    auto* manager = qobject_cast<qv8::TPbPanelDockManager*>(site->DockManager());
    ASSERT_NE(manager, nullptr);
    std::vector<QWidget*> clients = manager->Clients();
    EXPECT_EQ(clients.size(), 2u);
    EXPECT_TRUE(window.Log().isVisible());
    EXPECT_GT(window.Log().geometry().left(), window.Tools().geometry().right());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AnyWindowFloats());
}

// A program whose window runs the snippets in its constructor, before the
// application's event loop starts: once the loop runs, the window the log
// floated in is gone while the program goes on, as it is when the snippets
// run inside the loop.
TEST(ReadmeDocking, TheFloatingWindowIsFreedWhenTheSnippetsRunBeforeTheEventLoop) {
    ReadmeDockingWindow window(ReadmeDockingWindow::TWhen::InTheConstructor);
    window.show();
    bool floatedWhileTheLoopRan = true;
    const QDeadlineTimer deadline(5000);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        floatedWhileTheLoopRan = AnyWindowFloats();
        if (!floatedWhileTheLoopRan || deadline.hasExpired()) QApplication::quit();
    });
    watch.start(1);
    QApplication::exec();
    EXPECT_FALSE(floatedWhileTheLoopRan);
    EXPECT_EQ(window.Log().parentWidget(), window.Tools().parentWidget());
}

}  // namespace
