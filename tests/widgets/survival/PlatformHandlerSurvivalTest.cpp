// The platform's standard edit, which the plot library's editors are built
// on, survives its own handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "platform/StdEdit.h"

namespace qv8::survival::platform_controls {
namespace {

TEdit* PlacedEdit(QWidget* holder) { return PlacedSized<TEdit>(holder, QSize(120, 24)); }

void TypeA(TSurvivalWindow& form, QWidget& edit) { FocusAndPress(form, edit, Qt::Key_A); }

std::vector<TCase> Cases() {
    return {
        {"EditOnChangeByTyping",
         [](QWidget* holder, THandler handler) {
             auto* edit = PlacedEdit(holder);
             edit->SetOnChange(handler);
             return edit;
         },
         TypeA},
        {"EditOnKeyDown",
         [](QWidget* holder, THandler handler) {
             auto* edit = PlacedEdit(holder);
             edit->SetOnKeyDown([handler](QObject* sender, int&, TShiftState) { handler(sender); });
             return edit;
         },
         TypeA},
        {"EditOnMouseDown",
         [](QWidget* holder, THandler handler) {
             auto* edit = PlacedEdit(holder);
             edit->SetOnMouseDown([handler](QObject* sender, TMouseButton, TShiftState, int, int) { handler(sender); });
             return edit;
         },
         ClickAt},
        {"EditOnExitByAClick",
         [](QWidget* holder, THandler handler) {
             auto* edit = PlacedEdit(holder);
             edit->SetOnExit(handler);
             return edit;
         },
         ClickOut},
        {"EditOnExitByTab",
         [](QWidget* holder, THandler handler) {
             auto* edit = PlacedEdit(holder);
             edit->SetOnExit(handler);
             return edit;
         },
         TabOut},
    };
}

class PlatformHandlerSurvival : public testing::TestWithParam<TCaseAndFate> {};

TEST_P(PlatformHandlerSurvival, TheProgramGoesOn) { ExpectTheProgramGoesOn(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Platform, PlatformHandlerSurvival, CasesWithEveryFate(Cases()), CaseAndFateName);

}  // namespace
}  // namespace qv8::survival::platform_controls
