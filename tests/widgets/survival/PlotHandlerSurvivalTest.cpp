// The plot library's small controls survive their own handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "widgets/plot/controls/vCheckBox.h"
#include "widgets/plot/controls/vLed.h"
#include "widgets/plot/controls/vRadioGroup.h"

namespace qv8::survival::plot_controls {
namespace {

using plot::TvCheckBox;
using plot::TvLedRectangle;
using plot::TvRadioGroup;

const QSize kControlSize(140, 60);

template <class Control>
Control* Placed(QWidget* holder) {
    return PlacedSized<Control>(holder, kControlSize);
}

TvRadioGroup* PlacedGroup(QWidget* holder) {
    auto* group = Placed<TvRadioGroup>(holder);
    group->SetItems({QStringLiteral("Low"), QStringLiteral("High")});
    return group;
}

// The group lays its two items out one above the other.
void ClickTheSecondItem(TSurvivalWindow& form, QWidget& group) {
    QTest::mouseClick(&form.Handle(), Qt::LeftButton, {},
                      group.mapTo(&form.Window, QPoint(group.width() / 4, group.height() * 3 / 4)));
}

void Space(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Space); }

std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    AddMouseCases<TvLedRectangle>(cases, "Led", kControlSize);
    AddMouseCases<TvCheckBox>(cases, "CheckBox", kControlSize);
    AddMouseCases<TvRadioGroup>(cases, "RadioGroup", kControlSize);
    const auto onEnter = [](auto& control, THandler handler) { control.SetOnEnter(handler); };
    const auto onExit = [](auto& control, THandler handler) { control.SetOnExit(handler); };
    AddFocusCases<TvCheckBox>(cases, "CheckBox", Placed<TvCheckBox>, onEnter, onExit);
    AddFocusCases<TvRadioGroup>(cases, "RadioGroup", PlacedGroup, onEnter, onExit);
    cases.push_back({"LedOnDblClick",
                     [](QWidget* holder, THandler handler) {
                         auto* led = Placed<TvLedRectangle>(holder);
                         led->SetOnDblClick(handler);
                         return led;
                     },
                     [](TSurvivalWindow& form, QWidget& led) {
                         QTest::mouseDClick(&form.Handle(), Qt::LeftButton, {},
                                            led.mapTo(&form.Window, led.rect().center()));
                     }});
    cases.push_back({"LedOnMouseMove",
                     [](QWidget* holder, THandler handler) {
                         auto* led = Placed<TvLedRectangle>(holder);
                         led->SetOnMouseMove([handler](QObject* sender, TShiftState, int, int) { handler(sender); });
                         return led;
                     },
                     MoveInto});
    for (const bool down : {true, false}) {
        cases.push_back({down ? "CheckBoxOnKeyDown" : "CheckBoxOnKeyUp",
                         [down](QWidget* holder, THandler handler) {
                             auto* box = Placed<TvCheckBox>(holder);
                             const auto key = [handler](QObject* sender, int&, TShiftState) { handler(sender); };
                             down ? box->SetOnKeyDown(key) : box->SetOnKeyUp(key);
                             return box;
                         },
                         Space});
    }
    for (const bool user : {false, true}) {
        const std::string event = user ? "OnChangeUser" : "OnChange";
        cases.push_back({"CheckBox" + event + "ByAClick",
                         [user](QWidget* holder, THandler handler) {
                             auto* box = Placed<TvCheckBox>(holder);
                             user ? box->SetOnChangeUser(handler) : box->SetOnChange(handler);
                             return box;
                         },
                         ClickAt});
        cases.push_back({"CheckBox" + event + "BySpace",
                         [user](QWidget* holder, THandler handler) {
                             auto* box = Placed<TvCheckBox>(holder);
                             user ? box->SetOnChangeUser(handler) : box->SetOnChange(handler);
                             return box;
                         },
                         Space});
        cases.push_back({"RadioGroup" + event + "ByAClick",
                         [user](QWidget* holder, THandler handler) {
                             auto* group = PlacedGroup(holder);
                             user ? group->SetOnChangeUser(handler) : group->SetOnChange(handler);
                             return group;
                         },
                         ClickTheSecondItem});
        if (user) continue;  // a key raises the group's OnChange
        cases.push_back({"RadioGroup" + event + "ByAKey",
                         [user](QWidget* holder, THandler handler) {
                             auto* group = PlacedGroup(holder);
                             user ? group->SetOnChangeUser(handler) : group->SetOnChange(handler);
                             return group;
                         },
                         [](TSurvivalWindow& form, QWidget& group) { FocusAndPress(form, group, Qt::Key_Down); }});
    }
    return cases;
}

std::vector<TCase> PaintCases() {
    std::vector<TCase> cases;
    cases.push_back({"LedOnPaint",
                     [](QWidget* holder, THandler handler) {
                         auto* led = Placed<TvLedRectangle>(holder);
                         led->SetOnPaint([handler](QObject* sender, TCanvas&) {
                             if (static_cast<QWidget*>(sender)->window()->isActiveWindow()) handler(sender);
                         });
                         return led;
                     },
                     Repaint});
    return cases;
}

class PlotHandlerSurvival : public testing::TestWithParam<TCaseAndFate> {};

TEST_P(PlotHandlerSurvival, TheProgramGoesOn) { ExpectTheProgramGoesOn(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Plot, PlotHandlerSurvival, CasesWithEveryFate(Cases()),
                         CaseAndFateName);
INSTANTIATE_TEST_SUITE_P(PlotPainting, PlotHandlerSurvival, CasesThatFail(PaintCases()), CaseAndFateName);

}  // namespace
}  // namespace qv8::survival::plot_controls
