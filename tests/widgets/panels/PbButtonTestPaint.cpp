/*
 * Renders buttons of a few pixels into an image and compares them with the frame each state should
 * show. Some tests name every pixel by a letter and compare rows of letters; others read single
 * pixels, or look for the caption's ink. The state is set through the button's setters first, and
 * the picture is taken last, since it shows the button as it is at that moment. One test grabs the
 * parent instead, because there the parent's own colour matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

#include "PbTestPicture.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbButton.h"

namespace qv8 {
namespace {

// Gives tests the pressed look of a mouse or space press and the caption
// rectangle.
class TTestButton : public TPbButton {
public:
    using TPbButton::GetCaptionRect;
    using TPbButton::TPbButton;
    void ShowPressed(bool value) { SetShowDownVersion(value); }
};

// Renders the button at its own size, so an 8 by 6 button gives six strings of eight letters.
// Colours are named before the rows are read. In the expected pictures the button face, given as
// the picture's base colour, appears as a dot.
std::vector<std::string> Picture(TPbButton& button) {
    TLetterPicture picture(button.width(), button.height(), clBtnFace);
    picture.Name(clBtnHighlight, 'W');
    picture.Name(cl3DDkShadow, 'D');
    picture.Name(clBtnShadow, 'S');
    picture.Name(clBlack, 'K');
    picture.Name(clSilver, 's');
    button.render(&picture.Image());
    return picture.Rows();
}

TEST(PbButtonPaint, IdleBypassButtonShowsThePushFrameUp) {
    TTestButton button;
    button.SetThemeAware(false);
    button.resize(8, 6);
    EXPECT_EQ(Picture(button), (std::vector<std::string>{
                                   "WWWWWWWD",
                                   "W.....SD",
                                   "W.....SD",
                                   "W.....SD",
                                   "WSSSSSSD",
                                   "DDDDDDDD",
                               }));
}

// The black ring takes one pixel on each side, and the raised frame moves into the 6 by 4 area
// left inside it. The face shrinks from 5 by 3 pixels to 3 by 1.
TEST(PbButtonPaint, DefaultButtonGetsTheWindowFrameRing) {
    TTestButton button;
    button.SetThemeAware(false);
    button.resize(8, 6);
    button.SetDefault(true);
    ASSERT_TRUE(button.Active());
    EXPECT_EQ(Picture(button), (std::vector<std::string>{
                                   "KKKKKKKK",
                                   "KWWWWWDK",
                                   "KW...SDK",
                                   "KWSSSSDK",
                                   "KDDDDDDK",
                                   "KKKKKKKK",
                               }));
}

TEST(PbButtonPaint, PressedButtonShowsThePushFrameDownWithoutTheRing) {
    TTestButton button;
    button.SetThemeAware(false);
    button.resize(8, 6);
    button.SetDefault(true);
    button.ShowPressed(true);
    EXPECT_EQ(Picture(button), (std::vector<std::string>{
                                   "KKKKKKKK",
                                   "KSSSSSSK",
                                   "KS....SK",
                                   "KS....SK",
                                   "KSSSSSSK",
                                   "KKKKKKKK",
                               }));
}

// The pattern belongs to a button held down by its group, so the group index is set before SetDown
// and the state is asserted before anything is painted.
TEST(PbButtonPaint, LatchedSilverGroupButtonShowsTheGrayPattern) {
    QWidget parent;
    TTestButton button(&parent);
    button.SetThemeAware(false);
    button.resize(10, 8);
    button.SetColor(clSilver);
    button.SetGroupIndex(1);
    button.SetDown(true);
    ASSERT_EQ(button.State(), TButtonState::bsExclusive);
    std::vector<std::string> rows = Picture(button);
    // Columns 2 to 7 and rows 2 to 5 of the 10 by 8 button leave out a border two pixels wide. The
    // pattern is a checkerboard: (2,2) has an even sum and is dark, (3,2) has an odd sum and is
    // silver.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 8; ++x)
            EXPECT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], (x + y) % 2 == 0 ? 'S' : 's')
                << x << "," << y;
    EXPECT_EQ(MakeDownPattern(clSilver).pixelColor(0, 0), ToQColor(clGray));
    EXPECT_EQ(MakeDownPattern(clBtnFace).pixelColor(2, 0), ToQColor(clSilver));
    EXPECT_EQ(MakeDownPattern(clBtnFace).pixelColor(1, 0), ToQColor(clBtnFace));

    button.SetShowDownPattern(false);
    rows = Picture(button);
    EXPECT_EQ(rows[3].substr(2, 6), "ssssss");
}

TEST(PbButtonPaint, CaptionMovesByOnePixelOnlyInThePressedClassicLook) {
    TTestButton button;
    EXPECT_EQ(button.GetCaptionRect(), Rect(5, 5, 70, 20));
    button.ShowPressed(true);
    EXPECT_EQ(button.GetCaptionRect(), Rect(6, 6, 71, 21));
    // The button is still pressed here, so it is the hot-track look alone that puts the rectangle
    // back to (5,5,70,20).
    button.SetHotTrack(true);
    EXPECT_EQ(button.GetCaptionRect(), Rect(5, 5, 70, 20));
}

// The right edge of the caption's ink inside the frame: red text, smoothed or
// not, takes the green out of the button face.
int RightmostInk(TPbButton& button) {
    QImage image(button.size(), QImage::Format_RGB32);
    button.render(&image);
    int right = -1;
    // The two outermost pixels on each side are skipped so that dark frame lines do not count as
    // ink. Without any ink the result stays -1, which the caller's check for a value above 0
    // rejects.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixelColor(x, y).green() < 150) right = std::max(right, x);
    return right;
}

TEST(PbButtonPaint, RightAlignedCaptionKeepsTheShadowDepthFromTheRightEdge) {
    TTestButton button;
    button.resize(60, 25);
    TFont font;
    font.SetColor(clRed);
    button.SetFont(font);
    button.SetCaption(QStringLiteral("Il"));
    button.SetAlignment(TAlignment::taRightJustify);
    button.SetTextShadowDepth(0);
    const int flush = RightmostInk(button);
    ASSERT_GT(flush, 0);
    // Nothing but the depth changes between the two measurements, so the ink must end exactly six
    // pixels further left.
    button.SetTextShadowDepth(6);
    EXPECT_EQ(RightmostInk(button), flush - 6);
}

TEST(PbButtonPaint, HotTrackLeavesTheCornersToTheParent) {
    QWidget parent;
    parent.resize(20, 20);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, ToQColor(clLime));
    parent.setPalette(palette);
    TTestButton button(&parent);
    button.resize(10, 8);
    button.move(5, 5);
    button.SetHotTrack(true);
    // Grabbing the parent paints the button over the lime background, so a corner the button
    // leaves alone shows lime. At (5,5) with size 10 by 8 the button covers x 5 to 14 and y 5 to
    // 12, which makes the two points below its opposite corners.
    const QImage image = parent.grab().toImage();
    EXPECT_EQ(PixelAt(image, 5, 5), clLime);
    EXPECT_EQ(PixelAt(image, 14, 12), clLime);
    // The outer ring is darker than the (button-face) parent colour the
    // button assumes without a Color property on its parent.
    EXPECT_EQ(PixelAt(image, 5, 8), DarkerColor(clBtnFace, 20));
    EXPECT_EQ(PixelAt(image, 6, 8), ColorToRGB(cl3DDkShadow));
}

}  // namespace
}  // namespace qv8
