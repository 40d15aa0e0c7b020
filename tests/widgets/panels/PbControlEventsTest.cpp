/*
 * Checks which events the panel, group box, button and combo box controls fire, in which order,
 * and some settings that go with them. Handlers are set through Qt properties by event name and
 * write a label into an EventLog; a test then sends mouse, key or focus changes and compares the
 * whole log, so an extra event fails as surely as a missing one. Handlers for focus changes may
 * fire later, so tests that use Qt's own setFocus run the event loop before they read the log.
 * Where showing a window already gives a control the focus, the log is cleared first.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "PbTestSupport.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/FocusMove.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

using Events = std::vector<std::string>;

// Handlers assigned by name, as a window built in code assigns them, each
// logging its event's name.
class EventLog {
public:
    // For a name that is not a declared property, setProperty returns false, so a misspelled event
    // or a wrong handler type fails here and not later as a missing log entry. The handler keeps
    // only the pointer to name, so name must outlast it, as a string literal does.
    void Notify(QObject& control, const char* event, const char* name) {
        ASSERT_TRUE(control.setProperty(event, QVariant::fromValue(TNotifyEvent([this, name](QObject*) { Add(name); }))));
    }
    void Mouse(QObject& control, const char* event, const char* name) {
        ASSERT_TRUE(control.setProperty(
            event, QVariant::fromValue(TMouseEvent([this, name](QObject*, TMouseButton, TShiftState, int, int) { Add(name); }))));
    }
    // The key is logged before it is compared, so a swallowed key still appears in the log.
    // Setting the referenced key to 0 is how a handler swallows it. The default of -1 matches no
    // key code.
    void Key(QObject& control, const char* event, const char* name, int swallow = -1) {
        ASSERT_TRUE(control.setProperty(event, QVariant::fromValue(TKeyEvent([this, name, swallow](QObject*, int& key, TShiftState) {
                                                    Add(name);
                                                    if (key == swallow) key = 0;
                                                }))));
    }
    // Logs the character along with the name, for example "keypress a", so a test sees what was
    // typed as well as when.
    void KeyPress(QObject& control, const char* name) {
        ASSERT_TRUE(control.setProperty(
            "OnKeyPress", QVariant::fromValue(TKeyPressEvent([this, name](QObject*, QChar& key) {
                Add(std::string(name) + " " + QString(key).toStdString());
            }))));
    }
    // Also called directly by tests whose handlers log more than a fixed name, such as the mouse
    // position.
    void Add(const std::string& name) { FEvents.push_back(name); }
    const Events& All() const { return FEvents; }
    void Clear() { FEvents.clear(); }

private:
    Events FEvents;
};

// ---- Framed panel and group box ----

class PbPanelEvents : public testing::Test {
protected:
    void SetUp() override {
        FWindow.resize(300, 200);
        // The window owns the panel through Qt's parent link, so the fixture does not delete it.
        FPanel = new TPbPanel(&FWindow);
        FPanel->setGeometry(10, 10, 120, 80);
        FLog.Mouse(*FPanel, "OnMouseDown", "down");
        FLog.Mouse(*FPanel, "OnMouseUp", "up");
        FLog.Notify(*FPanel, "OnClick", "click");
        FLog.Notify(*FPanel, "OnDblClick", "dblclick");
    }

    QWidget FWindow;
    TPbPanel* FPanel = nullptr;
    EventLog FLog;
};

// The release is at another point than the press but still inside the panel, which is enough for a
// click. The click comes after the button is up.
TEST_F(PbPanelEvents, APressAndReleaseInsideIsDownUpThenClick) {
    SendMouse(*FPanel, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(*FPanel, QEvent::MouseButtonRelease, QPoint(6, 6));
    EXPECT_EQ(FLog.All(), (Events{"down", "up", "click"}));
}

// The panel is 120 pixels wide, so a release at x = 200 is outside; it still reports "up" to the
// panel that took the press. The right button gives down and up at the same spot but no click.
TEST_F(PbPanelEvents, NoClickForAReleaseOutsideOrTheRightButton) {
    SendMouse(*FPanel, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(*FPanel, QEvent::MouseButtonRelease, QPoint(200, 5));
    SendMouse(*FPanel, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    SendMouse(*FPanel, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(FLog.All(), (Events{"down", "up", "down", "up"}));
}

// Qt sends a double click in place of the second press. The panel turns it into "dblclick"
// followed by "down", and the release after it adds only "up".
TEST_F(PbPanelEvents, ADoubleClickFiresDblClickThenDownAndItsReleaseNoSecondClick) {
    SendMouse(*FPanel, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(*FPanel, QEvent::MouseButtonRelease, QPoint(5, 5));
    SendMouse(*FPanel, QEvent::MouseButtonDblClick, QPoint(5, 5));
    SendMouse(*FPanel, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(FLog.All(), (Events{"down", "up", "click", "dblclick", "down", "up"}));
}

TEST_F(PbPanelEvents, MouseEnterLeaveAndMove) {
    FLog.Notify(*FPanel, "OnMouseEnter", "enter");
    FLog.Notify(*FPanel, "OnMouseLeave", "leave");
    ASSERT_TRUE(FPanel->setProperty("OnMouseMove", QVariant::fromValue(TMouseMoveEvent([this](QObject*, TShiftState, int x, int y) {
                                        FLog.Add("move " + std::to_string(x) + "," + std::to_string(y));
                                    }))));
    SendEnter(*FPanel);
    SendMove(*FPanel, QPoint(7, 8));
    SendLeave(*FPanel);
    QCoreApplication::processEvents();  // the leave is heard once Qt has handled it
    EXPECT_EQ(FLog.All(), (Events{"enter", "move 7,8", "leave"}));
}

TEST_F(PbPanelEvents, ResizeFiresOnASizeChangeOnly) {
    FLog.Notify(*FPanel, "OnResize", "resize");
    FWindow.show();
    // Showing the window may itself report a size, so counting starts afterwards.
    FLog.Clear();
    FPanel->move(20, 20);
    FPanel->resize(130, 80);
    FPanel->resize(130, 80);
    // Of the four calls two change the size: the first resize, from 120 to 130 wide, and this one,
    // from 80 to 90 high. The move and the repeated resize must stay silent.
    FPanel->SetBounds(20, 20, 130, 90);
    EXPECT_EQ(FLog.All(), (Events{"resize", "resize"}));
}

// The focus moving into a container or any of its children, and out of them all.
template <typename Container>
void ExpectEnterAndExitOnFocusChanges() {
    // The focus goes from outside to the first edit, to the second and out again. The step between
    // the two children stays within the container, so only one enter and one exit are expected.
    // The log is not cleared after the window is shown, so a stray event at that point would fail
    // the test too.
    QWidget window;
    window.resize(300, 200);
    auto* outside = new QLineEdit(&window);
    auto* container = new Container(&window);
    container->setGeometry(0, 40, 200, 100);
    auto* first = new QLineEdit(container);
    auto* second = new QLineEdit(container);
    second->move(0, 30);
    EventLog log;
    log.Notify(*container, "OnEnter", "enter");
    log.Notify(*container, "OnExit", "exit");
    ShowActive(window);
    outside->setFocus();
    first->setFocus();
    second->setFocus();
    outside->setFocus();
    QCoreApplication::processEvents();  // the handlers fire once each focus change is over
    EXPECT_EQ(log.All(), (Events{"enter", "exit"}));
}

// The panel stays the place of the focus within its own window while another window is active.
// Going away therefore gives no exit, and coming back gives no second enter.
TEST(PbContainerFocusEvents, AnotherWindowTakingTheFocusIsNoExit) {
    QWidget window;
    auto* panel = new TPbPanel(&window);
    auto* inside = new QLineEdit(panel);
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    EventLog log;
    log.Notify(*panel, "OnEnter", "enter");
    log.Notify(*panel, "OnExit", "exit");
    ShowActive(window);
    inside->setFocus();
    ShowActive(other);
    elsewhere->setFocus();
    ShowActive(window);
    inside->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.All(), (Events{"enter"}));
}

TEST(PbContainerFocusEvents, PanelEntersWhenTheFocusComesInAndExitsWhenItLeavesAll) {
    ExpectEnterAndExitOnFocusChanges<TPbPanel>();
}

TEST(PbContainerFocusEvents, GroupBoxEntersWhenTheFocusComesInAndExitsWhenItLeavesAll) {
    ExpectEnterAndExitOnFocusChanges<TPbGroupBox>();
}

TFont SizedFont(int size) {
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(size);
    return font;
}

// Two changes are needed to see the fault this guards against: a control that took the first
// inherited font for one of its own would stop following, and stay at 12.
TEST(PbPanelParentFont, FollowsAParentFontChangedTwiceDownTheTree) {
    TPbPanel outer;
    auto* inner = new TPbPanel(&outer);
    auto* box = new TPbGroupBox(inner);
    outer.SetFont(SizedFont(12));
    outer.SetFont(SizedFont(18));
    EXPECT_EQ(inner->Font().Size(), 18);
    EXPECT_EQ(box->Font().Size(), 18);
    EXPECT_EQ(box->CaptionFont().Size(), 18) << "the caption font follows Font while not set on its own";

    // A font set directly switches ParentFont off, so the change to 20 stops at inner. The box
    // still follows its direct parent and shows 9, not 20.
    inner->SetFont(SizedFont(9));
    EXPECT_FALSE(inner->ParentFont());
    outer.SetFont(SizedFont(20));
    EXPECT_EQ(inner->Font().Size(), 9);
    EXPECT_EQ(box->Font().Size(), 9) << "it follows its own parent";
    // Switching ParentFont back on takes over the parent's current font at once, without waiting
    // for its next change.
    inner->SetParentFont(true);
    EXPECT_EQ(inner->Font().Size(), 20);
}

TEST(PbPanelShowHint, FollowsTheParentWhileParentShowHintIsSet) {
    QWidget plain;
    auto* outer = new TPbPanel(&plain);
    EXPECT_TRUE(outer->ShowHint()) << "a parent without ShowHint shows tool tips";
    auto* inner = new TPbGroupBox(outer);
    // Setting the value directly also ends following the parent, just as with fonts, while the
    // group box below still follows the panel.
    outer->SetShowHint(false);
    EXPECT_FALSE(outer->ParentShowHint());
    EXPECT_FALSE(inner->ShowHint());
    outer->SetShowHint(true);
    EXPECT_TRUE(inner->ShowHint());
    inner->SetShowHint(false);
    // The outer value is already true here, so it goes to false first; setting true alone would be
    // no change that could reach inner.
    outer->SetShowHint(false);
    outer->SetShowHint(true);
    EXPECT_FALSE(inner->ShowHint()) << "a hint setting of its own stays";
}

TEST(PbPanelAutoSize, FitsItsFreelyPlacedChildrenInsideItsFrames) {
    TPbPanel panel;  // fsRaised: 2 pixels on every side
    auto* child = new QWidget(&panel);
    child->setGeometry(10, 10, 50, 20);
    panel.SetAutoSize(true);
    // The child ends at 10 + 50 = 60 across and 10 + 20 = 30 down. Adding the 2-pixel frame at the
    // right and bottom gives 62 x 32; the child keeps its own position.
    EXPECT_EQ(panel.size(), QSize(62, 32));
    panel.show();  // Qt reports a hidden child's new size only once shown
    child->resize(80, 20);
    // Only the width follows: 10 + 80 + 2 = 92.
    EXPECT_EQ(panel.size(), QSize(92, 32));
}

// A panel takes no focus unless told to. With TabStop on it is reached by the Tab key, but a click
// still does not give it the focus.
TEST(PbPanelTabStop, DecidesWhetherTheKeyboardReachesThePanel) {
    TPbPanel panel;
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    panel.SetTabStop(true);
    EXPECT_EQ(panel.focusPolicy(), Qt::TabFocus);
}

// ---- Focus moved by clicks ----

// An edit, a push button and a bitmap button in a window, the edit's exit
// logged.
class FocusHandlerOrder : public testing::Test {
protected:
    FocusHandlerOrder() {
        window.resize(300, 120);
        edit->setGeometry(0, 0, 100, 24);
        button->setGeometry(0, 40, 100, 30);
        bitmapButton->setGeometry(150, 40, 100, 30);
        edit->SetOnExit([this](QObject*) { log.Add("edit exit"); });
    }

    // Must stay ahead of the three controls, whose initialisers take its address as their parent.
    QWidget window;
    TEdit* edit = new TEdit(&window);
    TPbButton* button = new TPbButton(&window);
    TPbBmpButton* bitmapButton = new TPbBmpButton(&window);
    EventLog log;
};

// Each control's handlers see the focus leave before the next one sees it
// come, and before the clicked control sees the click: an edit's exit
// (which commits what was typed) is done before the button clicked away to
// acts, whichever way each control follows the focus.
TEST_F(FocusHandlerOrder, TheControlLeftExitsBeforeTheClickedOneEntersAndHearsTheClick) {
    for (const auto& [control, name] : {std::pair<QWidget*, std::string>{button, "button"}, {bitmapButton, "bitmap"}}) {
        for (const char* event : {"OnEnter", "OnExit", "OnClick"}) {
            // Turns the property name into a label: "OnClick" loses its first two letters and
            // becomes "click", so the button logs "button click". The handler copies the label,
            // because this one ends with the loop pass.
            const std::string label = name + " " + QString::fromLatin1(event).mid(2).toLower().toStdString();
            ASSERT_TRUE(control->setProperty(
                event, QVariant::fromValue(TNotifyEvent([this, label](QObject*) { log.Add(label); }))));
        }
        ASSERT_TRUE(control->setProperty(
            "OnMouseDown", QVariant::fromValue(TMouseEvent([this, down = name + " down"](QObject*, TMouseButton, TShiftState, int, int) {
                log.Add(down);
            }))));
    }
    ShowActive(window);
    // The click goes to the native window and not to the control, so Qt finds the control under
    // the point and moves the focus as it does for a real click. The controls sit directly in the
    // window, so their geometry is already in its coordinates.
    const auto click = [&](QWidget* control) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, control->geometry().center());
    };
    click(edit);
    // Gives whatever the first click set off time to finish, so the cleared log begins with the
    // edit's exit.
    QTest::qWait(10);
    log.Clear();
    click(button);
    click(bitmapButton);
    click(button);
    EXPECT_EQ(log.All(), (Events{"edit exit", "button enter", "button down", "button click",      //
                                 "button exit", "bitmap enter", "bitmap down", "bitmap click",    //
                                 "bitmap exit", "button enter", "button down", "button click"}));
}

// A focus call a program makes returns with the handlers of its change
// fired, the control left exiting first. One made from a handler first
// lets the change under way finish: the control it entered enters before
// it leaves. Handlers that move the focus to and fro from their own
// OnEnter do not call each other without end.
TEST_F(FocusHandlerOrder, AFocusCallReturnsWithTheHandlersOfItsChangeFired) {
    log.Notify(*button, "OnEnter", "button enter");
    log.Notify(*bitmapButton, "OnEnter", "bitmap enter");
    log.Notify(*bitmapButton, "OnExit", "bitmap exit");
    ShowActive(window);
    SetFocus(edit);
    log.Clear();
    SetFocus(button);
    // Read straight after the call, without running the event loop: the handlers must have fired
    // by the time SetFocus returns.
    EXPECT_EQ(log.All(), (Events{"edit exit", "button enter"}));

    log.Clear();
    // This handler runs while the focus is on its way to the bitmap button and sends it back to
    // the edit. The bitmap button must still log its enter before its exit, so no control exits
    // without having entered.
    button->SetOnExit([&](QObject*) {
        log.Add("button exit");
        SetFocus(edit);
    });
    SetFocus(bitmapButton);
    EXPECT_EQ(log.All(), (Events{"button exit", "bitmap enter", "bitmap exit"}));
    EXPECT_TRUE(edit->hasFocus());

    // Takes away the handler that sends the focus to the edit, which would otherwise disturb the
    // back and forth that follows.
    button->SetOnExit(nullptr);
    int enters = 0;
    button->SetOnEnter([&](QObject*) {
        ++enters;
        SetFocus(bitmapButton);
    });
    bitmapButton->SetOnEnter([&](QObject*) {
        ++enters;
        SetFocus(button);
    });
    SetFocus(button);
    // More than two shows that the handlers really answered each other past the first round. That
    // this line is reached at all shows that the chain came to an end.
    EXPECT_GT(enters, 2);
    // The handlers are removed before the event loop runs, since any change still waiting would
    // start the exchange again.
    button->SetOnEnter(nullptr);
    bitmapButton->SetOnEnter(nullptr);
    QCoreApplication::processEvents();
}

// ---- Push button ----

TEST(PbButtonEvents, FocusEntersAndExitsAndAKeyIsDownPressUp) {
    QWidget window;
    window.resize(300, 100);
    auto* button = new TPbButton(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 50);
    EventLog log;
    log.Notify(*button, "OnEnter", "enter");
    log.Notify(*button, "OnExit", "exit");
    log.Key(*button, "OnKeyDown", "keydown");
    log.KeyPress(*button, "keypress");
    log.Key(*button, "OnKeyUp", "keyup");
    ShowActive(window);
    // Moves the focus away from the button first, so that giving it back counts as a real enter.
    other->setFocus();
    QCoreApplication::processEvents();
    log.Clear();  // the button had the focus when the window came up
    button->setFocus();
    QTest::keyClick(button, Qt::Key_A);
    other->setFocus();
    QCoreApplication::processEvents();
    // The pressed key is reported twice, first as a key code in "keydown" and then as the
    // character "a", both before the key comes up.
    EXPECT_EQ(log.All(), (Events{"enter", "keydown", "keypress a", "keyup", "exit"}));
}

// ---- Flat combo box ----

class PbComboBoxSurface : public testing::Test {
protected:
    void SetUp() override {
        FWindow.resize(300, 100);
        // Created before the edit, so it has the focus once the window is active. Tests that count
        // enters must first move the focus away.
        FBox = new TPbComboBox(&FWindow);
        FOther = new QLineEdit(&FWindow);
        FOther->move(0, 50);
        ShowActive(FWindow);
    }

    QWidget FWindow;
    TPbComboBox* FBox = nullptr;
    QLineEdit* FOther = nullptr;
    EventLog FLog;
};

TEST_F(PbComboBoxSurface, KeyDownAndUpFireAndAKeyDownHandlerCanSwallowTheKey) {
    // The key code is the same for small and capital letters, so 0x42 also catches the typed "b".
    // Its "down" is logged and then the key is dropped: the text stays "a", while the key's "up"
    // still fires.
    FLog.Key(*FBox, "OnKeyDown", "down", 0x42 /* B */);
    FLog.Key(*FBox, "OnKeyUp", "up");
    FBox->setFocus();
    QTest::keyClicks(FBox, QStringLiteral("ab"));
    EXPECT_EQ(FBox->Text(), QStringLiteral("a"));
    EXPECT_EQ(FLog.All(), (Events{"down", "up", "down", "up"}));
}

TEST_F(PbComboBoxSurface, EnterExitOnFocusAndDblClickOnTheEditPart) {
    FLog.Notify(*FBox, "OnEnter", "enter");
    FLog.Notify(*FBox, "OnExit", "exit");
    FLog.Notify(*FBox, "OnDblClick", "dblclick");
    FOther->setFocus();
    QCoreApplication::processEvents();
    FLog.Clear();  // the combo box had the focus when the window came up
    FBox->setFocus();
    QCoreApplication::processEvents();
    // The double click lands on the inner line edit, a child widget, and must come out as the
    // combo box's own event.
    QTest::mouseDClick(FBox->lineEdit(), Qt::LeftButton);
    FOther->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(FLog.All(), (Events{"enter", "dblclick", "exit"}));
}

TEST_F(PbComboBoxSurface, SortedKeepsTheItemsInOrderRegardlessOfCase) {
    for (const char* item : {"delta", "Bravo", "alpha"}) FBox->Add(QString::fromLatin1(item));
    // Selects "delta" while it is still at index 0. Sorting moves it to the end, and the index
    // must move with it to 2.
    FBox->SetItemIndex(0);
    FBox->SetSorted(true);
    EXPECT_EQ(FBox->Items(), (QStringList{"alpha", "Bravo", "delta"}));
    EXPECT_EQ(FBox->ItemIndex(), 2) << "the selected item stays selected";
    // In a sorted list Add returns the place where the item went, not the end. "Charlie" goes
    // between "Bravo" and "delta", at index 2. An order that minded case would put "Bravo" ahead
    // of "alpha".
    EXPECT_EQ(FBox->Add(QStringLiteral("Charlie")), 2);
    EXPECT_EQ(FBox->Items(), (QStringList{"alpha", "Bravo", "Charlie", "delta"}));
}

TEST_F(PbComboBoxSurface, CharCaseTurnsItemsAndTypingToItsCase) {
    FBox->Add(QStringLiteral("Bw -6"));
    // Applies to the item already in the list, to those added later and to what is typed, which
    // the test checks in that order.
    FBox->SetCharCase(TPbCustomComboBox::TEditCharCase::ecUpperCase);
    EXPECT_EQ(FBox->Items(), QStringList{"BW -6"});
    FBox->Add(QStringLiteral("lp"));
    EXPECT_EQ(FBox->Items(), (QStringList{"BW -6", "LP"}));
    // Completion is switched off and the selection cleared, so the text holds nothing but the two
    // typed letters.
    FBox->SetAutoComplete(false);
    FBox->SetItemIndex(-1);
    FBox->setFocus();
    QTest::keyClicks(FBox, QStringLiteral("xy"));
    EXPECT_EQ(FBox->Text(), QStringLiteral("XY"));
}

TEST_F(PbComboBoxSurface, TextHintIsShownWhileTheControlHoldsNoText) {
    FBox->SetTextHint(QStringLiteral("Pick a slope"));
    EXPECT_EQ(FBox->lineEdit()->placeholderText(), QStringLiteral("Pick a slope"));
    // An editable box shows the hint in its line edit. The drop-down list style has no edit to
    // type in, so the hint has to be on the box itself.
    FBox->SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDownList);
    EXPECT_EQ(FBox->placeholderText(), QStringLiteral("Pick a slope"));
}

TEST_F(PbComboBoxSurface, AutoCloseUpPicksTheItemTheKeysMoveToAndClosesTheList) {
    for (const char* item : {"BW -6", "BW -12", "LP"}) FBox->Add(QString::fromLatin1(item));
    FLog.Notify(*FBox, "OnCloseUp", "closeup");
    FLog.Notify(*FBox, "OnSelEndOk", "selendok");
    FBox->SetAutoCloseUp(true);
    FBox->showPopup();
    ASSERT_TRUE(FBox->DroppedDown());
    // Gives the list a known starting row, so that one press of Down lands on index 1.
    FBox->view()->setCurrentIndex(FBox->model()->index(0, 0));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // While the list is open its view takes the keys, so the key is sent there and not to the box.
    // One key both picks the item and closes the list.
    QApplication::sendEvent(FBox->view(), &down);
    QApplication::processEvents();
    EXPECT_FALSE(FBox->DroppedDown());
    EXPECT_EQ(FBox->ItemIndex(), 1);
    // The choice is reported before the list closes, so a handler for the closing can already use
    // the new item.
    EXPECT_EQ(FLog.All(), (Events{"selendok", "closeup"}));
}

// ---- Demo button ----

TEST(PxDemoButtonEvents, FocusEntersAndExitsAndAKeyIsDownPressUp) {
    QWidget window;
    window.resize(300, 100);
    auto* other = new QLineEdit(&window);
    auto* button = new TPxDemoButton(&window);
    button->move(0, 50);
    // Set here explicitly so that the button can take the keyboard focus, a step the push button
    // test does without.
    button->SetTabStop(true);
    EventLog log;
    log.Notify(*button, "OnEnter", "enter");
    log.Notify(*button, "OnExit", "exit");
    log.Key(*button, "OnKeyDown", "keydown");
    log.KeyPress(*button, "keypress");
    log.Key(*button, "OnKeyUp", "keyup");
    ShowActive(window);
    other->setFocus();
    QCoreApplication::processEvents();
    log.Clear();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Q);
    other->setFocus();
    QCoreApplication::processEvents();
    // The order is the same as for the push button, though the two are separate classes.
    EXPECT_EQ(log.All(), (Events{"enter", "keydown", "keypress q", "keyup", "exit"}));
}

TEST(PxDemoButtonSurface, BitmapSetByNameIsCopiedIntoTheButton) {
    TPxDemoButton button;
    TBitmap picture(4, 3);
    // The property is passed a pointer, but the button copies the picture behind it. The local
    // bitmap stays with the test, and the pointer read back is a different one.
    ASSERT_TRUE(button.setProperty("Bitmap", QVariant::fromValue(&picture)));
    EXPECT_EQ(button.Bitmap().Width(), 4);
    EXPECT_EQ(button.Bitmap().Height(), 3);
    EXPECT_NE(button.property("Bitmap").value<TBitmap*>(), &picture) << "the button keeps its own picture";
    // A null pointer is a valid value and empties the button's picture.
    ASSERT_TRUE(button.setProperty("Bitmap", QVariant::fromValue(static_cast<TBitmap*>(nullptr))));
    EXPECT_TRUE(button.Bitmap().Empty());
}

}  // namespace
}  // namespace qv8
