// The platform's standard edit, which the plot library's editors are built
// on, survives its own handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "qv8/platform/StdEdit.h"

namespace qv8::survival::platform_controls {
namespace {

// Puts a single-line edit through typing, a click and the loss of focus while its handler deletes
// it, deletes its parent or throws. Cases() pairs one placing function with four setters and the
// input that fires each, and CasesWithEveryFate turns the five rows into fifteen tests, all run by
// ExpectTheProgramGoesOn.
TEdit* PlacedEdit(QWidget* holder) { return PlacedSized<TEdit>(holder, QSize(120, 24)); }

void TypeA(TSurvivalWindow& form, QWidget& edit) { FocusAndPress(form, edit, Qt::Key_A); }

std::vector<TCase> Cases() {
    const auto onChange = [](TEdit& edit, THandler handler) { edit.SetOnChange(handler); };
    const auto onKeyDown = [](TEdit& edit, THandler handler) { edit.SetOnKeyDown(AsKeyEvent(handler)); };
    const auto onMouseDown = [](TEdit& edit, THandler handler) { edit.SetOnMouseDown(AsMouseEvent(handler)); };
    // Shared by two rows: ClickOut and TabOut both focus the edit first, then move the focus to
    // another widget by a different route.
    const auto onExit = [](TEdit& edit, THandler handler) { edit.SetOnExit(handler); };
    return {
        BoundCase<TEdit>("EditOnChangeByTyping", PlacedEdit, onChange, TypeA),
        BoundCase<TEdit>("EditOnKeyDown", PlacedEdit, onKeyDown, TypeA),
        BoundCase<TEdit>("EditOnMouseDown", PlacedEdit, onMouseDown, ClickAt),
        BoundCase<TEdit>("EditOnExitByAClick", PlacedEdit, onExit, ClickOut),
        BoundCase<TEdit>("EditOnExitByTab", PlacedEdit, onExit, TabOut),
    };
}

class PlatformHandlerSurvival : public testing::TestWithParam<TCaseAndFate> {};

TEST_P(PlatformHandlerSurvival, TheProgramGoesOn) { ExpectTheProgramGoesOn(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Platform, PlatformHandlerSurvival, CasesWithEveryFate(Cases()), CaseAndFateName);

}  // namespace
}  // namespace qv8::survival::platform_controls
