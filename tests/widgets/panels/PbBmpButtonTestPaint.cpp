/*
 * Checks what a bitmap button paints and how large it makes itself, with pictures written as rows
 * of letters and pixels read back as the same letters. Picture and Fill turn letters into a QImage
 * or a TBitmap and Read reverses this, all through the table kColours. The painting tests put
 * buttons on a green window and compare a grab of that window, so unpainted parts come out as 'G'.
 * The size tests use a button without a parent, and the layout tests pass plain rectangles to
 * LayoutButtonFace.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPalette>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PbTestSupport.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

using Rows = std::vector<std::string>;

// The letters pictures are written in.
const std::map<char, TColor> kColours{{'k', clBlack}, {'w', clWhite},  {'o', clOlive},   {'r', clRed},
                                      {'g', clLime},  {'b', clBlue},   {'y', clYellow},  {'a', clAqua},
                                      {'m', clFuchsia}, {'F', clBtnFace}, {'S', clBtnShadow}, {'G', clGreen}};

// The first row sets the width, so there must be at least one row and the others must be as long.
// A letter missing from kColours makes at() throw, which fails the test.
QImage Picture(const Rows& rows) {
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, ToQColor(kColours.at(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])));
    return image;
}

QImage SolidPicture(char letter, int width = 4, int height = 3) {
    return Picture(Rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), letter)));
}

void Fill(TBitmap& bitmap, const Rows& rows) {
    bitmap.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.Canvas().SetPixel(x, y, kColours.at(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    bitmap.Canvas().Release();
}

// The area of an image as rows of letters; '?' for a colour without one.
Rows Read(const QImage& image, const QRect& area) {
    Rows rows;
    // bottom() and right() of a QRect name the last row and column inside it, hence the <= in both
    // loops: QRect(0, 0, 5, 4) gives four strings of five letters.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::string row;
        for (int x = area.left(); x <= area.right(); ++x) {
            // The pixel is plain RGB, while table entries such as clBtnFace are system colours, so
            // they pass through ColorToRGB before the comparison.
            const TColor pixel = FromQColor(image.pixelColor(x, y));
            char letter = '?';
            for (const auto& [candidate, colour] : kColours)
                if (ColorToRGB(colour) == pixel) letter = candidate;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// A shown window with a green background for the buttons to lie on.
class PbBmpButtonPaint : public testing::Test {
protected:
    void SetUp() override {
        QPalette palette = FWindow.palette();
        palette.setColor(QPalette::Window, ToQColor(clGreen));
        FWindow.setPalette(palette);
        FWindow.resize(200, 100);
        ShowActive(FWindow);
    }

    // The window owns the button and deletes it. A child added to a window that is already visible
    // stays hidden until show() is called.
    TPbBmpButton& AddButton() {
        auto* button = new TPbBmpButton(&FWindow);
        button->move(10, 10);
        button->show();
        return *button;
    }

    // What the window shows where the button lies.
    Rows Shown(const TPbBmpButton& button) {
        // Grabbing the window rather than the button brings in the background behind transparent
        // parts. geometry() is in window coordinates, which match the grabbed pixels at a device
        // pixel ratio of 1.
        return Read(FWindow.grab().toImage(), button.geometry());
    }
    TColor ShownAt(const TPbBmpButton& button, QPoint at) {
        return FromQColor(FWindow.grab().toImage().pixelColor(button.geometry().topLeft() + at));
    }

    QWidget FWindow;
};

// ---- Size fitted to the pictures ----

struct TFitCase {
    const char* Name;
    TButtonBorder Border;
    TButtonStyle Style;
    QSize Expected;
};

class PbBmpButtonFit : public testing::TestWithParam<TFitCase> {};

TEST_P(PbBmpButtonFit, TheButtonTakesThePictureSizeAndItsBorder) {
    const TFitCase& c = GetParam();
    TPbBmpButton button;
    // While loading, a new picture leaves the size alone; Loaded() then fits the button, using the
    // style and border set in the meantime.
    button.SetLoading(true);
    button.SetButtonStyle(c.Style);
    button.SetButtonBorder(c.Border);
    button.Bitmaps()->SetUpImage(SolidPicture('r', 50, 19));
    EXPECT_EQ(button.size(), QSize(80, 30));  // not while loading
    button.Loaded();
    EXPECT_EQ(button.size(), c.Expected);
    // Qt holds back the resize event of a hidden widget, so the button is shown first and the
    // resize reaches it at once.
    button.show();
    button.resize(100, 100);  // the size stays locked to the picture
    EXPECT_EQ(button.size(), c.Expected);
}

// The border adds its width on both sides of the 50 by 19 picture: 1 for the single frame gives 52
// by 21, 2 for the new bevel 54 by 23, and 3 for the bsWin31 bevel 56 by 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, PbBmpButtonFit,
    testing::Values(TFitCase{"None", TButtonBorder::bbNone, TButtonStyle::bsAutoDetect, QSize(50, 19)},
                    TFitCase{"Single", TButtonBorder::bbSingle, TButtonStyle::bsAutoDetect, QSize(52, 21)},
                    TFitCase{"ButtonNewStyle", TButtonBorder::bbButton, TButtonStyle::bsAutoDetect, QSize(54, 23)},
                    TFitCase{"ButtonOldStyle", TButtonBorder::bbButton, TButtonStyle::bsWin31, QSize(56, 25)}),
    CaseName());

TEST(PbBmpButtonFitOther, OnlyButtonToBitmapResizesAndAnEmptyPictureNever) {
    TPbBmpButton button;
    // The default size mode fits the button to its picture, as the cases above show, yet a down
    // picture alone changes nothing because the fit goes by the up picture.
    button.Bitmaps()->SetDownImage(SolidPicture('g', 50, 19));
    EXPECT_EQ(button.size(), QSize(80, 30));
    for (TBtnSize size : {TBtnSize::bszNeither, TBtnSize::bszStretchToButton, TBtnSize::bszTileToButton}) {
        button.SetButtonSize(size);
        button.Bitmaps()->SetUpImage(SolidPicture('r', 50, 19));
        EXPECT_EQ(button.size(), QSize(80, 30));
        // Emptying the picture after the last round ensures that the final size comes from the
        // picture set under bszButtonToBitmap, not from one left over.
        button.Bitmaps()->SetUpImage(QImage());
    }
    button.SetButtonSize(TBtnSize::bszButtonToBitmap);
    button.Bitmaps()->SetUpImage(SolidPicture('r', 50, 19));
    EXPECT_EQ(button.size(), QSize(50, 19));
}

// ---- The disabled picture ----

TEST(PbBmpButtonDisabledPicture, ShowsTheBlackShapeInShadowWithAWhiteCopyBelowRight) {
    TBitmap up;
    Fill(up, {"wwwww",
              "wkkrw",
              "wkwww",
              "wwwww"});
    TBitmap result;
    // The black pixels (1, 1), (2, 1) and (1, 2) turn into shadow, and their white copies land at
    // (2, 2), (3, 2) and (2, 3). The red pixel is not part of the shape and becomes button face.
    MakeDisabledBitmap(up, result);
    EXPECT_EQ(Read(result.Image(), QRect(0, 0, 5, 4)), (Rows{"FFFFF",
                                                             "FSSFF",
                                                             "FSwwF",
                                                             "FFwFF"}));
}

TEST(PbBmpButtonDisabledPicture, TakesTheWhitePixelsOfAMonochromePicture) {
    TBitmap up;
    Fill(up, {"kkkk",
              "kwkk",
              "kkkk"});
    // The flag reverses which pixels form the shape: the white one at (1, 1) becomes shadow with
    // its copy at (2, 2), and the black ones become face.
    up.SetMonochrome(true);
    TBitmap result;
    MakeDisabledBitmap(up, result);
    EXPECT_EQ(Read(result.Image(), QRect(0, 0, 4, 3)), (Rows{"FFFF",
                                                             "FSFF",
                                                             "FFwF"}));
}

TEST_F(PbBmpButtonPaint, ADisabledButtonShowsThePictureMadeFromUp) {
    TPbBmpButton& button = AddButton();
    button.Bitmaps()->SetUpImage(Picture({"wwww",
                                          "wkkw",
                                          "wwww"}));
    button.setEnabled(false);
    EXPECT_EQ(Shown(button), (Rows{"FFFF",
                                   "FSSF",
                                   "FFww"}));
}

// ---- The picture of each look ----

struct TLookCase {
    const char* Name;
    std::function<void(TPbBmpButton&)> Arrange;
    char Expected;
};

// PbBmpButtonPaint already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class PbBmpButtonLook : public PbBmpButtonPaint, public testing::WithParamInterface<TLookCase> {};

TEST_P(PbBmpButtonLook, ChoosesThePictureOfTheLookWithItsFallbacks) {
    TPbBmpButton& button = AddButton();
    TPbButtonBitmaps& bitmaps = *button.Bitmaps();
    // A different colour for each picture lets one letter tell which was chosen. The up picture
    // also fits the button to the 4 by 3 area compared below.
    bitmaps.SetUpImage(SolidPicture('r'));
    bitmaps.SetDownImage(SolidPicture('g'));
    bitmaps.SetStayDownImage(SolidPicture('b'));
    bitmaps.SetHotImage(SolidPicture('y'));
    bitmaps.SetUpAndFocusedImage(SolidPicture('a'));
    bitmaps.SetDisabledImage(SolidPicture('m'));
    GetParam().Arrange(button);
    EXPECT_EQ(Shown(button), Rows(3, std::string(4, GetParam().Expected)));
}

void PressAndHold(TPbBmpButton& button) { SendMouse(button, QEvent::MouseButtonPress, QPoint(1, 1)); }

void Hover(TPbBmpButton& button) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), button.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&button, &enter);
}

void Latch(TPbBmpButton& button) {
    // The group index comes first, since a button outside a group refuses to go down, as the
    // TPbButton tests show.
    button.SetGroupIndex(1);
    button.SetDown(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PbBmpButtonLook,
    testing::Values(
        TLookCase{"Up", [](TPbBmpButton&) {}, 'r'},
        TLookCase{"UpAndFocused", [](TPbBmpButton& b) { b.setFocus(); }, 'a'},
        TLookCase{"FocusedWithoutShowFocus",
                  [](TPbBmpButton& b) {
                      b.SetShowFocus(false);
                      b.setFocus();
                  },
                  'r'},
        TLookCase{"HotBeforeFocused",
                  [](TPbBmpButton& b) {
                      b.setFocus();
                      Hover(b);
                  },
                  'y'},
        TLookCase{"Pressed", PressAndHold, 'g'},
        TLookCase{"PressedWithoutDownPicture",
                  [](TPbBmpButton& b) {
                      b.Bitmaps()->SetDownImage(QImage());
                      PressAndHold(b);
                  },
                  'r'},
        TLookCase{"Latched", Latch, 'b'},
        TLookCase{"LatchedWithoutStayDown",
                  [](TPbBmpButton& b) {
                      b.Bitmaps()->SetStayDownImage(QImage());
                      Latch(b);
                  },
                  'g'},
        TLookCase{"Disabled", [](TPbBmpButton& b) { b.setEnabled(false); }, 'm'},
        TLookCase{"DisabledWithoutUpPicture",
                  [](TPbBmpButton& b) {
                      // With the up picture gone there is nothing to fit the size to, so the
                      // resize sets the 4 by 3 area that is compared.
                      b.Bitmaps()->SetUpImage(QImage());
                      b.resize(4, 3);
                      b.setEnabled(false);
                  },
                  'm'},
        TLookCase{"EnabledWithoutUpPictureShowsNone",
                  [](TPbBmpButton& b) {
                      // The other five pictures are still set, yet none stands in for the missing
                      // up picture, so the window's green shows.
                      b.Bitmaps()->SetUpImage(QImage());
                      b.resize(4, 3);
                  },
                  'G'}),
    CaseName());

// ---- Borders and what shows through ----

TEST_F(PbBmpButtonPaint, TransparentPixelsAndABareBorderlessButtonShowTheParent) {
    TPbBmpButton& bare = AddButton();
    EXPECT_EQ(Shown(bare), Rows(30, std::string(80, 'G')));

    TPbBmpButton& pictured = AddButton();
    pictured.move(100, 10);
    pictured.Bitmaps()->SetUpImage(Picture({"roor",
                                            "oooo"}));
    EXPECT_EQ(Shown(pictured), (Rows{"rGGr",
                                     "GGGG"}));
}

TEST_F(PbBmpButtonPaint, ASingleBorderFramesTheColourInBlack) {
    TPbBmpButton& button = AddButton();
    button.SetButtonBorder(TButtonBorder::bbSingle);
    button.SetColor(clYellow);
    button.resize(6, 5);
    EXPECT_EQ(Shown(button), (Rows{"kkkkkk",
                                   "kyyyyk",
                                   "kyyyyk",
                                   "kyyyyk",
                                   "kkkkkk"}));
}

TEST_F(PbBmpButtonPaint, TheLatchedLookFillsWithTheSharedCheckerPattern) {
    TPbBmpButton& button = AddButton();
    button.SetButtonBorder(TButtonBorder::bbSingle);
    button.SetColor(clYellow);
    button.resize(8, 6);
    Latch(button);
    // The fill reaches one bevel beyond the area inside the frame after its
    // right and bottom were pulled in by 2; the pattern is aligned to the
    // button's origin.
    EXPECT_EQ(Shown(button), (Rows{"wFwFwFkk",
                                   "FwFwFwyk",
                                   "wFwFwFyk",
                                   "FwFwFwyk",
                                   "kyyyyyyk",
                                   "kkkkkkkk"}));
    button.SetShowDownPattern(false);
    // The same area now gets the plain colour: column 0 is yellow instead of black, while the
    // frame remains at column 7.
    EXPECT_EQ(Shown(button)[1], "yyyyyyyk");
}

TEST_F(PbBmpButtonPaint, ButtonBorderReturnsTheFaceInsideTheBevel) {
    TPbBmpButton& button = AddButton();
    button.SetButtonBorder(TButtonBorder::bbButton);
    button.Bitmaps()->SetUpImage(SolidPicture('r', 6, 4));
    button.Bitmaps()->SetDownImage(SolidPicture('g', 6, 4));
    ASSERT_EQ(button.size(), QSize(10, 8));
    // The face inside a new-style bevel runs from (2, 2) to 3 in from the
    // right and bottom; the picture is stretched onto it.
    EXPECT_EQ(ShownAt(button, QPoint(2, 2)), ColorToRGB(clRed));
    // In a button of 10 by 8 the face stops before (7, 5), so (6, 4) is its last pixel, while (1,
    // 1) and (7, 5) lie just outside on the bevel.
    EXPECT_EQ(ShownAt(button, QPoint(6, 4)), ColorToRGB(clRed));
    EXPECT_NE(ShownAt(button, QPoint(1, 1)), ColorToRGB(clRed));
    EXPECT_NE(ShownAt(button, QPoint(7, 5)), ColorToRGB(clRed));
}

// ---- Layout of picture and caption ----

struct TLayoutCase {
    const char* Name;
    TRect PaintRect;
    QSize Glyph;
    TRect Text;
    TButtonLayout Layout;
    // In Margin and Spacing, -1 asks for an automatic value.
    int Margin;
    int Spacing;
    TRect ExpectedGlyph;
    TRect ExpectedCaption;
};

class PbBmpButtonLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(PbBmpButtonLayout, PlacesPictureAndCaption) {
    const TLayoutCase& c = GetParam();
    const TButtonFaceLayout face = LayoutButtonFace(c.PaintRect, c.Glyph, c.Text, c.Layout, c.Margin, c.Spacing);
    EXPECT_EQ(face.GlyphRect, c.ExpectedGlyph);
    EXPECT_EQ(face.CaptionRect, c.ExpectedCaption);
}

// In the Left case picture, spacing and text take 16 + 4 + 30 = 50 of 80, which leaves a margin of
// 15: picture from 15 to 31, text from 35 to 65. The text's top, (30 - 13) / 2 = 8.5, is rounded
// up to 9.
const TRect kText = Rect(0, 0, 30, 13);
const QSize kGlyph(16, 16);

// For right and bottom layouts the margin counts from the far edge: (60 - 33) / 2 = 13.5 becomes
// 14, so the bottom picture ends at 46. With margin and spacing both automatic, the free 34 is
// shared in thirds of 11, putting the picture at 11 and the text at 38. With margin 3 the text is
// centred in the 61 beyond the picture, at 19 + 15 = 34. An empty caption drops the spacing, so
// the picture is centred alone at 2 + (76 - 16) / 2 = 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, PbBmpButtonLayout,
    testing::Values(
        TLayoutCase{"Left", Rect(0, 0, 80, 30), kGlyph, kText, TButtonLayout::blGlyphLeft, -1, 4, Rect(15, 7, 31, 23),
                    Rect(35, 9, 65, 22)},
        TLayoutCase{"Right", Rect(0, 0, 80, 30), kGlyph, kText, TButtonLayout::blGlyphRight, -1, 4,
                    Rect(49, 7, 65, 23), Rect(15, 9, 45, 22)},
        TLayoutCase{"Top", Rect(0, 0, 80, 60), kGlyph, kText, TButtonLayout::blGlyphTop, -1, 4, Rect(32, 14, 48, 30),
                    Rect(25, 34, 55, 47)},
        TLayoutCase{"Bottom", Rect(0, 0, 80, 60), kGlyph, kText, TButtonLayout::blGlyphBottom, -1, 4,
                    Rect(32, 30, 48, 46), Rect(25, 13, 55, 26)},
        TLayoutCase{"AutomaticMarginAndSpacingShareTheRoom", Rect(0, 0, 80, 30), kGlyph, kText,
                    TButtonLayout::blGlyphLeft, -1, -1, Rect(11, 7, 27, 23), Rect(38, 9, 68, 22)},
        TLayoutCase{"AutomaticSpacingCentresTheCaptionInTheRest", Rect(0, 0, 80, 30), kGlyph, kText,
                    TButtonLayout::blGlyphLeft, 3, -1, Rect(3, 7, 19, 23), Rect(34, 9, 64, 22)},
        TLayoutCase{"CaptionAloneIsCentredAndThePictureTakesTheWholeArea", Rect(0, 0, 80, 30), QSize(0, 0), kText,
                    TButtonLayout::blGlyphLeft, -1, 4, Rect(0, 0, 80, 30), Rect(25, 9, 55, 22)},
        TLayoutCase{"InsideABorder", Rect(2, 2, 78, 28), kGlyph, TRect{}, TButtonLayout::blGlyphLeft, -1, 4,
                    Rect(32, 7, 48, 23), Rect(48, 15, 48, 15)}),
    CaseName());

}  // namespace
}  // namespace qv8
