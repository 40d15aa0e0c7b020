// The plot library's small controls survive their own handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/controls/vLed.h"
#include "qv8/widgets/plot/controls/vRadioGroup.h"

namespace qv8::survival::plot_controls {
namespace {

using plot::TvCheckBox;
using plot::TvLedRectangle;
using plot::TvRadioGroup;

// Runs an LED, a check box and a radio group against handlers that delete the control, delete its
// parent or throw. Cases() builds rows of placing function, setter and input, which are crossed
// with all three fates; the paint row is crossed with the throwing fate alone.
// ExpectTheProgramGoesOn then makes the control, shows the window, sends the input and checks the
// outcome. The size here also decides where ClickTheSecondItem lands.
const QSize kControlSize(140, 60);

template <class Control>
Control* Placed(QWidget* holder) {
    return PlacedSized<Control>(holder, kControlSize);
}

TvRadioGroup* PlacedGroup(QWidget* holder) {
    auto* group = Placed<TvRadioGroup>(holder);
    // The change rows need two items, so that a click or a key has another one to move to.
    group->SetItems({QStringLiteral("Low"), QStringLiteral("High")});
    return group;
}

// The group lays its two items out one above the other.
void ClickTheSecondItem(TSurvivalWindow& form, QWidget& group) {
    // A quarter across and three quarters down: in a group of 140 by 60 that is (35, 45), inside
    // the lower half where the second item lies, and (55, 65) in the window.
    QTest::mouseClick(&form.Handle(), Qt::LeftButton, {},
                      group.mapTo(&form.Window, QPoint(group.width() / 4, group.height() * 3 / 4)));
}

void Space(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Space); }

void PressDown(TSurvivalWindow& form, QWidget& group) { FocusAndPress(form, group, Qt::Key_Down); }

// OnChange, or OnChangeUser, of a check box or radio group.
template <class Control>
TBind<Control> OnChange(bool user) {
    // The flag is captured by value and picks the setter when the row is bound, so each row
    // listens to just one of the two events.
    return [user](Control& control, THandler handler) {
        user ? control.SetOnChangeUser(handler) : control.SetOnChange(handler);
    };
}

std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    AddMouseCases<TvLedRectangle>(cases, "Led", kControlSize);
    AddMouseCases<TvCheckBox>(cases, "CheckBox", kControlSize);
    // AddMouseCases places the group itself, without PlacedGroup, so these clicks land on a group
    // with no items.
    AddMouseCases<TvRadioGroup>(cases, "RadioGroup", kControlSize);
    const auto onEnter = [](auto& control, THandler handler) { control.SetOnEnter(handler); };
    const auto onExit = [](auto& control, THandler handler) { control.SetOnExit(handler); };
    AddFocusCases<TvCheckBox>(cases, "CheckBox", Placed<TvCheckBox>, onEnter, onExit);
    AddFocusCases<TvRadioGroup>(cases, "RadioGroup", PlacedGroup, onEnter, onExit);
    cases.push_back(BoundCase<TvLedRectangle>(
        "LedOnDblClick", Placed<TvLedRectangle>,
        [](TvLedRectangle& led, THandler handler) { led.SetOnDblClick(handler); }, DoubleClick));
    cases.push_back(BoundCase<TvLedRectangle>(
        "LedOnMouseMove", Placed<TvLedRectangle>,
        [](TvLedRectangle& led, THandler handler) { led.SetOnMouseMove(AsMoveEvent(handler)); }, MoveInto));
    cases.push_back(BoundCase<TvCheckBox>(
        "CheckBoxOnKeyDown", Placed<TvCheckBox>,
        [](TvCheckBox& box, THandler handler) { box.SetOnKeyDown(AsKeyEvent(handler)); }, Space));
    // Space sends a press and then a release. This row acts on the release, the one above on the
    // press, with the release still to come.
    cases.push_back(BoundCase<TvCheckBox>(
        "CheckBoxOnKeyUp", Placed<TvCheckBox>,
        [](TvCheckBox& box, THandler handler) { box.SetOnKeyUp(AsKeyEvent(handler)); }, Space));
    // Each pass adds three rows, such as CheckBoxOnChangeByAClick and then
    // CheckBoxOnChangeUserByAClick, so the names stay unique.
    for (const bool user : {false, true}) {
        const std::string event = user ? "OnChangeUser" : "OnChange";
        cases.push_back(
            BoundCase<TvCheckBox>("CheckBox" + event + "ByAClick", Placed<TvCheckBox>, OnChange<TvCheckBox>(user), ClickAt));
        cases.push_back(
            BoundCase<TvCheckBox>("CheckBox" + event + "BySpace", Placed<TvCheckBox>, OnChange<TvCheckBox>(user), Space));
        cases.push_back(BoundCase<TvRadioGroup>("RadioGroup" + event + "ByAClick", PlacedGroup,
                                                OnChange<TvRadioGroup>(user), ClickTheSecondItem));
    }
    // A key raises the group's OnChange only.
    cases.push_back(
        BoundCase<TvRadioGroup>("RadioGroupOnChangeByAKey", PlacedGroup, OnChange<TvRadioGroup>(false), PressDown));
    return cases;
}

std::vector<TCase> PaintCases() {
    return {BoundCase<TvLedRectangle>(
        "LedOnPaint", Placed<TvLedRectangle>,
        [](TvLedRectangle& led, THandler handler) {
            // The active-window check wraps the plain handler first, because OnceShown knows only
            // the sender; the outer lambda then drops the canvas.
            const THandler onceShown = OnceShown(handler);
            led.SetOnPaint([onceShown](QObject* sender, TCanvas&) { onceShown(sender); });
        },
        Repaint)};
}

class PlotHandlerSurvival : public testing::TestWithParam<TCaseAndFate> {};

TEST_P(PlotHandlerSurvival, TheProgramGoesOn) { ExpectTheProgramGoesOn(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Plot, PlotHandlerSurvival, CasesWithEveryFate(Cases()),
                         CaseAndFateName);
// Kept apart from the other rows because a paint handler must not delete its control in the midst
// of Qt's painting.
INSTANTIATE_TEST_SUITE_P(PlotPainting, PlotHandlerSurvival, CasesThatFail(PaintCases()), CaseAndFateName);

}  // namespace
}  // namespace qv8::survival::plot_controls
