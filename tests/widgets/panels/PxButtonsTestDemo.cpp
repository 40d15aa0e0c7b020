/*
 * Drives a demo button with synthetic Qt events and checks what it reports and how it looks. Apply
 * turns a TInput step into mouse or key events sent straight to the widget, and TDemoRecorder
 * writes down the handlers they fire, so a sequence of steps can be compared with a log. The
 * painting tests grab the button's image and either spell it out as rows of letters or search it
 * for a colour. The caption tests compare grabbed images and colours, so they hold no expected
 * letter shapes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>

#include <ostream>
#include <string>
#include <vector>

#include "PbPanelTestWindow.h"
#include "PbTestPicture.h"
#include "PbTestSupport.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

// ---- the state machine ----

enum class TInput { Press, PressRight, DoubleClick, Release, ReleaseRight, MoveOut, MoveIn, Space, SpaceRepeat, SpaceUp };

// Records the events of a demo button in order, with Down at the click.
struct TDemoRecorder {
    std::vector<std::string> Log;

    // The handlers keep this and the button by reference, so the recorder must stay where it is
    // while input is sent.
    explicit TDemoRecorder(TPxDemoButton& button) {
        button.SetOnMouseDown([this](QObject*, Qt::MouseButton, TShiftState, int, int) { Log.push_back("down"); });
        button.SetOnMouseUp([this](QObject*, Qt::MouseButton, TShiftState, int, int) { Log.push_back("up"); });
        button.SetOnKeyDown([this](QObject*, int& key, TShiftState) {
            // Other keys are left out of the log.
            if (key == VK_SPACE) Log.push_back("keydown");
        });
        button.SetOnKeyUp([this](QObject*, int& key, TShiftState) {
            if (key == VK_SPACE) Log.push_back("keyup");
        });
        button.SetOnClick([this, &button](QObject* sender) {
            EXPECT_EQ(sender, &button);
            // "click(down)" would mean that the handler ran with the button still drawn down. The
            // tables below expect plain "click".
            Log.push_back(button.Down() ? "click(down)" : "click");
        });
    }
};

void Apply(QWidget& widget, TInput input) {
    // The middle of the widget: (75, 12) for the default size of 150 x 25.
    const QPoint inside(widget.width() / 2, widget.height() / 2);
    switch (input) {
        case TInput::Press: SendMouse(widget, QEvent::MouseButtonPress, inside); break;
        case TInput::PressRight: SendMouse(widget, QEvent::MouseButtonPress, inside, Qt::RightButton); break;
        case TInput::DoubleClick: SendMouse(widget, QEvent::MouseButtonDblClick, inside); break;
        case TInput::Release: SendMouse(widget, QEvent::MouseButtonRelease, inside); break;
        case TInput::ReleaseRight: SendMouse(widget, QEvent::MouseButtonRelease, inside, Qt::RightButton); break;
        case TInput::MoveOut: SendMove(widget, QPoint(widget.width(), 5)); break;  // the right edge is outside
        case TInput::MoveIn: SendMove(widget, inside); break;
        case TInput::Space: SendKey(widget, QEvent::KeyPress, Qt::Key_Space); break;
        // A held key arrives as pairs of release and press, both marked as repeats. The logs
        // expect a "keydown" for the press and nothing for the release.
        case TInput::SpaceRepeat:
            SendKey(widget, QEvent::KeyRelease, Qt::Key_Space, true);
            SendKey(widget, QEvent::KeyPress, Qt::Key_Space, true);
            break;
        case TInput::SpaceUp: SendKey(widget, QEvent::KeyRelease, Qt::Key_Space); break;
    }
}

struct TDemoCase {
    const char* Name;
    std::vector<TInput> Inputs;
    std::vector<std::string> Log;
    // Rows leave this out unless the button is to be disabled.
    bool Enabled = true;
};

// GoogleTest finds this by its name and prints the row's name instead of the raw bytes of the
// struct.
void PrintTo(const TDemoCase& row, std::ostream* out) { *out << row.Name; }

class PxDemoButtonStates : public testing::TestWithParam<TDemoCase> {};

// Whatever the steps were, the button must end up neither down nor pressed. It is not shown; the
// events are sent straight to it.
TEST_P(PxDemoButtonStates, FireTheirEventsInOrderAndEndUp) {
    TPxDemoButton button;
    button.setEnabled(GetParam().Enabled);
    TDemoRecorder recorder(button);
    for (const TInput input : GetParam().Inputs) Apply(button, input);
    EXPECT_EQ(recorder.Log, GetParam().Log);
    EXPECT_FALSE(button.Down());
    EXPECT_FALSE(button.Pressed());
}

using enum TInput;
// Each row gives the steps and the whole log they must produce. In HeldSpaceClicksOnce the first
// Space and two repeats give three "keydown" entries, and the real release gives one "keyup" and
// then the click. With the mouse the order is the other way round: the click comes before "up". A
// disabled button must log nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PxDemoButtonStates,
    testing::Values(
        // The click comes before the mouse-up event, with the button drawn up.
        TDemoCase{"ClickBeforeMouseUp", {Press, Release}, {"down", "click", "up"}},
        TDemoCase{"ReleaseOutside", {Press, MoveOut, Release}, {"down", "up"}},
        TDemoCase{"BackInsideBeforeRelease", {Press, MoveOut, MoveIn, Release}, {"down", "click", "up"}},
        TDemoCase{"RightButtonDoesNotPress", {PressRight, ReleaseRight}, {"down", "up"}},
        TDemoCase{"DoubleClickIsTwoPresses", {Press, Release, DoubleClick, Release},
                  {"down", "click", "up", "down", "click", "up"}},
        TDemoCase{"SpaceClicksAfterKeyUp", {Space, SpaceUp}, {"keydown", "keyup", "click"}},
        TDemoCase{"HeldSpaceClicksOnce", {Space, SpaceRepeat, SpaceRepeat, SpaceUp},
                  {"keydown", "keydown", "keydown", "keyup", "click"}},
        TDemoCase{"StraySpaceReleaseDoesNothing", {SpaceUp}, {"keyup"}},
        TDemoCase{"DisabledIgnoresInput", {Press, Release, Space, SpaceUp}, {}, false}),
    [](const testing::TestParamInfo<TDemoCase>& row) { return std::string(row.param.Name); });

// Pressed lasts from the press until the release, while Down also needs the mouse to be inside.
// That is how a button can come up when the mouse leaves and go down again when it returns.
TEST(PxDemoButton, IsDrawnDownOnlyWhileThePressedMouseIsInside) {
    TPxDemoButton button;
    Apply(button, TInput::Press);
    EXPECT_TRUE(button.Down());
    EXPECT_TRUE(button.Pressed());
    Apply(button, TInput::MoveOut);
    EXPECT_FALSE(button.Down());
    EXPECT_TRUE(button.Pressed());
    Apply(button, TInput::MoveIn);
    EXPECT_TRUE(button.Down());
}

TEST(PxDemoButton, TakesTheFocusOnAPressOnlyWithTabStop) {
    QWidget window;
    auto* button = new TPxDemoButton(&window);
    window.show();
    // hasFocus is true only in the active window, so without this the check after SetTabStop could
    // not pass.
    QApplication::setActiveWindow(&window);
    Apply(*button, TInput::Press);
    Apply(*button, TInput::Release);
    EXPECT_FALSE(button->hasFocus());
    // A new button has no tab stop, so a press leaves the focus alone.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);

    button->SetTabStop(true);
    Apply(*button, TInput::Press);
    EXPECT_TRUE(button->hasFocus());
    Apply(*button, TInput::Release);
}

TEST(PxDemoButton, ClicksOnItsAcceleratorAndLeavesTheCharacterUnhandled) {
    TPxDemoButton button;
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.SetCaption(QStringLiteral("&Bypass"));
    // The "&" marks the B, and a small b matches it. DialogChar returns false even though it
    // clicked, so the result does not tell whether a click took place.
    EXPECT_FALSE(button.DialogChar(QLatin1Char('b')));
    EXPECT_FALSE(button.DialogChar(QLatin1Char('y')));
    EXPECT_EQ(clicks, 1);
    // The accelerator clicks without leaving the button down.
    EXPECT_FALSE(button.Down());

    button.SetCaption(QStringLiteral("R&&B"));  // a shown "&" marks nothing
    button.DialogChar(QLatin1Char('b'));
    EXPECT_EQ(clicks, 1);

    button.SetCaption(QStringLiteral("&Reset"));
    // The caption now marks R, so only the disabled state keeps the count at 1.
    button.setEnabled(false);
    button.DialogChar(QLatin1Char('r'));
    EXPECT_EQ(clicks, 1);
}

// ---- properties ----

TEST(PxDemoButton, ConstructorValuesAreTheDeclaredDefaults) {
    const TPxDemoButton button;
    for (const char* name : {"Color", "ParentColor", "TabStop", "OutlineColor", "ShadowColor", "HighlightColor",
                             "BevelWidth", "OutlineWidth", "TextAlignment", "DisabledTextColor", "FocusColor", "Flat"}) {
        // An ASSERT, because the next check has no meaning for a property without a declared
        // default.
        ASSERT_TRUE(DeclaredDefault(button, name).has_value()) << name;
        EXPECT_TRUE(IsDefaultPropValue(button, name)) << name;
    }
    EXPECT_EQ(button.size(), QSize(150, 25));
    EXPECT_EQ(button.Color(), clBtnFace);
    EXPECT_EQ(button.FocusColor(), clBlue);
    EXPECT_EQ(button.DisabledTextColor(), clInactiveCaption);
    EXPECT_EQ(button.BevelWidth(), 2);
    // With this attribute Qt does not clear the background first, so the button has to paint its
    // whole area itself.
    EXPECT_TRUE(button.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(button.Bitmap().Empty());
    EXPECT_EQ(button.Font3D()->Style(), TPxFont3DStyle::f3dNone);

    // The two caption fonts share name, size and style and differ in colour alone.
    for (const TFont* font : {&button.FontEnter(), &button.FontLeave()}) {
        EXPECT_EQ(font->Name(), QStringLiteral("Arial"));
        EXPECT_EQ(font->Size(), 12);
        EXPECT_EQ(font->Style(), TFontStyles(TFontStyle::fsBold));
    }
    EXPECT_EQ(button.FontEnter().Color(), clRed);
    EXPECT_EQ(button.FontLeave().Color(), clBlack);
}

TEST(PxDemoButton, ObjectPropertiesAreCopiedIntoTheOwnedOnes) {
    TPxDemoButton button;
    TPxFont3D font3D;
    font3D.SetStyle(TPxFont3DStyle::f3dShadow);
    font3D.SetShadowDepth(3);
    // The property takes a pointer to a local object. The button must copy the values into its own
    // Font3D, as keeping the pointer would leave it dangling.
    button.setProperty("Font3D", QVariant::fromValue(&font3D));
    EXPECT_NE(button.Font3D(), &font3D);
    EXPECT_EQ(button.Font3D()->Style(), TPxFont3DStyle::f3dShadow);
    EXPECT_EQ(button.Font3D()->ShadowDepth(), 3);

    // Width and height differ, so swapped sizes would show.
    TBitmap bitmap(3, 2);
    button.SetBitmap(bitmap);
    EXPECT_EQ(button.Bitmap().Width(), 3);
    EXPECT_EQ(button.Bitmap().Height(), 2);
}

TEST(PxDemoButton, CaptionAlignmentsGiveTheirSingleLineFormats) {
    struct TRow {
        TPxTextAlignment Alignment;
        unsigned Format;
    };
    using enum TPxTextAlignment;
    // DT_LEFT and DT_TOP are zero in the Windows API, so some rows leave them out: vtaTop is just
    // DT_CENTER and vtaBottomLeft just DT_BOTTOM.
    const TRow rows[] = {
        {vtaLeft, DT_VCENTER | DT_LEFT},   {vtaCenter, DT_VCENTER | DT_CENTER}, {vtaRight, DT_VCENTER | DT_RIGHT},
        {vtaTopLeft, DT_TOP | DT_LEFT},    {vtaTop, DT_CENTER},                 {vtaTopRight, DT_RIGHT},
        {vtaBottomLeft, DT_BOTTOM},        {vtaBottom, DT_BOTTOM | DT_CENTER},  {vtaBottomRight, DT_BOTTOM | DT_RIGHT},
    };
    // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE, so it belongs to each
    // format.
    for (const TRow& row : rows)
        EXPECT_EQ(TPxDemoButton::TextFormat(row.Alignment), row.Format | DT_SINGLELINE)
            << static_cast<int>(row.Alignment);
}

// ---- painting ----

// A 6 x 5 button with one-pixel outline and bevel in letter colours.
class PxDemoButtonPaint : public testing::Test {
protected:
    void SetUp() override {
        // Outline and bevel take two pixels on each side, which leaves a face of 2 x 1 pixels, the
        // ".." in the middle row.
        Button.resize(6, 5);
        Button.SetColor(clSilver);
        Button.SetOutlineColor(clBlack);
        Button.SetHighlightColor(clWhite);
        Button.SetShadowColor(clGray);
        Button.SetBevelWidth(1);
    }

    std::vector<std::string> Rows() {
        TLetterPicture picture(6, 5, clSilver);
        // The grabbed image replaces the blank one, while the letter for silver, named by the
        // constructor, stays. A colour without a letter reads as '?'.
        picture.Image() = GrabImage(Button);
        picture.Name(clBlack, 'K');
        picture.Name(clWhite, 'W');
        picture.Name(clGray, 'S');
        picture.Name(clBlue, 'B');
        return picture.Rows();
    }

    TPxDemoButton Button;
};

TEST_F(PxDemoButtonPaint, RaisedUpSunkenDownFlatUntilTheMouseIsOver) {
    // K is the outline, W the highlight and S the shadow. The right and bottom edges take both
    // corners they touch, so the second row ends in S and the fourth is S throughout. Sunken swaps
    // W and S, and flat keeps the outline but has no bevel.
    const std::vector<std::string> raised{"KKKKKK", "KWWWSK", "KW..SK", "KSSSSK", "KKKKKK"};
    const std::vector<std::string> sunken{"KKKKKK", "KSSSWK", "KS..WK", "KWWWWK", "KKKKKK"};
    const std::vector<std::string> flat{"KKKKKK", "K....K", "K....K", "K....K", "KKKKKK"};
    EXPECT_EQ(Rows(), raised);

    Apply(Button, TInput::Press);
    EXPECT_EQ(Rows(), sunken);
    Apply(Button, TInput::Release);

    Button.SetFlat(true);
    EXPECT_EQ(Rows(), flat);
    // A flat button gets its bevel when the mouse enters. The press after this shows that it then
    // sinks like an ordinary one, and the leave makes it flat again.
    SendEnter(Button);
    EXPECT_EQ(Rows(), raised);
    Apply(Button, TInput::Press);
    EXPECT_EQ(Rows(), sunken);
    Apply(Button, TInput::Release);
    SendLeave(Button);
    EXPECT_EQ(Rows(), flat);
}

TEST_F(PxDemoButtonPaint, FocusedOutlineTakesTheFocusColour) {
    Button.SetTabStop(true);
    // The focus events are sent straight to the button, so the test needs no active window.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&Button, &focusIn);
    // Only the outline changes, from K to B; bevel and face stay as they were.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BBBBBB", "BWWWSB", "BW..SB", "BSSSSB", "BBBBBB"}));
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&Button, &focusOut);
    EXPECT_EQ(Rows()[0], "KKKKKK");
}

TEST_F(PxDemoButtonPaint, BackgroundTilesMoveOnePixelWhileDown) {
    Button.resize(5, 3);
    // Without outline and bevel the tiles cover the whole 5 x 3 face.
    Button.SetOutlineWidth(0);
    Button.SetBevelWidth(0);
    // One red and one blue pixel, so even columns come out red and odd ones blue.
    TBitmap tile(2, 1);
    tile.Canvas().SetPixel(0, 0, clRed);
    tile.Canvas().SetPixel(1, 0, clBlue);
    Button.SetBitmap(tile);

    // The fixture's Rows reads a 6 x 5 picture; this one has its own size and names red as well.
    auto rows = [this] {
        TLetterPicture picture(5, 3, clSilver);
        picture.Image() = GrabImage(Button);
        picture.Name(clRed, 'R');
        picture.Name(clBlue, 'B');
        return picture.Rows();
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"RBRBR", "RBRBR", "RBRBR"}));
    Apply(Button, TInput::Press);
    // Tiling now starts at (1, 1), so the first row and the first column show the silver face
    // colour.
    EXPECT_EQ(rows(), (std::vector<std::string>{".....", ".RBRB", ".RBRB"}));
}

// Looks for an exact match, so a pixel blended at the edge of a letter does not count.
bool HasPixel(const QImage& image, TColor color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) == color) return true;
    return false;
}

// The caption itself involves a font; what is checked is where it goes
// (the down face is the up face moved by one pixel) and its colours.
class PxDemoButtonCaption : public testing::Test {
protected:
    // With a white face and no outline or bevel, a pixel of another colour can only come from the
    // caption.
    void SetUp() override {
        Button.resize(60, 25);
        Button.SetColor(clWhite);
        Button.SetOutlineWidth(0);
        Button.SetBevelWidth(0);
        Button.SetCaption(QStringLiteral("WM"));
    }

    TPxDemoButton Button;
};

TEST_F(PxDemoButtonCaption, MovesByOnePixelWhileDown) {
    const QImage up = GrabImage(Button);
    Apply(Button, TInput::Press);
    const QImage down = GrabImage(Button);
    // Two blank faces would pass the comparison below, so the caption must be there first.
    ASSERT_TRUE(HasPixel(up, clBlack));
    // Compares pixel (x, y) of the up face with (x + 1, y + 1) of the down face. The loops stop
    // one short, at 59 x 24 of the 60 x 25 pixels, so that the moved point stays inside the image.
    for (int y = 0; y + 1 < up.height(); ++y)
        for (int x = 0; x + 1 < up.width(); ++x)
            ASSERT_EQ(PixelAt(down, x + 1, y + 1), PixelAt(up, x, y)) << x << "," << y;
}

TEST_F(PxDemoButtonCaption, UsesTheEnterFontUnderTheMouseAndTheDisabledColourWhenDisabled) {
    EXPECT_TRUE(HasPixel(GrabImage(Button), clBlack));
    EXPECT_FALSE(HasPixel(GrabImage(Button), clRed));
    // Entering swaps the black leave font for the red enter font, so each colour has to be present
    // in one state and missing in the other.
    SendEnter(Button);
    EXPECT_TRUE(HasPixel(GrabImage(Button), clRed));
    EXPECT_FALSE(HasPixel(GrabImage(Button), clBlack));

    Button.SetDisabledTextColor(clGreen);
    // The mouse is still over the button here, so this checks that the disabled colour wins over
    // the enter font.
    Button.setEnabled(false);
    const QImage disabled = GrabImage(Button);
    EXPECT_TRUE(HasPixel(disabled, clGreen));
    EXPECT_FALSE(HasPixel(disabled, clRed));  // no enter font while disabled
}

TEST_F(PxDemoButtonCaption, RaisedCaptionDrawsItsHighlightAndShadowCopies) {
    // Font3D returns the button's own object, so these calls change the button directly. The
    // depths stay at their default of 1, which lets the copies show just beside the black letters.
    Button.Font3D()->SetStyle(TPxFont3DStyle::f3dRaised);
    Button.Font3D()->SetShadowColor(clNavy);
    Button.Font3D()->SetHighlightColor(clYellow);
    const QImage face = GrabImage(Button);
    EXPECT_TRUE(HasPixel(face, clNavy));
    EXPECT_TRUE(HasPixel(face, clYellow));
    EXPECT_TRUE(HasPixel(face, clBlack));
}

}  // namespace
}  // namespace qv8
