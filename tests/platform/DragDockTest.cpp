/*
 * Drives drag and drop between plain widgets with simulated mouse and key input, and judges it by
 * the handlers fired, the override cursor and IsDragging. Three controls side by side in one
 * window write to one shared log, so the order of events across controls can be compared as a
 * whole. Tests press, move and release in window coordinates, while the handlers report positions
 * within the control. Each test checks that no drag is left running, since that state belongs to
 * the whole program.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "qv8/platform/EventGuard.h"

namespace qv8 {
namespace {

// A plain control of the libraries, which records the drag events it fires.
class TDragTestControl : public TGuardedEvents<QWidget> {
public:
    // The control keeps a reference to the log, so the log has to outlive it.
    TDragTestControl(QWidget* parent, const std::string& name, std::vector<std::string>& log)
        : TGuardedEvents(parent), FLog(log) {
        setObjectName(QString::fromStdString(name));
        SetOnStartDrag([this](QObject*) { Record("start"); });
        SetOnEndDrag([this](QObject*, QObject* target, int x, int y) {
            // The position is logged only with a target; without one the entry is just "end none".
            Record("end " + NameOf(target) + (target ? " " + std::to_string(x) + "," + std::to_string(y) : ""));
        });
        SetOnDragDrop([this](QObject*, QObject* source, int x, int y) {
            Record("drop " + NameOf(source) + " " + std::to_string(x) + "," + std::to_string(y));
        });
    }
    // Answers drags over it with accept.
    void Accept(bool accept) {
        // Only this call installs an OnDragOver handler. A control that never gets it, like the
        // source in TDragWindow, shows how a drag treats a control without one.
        SetOnDragOver([this, accept](QObject*, QObject* source, int, int, TDragState state, bool& answer) {
            // Indexed by the value of the state, so the order of these words must follow the order
            // of TDragState.
            static const char* const kStates[] = {"enter", "leave", "move"};
            Record(std::string("over ") + kStates[static_cast<int>(state)] + " " + NameOf(source));
            answer = accept;
        });
    }
    int Presses = 0;

protected:
    // Counts the presses that reach the widget itself; one taken by an automatic drag leaves this
    // at 0.
    void mousePressEvent(QMouseEvent*) override { ++Presses; }

private:
    static std::string NameOf(QObject* object) { return object ? object->objectName().toStdString() : "none"; }
    void Record(const std::string& what) { FLog.push_back(objectName().toStdString() + ": " + what); }
    std::vector<std::string>& FLog;
};

// A window at a known place with a source and two targets side by side.
struct TDragWindow {
    TDragWindow() {
        // The three controls fill the width: x from 0 to 99 is the source, 100 to 199 the target
        // and 200 to 299 the refuser.
        Window.setGeometry(100, 100, 300, 100);
        Source = new TDragTestControl(&Window, "source", Log);
        Source->setGeometry(0, 0, 100, 100);
        Source->SetDragMode(TDragMode::dmAutomatic);
        Target = new TDragTestControl(&Window, "target", Log);
        Target->setGeometry(100, 0, 100, 100);
        Target->Accept(true);
        Refuser = new TDragTestControl(&Window, "refuser", Log);
        Refuser->setGeometry(200, 0, 100, 100);
        Refuser->Accept(false);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // Null until the window has been created, which is why the constructor shows it and waits.
    QWindow* Handle() { return Window.windowHandle(); }
    void Press(QPoint at) { QTest::mousePress(Handle(), Qt::LeftButton, {}, at); }
    void Move(QPoint at) { QTest::mouseMove(Handle(), at); }
    void Release(QPoint at) { QTest::mouseRelease(Handle(), Qt::LeftButton, {}, at); }
    // Gives the arrow when no override is set, so a test can compare shapes without a null check.
    static Qt::CursorShape Cursor() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    }

    // Declared before Window so that it is destroyed after it: the controls are children of Window
    // and hold a reference to this log.
    std::vector<std::string> Log;
    QWidget Window;
    TDragTestControl* Source;
    TDragTestControl* Target;
    TDragTestControl* Refuser;
};

using Log = std::vector<std::string>;

TEST(DragDrop, AutomaticDragAsksTheControlUnderThePointerShowsItsAnswerAndDropsThere) {
    TDragWindow w;
    w.Press(QPoint(50, 50));
    EXPECT_EQ(w.Source->Presses, 0) << "the press belongs to the drag";
    w.Move(QPoint(52, 51));
    EXPECT_TRUE(w.Log.empty()) << "not yet past the drag distance";
    // 30 pixels from the press is far enough to start the drag; the 2 and 1 before were not.
    w.Move(QPoint(80, 50));
    EXPECT_EQ(w.Log, (Log{"source: start"}));
    EXPECT_EQ(TDragWindow::Cursor(), Qt::ForbiddenCursor) << "the source has no OnDragOver";

    w.Move(QPoint(150, 40));
    EXPECT_EQ(TDragWindow::Cursor(), Qt::DragMoveCursor);
    w.Move(QPoint(250, 40));
    EXPECT_EQ(TDragWindow::Cursor(), Qt::ForbiddenCursor);
    w.Move(QPoint(130, 20));
    w.Release(QPoint(130, 20));
    // Crossing to another control sends leave to the old one before enter to the new one. At the
    // end the target is asked once more, told to leave, and only then gets the drop. Window point
    // 130,20 is 30,20 in the target, which begins at x 100, and the source's end comes last with
    // the same position.
    EXPECT_EQ(w.Log, (Log{"source: start", "target: over enter source", "target: over leave source",
                          "refuser: over enter source", "refuser: over leave source", "target: over enter source",
                          "target: over move source", "target: over leave source", "target: drop source 30,20",
                          "source: end target 30,20"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(IsDragging());
}

struct TUndroppedCase {
    const char* Name;
    QPoint ReleaseAt;
    bool Escape;
};

class DragEndsWithoutTarget : public testing::TestWithParam<TUndroppedCase> {};

// Refused, dropped outside every window, or cancelled with Esc over a
// control that accepts: no drop, and the source hears of no target.
TEST_P(DragEndsWithoutTarget, NoDropAndTheSourceHearsOfNone) {
    TDragWindow w;
    w.Press(QPoint(50, 50));
    // Each case first passes over the accepting target, so the end must follow the situation at
    // the release and not an earlier yes.
    w.Move(QPoint(150, 50));
    w.Move(GetParam().ReleaseAt);
    if (GetParam().Escape) QTest::keyClick(w.Handle(), Qt::Key_Escape);
    // Esc ends the drag while the button is still down. The release that follows must then add
    // nothing to the log.
    EXPECT_EQ(IsDragging(), !GetParam().Escape);
    w.Release(GetParam().ReleaseAt);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(w.Log.back(), "source: end none");
    // No control's name and no other entry contains "drop", so the plain search finds drop events
    // alone.
    for (const std::string& entry : w.Log) EXPECT_EQ(entry.find("drop"), std::string::npos) << entry;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The window is 300 wide, so x 600 lies outside it. The names become part of the test names, where
// googletest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DragEndsWithoutTarget,
                         testing::Values(TUndroppedCase{"Refused", QPoint(250, 50), false},
                                         TUndroppedCase{"OutsideEveryWindow", QPoint(600, 50), false},
                                         TUndroppedCase{"Escape", QPoint(150, 60), true}),
                         [](const testing::TestParamInfo<TUndroppedCase>& param) { return param.param.Name; });

TEST(DragDrop, ManualModeDragsOnlyFromCode) {
    TDragWindow w;
    w.Source->SetDragMode(TDragMode::dmManual);
    w.Press(QPoint(50, 50));
    w.Move(QPoint(150, 50));
    w.Release(QPoint(150, 50));
    // With no automatic drag to take it, the press goes to the widget's own handler.
    EXPECT_EQ(w.Source->Presses, 1);
    EXPECT_TRUE(w.Log.empty());

    // Starts at once, with no press and no distance to cover.
    w.Source->BeginDrag(true);
    EXPECT_EQ(w.Log, (Log{"source: start"}));
    w.Move(QPoint(140, 50));  // no button held
    // Drops at the last pointer position: 140,50 in the window is 40,50 in the target.
    w.Source->EndDrag(true);
    EXPECT_FALSE(IsDragging());
    ASSERT_GE(w.Log.size(), 2u);
    EXPECT_EQ(w.Log.back(), "source: end target 40,50");
}

TEST(DragDrop, AReleaseBeforeTheDragDistanceStartsNothing) {
    TDragWindow w;
    w.Press(QPoint(50, 50));
    w.Move(QPoint(53, 52));
    // 3 and 2 pixels are too few to start, and the release must also drop the pending press.
    w.Release(QPoint(53, 52));
    EXPECT_FALSE(IsDragging());
    EXPECT_TRUE(w.Log.empty());
}

TEST(DragDrop, ASourceFreedWhileDraggedEndsTheDragQuietly) {
    TDragWindow w;
    w.Press(QPoint(50, 50));
    w.Move(QPoint(150, 50));
    // Deleting a child takes it out of its parent, so the window won't delete it again. The
    // pointer must not be used after this.
    delete w.Source;
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Clears the entries made before the deletion, so that whatever the release might still fire
    // would show.
    w.Log.clear();
    w.Release(QPoint(150, 50));
    EXPECT_TRUE(w.Log.empty());
}

}  // namespace
}  // namespace qv8
