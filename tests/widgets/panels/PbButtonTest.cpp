/*
 * Checks how a push button turns mouse, keyboard and direct calls into a pressed look, events and
 * modal results. Synthetic events go straight to the widgets, and Record appends what a button
 * fires to Log, so a test can compare the order with an expected list. Tests on the fixture's form
 * call Show() first, because focus and the dialog keys depend on an active window. Group state set
 * by code is tested on parents that are not shown, and the tests of dialog results click from
 * timers while exec() blocks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <string>
#include <vector>

#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbButton.h"

namespace qv8 {
namespace {

void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint pos) {
    // held is the button state after the event, as Qt reports it: none on release, the button
    // itself on press and move. A move names no changed button, since nothing went up or down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), changed, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void Press(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(widget, QEvent::MouseButtonPress, button, pos);
}
// A move with the left button held (Qt delivers moves without buttons only to
// widgets that track the mouse).
void Move(QWidget& widget, QPoint pos) { SendMouse(widget, QEvent::MouseMove, Qt::LeftButton, pos); }
void Release(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(widget, QEvent::MouseButtonRelease, button, pos);
}

// autoRepeat marks the extra release and press pairs that a keyboard sends while a key is held.
void SendKey(QWidget& widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

// A shown, active window, so that buttons can take the focus.
class PbButtonFormTest : public ::testing::Test {
protected:
    void Show() {
        Form.resize(300, 200);
        Form.show();
        // A widget has the focus once its window is active, so the window is activated and pending
        // events are handled before a test calls setFocus().
        QApplication::setActiveWindow(&Form);
        QApplication::processEvents();
    }

    // Records the events of a button in the order they fire.
    void Record(TPbButton& button, const std::string& name = "") {
        button.SetOnMouseDown([this, name](QObject*, TMouseButton, TShiftState, int, int) { Log.push_back(name + "down"); });
        button.SetOnMouseUp([this, name](QObject*, TMouseButton, TShiftState, int, int) { Log.push_back(name + "up"); });
        // The click entry also notes Down() at the moment the event fires, which lets a test see
        // whether the group state changed before or after it.
        button.SetOnClick([this, name, &button](QObject* sender) {
            EXPECT_EQ(sender, &button);
            Log.push_back(name + (button.Down() ? "click(down)" : "click"));
        });
    }

    QWidget Form;
    std::vector<std::string> Log;
};

TEST(PbButton, ConstructorGivesTheDeclaredLookOfABypassButton) {
    TPbButton button;
    EXPECT_EQ(button.width(), 75);
    EXPECT_EQ(button.height(), 25);
    EXPECT_EQ(button.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(button.Color(), clBtnFace);
    EXPECT_TRUE(button.ThemeAware());
    EXPECT_EQ(button.FrameColor(), cl3DDkShadow);
    EXPECT_EQ(button.HotTrackColor(), 0x149BF0u);
    EXPECT_EQ(button.State(), TButtonState::bsUp);
    // The values set by the constructor must equal the declared defaults of these published
    // properties; changing one side alone fails here with the property's name.
    for (const char* name : {"AllowAllUp", "Cancel", "Default", "DropDownOnEnter", "GroupIndex", "Down",
                             "FrameColor", "ModalResult", "ShowDownPattern", "ShowFocusRect", "Color", "TabStop",
                             "AlignmentVertical", "HighlightColor", "HotTrack", "HotTrackColor", "HotTrackColorType",
                             "LightTextStyle", "TextHighlightColor", "TextShadowColor", "TextShadowDepth",
                             "TextStyle", "ThemeAware"})
        EXPECT_TRUE(IsDefaultPropValue(button, name)) << name;
    EXPECT_FALSE(IsStoredProp(button, "About"));
}

struct TMouseStep {
    QEvent::Type Type;
    QPoint Pos;
    Qt::MouseButton Button = Qt::LeftButton;
};

struct TMouseCase {
    const char* Name;
    std::vector<TMouseStep> Steps;
    std::vector<std::string> Log;
};

TEST_F(PbButtonFormTest, MouseSequencesClickOnlyForAReleaseInsideTheClientArea) {
    constexpr auto press = QEvent::MouseButtonPress;
    constexpr auto move = QEvent::MouseMove;
    constexpr auto release = QEvent::MouseButtonRelease;
    // The button is 75 by 25, so (74, 24) is its last pixel, and (75, 5) and (5, 25) are already
    // outside. The up event fires even if the pointer has left or no press came before, while a
    // click needs a left press and a release inside.
    const std::vector<TMouseCase> cases{
        {"inside", {{press, {5, 5}}, {release, {5, 5}}}, {"down", "up", "click"}},
        {"last pixel", {{press, {5, 5}}, {release, {74, 24}}}, {"down", "up", "click"}},
        {"outside", {{press, {5, 5}}, {move, {100, 5}}, {release, {100, 5}}}, {"down", "up"}},
        {"row below", {{press, {5, 5}}, {move, {5, 25}}, {release, {5, 25}}}, {"down", "up"}},
        {"column right", {{press, {5, 5}}, {release, {75, 5}}}, {"down", "up"}},
        {"back inside", {{press, {5, 5}}, {move, {100, 5}}, {move, {5, 5}}, {release, {5, 5}}}, {"down", "up", "click"}},
        {"right button", {{press, {5, 5}, Qt::RightButton}, {release, {5, 5}, Qt::RightButton}}, {"down", "up"}},
        {"release only", {{release, {5, 5}}}, {"up"}},
    };
    Show();
    for (const TMouseCase& test : cases) {
        TPbButton button(&Form);
        button.show();
        Log.clear();
        Record(button);
        for (const TMouseStep& step : test.Steps) SendMouse(button, step.Type, step.Button, step.Pos);
        EXPECT_EQ(Log, test.Log) << test.Name;
        EXPECT_FALSE(button.ShowDownVersion()) << test.Name;
    }
}

TEST_F(PbButtonFormTest, PressedLookFollowsThePointerIncludingTheRowBelow) {
    Show();
    TPbButton button(&Form);
    button.show();
    Press(button, {5, 5});
    ASSERT_TRUE(button.hasFocus());
    EXPECT_TRUE(button.ShowDownVersion());
    // The moves follow one another under a single held press. The look reaches one row further
    // than the click: y = 25 still looks pressed, though a release there does not click, whereas x
    // = 75 is out for both.
    const std::vector<std::pair<QPoint, bool>> moves{
        {{5, 25}, true}, {{5, 26}, false}, {{74, 5}, true}, {{75, 5}, false}, {{-1, 5}, false}, {{0, 0}, true}};
    for (const auto& [pos, pressed] : moves) {
        Move(button, pos);
        EXPECT_EQ(button.ShowDownVersion(), pressed) << pos.x() << "," << pos.y();
    }
}

TEST_F(PbButtonFormTest, DisabledButtonIgnoresMouseAndKeys) {
    Show();
    TPbButton button(&Form);
    // Being the default button, it would answer the Return key sent to the form if it were
    // enabled.
    button.SetDefault(true);
    button.show();
    Record(button);
    button.setEnabled(false);
    Press(button, {5, 5});
    Release(button, {5, 5});
    SendKey(Form, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(button.ShowDownVersion());
}

TEST_F(PbButtonFormTest, GroupButtonChangesDownBetweenMouseUpAndClick) {
    Show();
    TPbButton button(&Form);
    button.SetGroupIndex(1);
    button.SetAllowAllUp(true);
    button.show();
    Record(button);
    Press(button, {5, 5});
    Release(button, {5, 5});
    Press(button, {5, 5});
    Release(button, {5, 5});
    // The first release puts the button down before the click, hence click(down). The second
    // brings it up again, which AllowAllUp permits, so the last click finds it up.
    EXPECT_EQ(Log, (std::vector<std::string>{"down", "up", "click(down)", "down", "up", "click"}));
}

// ---- Groups ----

TEST(PbButtonGroup, SettingDownReleasesTheOthersOfTheSameGroupInTheSameParentOnly) {
    QWidget parent;
    QWidget otherParent;
    // The buttons are declared after their parents and so destroyed first, which detaches them; a
    // parent going first would try to delete objects on the stack.
    TPbButton a(&parent);
    TPbButton b(&parent);
    TPbButton otherGroup(&parent);
    TPbButton elsewhere(&otherParent);
    for (TPbButton* button : {&a, &b, &elsewhere}) button->SetGroupIndex(1);
    otherGroup.SetGroupIndex(2);
    // These two go down first, so the later calls on a and b would release them if the group
    // number or the parent were ignored.
    otherGroup.SetDown(true);
    elsewhere.SetDown(true);

    a.SetDown(true);
    EXPECT_TRUE(a.Down());
    EXPECT_EQ(a.State(), TButtonState::bsExclusive);
    b.SetDown(true);
    EXPECT_FALSE(a.Down());
    EXPECT_EQ(a.State(), TButtonState::bsUp);
    EXPECT_TRUE(b.Down());
    EXPECT_TRUE(otherGroup.Down());
    EXPECT_TRUE(elsewhere.Down());
}

TEST(PbButtonGroup, SetDownFollowsTheAllUpRules) {
    struct TCase {
        int GroupIndex;
        bool AllowAllUp;
        bool StartDown;
        bool Value;
        bool Expected;
    };
    const std::vector<TCase> cases{
        {0, false, false, true, false},  // no group: never down
        {1, false, false, true, true},  {1, false, true, false, true},  // the last one down stays down
        {1, true, true, false, false},  {1, true, false, true, true},
    };
    for (const TCase& test : cases) {
        QWidget parent;
        TPbButton button(&parent);
        button.SetGroupIndex(test.GroupIndex);
        button.SetAllowAllUp(test.AllowAllUp);
        // The start state goes through the same rules, so group and AllowAllUp must be set before
        // it. With {1, false, true, false, true} the first call puts the button down and the
        // second is refused, because the group may not be all up.
        button.SetDown(test.StartDown);
        button.SetDown(test.Value);
        EXPECT_EQ(button.Down(), test.Expected)
            << test.GroupIndex << " " << test.AllowAllUp << " " << test.StartDown << " " << test.Value;
    }
}

TEST(PbButtonGroup, AllowAllUpIsSharedAcrossTheGroup) {
    QWidget parent;
    TPbButton a(&parent);
    TPbButton b(&parent);
    TPbButton other(&parent);
    a.SetGroupIndex(3);
    b.SetGroupIndex(3);
    other.SetGroupIndex(4);
    a.SetAllowAllUp(true);
    EXPECT_TRUE(b.AllowAllUp());
    EXPECT_FALSE(other.AllowAllUp());
    // A button joining the group brings its own setting to the others.
    other.SetGroupIndex(3);
    // other still had false from its own group, and joining spreads that over the true that a and
    // b shared.
    EXPECT_FALSE(a.AllowAllUp());
    EXPECT_FALSE(b.AllowAllUp());
}

TEST_F(PbButtonFormTest, ClickingTheDownButtonOfARadioGroupKeepsItDownAndStillClicks) {
    Show();
    TPbButton a(&Form);
    TPbButton b(&Form);
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    b.move(0, 30);
    a.show();
    b.show();
    Record(a, "a.");
    Record(b, "b.");
    Press(a, {5, 5});
    Release(a, {5, 5});
    Press(b, {5, 5});
    Release(b, {5, 5});
    // This click finds b already down. AllowAllUp is false, so it stays down, but its down, up and
    // click events fire as before.
    Press(b, {5, 5});
    Release(b, {5, 5});
    EXPECT_EQ(Log, (std::vector<std::string>{"a.down", "a.up", "a.click(down)", "b.down", "b.up", "b.click(down)",
                                             "b.down", "b.up", "b.click(down)"}));
    EXPECT_FALSE(a.Down());
}

// ---- Keyboard ----

TEST_F(PbButtonFormTest, SpaceClicksOnReleaseOncePerPress) {
    Show();
    TPbButton button(&Form);
    button.show();
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    Record(button);
    SendKey(button, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(button.ShowDownVersion());
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(button.ShowDownVersion());
    EXPECT_EQ(Log, std::vector<std::string>{"click"});

    // A stray release (the space went down elsewhere) clicks no more.
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Log, std::vector<std::string>{"click"});
}

TEST_F(PbButtonFormTest, SpaceSequencesThatDoNotClick) {
    Show();
    QLineEdit edit(&Form);
    edit.move(0, 100);
    edit.show();
    TPbButton button(&Form);
    button.show();
    Record(button);

    button.setFocus();
    SendKey(button, QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
    // The Alt press did not arm the button, so this plain release has no press to complete.
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(Log.empty()) << "Alt+Space";

    SendKey(button, QEvent::KeyPress, Qt::Key_Space);
    // Losing the focus drops the pressed state, and taking the focus back does not restore it.
    edit.setFocus();
    EXPECT_FALSE(button.ShowDownVersion());
    button.setFocus();
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(Log.empty()) << "focus lost between press and release";
}

TEST_F(PbButtonFormTest, HeldSpaceClicksOnceOnTheFinalRelease) {
    Show();
    TPbButton button(&Form);
    button.show();
    button.setFocus();
    Record(button);
    SendKey(button, QEvent::KeyPress, Qt::Key_Space);
    // Three repeat pairs stand for a held key. Releases marked as repeats must not count, or the
    // button would click three times before the key comes up.
    for (int i = 0; i < 3; ++i) {
        SendKey(button, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
        SendKey(button, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    }
    EXPECT_TRUE(Log.empty());
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Log, std::vector<std::string>{"click"});
}

// ---- Default and cancel ----

class PbButtonDialogKeysTest : public PbButtonFormTest {
protected:
    void SetUp() override {
        Edit.move(0, 150);
        Ok.SetDefault(true);
        Cancel.SetCancel(true);
        Other.move(80, 0);
        Cancel.move(160, 0);
        Show();
        Record(Ok, "ok.");
        Record(Other, "other.");
        Record(Cancel, "cancel.");
    }

    // Form belongs to the base class, so it is built before these members and destroyed after
    // them; their parent outlives them.
    QLineEdit Edit{&Form};
    TPbButton Ok{&Form};
    TPbButton Other{&Form};
    TPbButton Cancel{&Form};
};

TEST_F(PbButtonDialogKeysTest, EnterClicksTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
    Edit.setFocus();
    ASSERT_TRUE(Edit.hasFocus());
    EXPECT_TRUE(Ok.Active());
    SendKey(Edit, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(Log, std::vector<std::string>{"ok.click"});

    Log.clear();
    Other.setFocus();
    // A focused button takes over the Enter key, so Ok stops being active although it is still the
    // default.
    EXPECT_FALSE(Ok.Active());
    EXPECT_TRUE(Other.Active());
    // The numeric keypad's Enter carries KeypadModifier, which must not block it as Shift does in
    // the next test.
    SendKey(Other, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Log, std::vector<std::string>{"other.click"});

    Log.clear();
    Edit.setFocus();
    EXPECT_TRUE(Ok.Active());
    EXPECT_FALSE(Other.Active());
}

TEST_F(PbButtonDialogKeysTest, EscapeClicksTheCancelButtonAndModifiersStopBoth) {
    Edit.setFocus();
    SendKey(Edit, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(Log, std::vector<std::string>{"cancel.click"});

    Log.clear();
    SendKey(Edit, QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    SendKey(Edit, QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(Log.empty());
}

TEST_F(PbButtonDialogKeysTest, ClearingDefaultStopsEnter) {
    Edit.setFocus();
    Ok.SetDefault(false);
    EXPECT_FALSE(Ok.Active());
    SendKey(Edit, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(Log.empty());
}

// ---- Modal results ----

TEST(PbButtonModal, ClickClosesAModalDialogWithTheButtonsResultThenFiresOnClick) {
    QDialog dialog;
    TPbButton ok(&dialog);
    ok.SetModalResult(mrOk);
    // Starts as true, so the final check also fails if OnClick does not fire.
    bool visibleAtClick = true;
    ok.SetOnClick([&](QObject*) { visibleAtClick = dialog.isVisible(); });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);  // never hang the run
    // exec() blocks until the dialog closes, so the click is queued beforehand and runs once
    // exec() has started its event loop.
    QTimer::singleShot(0, &ok, [&] {
        QApplication::setActiveWindow(&dialog);
        Press(ok, {5, 5});
        Release(ok, {5, 5});
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    EXPECT_FALSE(visibleAtClick);
}

TEST(PbButtonModal, ButtonWithoutModalResultLeavesTheDialogOpen) {
    QDialog dialog;
    TPbButton plain(&dialog);
    TPbButton cancel(&dialog);
    cancel.SetModalResult(mrCancel);
    int clicks = 0;
    bool openAfterPlainClick = false;
    plain.SetOnClick([&](QObject*) { ++clicks; });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);  // never hang the run
    QTimer::singleShot(0, &plain, [&] {
        // The plain click returns with exec() still running, so visibility is noted right after
        // it. The cancel button then ends the dialog, and the result shows which click closed it.
        plain.Click();
        openAfterPlainClick = dialog.isVisible();
        cancel.Click();
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(openAfterPlainClick);
}

TEST(PbButtonModal, ClickOutsideADialogOnlyFiresOnClick) {
    QWidget form;
    TPbButton button(&form);
    // There is no dialog to take the result, so a click must simply fire OnClick once.
    button.SetModalResult(mrOk);
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qv8
