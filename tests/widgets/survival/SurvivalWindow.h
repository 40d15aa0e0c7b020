#pragma once

// A window for the handler-survival tables: a holder widget with the control
// under test inside it, and an edit that can take the focus away. A handler
// frees the control or its holder (the control's parent), or fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../support/ErrorBoxes.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Exception.h"

namespace qv8::survival {

enum class TFate { FreesTheControl, FreesItsParent, Fails };

inline std::string FateName(TFate fate) {
    switch (fate) {
        case TFate::FreesTheControl: return "FreesTheControl";
        case TFate::FreesItsParent: return "FreesItsParent";
        default: return "Fails";
    }
}

struct TSurvivalWindow {
    QWidget Window;
    QWidget* Holder = new QWidget(&Window);
    QLineEdit* Other = new QLineEdit(&Window);
    int Calls = 0;

    TSurvivalWindow() {
        Window.resize(320, 220);
        Holder->setGeometry(0, 0, 300, 150);
        Other->setGeometry(200, 180, 100, 22);
    }
    ~TSurvivalWindow() { CloseErrorBoxes(); }

    void Show() {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window.isActiveWindow(); }));
    }
    QWindow& Handle() { return *Window.windowHandle(); }

    // What a handler does with its sender, for the fate under test. Freeing
    // is its last step: it frees the handler's own captures too.
    std::function<void(QObject*)> Handler(TFate fate) {
        return [this, fate, holder = QPointer<QWidget>(Holder)](QObject* sender) {
            ++Calls;
            switch (fate) {
                case TFate::FreesTheControl: delete sender; return;
                case TFate::FreesItsParent: delete holder.data(); return;
                case TFate::Fails: throw Exception(QStringLiteral("Cannot write to the device"));
            }
        };
    }

    // After the handler ran: the control is gone with its fate, or reported
    // its error, and the window goes on taking input.
    void ExpectSurvived(TFate fate, const QPointer<QWidget>& control) {
        QTest::qWait(20);
        EXPECT_GE(Calls, 1);
        if (fate == TFate::Fails) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return OpenErrorBoxTexts().contains(QStringLiteral("Cannot write to the device")); }));
            CloseErrorBoxes();
            EXPECT_FALSE(control.isNull());
        } else {
            EXPECT_TRUE(control.isNull());
        }
        EXPECT_TRUE(Window.isVisible());
        QTest::mouseClick(&Handle(), Qt::LeftButton, {}, Other->geometry().center());
        QTest::keyClick(&Handle(), Qt::Key_A);
        QTest::qWait(20);
    }
};

// Input through the window.
inline void ClickAt(TSurvivalWindow& form, QWidget& control) {
    QTest::mouseClick(&form.Handle(), Qt::LeftButton, {}, control.mapTo(&form.Window, control.rect().center()));
}

// Gives the focus to the control, or to its first child that takes the
// focus where the control takes none itself (a rounded edit box's edit).
inline void FocusInto(QWidget& control) {
    QWidget* target = &control;
    if (control.focusPolicy() == Qt::NoFocus) {
        for (auto* child : control.findChildren<QWidget*>()) {
            if (child->focusPolicy() != Qt::NoFocus) {
                target = child;
                break;
            }
        }
    }
    target->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.hasFocus() || control.isAncestorOf(QApplication::focusWidget()); }));
}

inline void DoubleClick(TSurvivalWindow& form, QWidget& control) {
    QTest::mouseDClick(&form.Handle(), Qt::LeftButton, {}, control.mapTo(&form.Window, control.rect().center()));
}

inline void FocusAndPress(TSurvivalWindow& form, QWidget& control, Qt::Key key) {
    FocusInto(control);
    QTest::keyClick(&form.Handle(), key);
}

// The focus moving into the control by Tab from the other edit (it wraps
// round to the holder's first control), and out of it by a click on the
// other edit or by Tab.
inline void TabInto(TSurvivalWindow& form, QWidget&) { FocusAndPress(form, *form.Other, Qt::Key_Tab); }

inline void ClickOut(TSurvivalWindow& form, QWidget& control) {
    FocusInto(control);
    ClickAt(form, *form.Other);
}

inline void TabOut(TSurvivalWindow& form, QWidget& control) { FocusAndPress(form, control, Qt::Key_Tab); }

using THandler = std::function<void(QObject*)>;
using TAct = std::function<void(TSurvivalWindow&, QWidget&)>;

// One row of a library's table: the control with a handler bound to the
// event under test, and the input through the window that fires it.
struct TCase {
    std::string Name;
    std::function<QWidget*(QWidget* holder, THandler handler)> Make;
    TAct Act;
};

// Puts a control of the library under test in the holder.
template <class Control>
using TPlace = std::function<Control*(QWidget* holder)>;
// Binds the handler to the event under test.
template <class Control>
using TBind = std::function<void(Control&, THandler)>;

template <class Control>
TCase BoundCase(std::string name, TPlace<Control> place, TBind<Control> bind, TAct act) {
    return {std::move(name),
            [place, bind](QWidget* holder, THandler handler) -> QWidget* {
                Control* control = place(holder);
                bind(*control, handler);
                return control;
            },
            std::move(act)};
}

// The handler under test in the shape of a mouse, move or key event.
inline auto AsMouseEvent(THandler handler) {
    // The button comes as the class library's or as Qt's, by control.
    return [handler](QObject* sender, auto /*button*/, TShiftState, int, int) { handler(sender); };
}
inline auto AsMoveEvent(THandler handler) {
    return [handler](QObject* sender, TShiftState, int, int) { handler(sender); };
}
inline auto AsKeyEvent(THandler handler) {
    return [handler](QObject* sender, int&, TShiftState) { handler(sender); };
}

// A control of the library under test, placed in the holder.
template <class Control>
Control* PlacedSized(QWidget* holder, QSize size) {
    auto* control = new Control(holder);
    control->setGeometry(QRect(QPoint(20, 20), size));
    return control;
}

// A control's OnClick, OnMouseDown and OnMouseUp, each fired by a click.
template <class Control>
void AddMouseCases(std::vector<TCase>& cases, const std::string& name, QSize size) {
    const TPlace<Control> place = [size](QWidget* holder) { return PlacedSized<Control>(holder, size); };
    cases.push_back(BoundCase<Control>(
        name + "OnClick", place, [](Control& control, THandler handler) { control.SetOnClick(handler); }, ClickAt));
    cases.push_back(BoundCase<Control>(
        name + "OnMouseDown", place,
        [](Control& control, THandler handler) { control.SetOnMouseDown(AsMouseEvent(handler)); }, ClickAt));
    cases.push_back(BoundCase<Control>(
        name + "OnMouseUp", place,
        [](Control& control, THandler handler) { control.SetOnMouseUp(AsMouseEvent(handler)); }, ClickAt));
}

// A paint handler that acts from the first paint after the window is up.
inline THandler OnceShown(THandler handler) {
    return [handler](QObject* sender) {
        if (static_cast<QWidget*>(sender)->window()->isActiveWindow()) handler(sender);
    };
}

// The control painted again, as when the window is uncovered.
inline void Repaint(TSurvivalWindow&, QWidget& control) {
    control.update();
    QTest::qWait(20);
}

// A control's OnEnter and OnExit, each fired by every way the focus moves
// (a click enters only a control that takes the focus from a click): the
// setters bind the handler to the event.
enum class TFocusBy { TabAndClick, TabOnly };

template <class Control>
void AddFocusCases(std::vector<TCase>& cases, const std::string& name, TPlace<Control> place,
                   TBind<Control> setOnEnter, TBind<Control> setOnExit, TFocusBy focusBy = TFocusBy::TabAndClick) {
    cases.push_back(BoundCase<Control>(name + "OnEnterByTab", place, setOnEnter, TabInto));
    if (focusBy == TFocusBy::TabAndClick)
        cases.push_back(BoundCase<Control>(name + "OnEnterByAClick", place, setOnEnter, ClickAt));
    cases.push_back(BoundCase<Control>(name + "OnExitByAClick", place, setOnExit, ClickOut));
    cases.push_back(BoundCase<Control>(name + "OnExitByTab", place, setOnExit, TabOut));
}

// The pointer moving into the control from the other edit, and out of it
// onto the other edit.
inline void MoveInto(TSurvivalWindow& form, QWidget& control) {
    QTest::mouseMove(&form.Handle(), form.Other->geometry().center());
    QTest::mouseMove(&form.Handle(), control.mapTo(&form.Window, control.rect().center()));
}

inline void MoveOut(TSurvivalWindow& form, QWidget& control) {
    QTest::mouseMove(&form.Handle(), control.mapTo(&form.Window, control.rect().center()));
    QTest::mouseMove(&form.Handle(), form.Other->geometry().center());
}

// A control's OnMouseEnter and OnMouseLeave: the setters bind the handler to
// the event.
template <class Control>
void AddHoverCases(std::vector<TCase>& cases, const std::string& name, TPlace<Control> place,
                   TBind<Control> setOnMouseEnter, TBind<Control> setOnMouseLeave) {
    cases.push_back(BoundCase<Control>(name + "OnMouseEnter", place, setOnMouseEnter, MoveInto));
    cases.push_back(BoundCase<Control>(name + "OnMouseLeave", place, setOnMouseLeave, MoveOut));
}

using TCaseAndFate = std::tuple<TCase, TFate>;

// Every case with every fate of its handler.
inline auto CasesWithEveryFate(const std::vector<TCase>& cases) {
    return testing::Combine(testing::ValuesIn(cases),
                            testing::Values(TFate::FreesTheControl, TFate::FreesItsParent, TFate::Fails));
}

// Cases whose handlers may only fail: a paint handler draws in the midst of
// Qt's painting of the window and must not free its control.
inline auto CasesThatFail(const std::vector<TCase>& cases) {
    return testing::Combine(testing::ValuesIn(cases), testing::Values(TFate::Fails));
}

inline std::string CaseAndFateName(const testing::TestParamInfo<TCaseAndFate>& tested) {
    return std::get<0>(tested.param).Name + "_" + FateName(std::get<1>(tested.param));
}

inline void ExpectTheProgramGoesOn(const TCaseAndFate& caseAndFate) {
    const auto& [c, fate] = caseAndFate;
    TSurvivalWindow form;
    const QPointer<QWidget> control = c.Make(form.Holder, form.Handler(fate));
    form.Show();
    c.Act(form, *control);
    form.ExpectSurvived(fate, control);
}

}  // namespace qv8::survival
