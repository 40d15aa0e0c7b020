/*
 * Feeds mouse and key events to TPbBmpButton and compares a log of what it reports, its Down flag
 * and its State. The fixture shows a window and makes buttons whose handlers write to the log; an
 * entry carries Down at that moment, so the order of reporting, latching and clicking can be read
 * from one list. How a button latches depends on its group index, its parent and whether the group
 * allows all buttons up. Other cases cover accelerators, disabled buttons, the parent's font,
 * published properties, and modal dialogs, whose click has to run inside the dialog's own event
 * loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "PbTestSupport.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

void Press(QWidget& target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(target, QEvent::MouseButtonPress, at, button);
}
void Release(QWidget& target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(target, QEvent::MouseButtonRelease, at, button);
}
// Qt delivers the second press of a double click as this event type, in place of a second
// MouseButtonPress.
void DoubleClickPress(QWidget& target, QPoint at) { SendMouse(target, QEvent::MouseButtonDblClick, at); }

using Events = std::vector<std::string>;

// A shown, active window holding bitmap buttons that log what they report.
class PbBmpButtonTest : public testing::Test {
protected:
    // Focus and accelerators need an active window, so the window is shown before a test makes its
    // buttons.
    void SetUp() override {
        FWindow.resize(400, 200);
        ShowActive(FWindow);
    }

    // The button is owned by its Qt parent, so the returned reference holds as long as that parent
    // lives. Without a parent argument this is the fixture's window.
    TPbBmpButton& Named(const std::string& name, int groupIndex = 0, QWidget* parent = nullptr) {
        auto* button = new TPbBmpButton(parent != nullptr ? parent : &FWindow);
        // The name is entered before the handlers are set, because Log looks it up with at(),
        // which throws for an unknown button.
        FNames[button] = name;
        // The map already counts this button, so the first lands at x 100, the next two at 190 and
        // 280, and the fourth at 10. Steps of 90 keep four buttons of width 80 apart; a fifth
        // would lie on the first.
        button->move(10 + 90 * static_cast<int>(FNames.size() % 4), 10);
        button->SetGroupIndex(groupIndex);
        button->SetOnMouseDown([this, button](QObject*, TMouseButton, TShiftState, int, int) { Log(*button, "down"); });
        button->SetOnMouseUp([this, button](QObject*, TMouseButton, TShiftState, int, int) { Log(*button, "up"); });
        button->SetOnClick([this, button](QObject*) { Log(*button, "click"); });
        // A child created after its parent was shown stays hidden until it is shown itself.
        button->show();
        return *button;
    }

    // Each entry names the button, the event and the button's Down at that
    // moment.
    void Log(const TPbBmpButton& button, const std::string& what) {
        FLog.push_back(FNames.at(&button) + ":" + what + (button.Down() ? "(down)" : "(up)"));
    }

    QWidget FWindow;
    std::map<const TPbBmpButton*, std::string> FNames;
    Events FLog;
};


// ---- Mouse presses ----

struct TBmpMouseCase {
    const char* Name;
    // With index 0 the button springs back after a click. With a group index it latches, and
    // AllowAllUp decides whether a second click releases it, as with a toggle, or leaves it down,
    // as with a radio button.
    int GroupIndex;
    bool AllowAllUp;
    bool InitiallyDown;
    QPoint ReleaseAt;  // the button is 80 x 30
    Events Expected;
    bool DownAfter;
    TButtonState StateAfter;
};

class PbBmpButtonMouse : public PbBmpButtonTest, public testing::WithParamInterface<TBmpMouseCase> {};

TEST_P(PbBmpButtonMouse, ReportsMouseUpThenChangesDownThenClicks) {
    const TBmpMouseCase& c = GetParam();
    TPbBmpButton& button = Named("b", c.GroupIndex);
    button.SetAllowAllUp(true);
    // The starting state is set while all buttons may be up, and the case's own rule follows last,
    // so the start does not depend on the rule under test.
    button.SetDown(c.InitiallyDown);
    button.SetAllowAllUp(c.AllowAllUp);

    Press(button, QPoint(5, 5));
    // A latched button keeps its latched look during the press; one that is up takes the pressed
    // look.
    EXPECT_EQ(button.State(), c.InitiallyDown ? TButtonState::bsExclusive : TButtonState::bsDown);
    EXPECT_TRUE(button.hasFocus());
    Release(button, c.ReleaseAt);

    // Mouse-up is reported with the old Down and the click with the new one: a toggle going down
    // logs down(up), up(up), click(down). A handler that needs the final state must therefore read
    // it in the click.
    EXPECT_EQ(FLog, c.Expected);
    EXPECT_EQ(button.Down(), c.DownAfter);
    EXPECT_EQ(button.State(), c.StateAfter);
}

const QPoint kInside(40, 15);
const QPoint kRightOfButton(80, 15);  // the column just right of it is outside
const QPoint kBelowButton(40, 30);    // the row just below it counts as inside

// The button covers x 0..79 and y 0..29. A release at (80, 15), (-1, 15) or (40, -1) is outside:
// mouse-up is still reported, but there is no click and Down stays as it was. A release at (40,
// 30) does click.
INSTANTIATE_TEST_SUITE_P(
    Cases, PbBmpButtonMouse,
    testing::Values(
        TBmpMouseCase{"Plain", 0, false, false, kInside, {"b:down(up)", "b:up(up)", "b:click(up)"}, false,
                   TButtonState::bsUp},
        TBmpMouseCase{"PlainReleasedOutside", 0, false, false, kRightOfButton, {"b:down(up)", "b:up(up)"}, false,
                   TButtonState::bsUp},
        TBmpMouseCase{"PlainReleasedOnTheRowBelow", 0, false, false, kBelowButton,
                   {"b:down(up)", "b:up(up)", "b:click(up)"}, false, TButtonState::bsUp},
        TBmpMouseCase{"ToggleGoesDown", 1, true, false, kInside, {"b:down(up)", "b:up(up)", "b:click(down)"}, true,
                   TButtonState::bsExclusive},
        TBmpMouseCase{"ToggleGoesUp", 1, true, true, kInside, {"b:down(down)", "b:up(down)", "b:click(up)"}, false,
                   TButtonState::bsUp},
        TBmpMouseCase{"RadioStaysDownAndStillClicks", 1, false, true, kInside,
                   {"b:down(down)", "b:up(down)", "b:click(down)"}, true, TButtonState::bsExclusive},
        TBmpMouseCase{"GroupReleasedOutsideStaysUp", 1, true, false, QPoint(-1, 15), {"b:down(up)", "b:up(up)"}, false,
                   TButtonState::bsUp},
        TBmpMouseCase{"GroupReleasedOutsideStaysDown", 1, true, true, QPoint(40, -1), {"b:down(down)", "b:up(down)"},
                   true, TButtonState::bsExclusive}),
    CaseName());

// Leaving the button changes the look but does not end the press, so a release back inside still
// clicks. The moves themselves write nothing to the log.
TEST_F(PbBmpButtonTest, MovingOutAndBackShowsThePressOnlyWhileInside) {
    TPbBmpButton& button = Named("b");
    Press(button, kInside);
    SendMove(button, QPoint(100, 15));
    EXPECT_EQ(button.State(), TButtonState::bsUp);
    SendMove(button, kInside);
    EXPECT_EQ(button.State(), TButtonState::bsDown);
    Release(button, kInside);
    EXPECT_EQ(FLog, (Events{"b:down(up)", "b:up(up)", "b:click(up)"}));
}

// A right press moves the focus and reports mouse-down and mouse-up, but it neither shows the
// pressed look nor clicks.
TEST_F(PbBmpButtonTest, OnlyTheLeftButtonPressesButEveryButtonTakesTheFocus) {
    TPbBmpButton& other = Named("o");
    TPbBmpButton& button = Named("b");
    // The focus starts on the other button, so the right press has to move it for the check to
    // hold.
    other.setFocus();
    Press(button, kInside, Qt::RightButton);
    EXPECT_TRUE(button.hasFocus());
    EXPECT_EQ(button.State(), TButtonState::bsUp);
    Release(button, kInside, Qt::RightButton);
    EXPECT_EQ(FLog, (Events{"b:down(up)", "b:up(up)"}));
}

// The plain button is up again at the second press, which therefore counts as an ordinary press
// with its own click. The toggle was latched by the first click, so its second press logs
// down(down) and then dblclick(down), and the release clicks once more and lets it up.
TEST_F(PbBmpButtonTest, DoubleClickIsReportedOnlyByAButtonThatIsDown) {
    TPbBmpButton& plain = Named("p");
    TPbBmpButton& toggle = Named("t", 1);
    toggle.SetAllowAllUp(true);
    for (TPbBmpButton* button : {&plain, &toggle})
        button->SetOnDblClick([this, button](QObject*) { Log(*button, "dblclick"); });

    for (TPbBmpButton* button : {&plain, &toggle}) {
        Press(*button, kInside);
        Release(*button, kInside);
        DoubleClickPress(*button, kInside);
        Release(*button, kInside);
    }
    EXPECT_EQ(FLog, (Events{"p:down(up)", "p:up(up)", "p:click(up)", "p:down(up)", "p:up(up)", "p:click(up)",
                         "t:down(up)", "t:up(up)", "t:click(down)", "t:down(down)", "t:dblclick(down)", "t:up(down)",
                         "t:click(up)"}));
}

// ---- Keys ----

TEST_F(PbBmpButtonTest, SpaceClicksOnReleaseAndEnterAtOnceWithoutThePressedLook) {
    TPbBmpButton& button = Named("b");
    button.setFocus();
    SendKey(button, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(button.State(), TButtonState::bsDown);
    // The repeats of a held Space must neither click nor end the press, so the log is still empty
    // after them.
    SendKey(button, QEvent::KeyPress, Qt::Key_Space, true);
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space, true);  // a held key repeats only its press
    EXPECT_TRUE(FLog.empty());
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    // A click made by key writes no mouse-down or mouse-up entry, just the click.
    EXPECT_EQ(FLog, (Events{"b:click(up)"}));
    EXPECT_EQ(button.State(), TButtonState::bsUp);

    // Enter clicks on its press, so the log already holds the second click before the release
    // below, and State stays up.
    SendKey(button, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(button.State(), TButtonState::bsUp);
    EXPECT_EQ(FLog, (Events{"b:click(up)", "b:click(up)"}));
    SendKey(button, QEvent::KeyRelease, Qt::Key_Return);  // no press in progress: nothing more
    EXPECT_EQ(FLog.size(), 2u);
}

// Without AllowAllUp a click cannot release a button that is down. The click is still reported,
// with Down set, and State has to return to bsExclusive instead of bsUp.
TEST_F(PbBmpButtonTest, SpaceOnALatchedRadioButtonKeepsTheLatchedLook) {
    TPbBmpButton& button = Named("b", 1);
    button.SetDown(true);
    button.setFocus();
    SendKey(button, QEvent::KeyPress, Qt::Key_Space);
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(FLog, (Events{"b:click(down)"}));
    EXPECT_TRUE(button.Down());
    EXPECT_EQ(button.State(), TButtonState::bsExclusive);
}

TEST_F(PbBmpButtonTest, AltWithTheCaptionsLetterClicksAnEnabledButtonAndFollowsTheCaption) {
    TPbBmpButton& button = Named("b");
    // The letter after the ampersand becomes the accelerator. The keys below go to the window, so
    // the button does not need the focus to be clicked.
    button.SetCaption(QStringLiteral("&Mute"));
    QTest::keyClick(&FWindow, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(FLog, (Events{"b:click(up)"}));

    button.setEnabled(false);
    QTest::keyClick(&FWindow, Qt::Key_M, Qt::AltModifier);
    button.setEnabled(true);
    button.SetCaption(QStringLiteral("&Bypass"));
    QTest::keyClick(&FWindow, Qt::Key_M, Qt::AltModifier);
    // The count of 1 covers two keys: the one sent while the button was disabled, and the M sent
    // after the caption had moved the accelerator to B.
    EXPECT_EQ(FLog.size(), 1u);
    QTest::keyClick(&FWindow, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(FLog.size(), 2u);

    // A caption without an ampersand has no accelerator, so the B that worked a moment ago has to
    // stop working.
    button.SetCaption(QStringLiteral("Bypass"));
    QTest::keyClick(&FWindow, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(FLog.size(), 2u);
}

// The window that holds a disabled button gets its accelerator as a key press.
class KeyLoggingWindow : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A key click with the Alt modifier also sends a press of Alt itself, which would
        // otherwise stand in the list before the letter.
        if (event->key() != Qt::Key_Alt) keys.push_back(event->key());
    }
};

// A disabled button must not swallow its accelerator. The first Alt+M clicks nothing and arrives
// at the window as a key press; the second, with the button enabled, clicks once and leaves the
// window's list at one entry.
TEST(PbBmpButtonAccelerator, ADisabledButtonLetsItsAcceleratorReachTheWindow) {
    KeyLoggingWindow window;
    window.resize(200, 100);
    auto* button = new TPbBmpButton(&window);
    button->SetCaption(QStringLiteral("&Mute"));
    int clicks = 0;
    button->SetOnClick([&](QObject*) { ++clicks; });
    ShowActive(window);
    button->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_M});

    button->setEnabled(true);
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.keys.size(), 1u) << "an enabled button takes its accelerator";
}

// A parent of the library that announces its font changes.
TEST(PbBmpButtonParentFont, FollowsEveryChangeOfTheParentsFont) {
    TPbPanel panel;
    auto* button = new TPbBmpButton(&panel);
    TFont first = panel.Font();
    first.SetName(QStringLiteral("Arial"));
    first.SetSize(14);
    panel.SetFont(first);
    EXPECT_EQ(button->Font().Size(), 14);
    TFont second = first;
    // The second change matters because a button that took over the parent's font just once would
    // already pass with 14.
    second.SetSize(20);
    panel.SetFont(second);
    EXPECT_EQ(button->Font().Size(), 20) << "the second change is followed too";

    TFont own = second;
    own.SetSize(9);
    // Setting a font on the button turns ParentFont off, so the panel's return to size 14 below
    // leaves the button at 9.
    button->SetFont(own);
    EXPECT_FALSE(button->ParentFont());
    panel.SetFont(first);
    EXPECT_EQ(button->Font().Size(), 9) << "a font of its own stays";
}

// ---- Groups ----

TEST_F(PbBmpButtonTest, ARadioGroupIsTheButtonsOfOneParentWithOneGroupIndex) {
    QWidget otherParent(&FWindow);
    otherParent.setGeometry(0, 100, 400, 100);
    otherParent.show();
    TPbBmpButton& a = Named("a", 1);
    TPbBmpButton& b = Named("b", 1);
    TPbBmpButton& otherGroup = Named("g", 2);
    TPbBmpButton& elsewhere = Named("e", 1, &otherParent);
    // Both are down before a and b are clicked. One shares only the parent with them and the other
    // only the group index, so neither may be released by those clicks.
    otherGroup.SetDown(true);
    elsewhere.SetDown(true);

    Press(a, kInside);
    Release(a, kInside);
    EXPECT_TRUE(a.Down());
    Press(b, kInside);
    Release(b, kInside);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    EXPECT_EQ(a.State(), TButtonState::bsUp);
    EXPECT_TRUE(otherGroup.Down());
    EXPECT_TRUE(elsewhere.Down());
    // The released button reports nothing; the pressed one is down before
    // its click.
    EXPECT_EQ(FLog, (Events{"a:down(up)", "a:up(up)", "a:click(down)", "b:down(up)", "b:up(up)", "b:click(down)"}));
}

struct TSetDownCase {
    const char* Name;
    int GroupIndex;
    bool AllowAllUp;
    bool InitiallyDown;
    // Value is passed to SetDown from the state InitiallyDown, and Expected is the Down that
    // results.
    bool Value;
    bool Expected;
};

class PbBmpButtonSetDown : public PbBmpButtonTest, public testing::WithParamInterface<TSetDownCase> {};

TEST_P(PbBmpButtonSetDown, FollowsTheGroupRulesAndNeverClicks) {
    const TSetDownCase& c = GetParam();
    TPbBmpButton& button = Named("b", c.GroupIndex);
    button.SetAllowAllUp(true);
    button.SetDown(c.InitiallyDown);
    button.SetAllowAllUp(c.AllowAllUp);
    button.SetDown(c.Value);
    EXPECT_EQ(button.Down(), c.Expected);
    EXPECT_EQ(button.State(), c.Expected ? TButtonState::bsExclusive : TButtonState::bsUp);
    // The value is read by name as well, so the published property has to agree with the getter.
    EXPECT_EQ(button.property("Down").toBool(), c.Expected);
    EXPECT_TRUE(FLog.empty());
}

// Index 0 refuses to go down at all. In a group without AllowAllUp, SetDown(false) on the button
// that is down is ignored, just as a click would be; with AllowAllUp it takes effect.
INSTANTIATE_TEST_SUITE_P(Cases, PbBmpButtonSetDown,
                         testing::Values(TSetDownCase{"NoGroupCannotGoDown", 0, true, false, true, false},
                                         TSetDownCase{"GroupGoesDown", 3, false, false, true, true},
                                         TSetDownCase{"RadioCannotBeSetUp", 3, false, true, false, true},
                                         TSetDownCase{"AllowAllUpGoesUp", 3, true, true, false, false}),
                         CaseName());

TEST_F(PbBmpButtonTest, TheButtonSetDownLastStaysDown) {
    TPbBmpButton& a = Named("a", 5);
    TPbBmpButton& b = Named("b", 5);
    TPbBmpButton& c = Named("c", 5);
    a.SetDown(true);
    // Setting b down releases a, which shares its parent and index, and neither change is reported
    // as an event.
    b.SetDown(true);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(c.Down());
    EXPECT_TRUE(FLog.empty());
}

TEST_F(PbBmpButtonTest, AllowAllUpIsSharedByTheGroupInOneParent) {
    QWidget otherParent(&FWindow);
    TPbBmpButton& a = Named("a", 1);
    TPbBmpButton& b = Named("b", 1);
    TPbBmpButton& otherGroup = Named("g", 2);
    TPbBmpButton& elsewhere = Named("e", 1, &otherParent);
    // b goes down while the group still works as a radio group. The flag is then set on a alone,
    // so the click on b can release it only because b takes the flag over.
    b.SetDown(true);
    a.SetAllowAllUp(true);
    EXPECT_TRUE(b.AllowAllUp());
    EXPECT_FALSE(otherGroup.AllowAllUp());
    EXPECT_FALSE(elsewhere.AllowAllUp());
    // Now the group allows all up: the down button can be released.
    Press(b, kInside);
    Release(b, kInside);
    EXPECT_FALSE(b.Down());
    EXPECT_FALSE(a.Down());
}

TEST_F(PbBmpButtonTest, JoiningAGroupReleasesTheButtonThatWasDownThere) {
    TPbBmpButton& a = Named("a", 1);
    TPbBmpButton& b = Named("b", 2);
    a.SetDown(true);
    b.SetDown(true);
    // Both can be down while they are in different groups. On joining group 1 the newcomer keeps
    // its Down and the button already there gives way.
    b.SetGroupIndex(1);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
}

// ---- Disabled buttons ----

TEST_F(PbBmpButtonTest, ADisabledButtonIgnoresMouseAndKeysAndPaintsDisabled) {
    TPbBmpButton& button = Named("b", 1);
    // In a toggle group, a click that got through would leave Down set, so the check on Down below
    // is able to notice it.
    button.SetAllowAllUp(true);
    button.setEnabled(false);
    Press(button, kInside);
    Release(button, kInside);
    SendKey(button, QEvent::KeyPress, Qt::Key_Space);
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(FLog.empty());
    EXPECT_FALSE(button.Down());
    // State is read after a repaint, once the button has been drawn as disabled.
    button.repaint();
    EXPECT_EQ(button.State(), TButtonState::bsDisabled);
}

TEST(PbBmpButtonInADialog, EscOnTheFocusedButtonReachesTheDialog) {
    QDialog dialog;
    auto* button = new TPbBmpButton(&dialog);
    int clicks = 0;
    button->SetOnClick([&clicks](QObject*) { ++clicks; });
    dialog.show();
    button->setFocus();
    // The dialog's own focus widget is accepted too, because hasFocus() also requires the window
    // to be active.
    ASSERT_TRUE(button->hasFocus() || dialog.focusWidget() == button);
    // The key goes through the window handle to the focused button, which has to leave Esc
    // unhandled so that it travels on to QDialog and rejects it.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "the dialog's Cancel ran";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PbBmpButtonTest, AButtonEnabledAgainWhileDownIsPaintedPressed) {
    TPbBmpButton& button = Named("b", 1);
    button.SetDown(true);
    button.setEnabled(false);
    button.repaint();
    EXPECT_EQ(button.State(), TButtonState::bsDisabled);
    // After this repaint the State is bsDown, while SetDown on an enabled button gives
    // bsExclusive. Code that reads State has to expect either value for a button that is down.
    button.setEnabled(true);
    button.repaint();
    EXPECT_EQ(button.State(), TButtonState::bsDown);
}

// ---- Click and modal windows ----

TEST_F(PbBmpButtonTest, ClickFromCodeRunsOnClickWithoutChangingDown) {
    TPbBmpButton& button = Named("b", 1);
    // Click() from code runs the handler without any mouse entries and does not latch, although a
    // mouse click on this grouped button would set Down.
    button.Click();
    EXPECT_EQ(FLog, (Events{"b:click(up)"}));
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.State(), TButtonState::bsUp);
}

struct TModalCase {
    const char* Name;
    TModalResult ButtonResult;
    // Chooses between a full press and release and a direct Click(), which must close the dialog
    // in the same way.
    bool ByMouse;
};

class PbBmpButtonModal : public testing::TestWithParam<TModalCase> {};

TEST_P(PbBmpButtonModal, ClickClosesAModalDialogWithTheButtonsResultBeforeOnClick) {
    const TModalCase& c = GetParam();
    QDialog dialog;
    dialog.resize(200, 100);
    auto* button = new TPbBmpButton(&dialog);
    button->SetModalResult(c.ButtonResult);
    // The -1 would remain if OnClick never ran.
    int resultSeenByOnClick = -1;
    button->SetOnClick([&](QObject*) { resultSeenByOnClick = dialog.result(); });
    // exec() blocks until the dialog closes, so the click is queued beforehand. The zero timer
    // fires in the dialog's own event loop, when the dialog is open and modal.
    QTimer::singleShot(0, &dialog, [&] {
        if (c.ByMouse) {
            Press(*button, kInside);
            Release(*button, kInside);
        } else {
            button->Click();
        }
    });
    EXPECT_EQ(dialog.exec(), c.ButtonResult);
    // OnClick already finds the new value in dialog.result(), so the button has to store it before
    // it calls the handler.
    EXPECT_EQ(resultSeenByOnClick, c.ButtonResult);
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, PbBmpButtonModal,
                         testing::Values(TModalCase{"OkFromCode", mrOk, false}, TModalCase{"CancelByMouse", mrCancel, true},
                                         TModalCase{"YesFromCode", mrYes, false}),
                         CaseName());

TEST(PbBmpButtonModalNone, AResultOfZeroKeepsTheDialogOpenAndClearsItsResult) {
    QDialog dialog;
    auto* button = new TPbBmpButton(&dialog);
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        // A result other than mrNone is planted first; otherwise the check could not tell whether
        // the click had cleared it.
        dialog.setResult(7);
        button->Click();
        stillOpen = dialog.isVisible() && dialog.result() == mrNone;
        // The click leaves the dialog open, so this call has to end exec(), and mrAbort as the
        // return value shows that it did.
        dialog.done(mrAbort);
    });
    EXPECT_EQ(dialog.exec(), mrAbort);
    EXPECT_TRUE(stillOpen);
}

// ---- Properties ----

TEST(PbBmpButtonProperties, StartWithTheirDeclaredDefaults) {
    TPbBmpButton button;
    EXPECT_EQ(button.width(), 80);
    EXPECT_EQ(button.height(), 30);
    EXPECT_EQ(button.Color(), clBtnFace);
    EXPECT_EQ(button.Bitmaps()->TransparentColor(), clOlive);
    EXPECT_TRUE(button.Caption().isEmpty());
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus) << "in the Tab order and focused by a click";
    button.SetTabStop(false);
    EXPECT_EQ(button.focusPolicy(), Qt::ClickFocus) << "out of the Tab order, still focused by a click";
    // TabStop is switched back because it is among the properties whose defaults are checked next.
    button.SetTabStop(true);
    for (const char* name : {"AllowAllUp", "CaptionDownOffset", "ModalResult", "GroupIndex", "Down", "ButtonBorder",
                             "ShowDownPattern", "ShowFocus", "ButtonSize", "ButtonStyle", "Layout", "Margin",
                             "Spacing", "ParentFont", "TabStop", "Tag"})
        EXPECT_TRUE(IsDefaultPropValue(button, name)) << name;
    EXPECT_FALSE(IsStoredProp(button, "About"));
    EXPECT_TRUE(ShouldWriteProp(button, "Color"));  // no declared default: always stored
}

TEST(PbBmpButtonProperties, MarginBelowMinusOneIsIgnoredAndSpacingTakesAnyValue) {
    TPbBmpButton button;
    // -1 is the starting margin and the lowest one accepted, so -2 leaves it in place. Spacing has
    // no such limit and takes -2.
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), -1);
    button.SetMargin(3);
    EXPECT_EQ(button.Margin(), 3);
    button.SetSpacing(-2);
    EXPECT_EQ(button.Spacing(), -2);
}

TEST(PbBmpButtonProperties, EnumerationsAreWrittenByName) {
    TPbBmpButton button;
    // setProperty returns false for text it cannot convert, so the true result shows that the
    // enumerator is known by its name.
    EXPECT_TRUE(button.setProperty("ButtonBorder", QStringLiteral("bbSingle")));
    EXPECT_EQ(button.ButtonBorder(), TButtonBorder::bbSingle);
    EXPECT_TRUE(button.setProperty("Layout", QStringLiteral("blGlyphTop")));
    EXPECT_EQ(button.Layout(), TButtonLayout::blGlyphTop);
}

}  // namespace
}  // namespace qv8
