// A program's focus call lands where the control's own focus goes: the key
// the user types next reaches the control, and the handlers of the focus
// change have fired by the time the call returns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "qv8/platform/FocusMove.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/RoundControls.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qv8 {
namespace {

using gdiplus::TGpTrackBar;
using gdiplus::TRoundEdit;
using plot::TvCheckBox;
using plot::TvComponentEditorComboBox;
using plot::TvComponentEditorEdit;

// The handlers a row binds, by name, in the order they fired.
using THandlerLog = QStringList;

// The log is held by reference, so it must outlive the control the handler is bound to; the name
// is copied.
TNotifyEvent Logging(THandlerLog& log, const QString& name) {
    return [&log, name](QObject*) { log << name; };
}

// The key comes by reference and is left as it is, so logging does not change what the control
// then does with it.
TKeyEvent LoggingKey(THandlerLog& log, const QString& name) {
    return [&log, name](QObject*, int&, TShiftState) { log << name; };
}

// One row of the parameterised test: how to build a control, which key to send it, and what the
// control shows and the log holds after each of the three phases.
struct TFocusCase {
    // Also the suffix of the test's name, so it must be unique among the rows and made of letters
    // and digits.
    std::string Name;
    // Places the control in the window, its handlers writing to the log.
    std::function<QWidget*(QWidget* window, THandlerLog& log)> Make;
    Qt::Key Key;
    // What the control shows after the key.
    std::function<QString(const QWidget&)> Shown;
    QString Expected;
    // What fired by the time the focus call into the control returned, what
    // the key fired, and what a focus call away from the control fired.
    THandlerLog OnEntry;
    // A click is a press and a release, so this holds what either of them fired.
    THandlerLog ByTheKey;
    THandlerLog OnLeaving;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const TFocusCase& row, std::ostream* out) { *out << row.Name; }

// Turns a text getter into a reader for the Shown field. Control is deduced from the member
// pointer, and the cast down from QWidget is unchecked, so the row's Make must build that class or
// one derived from it.
template <class Control>
std::function<QString(const QWidget&)> Showing(QString (Control::*text)() const) {
    return [text](const QWidget& control) { return (static_cast<const Control&>(control).*text)(); };
}

// OnExit of the edit that holds the focus before each row's control takes it.
const QString kOtherExit = QStringLiteral("Other.OnExit");

// No OnEnter is bound here, so the entry phase can list nothing but the other edit's exit.
TFocusCase PlatformEdit() {
    return {"PlatformEdit",
            [](QWidget* window, THandlerLog& log) {
                auto* edit = new TEdit(window);
                edit->SetOnChange(Logging(log, "OnChange"));
                edit->SetOnExit(Logging(log, "OnExit"));
                return edit;
            },
            Qt::Key_A, Showing(&TEdit::Text), "a", {kOtherExit}, {"OnChange"}, {"OnExit"}};
}

// Shared by two rows and by the disabled box's test; it returns the concrete type so that callers
// can go on setting it up.
TRoundEdit* PlacedRoundEdit(QWidget* window, THandlerLog& log) {
    auto* box = new TRoundEdit(window);
    box->SetBounds(0, 0, 100, 24);
    box->OnEnter = Logging(log, "OnEnter");
    box->OnExit = Logging(log, "OnExit");
    box->OnChange = Logging(log, "OnChange");
    return box;
}

TFocusCase RoundEdit() {
    return {"RoundEdit", PlacedRoundEdit, Qt::Key_A, Showing(&TRoundEdit::Text), "a",
            {kOtherExit, "OnEnter"}, {"OnChange"}, {"OnExit"}};
}

// The main window's read-outs: the key is refused, their key handler hears it.
TFocusCase ReadOnlyRoundEdit() {
    return {"ReadOnlyRoundEdit",
            [](QWidget* window, THandlerLog& log) {
                TRoundEdit* box = PlacedRoundEdit(window, log);
                box->SetText("+0.0dB");
                box->SetReadOnly(true);
                // The handlers were bound before the text was set, so whatever that logged is
                // dropped here.
                log.clear();
                // Bound in this row alone: the text cannot show that the key arrived, since it
                // stays "+0.0dB", so the logged OnKeyDown has to.
                box->OnKeyDown = LoggingKey(log, "OnKeyDown");
                return box;
            },
            Qt::Key_A, Showing(&TRoundEdit::Text), "+0.0dB", {kOtherExit, "OnEnter"}, {"OnKeyDown"}, {"OnExit"}};
}

// The items and the empty selection (-1) are set before the handlers are bound, so the setup logs
// nothing and the typed key is what makes the first change.
TPbComboBox* PlacedPanelsCombo(QWidget* window, THandlerLog& log, TPbComboBox::TComboBoxStyle style) {
    auto* combo = new TPbComboBox(window);
    combo->SetStyle(style);
    combo->Add("BW -6");
    combo->Add("BL -6");
    combo->SetItemIndex(-1);
    combo->SetOnEnter(Logging(log, "OnEnter"));
    combo->SetOnExit(Logging(log, "OnExit"));
    combo->SetOnChange(Logging(log, "OnChange"));
    return combo;
}

TFocusCase PanelsComboBox() {
    return {"PanelsComboBox",
            [](QWidget* window, THandlerLog& log) {
                return PlacedPanelsCombo(window, log, TPbComboBox::TComboBoxStyle::csDropDown);
            },
            Qt::Key_X, Showing(&TPbComboBox::Text), "x", {kOtherExit, "OnEnter"}, {"OnChange"}, {"OnExit"}};
}

// A list has no text to type into, so the key picks an item by its first letter. Both items begin
// with B, and from no selection the first one, "BW -6", is expected.
TFocusCase PanelsDropDownList() {
    return {"PanelsDropDownList",
            [](QWidget* window, THandlerLog& log) {
                return PlacedPanelsCombo(window, log, TPbComboBox::TComboBoxStyle::csDropDownList);
            },
            Qt::Key_B, Showing(&TPbComboBox::Text), "BW -6", {kOtherExit, "OnEnter"}, {"OnChange"}, {"OnExit"}};
}

// The caption is the same before and after the key, so the OnClick in the log is what proves that
// the space bar reached the button.
TFocusCase PanelsButton() {
    return {"PanelsButton",
            [](QWidget* window, THandlerLog& log) {
                auto* button = new TPbButton(window);
                button->SetCaption("Apply");
                button->SetOnEnter(Logging(log, "OnEnter"));
                button->SetOnExit(Logging(log, "OnExit"));
                button->SetOnClick(Logging(log, "OnClick"));
                return button;
            },
            Qt::Key_Space, [](const QWidget& button) { return static_cast<const TPbButton&>(button).Caption(); },
            "Apply", {kOtherExit, "OnEnter"}, {"OnClick"}, {"OnExit"}};
}

// The bar is left at its starting position, from which a single Right key is expected to bring it
// to 1.
TFocusCase TrackBar() {
    return {"TrackBar",
            [](QWidget* window, THandlerLog& log) {
                auto* bar = new TGpTrackBar(window);
                bar->setGeometry(0, 0, 200, 40);
                bar->SetMax(10);
                bar->OnEnter = Logging(log, "OnEnter");
                bar->OnExit = Logging(log, "OnExit");
                bar->OnChange = Logging(log, "OnChange");
                return bar;
            },
            Qt::Key_Right,
            [](const QWidget& bar) { return QString::number(static_cast<const TGpTrackBar&>(bar).Position()); },
            "1", {kOtherExit, "OnEnter"}, {"OnChange"}, {"OnExit"}};
}

// The editors' field commits what was typed when the focus leaves it.
TFocusCase PlotEditorEdit() {
    return {"PlotEditorEdit",
            [](QWidget* window, THandlerLog& log) {
                auto* edit = new TvComponentEditorEdit(window);
                edit->SetOnChange(Logging(log, "OnChange"));
                edit->SetOnUpdate(Logging(log, "OnUpdate"));
                return edit;
            },
            Qt::Key_A, Showing(&TvComponentEditorEdit::AsString), "a", {kOtherExit}, {"OnChange"}, {"OnUpdate"}};
}

// Index -1 clears the choice before OnChange is bound, so the setup stays out of the log.
TvComponentEditorComboBox* PlacedPlotCombo(QWidget* window, THandlerLog& log, bool editable) {
    auto* combo = new TvComponentEditorComboBox(window);
    combo->SetEditableText(editable);
    combo->Add("Line");
    combo->Add("Bar");
    combo->SetAsInteger(-1);
    combo->SetOnChange(Logging(log, "OnChange"));
    return combo;
}

// Typing into the editable box shows "x" but fires nothing; OnChange comes when the focus leaves
// and the text is committed. The list below has it the other way round.
TFocusCase PlotEditorComboBox() {
    return {"PlotEditorComboBox",
            [](QWidget* window, THandlerLog& log) { return PlacedPlotCombo(window, log, true); }, Qt::Key_X,
            Showing(&TvComponentEditorComboBox::AsString), "x", {kOtherExit}, {}, {"OnChange"}};
}

// The key chooses "Bar" at once and fires OnChange, so nothing is left to commit on leaving.
TFocusCase PlotEditorDropDownList() {
    return {"PlotEditorDropDownList",
            [](QWidget* window, THandlerLog& log) { return PlacedPlotCombo(window, log, false); }, Qt::Key_B,
            Showing(&TvComponentEditorComboBox::AsString), "Bar", {kOtherExit}, {"OnChange"}, {}};
}

TFocusCase PlotCheckBox() {
    return {"PlotCheckBox",
            [](QWidget* window, THandlerLog& log) {
                auto* box = new TvCheckBox(window);
                box->setGeometry(0, 0, 120, 20);
                box->SetOnEnter(Logging(log, "OnEnter"));
                box->SetOnExit(Logging(log, "OnExit"));
                box->SetOnChange(Logging(log, "OnChange"));
                return box;
            },
            Qt::Key_Space,
            [](const QWidget& box) { return QString::number(static_cast<const TvCheckBox&>(box).Checked()); },
            "1", {kOtherExit, "OnEnter"}, {"OnChange"}, {"OnExit"}};
}

// A window with the control under test and another edit, which holds the
// focus before the control takes it.
class FocusCallTest : public testing::TestWithParam<TFocusCase> {
protected:
    // Call this after the control is made and before any focus check. Its assertions return from
    // this method alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Show(QWidget& control) {
        FWindow.resize(320, 120);
        FOther->setGeometry(200, 80, 100, 22);
        FOther->SetOnExit(Logging(FLog, kOtherExit));
        control.move(20, 20);
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        FWindow.activateWindow();
        // hasFocus() is true only in an active window, so the focus is not set until activation
        // has come through.
        ASSERT_TRUE(QTest::qWaitFor([&] { return FWindow.isActiveWindow(); }));
        SetFocus(FOther);
        ASSERT_TRUE(FOther->hasFocus());
        // Showing and activating the window can move the focus and fire handlers; the log starts
        // empty after that, so a test sees what its own calls caused.
        FLog.clear();
    }
    // The key goes to the window, not to a chosen widget, so Qt hands it to whichever widget holds
    // the focus. Sending it to the control itself would pass even with the focus elsewhere.
    void Type(Qt::Key key) { QTest::keyClick(FWindow.windowHandle(), key); }

    // Declared before the window so that it is destroyed after it: handlers that fire while the
    // window deletes its children still have a log to write to.
    THandlerLog FLog;
    QWidget FWindow;
    // Owned by the window, which must therefore be declared first.
    TEdit* FOther = new TEdit(&FWindow);
};

TEST_P(FocusCallTest, TheKeyTypedAfterAFocusCallReachesTheControlAndItsHandlersFire) {
    const TFocusCase& row = GetParam();
    // The window owns the control as its child; the QPointer turns null should the control be
    // deleted early.
    const QPointer<QWidget> control = row.Make(&FWindow, FLog);
    ASSERT_NO_FATAL_FAILURE(Show(*control));

    SetFocus(control);
    // Compared straight after the call with no event processing between, so a handler put off to
    // the event loop would be missing here.
    EXPECT_EQ(FLog, row.OnEntry);
    // A control built round an inner edit gives the focus to that child, so a focused descendant
    // counts too.
    EXPECT_TRUE(control->isAncestorOf(QApplication::focusWidget()) || control->hasFocus());

    FLog.clear();
    Type(row.Key);
    EXPECT_EQ(row.Shown(*control), row.Expected);
    EXPECT_EQ(FLog, row.ByTheKey);

    FLog.clear();
    SetFocus(FOther);
    EXPECT_EQ(FLog, row.OnLeaving);
}

// A disabled edit takes no focus, whichever way it is asked: the rounded
// edit box stays enabled while its edit is not.
TEST_F(FocusCallTest, AFocusCallOnABoxWhoseEditIsDisabledLeavesTheFocusWhereItWas) {
    // A TEST_F on this fixture runs once and without a row, so GetParam() must not be called here.
    TRoundEdit* box = PlacedRoundEdit(&FWindow, FLog);
    box->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(Show(*box));

    // Both ways in are tried, the free function and the box's own method; neither may move the
    // focus or fire a handler, not even the other edit's OnExit.
    for (const std::function<void()>& focusCall :
         std::vector<std::function<void()>>{[&] { SetFocus(box); }, [&] { box->SetFocus(); }}) {
        focusCall();
        EXPECT_TRUE(FOther->hasFocus());
        EXPECT_TRUE(FLog.isEmpty()) << FLog.join(", ").toStdString();
    }
    // The key confirms where the focus is: "a" lands in the other edit and the box stays empty.
    Type(Qt::Key_A);
    EXPECT_EQ(FOther->Text(), QStringLiteral("a"));
    EXPECT_TRUE(box->Text().isEmpty());
}

// The generator names each test after its row instead of by its index.
INSTANTIATE_TEST_SUITE_P(EveryFocusableControl, FocusCallTest,
                         testing::Values(PlatformEdit(), RoundEdit(), ReadOnlyRoundEdit(), PanelsComboBox(),
                                         PanelsDropDownList(), PanelsButton(), TrackBar(), PlotEditorEdit(),
                                         PlotEditorComboBox(), PlotEditorDropDownList(), PlotCheckBox()),
                         [](const testing::TestParamInfo<TFocusCase>& tested) { return tested.param.Name; });

}  // namespace
}  // namespace qv8
