// The panel library's controls survive their own handlers.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QMenu>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/panels/PbShapeButton.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8::survival::panel_controls {
namespace {

// Runs controls against handlers that delete the control, delete its parent or throw. Each row of
// the tables joins a function that places a control, a setter that binds the handler to one event,
// and an act that sends the input to fire it. Cases() gathers the rows that are crossed with all
// three fates, while PaintCases() is kept apart for rows whose handler may only throw.
// ExpectTheProgramGoesOn makes and binds the control before the window is shown and acts
// afterwards, so acts may rely on an active window but must not touch the control once its handler
// may have run. A separate test at the end covers a list item whose drawing throws.
void Space(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Space); }
void Down(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Down); }

// Placed at (20, 20), a control of this size covers x 20 to 139 and y 20 to 49. That lies inside
// the holder and well above the other edit at y 180, so a click or move to either one cannot land
// on the other.
const QSize kControlSize(120, 30);

template <class Control>
Control* Placed(QWidget* holder) {
    return PlacedSized<Control>(holder, kControlSize);
}

// A control that takes the focus only by Tab once it is a tab stop.
template <class Control>
Control* PlacedTabStop(QWidget* holder) {
    auto* control = Placed<Control>(holder);
    // TabInto starts in the other edit and counts on Tab wrapping round to the holder's only
    // control, which works only if that control is a tab stop.
    control->SetTabStop(true);
    return control;
}

// The acts depend on these three names: "LP" is the only one that starts with L, so the typed
// search and the paste have one possible match, and row 1, "BW -6", is the one PickTheSecondItem
// clicks.
TPbComboBox* PlacedCombo(QWidget* holder) {
    auto* box = Placed<TPbComboBox>(holder);
    box->setGeometry(20, 20, 120, 22);
    box->SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDownList);
    for (const char* item : {"BW -12", "BW -6", "LP"}) box->Add(QString::fromLatin1(item));
    return box;
}

// Opens the list with a click and picks its second item with another.
void PickTheSecondItem(TSurvivalWindow& form, QWidget& control) {
    // The cast is unchecked, because TAct passes a plain QWidget. Pair this act only with rows
    // that place a TPbComboBox.
    auto& box = static_cast<TPbComboBox&>(control);
    ClickAt(form, box);
    // A failed ASSERT_TRUE leaves only this function, not the test: ExpectSurvived still runs and
    // will also report that the handler was never called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.DroppedDown(); }));
    QAbstractItemView* list = box.view();
    QWidget* popup = list->window();
    // The click goes to the popup's native window, so its handle must exist before it is
    // dereferenced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible() && popup->windowHandle() != nullptr; }));
    // visualRect answers in the coordinates of the list's viewport, hence the mapTo(popup, ...) in
    // the click that follows.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    // This must stay the last step. The handler may delete the box during the click, and the list
    // and popup go with it, so none of the three may be used afterwards.
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                      list->viewport()->mapTo(popup, item.center()));
}

// An editable box, its edit part covering it, the auto-complete on or off.
TPbComboBox* PlacedEditableCombo(QWidget* holder, bool autoComplete) {
    // Starts from the same three items as the list style, so editable and plain rows search the
    // same names.
    auto* box = PlacedCombo(holder);
    box->SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDown);
    box->SetAutoComplete(autoComplete);
    return box;
}

// Pastes an item's name with the Paste command of the edit part's menu,
// opened by a right click.
void PasteFromTheMenu(TSurvivalWindow& form, QWidget& control) {
    // The clipboard is filled before the menu opens, because Qt's line edit enables Paste only
    // when there is text to paste. "LP" is the whole name of the third item, not just a prefix of
    // one.
    QApplication::clipboard()->setText(QStringLiteral("LP"));
    FocusInto(control);
    QTest::mouseClick(&form.Handle(), Qt::RightButton, {}, control.mapTo(&form.Window, control.rect().center()));
    // The edit part creates the menu itself and hands out no pointer to it, so each poll searches
    // the top-level windows for a visible QMenu.
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMenu*>(widget); found != nullptr && found->isVisible()) menu = found;
        return menu != nullptr && menu->windowHandle() != nullptr && menu->windowHandle()->isExposed();
    }));
    // Compared by prefix, since Qt may add the shortcut to the text after a tab. The match also
    // relies on Qt's untranslated English text.
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(paste).center());
}

void WheelDown(TSurvivalWindow& form, QWidget& control) {
    FocusInto(control);
    const QPoint at = control.mapTo(&form.Window, control.rect().center());
    // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user. The pixel
    // delta is left null, as it is for a wheel without fine scrolling.
    QWheelEvent wheel(at, form.Window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event can live on the stack, and the control
    // may already be deleted on the next line.
    QApplication::sendEvent(&control, &wheel);
}

// Leaves the list without a choice, to fire the cancel event and the close-up that follows no
// pick. Escape is sent to the popup's own window, not to the form.
void CloseTheListWithEscape(TSurvivalWindow& form, QWidget& control) {
    auto& box = static_cast<TPbComboBox&>(control);
    ClickAt(form, box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.DroppedDown(); }));
    QWidget* popup = box.view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible() && popup->windowHandle() != nullptr; }));
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
}

using TComboSetter = void (TPbCustomComboBox::*)(TNotifyEvent);

// Takes a setter by member pointer, so it serves just the events of plain TNotifyEvent shape on
// the list-style box; other shapes and the editable boxes call BoundCase directly.
// "OnChangeByDown" becomes "ComboBoxOnChangeByDown", and with its fate
// "ComboBoxOnChangeByDown_Fails".
TCase ComboCase(const std::string& name, TComboSetter set, TAct act) {
    return BoundCase<TPbComboBox>(
        "ComboBox" + name, PlacedCombo, [set](TPbComboBox& box, THandler handler) { (box.*set)(handler); },
        std::move(act));
}

void AddComboCases(std::vector<TCase>& cases) {
    using C = TPbCustomComboBox;
    // One pick has to raise five different events. Each has its own row, so that the box is
    // deleted at each of those points in turn.
    cases.push_back(ComboCase("OnChangeByAPickInTheList", &C::SetOnChange, PickTheSecondItem));
    cases.push_back(ComboCase("OnClickByAPickInTheList", &C::SetOnClick, PickTheSecondItem));
    cases.push_back(ComboCase("OnSelectByAPickInTheList", &C::SetOnSelect, PickTheSecondItem));
    cases.push_back(ComboCase("OnCloseUpByAPickInTheList", &C::SetOnCloseUp, PickTheSecondItem));
    cases.push_back(ComboCase("OnSelEndOkByAPickInTheList", &C::SetOnSelEndOk, PickTheSecondItem));
    cases.push_back(ComboCase("OnCloseUpByEscape", &C::SetOnCloseUp, CloseTheListWithEscape));
    cases.push_back(ComboCase("OnSelEndCancelByEscape", &C::SetOnSelEndCancel, CloseTheListWithEscape));
    // The act is a bare click with no wait for the list, because the handler may delete the box
    // before the list is up.
    cases.push_back(ComboCase("OnDropDownByAClick", &C::SetOnDropDown, ClickAt));
    cases.push_back(ComboCase("OnChangeByDown", &C::SetOnChange, Down));
    cases.push_back(ComboCase("OnClickByDown", &C::SetOnClick, Down));
    cases.push_back(ComboCase("OnChangeByTypedSearch", &C::SetOnChange,
                              [](TSurvivalWindow& form, QWidget& box) { FocusAndPress(form, box, Qt::Key_L); }));
    // TPlace takes only the holder, so the auto-complete choice is fixed here in two wrappers.
    const TPlace<TPbComboBox> completing = [](QWidget* holder) { return PlacedEditableCombo(holder, true); };
    const TPlace<TPbComboBox> plain = [](QWidget* holder) { return PlacedEditableCombo(holder, false); };
    const TBind<TPbComboBox> onChange = [](TPbComboBox& box, THandler handler) { box.SetOnChange(handler); };
    const TBind<TPbComboBox> onDblClick = [](TPbComboBox& box, THandler handler) { box.SetOnDblClick(handler); };
    cases.push_back(BoundCase<TPbComboBox>("EditableComboBoxOnChangeByAPasteFromItsMenu", completing, onChange,
                                           PasteFromTheMenu));
    cases.push_back(BoundCase<TPbComboBox>("PlainEditableComboBoxOnChangeByAPasteFromItsMenu", plain, onChange,
                                           PasteFromTheMenu));
    // Enter on an item's name, which Qt's edit part picks.
    const TPlace<TPbComboBox> plainWithAName = [](QWidget* holder) {
        TPbComboBox* box = PlacedEditableCombo(holder, false);
        // BoundCase places the control before it binds the handler, so a change raised by this
        // SetText is not counted, and only the Enter that follows can satisfy the check on Calls.
        box->SetText(QStringLiteral("LP"));
        return box;
    };
    cases.push_back(BoundCase<TPbComboBox>("PlainEditableComboBoxOnChangeByEnter", plainWithAName, onChange,
                                           [](TSurvivalWindow& form, QWidget& box) {
                                               FocusAndPress(form, box, Qt::Key_Return);
                                           }));
    cases.push_back(BoundCase<TPbComboBox>("EditableComboBoxOnDblClick", completing, onDblClick, DoubleClick));
    cases.push_back(ComboCase("OnChangeByTheWheel", &C::SetOnChange, WheelDown));
    cases.push_back(ComboCase("OnClickByTheWheel", &C::SetOnClick, WheelDown));
    cases.push_back(BoundCase<TPbComboBox>(
        "ComboBoxOnMouseWheel", PlacedCombo,
        [](TPbComboBox& box, THandler handler) {
            // Drops the extra arguments and leaves the bool& as it came. The call to the handler
            // stays last, because deleting the box destroys this lambda and its captures too.
            box.SetOnMouseWheel([handler](QObject* sender, TShiftState, int, QPoint, bool&) { handler(sender); });
        },
        WheelDown));
    // A letter the list finds, one the edit part completes, one typed as it
    // is.
    const TBind<TPbComboBox> onKeyPress = [](TPbComboBox& box, THandler handler) {
        box.SetOnKeyPress([handler](QObject* sender, QChar&) { handler(sender); });
    };
    const TAct typeL = [](TSurvivalWindow& form, QWidget& box) { FocusAndPress(form, box, Qt::Key_L); };
    cases.push_back(BoundCase<TPbComboBox>("ComboBoxOnKeyPress", PlacedCombo, onKeyPress, typeL));
    cases.push_back(BoundCase<TPbComboBox>("EditableComboBoxOnKeyPress", completing, onKeyPress, typeL));
    cases.push_back(BoundCase<TPbComboBox>("PlainEditableComboBoxOnKeyPress", plain, onKeyPress, typeL));
    cases.push_back(BoundCase<TPbComboBox>(
        "ComboBoxOnKeyDown", PlacedCombo,
        [](TPbComboBox& box, THandler handler) { box.SetOnKeyDown(AsKeyEvent(handler)); }, Down));
}

template <class Control>
void AddKeyCases(std::vector<TCase>& cases, const std::string& name) {
    // Space is a press and a release, both sent to the window and not to the control, so the
    // release can still be delivered after a handler has deleted the control on the press.
    cases.push_back(BoundCase<Control>(
        name + "OnKeyDown", Placed<Control>,
        [](Control& control, THandler handler) { control.SetOnKeyDown(AsKeyEvent(handler)); }, Space));
    cases.push_back(BoundCase<Control>(
        name + "OnClickBySpace", Placed<Control>,
        [](Control& control, THandler handler) { control.SetOnClick(handler); }, Space));
}

void AddCrossingCases(std::vector<TCase>& cases) {
    // The auto& parameter lets one lambda become a TBind for each class, such as TBind<TPbButton>
    // and TBind<TPbPanel>. The calls must name the class, since it cannot be deduced from a
    // lambda.
    const auto onEnter = [](auto& control, THandler handler) { control.SetOnEnter(handler); };
    const auto onExit = [](auto& control, THandler handler) { control.SetOnExit(handler); };
    AddFocusCases<TPbButton>(cases, "PushButton", Placed<TPbButton>, onEnter, onExit);
    AddFocusCases<TPbBmpButton>(cases, "BitmapButton", Placed<TPbBmpButton>, onEnter, onExit);
    AddFocusCases<TPbComboBox>(cases, "ComboBox", PlacedCombo, onEnter, onExit);
    // TabOnly leaves out the OnEnterByAClick row, so this control gets three focus rows instead of
    // four.
    AddFocusCases<TPxDemoButton>(cases, "DemoButton", PlacedTabStop<TPxDemoButton>, onEnter, onExit,
                                 TFocusBy::TabOnly);
    AddFocusCases<TPbPanel>(cases, "Panel", PlacedTabStop<TPbPanel>, onEnter, onExit, TFocusBy::TabOnly);
    const auto onMouseEnter = [](auto& control, THandler handler) { control.SetOnMouseEnter(handler); };
    const auto onMouseLeave = [](auto& control, THandler handler) { control.SetOnMouseLeave(handler); };
    AddHoverCases<TPbButton>(cases, "PushButton", Placed<TPbButton>, onMouseEnter, onMouseLeave);
    AddHoverCases<TPbBmpButton>(cases, "BitmapButton", Placed<TPbBmpButton>, onMouseEnter, onMouseLeave);
    AddHoverCases<TPbComboBox>(cases, "ComboBox", PlacedCombo, onMouseEnter, onMouseLeave);
    AddHoverCases<TPbPanel>(cases, "Panel", Placed<TPbPanel>, onMouseEnter, onMouseLeave);
    AddHoverCases<TPbGroupBox>(cases, "GroupBox", Placed<TPbGroupBox>, onMouseEnter, onMouseLeave);
    AddHoverCases<TPxDemoButton>(cases, "DemoButton", Placed<TPxDemoButton>, onMouseEnter, onMouseLeave);
}

// Rows hold only functions; no widget is made until a test calls Make. Keep it so, because the
// tables are built while tests are being registered. Row names must be unique and use only
// letters, digits and underscores, or GoogleTest rejects them.
std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    AddMouseCases<TPbButton>(cases, "PushButton", kControlSize);
    AddKeyCases<TPbButton>(cases, "PushButton");
    AddMouseCases<TPbBmpButton>(cases, "BitmapButton", kControlSize);
    AddKeyCases<TPbBmpButton>(cases, "BitmapButton");
    AddMouseCases<TPbShapeButton>(cases, "ShapeButton", kControlSize);
    AddMouseCases<TPbPanel>(cases, "Panel", kControlSize);
    AddMouseCases<TPbGroupBox>(cases, "GroupBox", kControlSize);
    AddMouseCases<TPxDemoButton>(cases, "DemoButton", kControlSize);
    AddKeyCases<TPxDemoButton>(cases, "DemoButton");
    AddMouseCases<TPxPowerButton>(cases, "PowerButton", kControlSize);
    AddCrossingCases(cases);
    AddComboCases(cases);
    cases.push_back(BoundCase<TPbButton>(
        "PushButtonOnMouseMove", Placed<TPbButton>,
        [](TPbButton& button, THandler handler) { button.SetOnMouseMove(AsMoveEvent(handler)); }, MoveInto));
    cases.push_back(BoundCase<TPbPanel>(
        "PanelOnMouseMove", Placed<TPbPanel>,
        [](TPbPanel& panel, THandler handler) { panel.SetOnMouseMove(AsMoveEvent(handler)); }, MoveInto));
    cases.push_back(BoundCase<TPbPanel>(
        "PanelOnDblClick", Placed<TPbPanel>, [](TPbPanel& panel, THandler handler) { panel.SetOnDblClick(handler); },
        DoubleClick));
    return cases;
}

// OnceShown ignores paints until the window is active, so the handler does not throw while Show()
// is still waiting for the window.
std::vector<TCase> PaintCases() {
    return {BoundCase<TPbPanel>(
        "PanelOnPaint", Placed<TPbPanel>,
        [](TPbPanel& panel, THandler handler) { panel.SetOnPaint(OnceShown(handler)); }, Repaint)};
}

class PanelsHandlerSurvival : public testing::TestWithParam<TCaseAndFate> {};

TEST_P(PanelsHandlerSurvival, TheProgramGoesOn) { ExpectTheProgramGoesOn(GetParam()); }

// Each row becomes three tests: PushButtonOnClick, for example, ends in _FreesTheControl,
// _FreesItsParent and _Fails.
INSTANTIATE_TEST_SUITE_P(Panels, PanelsHandlerSurvival, CasesWithEveryFate(Cases()),
                         CaseAndFateName);
// A second instantiation of the same fixture needs a prefix of its own.
INSTANTIATE_TEST_SUITE_P(PanelsPainting, PanelsHandlerSurvival, CasesThatFail(PaintCases()), CaseAndFateName);

TEST(PanelsHandlerSurvival, AnOwnerDrawnItemThatFailsToDrawIsReportedAndTheListStaysOpen) {
    TSurvivalWindow form;
    auto* box = PlacedCombo(form.Holder);
    box->SetStyle(TPbCustomComboBox::TComboBoxStyle::csOwnerDrawFixed);
    int failures = 0;
    // Only index 1 throws, so the items around it draw normally. The list may paint more than once
    // and throw each time, which is why the count is checked as above zero and not as exactly one.
    box->SetOnDrawItem([&](QObject*, int index, const TRect&, TOwnerDrawState) {
        if (index != 1) return;
        ++failures;
        throw Exception(QStringLiteral("No picture for item 1"));
    });
    form.Show();
    ClickAt(form, *box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->DroppedDown(); }));
    // Polled, because the error box may appear some time after the throw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenErrorBoxTexts().contains(QStringLiteral("No picture for item 1")); }));
    EXPECT_GT(failures, 0);
    CloseErrorBoxes();
    box->hidePopup();
}

}  // namespace
}  // namespace qv8::survival::panel_controls
