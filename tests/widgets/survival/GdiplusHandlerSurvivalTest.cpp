// The GDI+ library's controls survive their own handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "widgets/gdiplus/GpOfficeImage.h"
#include "widgets/gdiplus/GpProgressBar.h"
#include "widgets/gdiplus/GpTrackBar.h"
#include "widgets/gdiplus/RoundControls.h"

namespace qv8::gdiplus {
namespace {

using survival::TCase;
using survival::TFate;
using survival::THandler;
using survival::TSurvivalWindow;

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

void ClickInEdit(TSurvivalWindow& form, QWidget& box) {
    QWidget& edit = static_cast<TRoundEdit&>(box).Edit();
    survival::ClickAt(form, edit);
}

void TypeDel(TSurvivalWindow& form, QWidget& box) {
    ClickInEdit(form, box);
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_E, Qt::Key_L}) QTest::keyClick(&form.Handle(), key);
}

TGpOfficeImage* PlacedImage(QWidget* holder) {
    auto* image = new TGpOfficeImage(holder);
    image->setGeometry(20, 20, 64, 64);
    return image;
}

TRoundEdit* PlacedTabStopEdit(QWidget* holder) {
    auto* box = PlacedEdit(holder);
    box->SetTabStop(true);
    return box;
}

void AddFocusCases(std::vector<TCase>& cases) {
    const auto onEnter = [](auto& control, THandler handler) { control.OnEnter = handler; };
    const auto onExit = [](auto& control, THandler handler) { control.OnExit = handler; };
    survival::AddFocusCases<TRoundEdit>(cases, "RoundEdit", PlacedTabStopEdit, onEnter, onExit);
    survival::AddFocusCases<TGpTrackBar>(cases, "TrackBar", PlacedBar, onEnter, onExit);
    survival::AddHoverCases<TRoundEdit>(
        cases, "RoundEdit", PlacedEdit, [](TRoundEdit& box, THandler handler) { box.OnMouseEnter = handler; },
        [](TRoundEdit& box, THandler handler) { box.OnMouseLeave = handler; });
    survival::AddHoverCases<TGpOfficeImage>(
        cases, "OfficeImage", PlacedImage, [](TGpOfficeImage& image, THandler handler) { image.OnMouseEnter = handler; },
        [](TGpOfficeImage& image, THandler handler) { image.OnMouseLeave = handler; });
}

std::vector<TCase> Cases() {
    const auto mouse = [](THandler handler) {
        return [handler](QObject* sender, TMouseButton, TShiftState, int, int) { handler(sender); };
    };
    const auto key = [](THandler handler) { return [handler](QObject* sender, int&, TShiftState) { handler(sender); }; };
    std::vector<TCase> cases{
        {"RoundEditOnChangeWhenTheTextBecomesDel",
         [](QWidget* holder, THandler handler) {
             auto* box = PlacedEdit(holder);
             box->OnChange = [handler](QObject* sender) {
                 if (static_cast<TRoundEdit*>(sender)->Text() == QStringLiteral("del")) handler(sender);
             };
             return box;
         },
         TypeDel},
        {"RoundEditOnKeyDown",
         [key](QWidget* holder, THandler handler) {
             auto* box = PlacedEdit(holder);
             box->OnKeyDown = key(handler);
             return box;
         },
         TypeDel},
        {"RoundEditOnKeyPress",
         [](QWidget* holder, THandler handler) {
             auto* box = PlacedEdit(holder);
             box->OnKeyPress = [handler](QObject* sender, QChar&) { handler(sender); };
             return box;
         },
         TypeDel},
        {"RoundEditOnKeyUp",
         [key](QWidget* holder, THandler handler) {
             auto* box = PlacedEdit(holder);
             box->OnKeyUp = key(handler);
             return box;
         },
         TypeDel},
        {"RoundEditOnClick",
         [](QWidget* holder, THandler handler) {
             auto* box = PlacedEdit(holder);
             box->OnClick = handler;
             return box;
         },
         ClickInEdit},
        {"RoundEditOnMouseDown",
         [mouse](QWidget* holder, THandler handler) {
             auto* box = PlacedEdit(holder);
             box->OnMouseDown = mouse(handler);
             return box;
         },
         ClickInEdit},
        {"TrackBarOnChangeByAClick",
         [](QWidget* holder, THandler handler) {
             auto* bar = PlacedBar(holder);
             bar->OnChange = handler;
             return bar;
         },
         [](TSurvivalWindow& form, QWidget& bar) {
             QTest::mouseClick(&form.Handle(), Qt::LeftButton, {}, bar.mapTo(&form.Window, QPoint(190, 20)));
         }},
        {"TrackBarOnChangeByAKey",
         [](QWidget* holder, THandler handler) {
             auto* bar = PlacedBar(holder);
             bar->OnChange = handler;
             return bar;
         },
         [](TSurvivalWindow& form, QWidget& bar) { survival::FocusAndPress(form, bar, Qt::Key_Right); }},
        {"TrackBarOnKeyDown",
         [key](QWidget* holder, THandler handler) {
             auto* bar = PlacedBar(holder);
             bar->OnKeyDown = key(handler);
             return bar;
         },
         [](TSurvivalWindow& form, QWidget& bar) { survival::FocusAndPress(form, bar, Qt::Key_Right); }},
        {"TrackBarOnMouseUp",
         [mouse](QWidget* holder, THandler handler) {
             auto* bar = PlacedBar(holder);
             bar->OnMouseUp = mouse(handler);
             return bar;
         },
         survival::ClickAt},
        {"ProgressBarOnMouseDown",
         [mouse](QWidget* holder, THandler handler) {
             auto* bar = new TGpProgressBar(holder);
             bar->setGeometry(20, 20, 128, 18);
             bar->OnMouseDown = mouse(handler);
             return bar;
         },
         survival::ClickAt},
    };
    AddFocusCases(cases);
    return cases;
}

class GdiplusHandlerSurvival : public testing::TestWithParam<survival::TCaseAndFate> {};

TEST_P(GdiplusHandlerSurvival, TheProgramGoesOn) { survival::ExpectTheProgramGoesOn(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Gdiplus, GdiplusHandlerSurvival, survival::CasesWithEveryFate(Cases()),
                         survival::CaseAndFateName);

}  // namespace
}  // namespace qv8::gdiplus
