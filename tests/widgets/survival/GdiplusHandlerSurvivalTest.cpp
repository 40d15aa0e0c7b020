// The GDI+ library's controls survive their own handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "qv8/platform/FocusMove.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/gdiplus/GpOfficeImage.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/RoundControls.h"

namespace qv8::gdiplus {
namespace {

using survival::TCase;
using survival::TFate;
using survival::THandler;
using survival::TSurvivalWindow;

// The holder becomes the Qt parent and so owns the control unless something deletes it earlier.
// The other Placed functions work in the same way.
TRoundEdit* PlacedEdit(QWidget* holder) {
    auto* box = new TRoundEdit(holder);
    box->SetBounds(20, 20, 120, 24);
    return box;
}

TGpTrackBar* PlacedBar(QWidget* holder) {
    auto* bar = new TGpTrackBar(holder);
    bar->setGeometry(20, 20, 200, 40);
    bar->SetMax(10);
    return bar;
}

// The click is aimed at the edit inside the box and not at the box itself. The cast is unchecked,
// so this action fits TRoundEdit cases only.
void ClickInEdit(TSurvivalWindow& form, QWidget& box) {
    QWidget& edit = static_cast<TRoundEdit&>(box).Edit();
    survival::ClickAt(form, edit);
}

// The click gives the box the focus, and the keys then go to the window's handle, which passes
// them on to whatever has the focus. The box is not touched again after the click, because a
// handler may have freed it by the second key.
void TypeDel(TSurvivalWindow& form, QWidget& box) {
    ClickInEdit(form, box);
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_E, Qt::Key_L}) QTest::keyClick(&form.Handle(), key);
}

TGpOfficeImage* PlacedImage(QWidget* holder) {
    auto* image = new TGpOfficeImage(holder);
    image->setGeometry(20, 20, 64, 64);
    return image;
}

// Used where the focus has to reach the box by the keyboard or by the focus helpers, for which it
// is made a tab stop.
TRoundEdit* PlacedTabStopEdit(QWidget* holder) {
    auto* box = PlacedEdit(holder);
    box->SetTabStop(true);
    return box;
}

void PressRight(TSurvivalWindow& form, QWidget& bar) { survival::FocusAndPress(form, bar, Qt::Key_Right); }

// The bar is 200 pixels wide and 40 high, so (190, 20) is halfway down and close to its right end,
// far from the value it starts with. The position is worked out before the click is sent, while
// the bar is sure to exist.
void ClickNearTheEnd(TSurvivalWindow& form, QWidget& bar) {
    QTest::mouseClick(&form.Handle(), Qt::LeftButton, {}, bar.mapTo(&form.Window, QPoint(190, 20)));
}

TGpProgressBar* PlacedProgressBar(QWidget* holder) {
    auto* bar = new TGpProgressBar(holder);
    bar->setGeometry(20, 20, 128, 18);
    return bar;
}

// The focus moved by a program's own call, whose handlers fire before the
// call returns: the program's code is on the stack, and Qt's focus change
// is over. Into the box, out of it, and out of it by a call the box's own
// key handler makes (Enter moves on), where the box's key handling is on
// the stack too.
void SetFocusInto(TSurvivalWindow&, QWidget& box) { static_cast<TRoundEdit&>(box).SetFocus(); }

// The box must have the focus first, or the second call would take nothing away from it and OnExit
// would not fire.
void SetFocusOut(TSurvivalWindow& form, QWidget& box) {
    static_cast<TRoundEdit&>(box).SetFocus();
    qv8::SetFocus(form.Other);
}

TRoundEdit* PlacedEditEnterMovesOn(QWidget* holder) {
    auto* box = PlacedTabStopEdit(holder);
    box->OnKeyDown = [](QObject* sender, int& key, TShiftState) {
        // The window is fetched from the sender when the key arrives, so the handler keeps no
        // pointer of its own to the form or the box.
        QWidget* window = static_cast<QWidget*>(sender)->window();
        // Searching direct children only keeps the call from finding a line edit nested inside
        // another control, which would leave the focus where it was.
        if (key == VK_RETURN) qv8::SetFocus(window->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly));
    };
    return box;
}

void PressEnter(TSurvivalWindow& form, QWidget& box) { survival::FocusAndPress(form, box, Qt::Key_Return); }

void AddFocusCallCases(std::vector<TCase>& cases) {
    const auto onEnter = [](TRoundEdit& box, THandler handler) { box.OnEnter = handler; };
    const auto onExit = [](TRoundEdit& box, THandler handler) { box.OnExit = handler; };
    cases.push_back(survival::BoundCase<TRoundEdit>("RoundEditOnEnterBySetFocus", PlacedEdit, onEnter, SetFocusInto));
    cases.push_back(survival::BoundCase<TRoundEdit>("RoundEditOnExitBySetFocus", PlacedEdit, onExit, SetFocusOut));
    // Here the tested handler is OnExit, while the box's OnKeyDown belongs to the setup: Enter
    // runs OnKeyDown, which moves the focus, which fires OnExit before OnKeyDown has returned.
    cases.push_back(
        survival::BoundCase<TRoundEdit>("RoundEditOnExitBySetFocusFromOnKeyDown", PlacedEditEnterMovesOn, onExit, PressEnter));
}

void AddCrossingCases(std::vector<TCase>& cases) {
    // These take any control type, because the edit, the track bar and the image name these events
    // alike.
    const auto onEnter = [](auto& control, THandler handler) { control.OnEnter = handler; };
    const auto onExit = [](auto& control, THandler handler) { control.OnExit = handler; };
    const auto onMouseEnter = [](auto& control, THandler handler) { control.OnMouseEnter = handler; };
    const auto onMouseLeave = [](auto& control, THandler handler) { control.OnMouseLeave = handler; };
    // The focus cases use the edit with a tab stop; the hover cases below need no focus and take
    // the plain one.
    survival::AddFocusCases<TRoundEdit>(cases, "RoundEdit", PlacedTabStopEdit, onEnter, onExit);
    survival::AddFocusCases<TGpTrackBar>(cases, "TrackBar", PlacedBar, onEnter, onExit);
    survival::AddHoverCases<TRoundEdit>(cases, "RoundEdit", PlacedEdit, onMouseEnter, onMouseLeave);
    survival::AddHoverCases<TGpOfficeImage>(cases, "OfficeImage", PlacedImage, onMouseEnter, onMouseLeave);
}

// A case joins a name, a function that places the control, one that binds the handler to an event,
// and the action that sets the event off. The Placed functions are handed over uncalled, so
// building the list creates no widget; that matters because gtest asks for the list while it
// registers the tests.
std::vector<TCase> Cases() {
    using survival::AsKeyEvent;
    using survival::AsMouseEvent;
    using survival::BoundCase;
    std::vector<TCase> cases{
        BoundCase<TRoundEdit>("RoundEditOnChangeWhenTheTextBecomesDel", PlacedEdit,
                              [](TRoundEdit& box, THandler handler) {
                                  // Typing changes the text to "d", "de" and "del", and the
                                  // handler is to run at the last of these. The text is read first
                                  // and the handler called last, since the sender may be gone when
                                  // it returns.
                                  box.OnChange = [handler](QObject* sender) {
                                      if (static_cast<TRoundEdit*>(sender)->Text() == QStringLiteral("del"))
                                          handler(sender);
                                  };
                              },
                              TypeDel),
        BoundCase<TRoundEdit>(
            "RoundEditOnKeyDown", PlacedEdit,
            [](TRoundEdit& box, THandler handler) { box.OnKeyDown = AsKeyEvent(handler); }, TypeDel),
        BoundCase<TRoundEdit>(
            "RoundEditOnKeyPress", PlacedEdit,
            [](TRoundEdit& box, THandler handler) {
                // This event passes a character by reference, a signature the plain handler does
                // not have, so a small lambda drops the second argument.
                box.OnKeyPress = [handler](QObject* sender, QChar&) { handler(sender); };
            },
            TypeDel),
        BoundCase<TRoundEdit>(
            "RoundEditOnKeyUp", PlacedEdit, [](TRoundEdit& box, THandler handler) { box.OnKeyUp = AsKeyEvent(handler); },
            TypeDel),
        BoundCase<TRoundEdit>(
            "RoundEditOnClick", PlacedEdit, [](TRoundEdit& box, THandler handler) { box.OnClick = handler; },
            ClickInEdit),
        BoundCase<TRoundEdit>(
            "RoundEditOnMouseDown", PlacedEdit,
            [](TRoundEdit& box, THandler handler) { box.OnMouseDown = AsMouseEvent(handler); }, ClickInEdit),
        BoundCase<TGpTrackBar>(
            "TrackBarOnChangeByAClick", PlacedBar, [](TGpTrackBar& bar, THandler handler) { bar.OnChange = handler; },
            ClickNearTheEnd),
        BoundCase<TGpTrackBar>(
            "TrackBarOnChangeByAKey", PlacedBar, [](TGpTrackBar& bar, THandler handler) { bar.OnChange = handler; },
            PressRight),
        BoundCase<TGpTrackBar>(
            "TrackBarOnKeyDown", PlacedBar,
            [](TGpTrackBar& bar, THandler handler) { bar.OnKeyDown = AsKeyEvent(handler); }, PressRight),
        BoundCase<TGpTrackBar>(
            "TrackBarOnMouseUp", PlacedBar,
            [](TGpTrackBar& bar, THandler handler) { bar.OnMouseUp = AsMouseEvent(handler); }, survival::ClickAt),
        BoundCase<TGpProgressBar>(
            "ProgressBarOnMouseDown", PlacedProgressBar,
            [](TGpProgressBar& bar, THandler handler) { bar.OnMouseDown = AsMouseEvent(handler); }, survival::ClickAt),
    };
    // The crossing and focus-call cases go into the same list, so they run through the same fates
    // as those above.
    AddCrossingCases(cases);
    AddFocusCallCases(cases);
    return cases;
}

class GdiplusHandlerSurvival : public testing::TestWithParam<survival::TCaseAndFate> {};

// The whole check lives in the shared survival helper; a new control or event needs just a new
// entry in the case list.
TEST_P(GdiplusHandlerSurvival, TheProgramGoesOn) { survival::ExpectTheProgramGoesOn(GetParam()); }

// The cases are paired with the fates, and the test name is made from both parts. Names in the
// list must therefore stay unique, or gtest would reject the duplicate.
INSTANTIATE_TEST_SUITE_P(Gdiplus, GdiplusHandlerSurvival, survival::CasesWithEveryFate(Cases()),
                         survival::CaseAndFateName);

}  // namespace
}  // namespace qv8::gdiplus
