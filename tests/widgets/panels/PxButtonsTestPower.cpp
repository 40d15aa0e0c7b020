/*
 * Checks TPxPowerButton, a button that toggles Active and shows it with a lamp, from raw input up
 * to drawn pixels. ApplyToPower turns named inputs into Qt events, and TPowerRecorder logs the
 * handlers they fire with the value of Active at that moment, so one table row can state a whole
 * sequence and its outcome. Other tests cover repaint counts, declared defaults, the placing of
 * lamp and caption, and a tiny button's picture. Layout and paint tests show the button and
 * process events first, because its layout is empty until then. The last part sends keys through a
 * real dialog window and also runs on TPxDemoButton.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PbPanelTestWindow.h"
#include "PbTestPicture.h"
#include "PbTestSupport.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PxButtons.h"
#include "qv8/widgets/panels/PxDrawing.h"

namespace qv8 {
namespace {

// A power button that counts its paints.
class TProbePowerButton : public TPxPowerButton {
public:
    using TPxPowerButton::TPxPowerButton;
    // Tests compare this with a value saved after the first show, because the number of paints
    // that showing takes is not fixed.
    int Paints = 0;

protected:
    // Counts first and then hands on to the real painting, so the button still lays itself out and
    // draws as usual.
    void Paint() override {
        ++Paints;
        TPxPowerButton::Paint();
    }
};

// ---- the state machine ----

enum class TPowerInput {
    Press,
    PressRight,
    Release,
    ReleaseRight,
    Leave,
    Enter,
    MoveOut,
    MoveIn,
    Space,
    // Stands for two events, not one: ApplyToPower sends the release and press pair that a held
    // key produces.
    SpaceRepeat,
    SpaceUp,
    FocusOut,
};

// Aims at the widget's centre, worked out afresh on each call, so it stays inside whatever size a
// test has chosen: (62, 12) on a new 125 by 25 button, (7, 6) on the 14 by 12 one of the paint
// tests.
void ApplyToPower(QWidget& widget, TPowerInput input) {
    const QPoint inside(widget.width() / 2, widget.height() / 2);
    switch (input) {
        case TPowerInput::Press: SendMouse(widget, QEvent::MouseButtonPress, inside); break;
        case TPowerInput::PressRight: SendMouse(widget, QEvent::MouseButtonPress, inside, Qt::RightButton); break;
        case TPowerInput::Release: SendMouse(widget, QEvent::MouseButtonRelease, inside); break;
        case TPowerInput::ReleaseRight: SendMouse(widget, QEvent::MouseButtonRelease, inside, Qt::RightButton); break;
        case TPowerInput::Leave: SendLeave(widget); break;
        case TPowerInput::Enter: {
            // QEnterEvent takes a local, a scene and a global position. One point serves for all
            // three, so the last two match no real place on the screen.
            const QPointF point(inside);
            QEnterEvent event(point, point, point);
            QApplication::sendEvent(&widget, &event);
            break;
        }
        case TPowerInput::MoveOut: SendMove(widget, QPoint(5, widget.height())); break;  // the bottom edge is outside
        case TPowerInput::MoveIn: SendMove(widget, inside); break;
        case TPowerInput::Space: SendKey(widget, QEvent::KeyPress, Qt::Key_Space); break;
        case TPowerInput::SpaceRepeat:
            // Qt reports a held key as release and press pairs flagged as auto-repeat, and the
            // order here follows that. The button must not take the flagged release for the real
            // one: in HeldSpaceTogglesOnce it logs no "keyup", while the flagged press does log a
            // second "keydown-".
            SendKey(widget, QEvent::KeyRelease, Qt::Key_Space, true);
            SendKey(widget, QEvent::KeyPress, Qt::Key_Space, true);
            break;
        case TPowerInput::SpaceUp: SendKey(widget, QEvent::KeyRelease, Qt::Key_Space); break;
        case TPowerInput::FocusOut: {
            // The buttons in the sequence table are never shown and hold no real focus, so the
            // loss of focus is delivered as an event of its own.
            QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(&widget, &event);
            break;
        }
    }
}

// Records a power button's events in order, with Active at each.
struct TPowerRecorder {
    std::vector<std::string> Log;

    // The handlers keep a pointer to this recorder and a reference to the button, so neither may
    // be moved or destroyed while input is still being sent.
    explicit TPowerRecorder(TPxPowerButton& button) {
        // Reads Active when a handler runs, not when it is installed. That is what makes the order
        // visible: "up+" means the toggle came before the mouse-up event, "up-" that it had not
        // happened.
        auto with = [&button](const char* name) {
            return std::string(name) + (button.Active() ? "+" : "-");
        };
        button.SetOnMouseDown([this, with](QObject*, Qt::MouseButton, TShiftState, int, int) {
            Log.push_back(with("down"));
        });
        button.SetOnMouseUp([this, with](QObject*, Qt::MouseButton, TShiftState, int, int) {
            Log.push_back(with("up"));
        });
        // Keys other than space leave no entry, so the log holds just what the table rows
        // describe.
        button.SetOnKeyDown([this, with](QObject*, int& key, TShiftState) {
            if (key == VK_SPACE) Log.push_back(with("keydown"));
        });
        button.SetOnKeyUp([this, with](QObject*, int& key, TShiftState) {
            if (key == VK_SPACE) Log.push_back(with("keyup"));
        });
        button.SetOnClick([this, with, &button](QObject* sender) {
            EXPECT_EQ(sender, &button);
            Log.push_back(with("click"));
        });
    }
};

// One row of the sequence table: a fresh button gets Inputs in order, then its log and final state
// are compared. Name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct TPowerCase {
    const char* Name;
    std::vector<TPowerInput> Inputs;
    std::vector<std::string> Log;  // "+" after an event: Active was True then
    bool Active;                    // at the end
    // Defaults to true, so a row gives it just when it needs a disabled button.
    bool Enabled = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TPowerCase. Without it a failure would print the row as raw bytes.
void PrintTo(const TPowerCase& row, std::ostream* out) { *out << row.Name; }

class PxPowerButtonStates : public testing::TestWithParam<TPowerCase> {};

// Runs a row on a new button, so no state carries over between rows. For Press, Leave, Release the
// log is "down-", "up-": the mouse-up event still fires, but the button neither toggles nor
// clicks. Whatever the row, the button must not be left looking pressed at the end.
TEST_P(PxPowerButtonStates, FireTheirEventsInOrderAndToggle) {
    TPxPowerButton button;
    button.setEnabled(GetParam().Enabled);
    TPowerRecorder recorder(button);
    for (const TPowerInput input : GetParam().Inputs) ApplyToPower(button, input);
    EXPECT_EQ(recorder.Log, GetParam().Log);
    EXPECT_EQ(button.Active(), GetParam().Active);
    EXPECT_FALSE(button.Pressed());
}

// The input names stay inside: the demo button's tests use the same ones.
namespace power_sequences {
using enum TPowerInput;
// Mouse and keyboard toggle at different points. A mouse release toggles before its event ("up+",
// "click+"), while a space release fires its event first ("keyup-") and toggles before the click
// ("click+"). A toggle needs a left press or a space press that is still valid: leaving or
// dragging out suspends the mouse press until the cursor returns, whereas losing focus cancels the
// space press. A right press arms nothing, yet a right release does complete a left press.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PxPowerButtonStates,
    testing::Values(
        // Toggle first, then the mouse-up event, then the click.
        TPowerCase{"ToggleThenMouseUpThenClick", {Press, Release}, {"down-", "up+", "click+"}, true},
        TPowerCase{"SecondClickTogglesBack", {Press, Release, Press, Release},
                   {"down-", "up+", "click+", "down+", "up-", "click-"}, false},
        TPowerCase{"ReleaseAfterLeaving", {Press, Leave, Release}, {"down-", "up-"}, false},
        TPowerCase{"ReleaseAfterComingBack", {Press, Leave, Enter, Release}, {"down-", "up+", "click+"}, true},
        TPowerCase{"ReleaseAfterDraggingOut", {Press, MoveOut, Release}, {"down-", "up-"}, false},
        TPowerCase{"ReleaseAfterDraggingBack", {Press, MoveOut, MoveIn, Release}, {"down-", "up+", "click+"}, true},
        TPowerCase{"RightButtonDoesNotPress", {PressRight, ReleaseRight}, {"down-", "up-"}, false},
        TPowerCase{"AnyButtonUpEndsALeftPress", {Press, ReleaseRight}, {"down-", "up+", "click+"}, true},
        TPowerCase{"SpaceTogglesOnItsRelease", {Space, SpaceUp}, {"keydown-", "keyup-", "click+"}, true},
        TPowerCase{"HeldSpaceTogglesOnce", {Space, SpaceRepeat, SpaceUp},
                   {"keydown-", "keydown-", "keyup-", "click+"}, true},
        // A space pressed elsewhere and released here does not toggle.
        TPowerCase{"StraySpaceReleaseDoesNothing", {SpaceUp}, {"keyup-"}, false},
        TPowerCase{"SpaceReleaseAfterFocusWentAway", {Space, FocusOut, SpaceUp}, {"keydown-", "keyup-"}, false},
        TPowerCase{"SecondSpaceReleaseDoesNothing", {Space, SpaceUp, SpaceUp},
                   {"keydown-", "keyup-", "click+", "keyup+"}, true},
        TPowerCase{"DisabledIgnoresInput", {Press, Release, Space, SpaceUp}, {}, false, false}),
    [](const testing::TestParamInfo<TPowerCase>& row) { return std::string(row.param.Name); });
}  // namespace power_sequences

// The pressed look needs both a held press and a cursor inside. Leaving hides it without ending
// the press, so coming back restores it, and after the release entering alone no longer brings it
// back.
TEST(PxPowerButton, IsDrawnPressedWhileThePressedMouseIsInside) {
    TPxPowerButton button;
    ApplyToPower(button, TPowerInput::Press);
    EXPECT_TRUE(button.Pressed());
    ApplyToPower(button, TPowerInput::Leave);
    EXPECT_FALSE(button.Pressed());
    ApplyToPower(button, TPowerInput::Enter);
    EXPECT_TRUE(button.Pressed());
    ApplyToPower(button, TPowerInput::Release);
    EXPECT_FALSE(button.Pressed());
    ApplyToPower(button, TPowerInput::Enter);  // not held: no pressed look
    EXPECT_FALSE(button.Pressed());
}

// The ampersand makes M the accelerator. DialogChar fires OnClick but leaves Active alone, unlike
// a mouse click or the space key, and it returns false even though the click happened. On the
// disabled button the count stays at 1.
TEST(PxPowerButton, AcceleratorClicksWithoutToggling) {
    TPxPowerButton button;
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.SetCaption(QStringLiteral("&Mono"));
    EXPECT_FALSE(button.DialogChar(QLatin1Char('M')));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Active());
    button.setEnabled(false);
    button.DialogChar(QLatin1Char('m'));
    EXPECT_EQ(clicks, 1);
}

TEST(PxPowerButton, SetActiveRepaintsOnAChangeAndFiresNoEvent) {
    TProbePowerButton button;
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.show();
    QApplication::processEvents();
    // Taken after the pending events have run, so paints caused by showing do not count. No events
    // are processed from here on, so each later increase is a repaint made inside the call itself.
    const int before = button.Paints;

    button.SetActive(true);
    EXPECT_TRUE(button.Active());
    EXPECT_EQ(button.Paints, before + 1);
    button.SetActive(true);
    EXPECT_EQ(button.Paints, before + 1);
    // Writing through the property system must have the same effect as SetActive. setProperty
    // returns true just for a declared property, so a misspelt or dropped one would fail here.
    EXPECT_TRUE(button.setProperty("Active", false));
    EXPECT_FALSE(button.Active());
    EXPECT_EQ(button.Paints, before + 2);
    EXPECT_EQ(clicks, 0);

    // Between BeginUpdate and EndUpdate the change is stored but its repaint is held back.
    // EndUpdate then makes up for it with one paint, taking the count from before + 2 to before +
    // 3.
    button.BeginUpdate();
    button.SetActive(true);
    EXPECT_EQ(button.Paints, before + 2);
    button.EndUpdate();
    EXPECT_EQ(button.Paints, before + 3);
}

// ---- properties ----

TEST(PxPowerButton, ConstructorValuesAreTheDeclaredDefaults) {
    const TPxPowerButton button;
    for (const char* name : {"Color", "ParentColor", "TabStop", "Active", "LedWidth", "LedHeight", "Layout", "Margin",
                             "Spacing", "FocusColor", "OutlineColor", "OutlineWidth", "HighlightColor", "ShadowColor",
                             "BevelWidth", "ParentFont"}) {
        // A property without a declared default ends the test here, since the comparison on the
        // next line would have nothing to compare with.
        ASSERT_TRUE(DeclaredDefault(button, name).has_value()) << name;
        EXPECT_TRUE(IsDefaultPropValue(button, name)) << name;
    }
    EXPECT_EQ(button.size(), QSize(125, 25));
    EXPECT_EQ(button.Spacing(), 5);
    EXPECT_EQ(button.Margin(), -1);
    EXPECT_EQ(button.Layout(), TPxImageTextLayout::ImageLeft);
    EXPECT_EQ(button.Palette()->Low(), clGreen);
    EXPECT_EQ(button.Palette()->High(), clLime);
    // With this attribute Qt does not clear the background before a paint, so Paint has to cover
    // the whole widget itself.
    EXPECT_TRUE(button.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button.Version(), QStringLiteral("1.4.5"));
}

TEST(PxPowerButton, PaletteIsCopiedAndItsChangesRepaint) {
    TProbePowerButton button;
    button.show();
    QApplication::processEvents();
    const int before = button.Paints;
    // The property receives a pointer, but the button copies the colours into a palette of its
    // own. This local object therefore need not outlive the call, and later changes have to go
    // through button.Palette().
    TPxPalette palette;
    palette.SetLow(clOlive);
    palette.SetHigh(clYellow);
    button.setProperty("Palette", QVariant::fromValue(&palette));
    EXPECT_NE(button.Palette(), &palette);
    EXPECT_EQ(button.Palette()->Low(), clOlive);
    EXPECT_EQ(button.Palette()->High(), clYellow);
    EXPECT_EQ(button.Paints, before + 1);  // one change for both colours
    button.Palette()->SetHigh(clRed);
    EXPECT_EQ(button.Paints, before + 2);
}

TEST(PxPowerButton, ParentFontFollowsAFamilyParentUntilAFontIsSet) {
    TPxCustomControl parent;
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetHeight(-15);
    parent.SetFont(font);
    // Belongs to the parent, which deletes it when the test ends.
    auto* button = new TPxPowerButton(&parent);
    EXPECT_TRUE(button->ParentFont());
    EXPECT_EQ(button->Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(button->Font().Height(), -15);

    // A height unlike the parent's -15 makes the return visible: setting a font turns ParentFont
    // off, and turning it on again fetches the parent's font anew.
    font.SetHeight(-9);
    button->SetFont(font);
    EXPECT_FALSE(button->ParentFont());
    button->SetParentFont(true);
    EXPECT_EQ(button->Font().Height(), -15);
}

// ---- layout ----

TEST(PxPowerButtonLayout, IsEmptyBeforeItsFirstRunAndCentresALoneLamp) {
    // Showing the button is what runs the layout; before that both rectangles are all zero. The
    // edges take 3 pixels on each side, so a 125 by 25 button leaves 119 by 19 for the lamp.
    TPxPowerButton button;
    EXPECT_TRUE(button.ImageRect() == TRect{});
    EXPECT_TRUE(button.TextBounds() == TRect{});
    button.show();
    QApplication::processEvents();
    // No caption: spacing 0; margin (119 - 12 + 1) div 2; (19 - 12 + 1) div 2
    // down.
    EXPECT_EQ(button.ImageRect(), Rect(3 + 54, 3 + 4, 3 + 54 + 12, 3 + 4 + 12));
    EXPECT_TRUE(button.TextBounds().IsEmpty());
}

// A Margin or Spacing of -1 leaves that distance for the layout to choose; zero or more is taken
// as given.
struct TPowerLayoutCase {
    TPxImageTextLayout Layout;
    int Margin;
    int Spacing;
};

class PxPowerButtonLayout : public testing::TestWithParam<TPowerLayoutCase> {};

// Checks the placement twice: against a direct call of CalcImageTextLayout with the same input,
// then by measuring the gap and margin from the rectangles. The second check would catch a mistake
// that the button and the function share.
TEST_P(PxPowerButtonLayout, PlacesLampAndCaptionInsideTheBevel) {
    TPxPowerButton button;
    button.resize(125, 60);
    const QString caption = QStringLiteral("Stereo");
    button.SetCaption(caption);
    button.SetLayout(GetParam().Layout);
    button.SetMargin(GetParam().Margin);
    button.SetSpacing(GetParam().Spacing);
    button.show();
    QApplication::processEvents();

    // The 125 by 60 button without 3 pixels on each side, which leaves 119 by 54.
    const TRect client = Rect(3, 3, 122, 57);
    TCanvas& canvas = button.Canvas();
    // The enum counts from 0 while CalcImageTextLayout numbers its layouts from 1, hence the added
    // 1: ImageLeft is 0 here and 1 there.
    const TPxImageTextPlacement expected =
        CalcImageTextLayout(canvas, client, QSize(12, 12), GetParam().Spacing, GetParam().Margin,
                            static_cast<int>(GetParam().Layout) + 1, caption);
    const TRect text = LayoutText(button.Font(), caption, Rect(0, 0, client.Width(), 0), DT_CALCRECT).Bounds;
    // Without a usable font the text would have no width, and the comparisons below would pass
    // without proving anything.
    ASSERT_GT(text.Width(), 0);
    EXPECT_EQ(button.TextBounds(), expected.TextBounds);
    EXPECT_EQ(button.TextBounds().Width(), text.Width());
    EXPECT_EQ(button.ImageRect(), Bounds(expected.ImagePos.x(), expected.ImagePos.y(), 12, 12));

    // The gap between lamp and caption is the spacing given (or the one the
    // layout chose), on the layout's axis.
    const TRect& lamp = button.ImageRect();
    const TRect& bounds = button.TextBounds();
    int gap = 0;
    switch (GetParam().Layout) {
        case TPxImageTextLayout::ImageLeft: gap = bounds.Left - lamp.Right; break;
        case TPxImageTextLayout::ImageRight: gap = lamp.Left - bounds.Right; break;
        case TPxImageTextLayout::ImageTop: gap = bounds.Top - lamp.Bottom; break;
        case TPxImageTextLayout::ImageBottom: gap = lamp.Top - bounds.Bottom; break;
    }
    // With -1 the gap depends on the font's measurements, so there is no fixed number to expect.
    if (GetParam().Spacing >= 0) {
        EXPECT_EQ(gap, GetParam().Spacing);
    }
    // Here the margin is the distance from the inner left edge to the lamp: margin 4 puts the lamp
    // at 3 + 4 = 7.
    if (GetParam().Layout == TPxImageTextLayout::ImageLeft && GetParam().Margin >= 0) {
        EXPECT_EQ(lamp.Left, client.Left + GetParam().Margin);
    }
}

// Builds names such as "ImageLeftMarginAutoSpacing5". Negative values become "Auto" because a
// minus sign is not allowed in a GoogleTest name.
std::string LayoutCaseName(const TPowerLayoutCase& row) {
    // Indexed by the enum's value, so the order must match that of TPxImageTextLayout.
    static const char* const names[] = {"ImageLeft", "ImageRight", "ImageTop", "ImageBottom"};
    const auto number = [](int value) { return value < 0 ? std::string("Auto") : std::to_string(value); };
    return std::string(names[static_cast<int>(row.Layout)]) + "Margin" + number(row.Margin) + "Spacing" +
           number(row.Spacing);
}

std::string LayoutTestName(const testing::TestParamInfo<TPowerLayoutCase>& row) { return LayoutCaseName(row.param); }

void PrintTo(const TPowerLayoutCase& row, std::ostream* out) { *out << LayoutCaseName(row); }

using enum TPxImageTextLayout;
// Covers the four sides with a centred pair, then ImageLeft with a fixed margin, with a fixed
// margin and chosen spacing, and with both chosen.
INSTANTIATE_TEST_SUITE_P(Layouts, PxPowerButtonLayout,
                         testing::Values(TPowerLayoutCase{ImageLeft, -1, 5}, TPowerLayoutCase{ImageRight, -1, 5},
                                         TPowerLayoutCase{ImageTop, -1, 5}, TPowerLayoutCase{ImageBottom, -1, 5},
                                         TPowerLayoutCase{ImageLeft, 4, 5}, TPowerLayoutCase{ImageLeft, 4, -1},
                                         TPowerLayoutCase{ImageLeft, -1, -1}),
                         LayoutTestName);

TEST(PxPowerButtonLayout, FollowsSizeCaptionAndLampSize) {
    TPxPowerButton button;
    button.show();
    QApplication::processEvents();
    const TRect lone = button.ImageRect();

    button.SetCaption(QStringLiteral("On"));
    // Lamp and caption are centred as a pair, so adding a caption pushes the lamp to the left.
    // Removing it must bring back exactly the earlier rectangle, with no spacing left over.
    EXPECT_LT(button.ImageRect().Left, lone.Left);
    EXPECT_FALSE(button.TextBounds().IsEmpty());

    button.SetCaption(QString());
    EXPECT_EQ(button.ImageRect(), lone);

    button.SetLedWidth(20);
    EXPECT_EQ(button.ImageRect().Width(), 20);
    button.resize(225, 25);
    QApplication::processEvents();
    // The inner width is now 225 - 6 = 219, so the lamp starts at 3 + 100 = 103.
    EXPECT_EQ(button.ImageRect().Left, 3 + (219 - 20 + 1) / 2);
}

// ---- painting ----

// A 14 x 12 button with one-pixel bevel and outline and a 6 x 6 lamp, in
// letter colours: the lamp sits at (4, 3).
class PxPowerButtonPaint : public testing::Test {
protected:
    // The colours all differ, so each part of the picture gets its own letter. Outline and bevel
    // take 2 pixels a side and leave 10 by 8; the lamp then lands at 2 + (10 - 6 + 1) div 2 = 4
    // and 2 + (8 - 6 + 1) div 2 = 3.
    void SetUp() override {
        Button.SetColor(clSilver);
        Button.SetOutlineColor(clBlack);
        Button.SetHighlightColor(clWhite);
        Button.SetShadowColor(clGray);
        Button.SetBevelWidth(1);
        Button.SetLedWidth(6);
        Button.SetLedHeight(6);
        Button.resize(14, 12);
        Button.show();
        QApplication::processEvents();
    }

    // Grabs the button as it looks now. The face colour clSilver gets no letter of its own and
    // shows as '.'.
    std::vector<std::string> Rows() {
        TLetterPicture picture(14, 12, clSilver);
        picture.Image() = GrabImage(Button);
        picture.Name(clBlack, 'K');
        picture.Name(clWhite, 'W');
        picture.Name(clGray, 'S');
        picture.Name(clGreen, 'g');
        picture.Name(clLime, 'L');
        return picture.Rows();
    }

    TPxPowerButton Button;
};

TEST_F(PxPowerButtonPaint, LampShowsLowOffHighOnAndTheFaceColourWhenDisabled) {
    const std::vector<std::string> off{
        "KKKKKKKKKKKKKK",  //
        "KWWWWWWWWWWWSK",  //
        "KW..........SK",  //
        "KW..SSSSSW..SK",  //
        "KW..SKKKKW..SK",  //
        "KW..SKggKW..SK",  //
        "KW..SKggKW..SK",  //
        "KW..SKKKKW..SK",  //
        "KW..WWWWWW..SK",  //
        "KW..........SK",  //
        "KSSSSSSSSSSSSK",  //
        "KKKKKKKKKKKKKK",  //
    };
    EXPECT_EQ(Rows(), off);

    Button.SetActive(true);
    std::vector<std::string> on = off;
    // Two frame rings leave 2 by 2 of the 6 by 6 lamp for its colour, at columns 6 and 7 of rows 5
    // and 6. Nothing else in the picture may change with the state.
    on[5] = on[6] = "KW..SKLLKW..SK";
    EXPECT_EQ(Rows(), on);

    // The button was made active just above, yet a disabled lamp shows neither palette colour.
    Button.setEnabled(false);
    std::vector<std::string> disabled = off;
    disabled[5] = disabled[6] = "KW..SK..KW..SK";
    EXPECT_EQ(Rows(), disabled);
}

TEST_F(PxPowerButtonPaint, PressedFaceIsSunkenInsideTheOutline) {
    ApplyToPower(Button, TPowerInput::Press);
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(rows[0], "KKKKKKKKKKKKKW");
    EXPECT_EQ(rows[1], "KSSSSSSSSSSSKW");
    EXPECT_EQ(rows[2], "KS..........KW");
    EXPECT_EQ(rows[10], "KKKKKKKKKKKKKW");
    EXPECT_EQ(rows[11], "WWWWWWWWWWWWWW");
    // The lamp keeps its place and its off colour, because a press alone does not toggle.
    EXPECT_EQ(rows[5], "KS..SKggKW..KW");
}

// ---- keys reaching the window ----

struct TReturnCase {
    // Make creates the button as a child of the given parent, which owns it. Toggled gets that
    // same button back and tells whether its state has changed.
    std::string Name;
    std::function<TPxButtonControl*(QWidget& parent)> Make;
    std::function<bool(TPxButtonControl&)> Toggled;
};

void PrintTo(const TReturnCase& c, std::ostream* out) { *out << c.Name; }

class PxButtonReturn : public testing::TestWithParam<TReturnCase> {};

// Return on a focused button is the window's: it presses the dialog's
// default button and does nothing to the focused one.
TEST_P(PxButtonReturn, GoesOnToTheDefaultButton) {
    QDialog dialog;
    dialog.resize(300, 100);
    // Declared after the dialog, so it is destroyed first and takes itself off the dialog's list
    // of children. In the reverse order the dialog would delete an object on the stack.
    QPushButton ok(QStringLiteral("OK"), &dialog);
    ok.setGeometry(200, 60, 80, 25);
    ok.setDefault(true);
    int defaults = 0;
    QObject::connect(&ok, &QPushButton::clicked, [&] { ++defaults; });
    TPxButtonControl* button = GetParam().Make(dialog);
    button->SetTabStop(true);
    int clicks = 0;
    button->SetOnClick([&](QObject*) { ++clicks; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    button->setFocus(Qt::OtherFocusReason);
    // Keys sent to the window go to the widget with focus, and hasFocus is true just while the
    // window is active. Sending a key before that could miss the button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));

    // Sent to the window and not to the button, so the key takes the usual way: the focused button
    // leaves Return unhandled, it reaches the dialog, and the dialog clicks its default button.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(GetParam().Toggled(*button));
    // Space is still the button's own key.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(defaults, 1);
}

// The cast to TPxPowerButton holds because Make in the same row created one. The demo button has
// no state to read here, so its row relies on the click counts.
INSTANTIATE_TEST_SUITE_P(
    PxButtons, PxButtonReturn,
    testing::Values(TReturnCase{"PowerButton", [](QWidget& parent) -> TPxButtonControl* {
                                    return new TPxPowerButton(&parent);
                                },
                                [](TPxButtonControl& b) { return static_cast<TPxPowerButton&>(b).Active(); }},
                    TReturnCase{"DemoButton", [](QWidget& parent) -> TPxButtonControl* {
                                    return new TPxDemoButton(&parent);
                                },
                                [](TPxButtonControl&) { return false; }}),
    [](const testing::TestParamInfo<TReturnCase>& tested) { return tested.param.Name; });

}  // namespace
}  // namespace qv8
