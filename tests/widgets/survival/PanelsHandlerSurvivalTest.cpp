// The panel library's controls survive their own handlers.

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SurvivalWindow.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PbButton.h"
#include "widgets/panels/PbCmboBx.h"
#include "widgets/panels/PbGroupBox.h"
#include "widgets/panels/PbPanel.h"
#include "widgets/panels/PbShapeButton.h"
#include "widgets/panels/PxButtons.h"

namespace qv8::survival::panel_controls {
namespace {

void DoubleClick(TSurvivalWindow& form, QWidget& control) {
    QTest::mouseDClick(&form.Handle(), Qt::LeftButton, {}, control.mapTo(&form.Window, control.rect().center()));
}
void Space(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Space); }
void Down(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Down); }

const QSize kControlSize(120, 30);

// A paint handler that fails from the first paint after the window is up.
THandler OnceShown(THandler handler) {
    return [handler](QObject* sender) {
        if (static_cast<QWidget*>(sender)->window()->isActiveWindow()) handler(sender);
    };
}

template <class Control>
Control* Placed(QWidget* holder) {
    return PlacedSized<Control>(holder, kControlSize);
}

// A control that takes the focus only by Tab once it is a tab stop.
template <class Control>
Control* PlacedTabStop(QWidget* holder) {
    auto* control = Placed<Control>(holder);
    control->SetTabStop(true);
    return control;
}

TPbComboBox* PlacedCombo(QWidget* holder) {
    auto* box = Placed<TPbComboBox>(holder);
    box->setGeometry(20, 20, 120, 22);
    box->SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDownList);
    for (const char* item : {"BW -12", "BW -6", "LP"}) box->Add(QString::fromLatin1(item));
    return box;
}

// Opens the list with a click and picks its second item with another.
void PickTheSecondItem(TSurvivalWindow& form, QWidget& control) {
    auto& box = static_cast<TPbComboBox&>(control);
    ClickAt(form, box);
    QTRY_VERIFY(box.DroppedDown());
    QAbstractItemView* list = box.view();
    QWidget* popup = list->window();
    QTRY_VERIFY(popup->isVisible() && popup->windowHandle() != nullptr);
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                      list->viewport()->mapTo(popup, item.center()));
}

void CloseTheListWithEscape(TSurvivalWindow& form, QWidget& control) {
    auto& box = static_cast<TPbComboBox&>(control);
    ClickAt(form, box);
    QTRY_VERIFY(box.DroppedDown());
    QWidget* popup = box.view()->window();
    QTRY_VERIFY(popup->isVisible() && popup->windowHandle() != nullptr);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
}

using TComboSetter = void (TPbCustomComboBox::*)(TNotifyEvent);

void AddComboCase(std::vector<TCase>& cases, const std::string& name, TComboSetter set,
                  std::function<void(TSurvivalWindow&, QWidget&)> act) {
    cases.push_back({"ComboBox" + name,
                     [set](QWidget* holder, THandler handler) {
                         auto* box = PlacedCombo(holder);
                         (box->*set)(handler);
                         return box;
                     },
                     std::move(act)});
}

void AddListCases(std::vector<TCase>& cases) {
    AddComboCase(cases, "OnChangeByAPickInTheList", &TPbCustomComboBox::SetOnChange, PickTheSecondItem);
    AddComboCase(cases, "OnClickByAPickInTheList", &TPbCustomComboBox::SetOnClick, PickTheSecondItem);
    AddComboCase(cases, "OnSelectByAPickInTheList", &TPbCustomComboBox::SetOnSelect, PickTheSecondItem);
    AddComboCase(cases, "OnCloseUpByAPickInTheList", &TPbCustomComboBox::SetOnCloseUp, PickTheSecondItem);
    AddComboCase(cases, "OnSelEndOkByAPickInTheList", &TPbCustomComboBox::SetOnSelEndOk, PickTheSecondItem);
    AddComboCase(cases, "OnCloseUpByEscape", &TPbCustomComboBox::SetOnCloseUp, CloseTheListWithEscape);
    AddComboCase(cases, "OnSelEndCancelByEscape", &TPbCustomComboBox::SetOnSelEndCancel, CloseTheListWithEscape);
}

template <class Control>
void AddKeyCases(std::vector<TCase>& cases, const std::string& name) {
    cases.push_back({name + "OnKeyDown",
                     [](QWidget* holder, THandler handler) {
                         auto* control = Placed<Control>(holder);
                         control->SetOnKeyDown([handler](QObject* sender, int&, TShiftState) { handler(sender); });
                         return control;
                     },
                     Space});
    cases.push_back({name + "OnClickBySpace",
                     [](QWidget* holder, THandler handler) {
                         auto* control = Placed<Control>(holder);
                         control->SetOnClick(handler);
                         return control;
                     },
                     Space});
}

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
    const auto onEnter = [](auto& control, THandler handler) { control.SetOnEnter(handler); };
    const auto onExit = [](auto& control, THandler handler) { control.SetOnExit(handler); };
    AddFocusCases<TPbButton>(cases, "PushButton", Placed<TPbButton>, onEnter, onExit);
    AddFocusCases<TPbBmpButton>(cases, "BitmapButton", Placed<TPbBmpButton>, onEnter, onExit);
    AddFocusCases<TPbComboBox>(cases, "ComboBox", PlacedCombo, onEnter, onExit);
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
    AddListCases(cases);
    cases.push_back({"ComboBoxOnDropDownByAClick",
                     [](QWidget* holder, THandler handler) {
                         auto* box = PlacedCombo(holder);
                         box->SetOnDropDown(handler);
                         return box;
                     },
                     ClickAt});
    const auto moveHandler = [](THandler handler) {
        return [handler](QObject* sender, TShiftState, int, int) { handler(sender); };
    };
    cases.push_back({"PushButtonOnMouseMove",
                     [moveHandler](QWidget* holder, THandler handler) {
                         auto* button = Placed<TPbButton>(holder);
                         button->SetOnMouseMove(moveHandler(handler));
                         return button;
                     },
                     MoveInto});
    cases.push_back({"PanelOnMouseMove",
                     [moveHandler](QWidget* holder, THandler handler) {
                         auto* panel = Placed<TPbPanel>(holder);
                         panel->SetOnMouseMove(moveHandler(handler));
                         return panel;
                     },
                     MoveInto});
    cases.push_back({"PanelOnDblClick",
                     [](QWidget* holder, THandler handler) {
                         auto* panel = Placed<TPbPanel>(holder);
                         panel->SetOnDblClick(handler);
                         return panel;
                     },
                     DoubleClick});
    cases.push_back({"ComboBoxOnChangeByDown",
                     [](QWidget* holder, THandler handler) {
                         auto* box = PlacedCombo(holder);
                         box->SetOnChange(handler);
                         return box;
                     },
                     Down});
    cases.push_back({"ComboBoxOnClickByDown",
                     [](QWidget* holder, THandler handler) {
                         auto* box = PlacedCombo(holder);
                         box->SetOnClick(handler);
                         return box;
                     },
                     Down});
    cases.push_back({"ComboBoxOnChangeByTypedSearch",
                     [](QWidget* holder, THandler handler) {
                         auto* box = PlacedCombo(holder);
                         box->SetOnChange(handler);
                         return box;
                     },
                     [](TSurvivalWindow& form, QWidget& box) { FocusAndPress(form, box, Qt::Key_L); }});
    cases.push_back({"ComboBoxOnKeyDown",
                     [](QWidget* holder, THandler handler) {
                         auto* box = PlacedCombo(holder);
                         box->SetOnKeyDown([handler](QObject* sender, int&, TShiftState) { handler(sender); });
                         return box;
                     },
                     Down});
    return cases;
}

std::vector<TCase> PaintCases() {
    std::vector<TCase> cases;
    cases.push_back({"PanelOnPaint",
                     [](QWidget* holder, THandler handler) {
                         auto* panel = Placed<TPbPanel>(holder);
                         panel->SetOnPaint(OnceShown(handler));
                         return panel;
                     },
                     Repaint});
    return cases;
}

class PanelsHandlerSurvival : public testing::TestWithParam<TCaseAndFate> {};

TEST_P(PanelsHandlerSurvival, TheProgramGoesOn) { ExpectTheProgramGoesOn(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Panels, PanelsHandlerSurvival, CasesWithEveryFate(Cases()),
                         CaseAndFateName);
INSTANTIATE_TEST_SUITE_P(PanelsPainting, PanelsHandlerSurvival, CasesThatFail(PaintCases()), CaseAndFateName);

TEST(PanelsHandlerSurvival, AnOwnerDrawnItemThatFailsToDrawIsReportedAndTheListStaysOpen) {
    TSurvivalWindow form;
    auto* box = PlacedCombo(form.Holder);
    box->SetStyle(TPbCustomComboBox::TComboBoxStyle::csOwnerDrawFixed);
    int failures = 0;
    box->SetOnDrawItem([&](QObject*, int index, const TRect&, TOwnerDrawState) {
        if (index != 1) return;
        ++failures;
        throw Exception(QStringLiteral("No picture for item 1"));
    });
    form.Show();
    ClickAt(form, *box);
    QTRY_VERIFY(box->DroppedDown());
    QTRY_VERIFY(OpenErrorBoxTexts().contains(QStringLiteral("No picture for item 1")));
    EXPECT_GT(failures, 0);
    CloseErrorBoxes();
    box->hidePopup();
}

}  // namespace
}  // namespace qv8::survival::panel_controls
