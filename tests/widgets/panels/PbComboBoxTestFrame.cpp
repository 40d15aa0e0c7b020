/*
 * Checks the combo box's frame at three depths. The drawing tests fill in a plain
 * TPbComboFrameState, let DrawComboFrame paint it on a small image and compare pixels, so they
 * need no widget. The colour tests first call ComboStateColor on its own, then drive a TPbComboBox
 * through its setters and focus events and read back colours and property storage. The last test
 * grabs a complete box and looks for the frame on top of what the widget style painted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>

#include <string>
#include <vector>

#include "qv8/platform/PublishedProperties.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbComboFrame.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

using Rows = std::vector<std::string>;

// Stands for whatever was on the surface before the frame is drawn. Shoot and Draw both fill the
// image with it, so a pixel that still shows it was left alone by DrawComboFrame; the rows show
// such a pixel as a dot.
constexpr TColor kFrameBackground = RGB(0, 128, 0);
constexpr TColor kFace = RGB(255, 255, 200);
constexpr TColor kFrame = RGB(255, 0, 0);
constexpr TColor kHot = RGB(0, 0, 255);

// A 24 x 10 combo box with an 8-pixel button, unthemed, in its own colour.
TPbComboFrameState SmallCombo() {
    TPbComboFrameState state;
    state.Width = 24;
    state.Height = 10;
    state.ScrollBarWidth = 8;
    state.Color = kFace;
    return state;
}

// Draws the state and returns one string per pixel row, one letter per pixel. A colour needs a
// name here before an expected picture can spell it.
Rows Shoot(const TPbComboFrameState& state) {
    TLetterPicture picture(state.Width, state.Height, kFrameBackground);
    picture.Name(kFace, 'C');
    picture.Name(kFrame, 'F');
    picture.Name(kHot, 'H');
    picture.Name(clBtnHighlight, 'W');
    picture.Name(clBtnShadow, 'S');
    picture.Name(clBtnFace, 'B');
    picture.Name(clBlack, 'K');
    {
        // The inner block ends the canvas before the rows are read from the image it paints on.
        TCanvas canvas(picture.Image());
        DrawComboFrame(canvas, state);
    }
    return picture.Rows();
}

// Gives the raw pixels instead of letters, for tinted bevels whose mixed shades have no letter in
// Shoot. The fill is the same, so an expected image must start from kFrameBackground too.
QImage Draw(const TPbComboFrameState& state) {
    QImage image(state.Width, state.Height, QImage::Format_RGB32);
    image.fill(ToQColor(kFrameBackground));
    TCanvas canvas(image);
    DrawComboFrame(canvas, state);
    return image;
}

// Ten rows of 24 dots, matching the size set in SmallCombo; change both together.
const Rows kUntouched(10, std::string(24, '.'));

TEST(PbComboFrameDrawing, WithoutFrameAndFlatButtonsNothingIsDrawn) {
    EXPECT_EQ(Shoot(SmallCombo()), kUntouched);
}

// The frame is one pixel wide, but the ring inside it is painted as well, in the control's colour.
// From x = 2 to 21 and y = 2 to 7 nothing is touched, so the text area and the button stay as the
// style painted them.
TEST(PbComboFrameDrawing, FlatFrameLiesOverTwoRingsInTheControlColour) {
    TPbComboFrameState state = SmallCombo();
    state.FrameVisible = true;
    state.FrameColor = kFrame;
    const Rows expected = {
        "FFFFFFFFFFFFFFFFFFFFFFFF",
        "FCCCCCCCCCCCCCCCCCCCCCCF",
        "FC....................CF",
        "FC....................CF",
        "FC....................CF",
        "FC....................CF",
        "FC....................CF",
        "FC....................CF",
        "FCCCCCCCCCCCCCCCCCCCCCCF",
        "FFFFFFFFFFFFFFFFFFFFFFFF",
    };
    EXPECT_EQ(Shoot(state), expected);
}

// FrameSides limits the frame line only, not the rings under it. On row 5 the right end reads CC:
// column 23 has lost its F but is still covered in the control's colour, and so is the bottom row
// apart from its left corner.
TEST(PbComboFrameDrawing, FrameKeepsToItsSides) {
    TPbComboFrameState state = SmallCombo();
    state.FrameVisible = true;
    state.FrameColor = kFrame;
    state.FrameSides = TSide::sdLeft | TSide::sdTop;
    const Rows picture = Shoot(state);
    EXPECT_EQ(picture[0], std::string(24, 'F'));
    EXPECT_EQ(picture[5], "FC....................CC");
    EXPECT_EQ(picture[9], "FCCCCCCCCCCCCCCCCCCCCCCC");
}

// Both rings take the hot colour, which makes the frame two pixels thick. Hot tracking alone is
// not enough: with OverControl off again and FrameHotTrack still on, row 4 returns to one F and
// one C at each end.
TEST(PbComboFrameDrawing, HotTrackedFrameTurnsBoldInTheHotColour) {
    TPbComboFrameState state = SmallCombo();
    state.FrameVisible = true;
    state.FrameColor = kFrame;
    state.FrameHotColor = kHot;
    state.FrameHotTrack = true;
    state.OverControl = true;
    const Rows picture = Shoot(state);
    EXPECT_EQ(picture[0], std::string(24, 'H'));
    EXPECT_EQ(picture[1], "H" + std::string(22, 'H') + "H");
    EXPECT_EQ(picture[4], "HH....................HH");
    state.OverControl = false;
    EXPECT_EQ(Shoot(state)[4], "FC....................CF");
}

// Only the absence of the frame colour is checked; what else is painted in the themed state is
// left open. The row is printed on failure to show where an F came through.
TEST(PbComboFrameDrawing, PreferredThemesSuppressTheCustomFrame) {
    TPbComboFrameState state = SmallCombo();
    state.FrameVisible = true;
    state.FrameColor = kFrame;
    state.Themed = true;
    state.UseThemes = true;
    for (const std::string& row : Shoot(state)) EXPECT_EQ(row.find('F'), std::string::npos) << row;
}

// The expected image is built from the same bevel helpers, so this pins which helper is chosen and
// in what order, not the shades themselves. The plain window colour goes to the system-coloured
// groove, a colour of its own to the tinted one, and both lie over two rings of the face colour.
TEST(PbComboFrameDrawing, OtherStylesAreEtchedFromSystemOrFaceColours) {
    for (const TColor face : {clWindow, RGB(200, 220, 255)}) {
        TPbComboFrameState state = SmallCombo();
        state.FrameVisible = true;
        state.FrameStyle = TFrameStyle::fsGroove;
        state.Color = face;
        QImage expected(24, 10, QImage::Format_RGB32);
        expected.fill(ToQColor(kFrameBackground));
        {
            TCanvas canvas(expected);
            const TRect client = Rect(0, 0, 24, 10);
            DrawBevelRings(canvas, client, face, face, 2, TSides::All());
            if (face == clWindow)
                DrawFrameStyleSides(canvas, client, TFrameStyle::fsGroove, TSides::All());
            else
                DrawTintedFrameStyleSides(canvas, client, face, TFrameStyle::fsGroove, TSides::All());
        }
        EXPECT_EQ(Draw(state), expected) << face;
    }
}

// ReadOnly wins over FlatButtons: the button's area is filled and no arrow appears. The filled
// block is the button's rectangle, 8 columns from x = 14 and 6 rows from y = 2, and the edge
// around it stays untouched.
TEST(PbComboFrameDrawing, ReadOnlyHidesTheButtonInTheControlColour) {
    TPbComboFrameState state = SmallCombo();
    state.ReadOnly = true;
    state.FlatButtons = true;
    const Rows expected = {
        "........................",
        "........................",
        "..............CCCCCCCC..",
        "..............CCCCCCCC..",
        "..............CCCCCCCC..",
        "..............CCCCCCCC..",
        "..............CCCCCCCC..",
        "..............CCCCCCCC..",
        "........................",
        "........................",
    };
    EXPECT_EQ(Shoot(state), expected);
}

// The arrow's exact shape is left open here; it must merely exist and stay inside the button.
// HotFlatButtonIsRaisedAndSinksWhenDroppedDown pins the shape at a larger height.
TEST(PbComboFrameDrawing, ColdFlatButtonIsAnArrowOnTheControlColour) {
    TPbComboFrameState state = SmallCombo();
    state.FlatButtons = true;
    const Rows picture = Shoot(state);
    int arrow = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x) {
            // The button lies two pixels inside the control: its right end is 24 - 2 = 22, its
            // left 22 - 8 = 14, its top 2 and its bottom 10 - 2 = 8. The right and bottom limits
            // are exclusive.
            const bool inButton = x >= 14 && x < 22 && y >= 2 && y < 8;
            const char pixel = picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (inButton) {
                EXPECT_TRUE(pixel == 'C' || pixel == 'K') << x << "," << y;
            } else {
                EXPECT_EQ(pixel, '.') << x << "," << y;
            }
            arrow += pixel == 'K';
        }
    EXPECT_GT(arrow, 0);
}

// A height of 16 gives the button 12 rows, enough to show the bevel and the whole arrow. The arrow
// narrows from 7 pixels to 5, 3 and 1 over rows 5 to 8, and its widest row covers the shadow edge
// at column 21.
TEST(PbComboFrameDrawing, HotFlatButtonIsRaisedAndSinksWhenDroppedDown) {
    TPbComboFrameState state = SmallCombo();
    state.Height = 16;
    state.FlatButtons = true;
    state.InControl = true;
    const std::string clear(24, '.');
    const Rows raised = {
        clear,
        clear,
        "..............WWWWWWWS..",
        "..............WBBBBBBS..",
        "..............WBBBBBBS..",
        "..............WKKKKKKK..",
        "..............WBKKKKKS..",
        "..............WBBKKKBS..",
        "..............WBBBKBBS..",
        "..............WBBBBBBS..",
        "..............WBBBBBBS..",
        "..............WBBBBBBS..",
        "..............WBBBBBBS..",
        "..............SSSSSSSS..",
        clear,
        clear,
    };
    EXPECT_EQ(Shoot(state), raised);
    // Dropping down swaps highlight and shadow on the edges. Row 9 was picked because it lies
    // below the arrow and shows nothing but edge and face.
    state.DroppedDown = true;
    const Rows sunk = Shoot(state);
    EXPECT_EQ(sunk[2], "..............SSSSSSSW..");
    EXPECT_EQ(sunk[9], "..............SBBBBBBW..");
    EXPECT_EQ(sunk[13], "..............WWWWWWWW..");
}

// OverControl makes the button hot here, as InControl did in the test before, so either flag is
// enough. Row 10 is below the arrow, while pixel (14, 2) is the corner of the bevel, which must
// have a shade other than the plain button colour.
TEST(PbComboFrameDrawing, HotFlatButtonInItsOwnColourIsTinted) {
    TPbComboFrameState state = SmallCombo();
    state.Height = 16;
    state.FlatButtons = true;
    state.OverControl = true;
    state.FlatButtonColor = kHot;
    const Rows picture = Shoot(state);
    // Inside the tinted popup frame the button is filled with its colour.
    EXPECT_EQ(picture[10][16], 'H');
    EXPECT_NE(picture[2][14], 'H');
}

// Right to left the button starts at the left margin: 2 to 2 + 8 = 10. Themed drawing leaves a
// margin of one pixel instead of two, so the button moves to 1 to 9 across and grows to 1 to 9
// down.
TEST(PbComboFrameDrawing, ButtonSitsOnTheLeftRightToLeft) {
    TPbComboFrameState state = SmallCombo();
    state.RightToLeft = true;
    EXPECT_EQ(ComboButtonRect(state), Rect(2, 2, 10, 8));
    state.Themed = true;
    EXPECT_EQ(ComboButtonRect(state), Rect(1, 1, 9, 9));
}

// ---- state colours

struct TStateCase {
    bool Enabled;
    bool Focused;
    bool ReadOnly;
    bool ReadOnlyColorOnFocus;
    TColor Expected;
};

// The four colours are, in order, those of the normal, focused, disabled and read-only state.
// Disabled beats everything else. Focus beats read-only unless ReadOnlyColorOnFocus is set: the
// same focused read-only box gives colour 2 without the rule and colour 4 with it.
TEST(PbComboFrameColors, StateDecidesTheColour) {
    const TPbComboStateColors colors{RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4), false};
    const TStateCase cases[] = {
        {true, false, false, false, RGB(1, 1, 1)}, {true, true, false, false, RGB(2, 2, 2)},
        {false, true, true, true, RGB(3, 3, 3)},   {true, false, true, false, RGB(4, 4, 4)},
        {true, true, true, false, RGB(2, 2, 2)},   {true, true, true, true, RGB(4, 4, 4)},
    };
    for (const TStateCase& c : cases) {
        TPbComboStateColors withFocusRule = colors;
        withFocusRule.ReadOnlyColorOnFocus = c.ReadOnlyColorOnFocus;
        EXPECT_EQ(ComboStateColor(withFocusRule, c.Enabled, c.Focused, c.ReadOnly), c.Expected)
            << c.Enabled << c.Focused << c.ReadOnly << c.ReadOnlyColorOnFocus;
    }
}

// The two colours start out equal, so the first SetColor takes the focus colour along. Once
// SetFocusColor has set them apart, a later SetColor must leave the focus colour alone.
TEST(PbComboBoxColors, FocusColourFollowsColourOnlyWhileEqual) {
    TPbComboBox box;
    box.SetColor(kFace);
    EXPECT_EQ(box.FocusColor(), kFace);
    box.SetFocusColor(kHot);
    box.SetColor(kFrame);
    EXPECT_EQ(box.FocusColor(), kHot);
}

TEST(PbComboBoxColors, ControlShowsTheColourOfItsState) {
    TPbComboBox box;
    box.SetColor(kFace);
    box.SetFocusColor(kHot);
    // The focus events are sent by hand, so the box needs neither a window nor real focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &in);
    EXPECT_EQ(box.Color(), kHot);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(box.Color(), kFace);
    // Color returns the colour of the current state, not the one last set. The read-only and
    // disabled colours expected below are the box's defaults, as this test sets neither.
    box.SetReadOnly(true);
    EXPECT_EQ(box.Color(), clInfoBk);
    box.SetReadOnly(false);
    box.setEnabled(false);
    EXPECT_EQ(box.Color(), clBtnFace);
    // While the box is disabled Color holds the disabled colour; writing it out would replace the
    // program's own colour, so the property must be held back until the box is enabled again.
    EXPECT_FALSE(ShouldWriteProp(box, "Color"));
    box.setEnabled(true);
    EXPECT_EQ(box.Color(), kFace);
    EXPECT_TRUE(ShouldWriteProp(box, "Color"));
}

// A default lives in two places, the constructor and the property's declaration, and both must be
// changed together. The names are looked up as text, so a renamed property has to be renamed here
// too.
TEST(PbComboBoxColors, ConstructorValuesAreTheDeclaredDefaults) {
    const TPbComboBox box;
    for (const char* name : {"Color", "DisabledColor", "FlatButtonColor", "FlatButtons", "FocusColor", "FrameColor",
                             "FrameHotColor", "FrameHotStyle", "FrameHotTrack", "FrameStyle",
                             "FrameVisible", "FramingPreference", "ReadOnlyColor", "ReadOnlyColorOnFocus",
                             "AllowEdit", "AutoComplete", "BeepOnInvalidKey", "DropDownCount", "DropDownWidth",
                             "KeepSearchCase", "ReadOnly", "TabOnEnter", "ItemIndex", "Style"})
        EXPECT_TRUE(IsDefaultPropValue(box, name)) << name;
}

// A focus colour equal to the control's colour carries no information of its own, and leaving it
// out lets it go on following Color.
TEST(PbComboBoxColors, FocusColourIsStoredOnlyWhenItDiffers) {
    TPbComboBox box;
    box.SetFocusColor(RGB(9, 9, 9));
    EXPECT_TRUE(IsStoredProp(box, "FocusColor"));
    box.SetFocusColor(box.Color());
    EXPECT_FALSE(IsStoredProp(box, "FocusColor"));
}

// While a controller supplies a setting, the box must not store it as its own. Which settings it
// supplies is a bit mask with one bit per fcp value: clearing the bit of fcpFrameStyle makes
// FrameStyle the box's own again, and detaching the controller does the same for Color.
TEST(PbComboBoxColors, ControllerSuppliedSettingsAreNotStored) {
    TPbFrameController controller;
    controller.SetFrameStyle(TFrameStyle::fsGroove);
    TPbComboBox box;
    box.SetFrameController(&controller);
    EXPECT_EQ(box.FrameStyle(), TFrameStyle::fsGroove);
    EXPECT_FALSE(IsStoredProp(box, "FrameStyle"));
    EXPECT_FALSE(IsStoredProp(box, "Color"));
    box.SetFrameControllerNotifications(kAllFrameControllerNotifications & ~(1u << fcpFrameStyle));
    EXPECT_TRUE(IsStoredProp(box, "FrameStyle"));
    box.SetFrameController(nullptr);
    EXPECT_TRUE(IsStoredProp(box, "Color"));
}

// Switching hot tracking on in a running program also makes the frame visible and gives it all
// four sides, overriding the single side set before.
TEST(PbComboBoxColors, HotTrackingTurnsTheWholeFrameOn) {
    TPbComboBox box;
    box.SetFrameSides(TSides(TSide::sdTop));
    box.SetFrameHotTrack(true);
    EXPECT_TRUE(box.FrameVisible());
    EXPECT_EQ(box.FrameSides(), TSides::All());

    // Between Loading and Loaded the setters must not have such side effects: FrameSides may be
    // read before FrameHotTrack, and the value read would be lost.
    TPbComboBox loading;
    loading.Loading();
    loading.SetFrameSides(TSides(TSide::sdTop));
    loading.SetFrameHotTrack(true);
    loading.Loaded();
    EXPECT_EQ(loading.FrameSides(), TSides(TSide::sdTop));
}

// One old flag is translated into three current properties. The result tells whether the name was
// recognised, so an unknown one such as Caption is refused.
TEST(PbComboBoxColors, OldFrameFlatPropertyIsStillRead) {
    TPbComboBox box;
    EXPECT_TRUE(box.ReadObsoleteProperty(QStringLiteral("FrameFlat"), true));
    EXPECT_TRUE(box.FrameHotTrack());
    EXPECT_EQ(box.FrameStyle(), TFrameStyle::fsStatus);
    EXPECT_EQ(box.FrameHotStyle(), TFrameStyle::fsLowered);
    EXPECT_FALSE(box.ReadObsoleteProperty(QStringLiteral("Caption"), 1));
}

// ---- the frame over the widget style's painting

TEST(PbComboBoxPainting, VisibleFrameIsDrawnOverTheStyle) {
    TPbComboBox box;
    box.SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDownList);
    box.resize(80, 22);
    box.SetColor(kFace);
    box.SetFrameColor(kFrame);
    box.SetFrameVisible(true);
    // grab renders the box into a pixmap without showing it. At 80 by 22 the last column is 79 and
    // the last row 21.
    const QImage shot = box.grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 21), QPoint(79, 21), QPoint(40, 0)})
        EXPECT_EQ(PixelAt(shot, corner.x(), corner.y()), kFrame) << corner.x() << "," << corner.y();
    // These two points lie on the second ring, one pixel in from the top left corner and one up
    // from the bottom edge, where the control's colour must cover the style's own border.
    EXPECT_EQ(PixelAt(shot, 1, 1), kFace);
    EXPECT_EQ(PixelAt(shot, 40, 20), kFace);

    // With the frame off, the same point must lose its colour, which shows that the frame and not
    // the style had painted it.
    box.SetFrameVisible(false);
    const QImage plain = box.grab().toImage();
    EXPECT_NE(PixelAt(plain, 40, 0), kFrame);
}

}  // namespace
}  // namespace qv8
