/*
 * Checks how a group box paints itself, insets its client area, handles its two fonts and passes
 * focus to its children. Most tests configure a box, render it into an image and probe single
 * pixels at positions derived from the measured caption height, so they don't depend on one font
 * size. Transparency is tested by placing boxes on a window that paints a known picture and
 * comparing the result with that picture. The remaining tests read properties and geometry
 * directly, and one sends a real key press to an active window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include "PbPanelTestWindow.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {
namespace {

// The editor's configuration of its parameter blocks.
void MakeEditorBlock(TPbGroupBox& box) {
    // Custom style and transparency together: the box should then add no pixels of its own as long
    // as it has no caption or border.
    box.SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    box.SetTransparent(true);
}

// The whole window is compared with its picture, so one wrong offset in either nested box breaks
// the equality.
TEST(PbGroupBoxTransparency, NestedCustomBoxesShowTheWindowsPictureAlsoAfterAMove) {
    TPictureWindow window(300, 200);
    TPbGroupBox outer(&window);
    MakeEditorBlock(outer);
    outer.setGeometry(20, 30, 200, 150);
    TPbGroupBox inner(&outer);
    MakeEditorBlock(inner);
    inner.setGeometry(11, 7, 100, 80);
    // Set before show(), so the window goes through Qt's normal show handling without appearing on
    // the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    EXPECT_EQ(GrabImage(window), window.Picture());

    // Both levels move. The inner box goes from (31, 37) to (90, 44) in window coordinates, so a
    // background kept from the first grab would now be out of place.
    inner.move(37, 41);
    outer.move(53, 3);
    EXPECT_EQ(GrabImage(window), window.Picture());
}

TEST(PbGroupBoxTransparency, AnOpaqueBoxCoversThePicture) {
    TPictureWindow window(100, 100);
    TPbGroupBox box(&window);
    box.SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    box.SetColor(clLime);
    box.setGeometry(10, 10, 50, 50);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    // The box covers 10 to 59 in both directions, so (30, 30) is well inside it and clear of its
    // edges.
    EXPECT_EQ(PixelOf(GrabImage(window), 30, 30), clLime);
}

// One row of the inset table. The expected area is a function because the caption height is known
// only once the box has a font; the lambdas capture nothing and so convert to plain function
// pointers.
struct TGroupInsetCase {
    TPbGroupBoxStyle Style;
    bool WithCaption;
    // Zero lets the caption decide: the client area then starts at h + 8. A set height is used as
    // it is, so 30 gives a top of 30 whatever the font.
    int BannerHeight;
    int BorderWidth;
    // The client area of a 100 x 105 box, in terms of h, the "Yy" height.
    TRect (*Expected)(int h);
};

TEST(PbGroupBoxClientRect, InsetsPerGroupStyle) {
    using S = TPbGroupBoxStyle;
    // For h = 13 the standard style gives (2, 15, 98, 103): the caption line plus two pixels at
    // the top, two on the other sides. In the flat case with a border of 9 the sides lose 9 + 1,
    // and the top is 9 + 13 / 2 - 1 + 1 = 15 with integer division. Top line, banner and underline
    // leave the sides and bottom alone.
    const std::vector<TGroupInsetCase> cases = {
        {S::gsStandard, true, 0, 0, [](int h) { return Rect(2, h + 2, 98, 103); }},
        {S::gsFlat, true, 0, 0, [](int h) { return Rect(1, h + 1, 99, 104); }},
        // A border wider than half the caption: the frame starts inside it.
        {S::gsFlat, true, 0, 9, [](int h) { return Rect(10, 9 + h / 2 - 1 + 1, 90, 95); }},
        {S::gsCustom, false, 0, 0, [](int) { return Rect(2, 2, 98, 103); }},
        {S::gsCustom, true, 0, 0, [](int h) { return Rect(2, h + 2, 98, 103); }},
        {S::gsTopLine, true, 0, 0, [](int h) { return Rect(0, h, 100, 105); }},
        {S::gsBanner, true, 0, 0, [](int h) { return Rect(0, h + 8, 100, 105); }},
        {S::gsBanner, true, 30, 0, [](int) { return Rect(0, 30, 100, 105); }},
        {S::gsUnderline, true, 0, 0, [](int h) { return Rect(0, h + 4, 100, 105); }},
    };
    for (const TGroupInsetCase& c : cases) {
        TPbGroupBox box;
        box.resize(100, 105);
        box.SetGroupStyle(c.Style);
        box.SetBannerHeight(c.BannerHeight);
        box.SetBorderWidth(c.BorderWidth);
        if (c.WithCaption) box.SetCaption(QStringLiteral("Gain"));
        // AdjustClientRect shrinks the rectangle it is given in place, so it starts from the full
        // client area.
        TRect area = box.GetClientRect();
        box.AdjustClientRect(area);
        const int h = TextMetricsOf(box.Font()).Height;
        // With a height of zero, a box with a caption would expect the same area as one without,
        // and the table would prove little.
        ASSERT_GT(h, 4);
        EXPECT_EQ(area, c.Expected(h)) << static_cast<int>(c.Style) << " border " << c.BorderWidth;
    }
}

TEST(PbGroupBoxCaptionFont, FollowsFontUntilSetOnItsOwn) {
    TPbGroupBox box;
    TFont big = box.Font();
    // A size set through SetFont reaches the caption font without marking it as changed.
    big.SetSize(14);
    box.SetFont(big);
    EXPECT_EQ(box.CaptionFont().Size(), 14);
    EXPECT_FALSE(box.CaptionFontChanged());

    TFont own = box.Font();
    own.SetName(QStringLiteral("Arial"));
    own.SetSize(10);
    // From here on the caption font is independent: the later SetFont with size 6 must alter
    // neither its size nor its name.
    box.SetCaptionFont(own);
    EXPECT_TRUE(box.CaptionFontChanged());
    TFont small = box.Font();
    small.SetSize(6);
    box.SetFont(small);
    EXPECT_EQ(box.CaptionFont().Size(), 10);
    EXPECT_EQ(box.CaptionFont().Name(), QStringLiteral("Arial"));
}

TEST(PbGroupBoxCaptionFont, ScalingScalesAnOwnCaptionFontOnly) {
    TPbGroupBox follows;
    follows.setGeometry(10, 20, 100, 50);
    // Position and size are scaled alike, by 2 / 1. The caption font must end at the same height
    // as the font it follows; scaling it a second time would make it larger.
    follows.ChangeScale(2, 1);
    EXPECT_EQ(follows.geometry(), QRect(20, 40, 200, 100));
    EXPECT_EQ(follows.CaptionFont().Height(), follows.Font().Height());
    EXPECT_FALSE(follows.CaptionFontChanged());

    TPbGroupBox own;
    TFont font = own.Font();
    font.SetSize(9);
    own.SetCaptionFont(font);
    // 9 * 4 / 3 = 12. An own caption font gets nothing from Font, so it has to be scaled by
    // itself.
    own.ChangeScale(4, 3);
    EXPECT_EQ(own.CaptionFont().Size(), 12);
}

// Text pixels are told apart by colour only: which font draws the caption.
TEST(PbGroupBoxCaptionFont, CustomStyleDrawsTheCaptionInFontNotCaptionFont) {
    TPbGroupBox box;
    box.resize(120, 40);
    box.SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    box.SetColor(clWhite);
    TFont font = box.Font();
    // Font is red and CaptionFont blue, otherwise alike, so the colour of the ink tells which one
    // was used.
    font.SetColor(clRed);
    box.SetFont(font);
    TFont caption = box.CaptionFont();
    caption.SetColor(clBlue);
    box.SetCaptionFont(caption);
    box.SetCaption(QStringLiteral("HHHH"));
    box.setAttribute(Qt::WA_DontShowOnScreen);
    const QImage image = GrabImage(box);
    int red = 0;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each comparison adds 0 or 1. The limits are loose so that slightly blended pixels
            // still count, while the white background, high in all three channels, does not.
            red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
            blue += pixel.blue() > 200 && pixel.red() < 60 && pixel.green() < 60;
        }
    // More than a few stray pixels are required, so that a caption that was not drawn can't pass
    // merely because no blue was found.
    EXPECT_GT(red, 10);
    EXPECT_EQ(blue, 0);
}

TEST(PbGroupBoxPaint, FreshBoxDrawsARectangleWithCutCorners) {
    TPictureWindow window(60, 40);
    TPbGroupBox box(&window);
    box.SetColor(clWhite);
    box.setGeometry(0, 0, 20, 30);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    const QImage image = GrabImage(box);
    // Resolved to plain RGB first, because clBtnShadow is a system colour and image pixels hold
    // actual values.
    const TColor line = ColorToRGB(LighterColor(clBtnShadow, 30));
    // The frame's top edge runs through the middle of the caption line even though this box has no
    // caption. For a height of 13 it lies on row 5.
    const int hh = TextMetricsOf(box.CaptionFont()).Height / 2 - 1;
    // Corners cut by one pixel set diagonally inside.
    EXPECT_EQ(PixelOf(image, 0, hh), clWhite);
    EXPECT_EQ(PixelOf(image, 1, hh), clWhite);
    // The box is 20 x 30, so its last column is 19 and its last row 29. At the top left the line
    // passes through (2, hh), (1, hh + 1) and (0, hh + 2); the other corners probed mirror this.
    EXPECT_EQ(PixelOf(image, 2, hh), line);
    EXPECT_EQ(PixelOf(image, 1, hh + 1), line);
    EXPECT_EQ(PixelOf(image, 0, hh + 2), line);
    EXPECT_EQ(PixelOf(image, 17, hh), line);
    EXPECT_EQ(PixelOf(image, 18, hh), clWhite);
    EXPECT_EQ(PixelOf(image, 18, hh + 1), line);
    EXPECT_EQ(PixelOf(image, 19, hh + 2), line);
    EXPECT_EQ(PixelOf(image, 19, 27), line);
    EXPECT_EQ(PixelOf(image, 19, 28), clWhite);
    EXPECT_EQ(PixelOf(image, 18, 28), line);
    EXPECT_EQ(PixelOf(image, 17, 29), line);
    EXPECT_EQ(PixelOf(image, 18, 29), clWhite);
    // Above the frame and inside it an opaque box shows its own colour.
    EXPECT_EQ(PixelOf(image, 10, hh - 1), clWhite);
    EXPECT_EQ(PixelOf(image, 10, 15), clWhite);
}

TEST(PbGroupBoxPaint, TransparentFlatFrameLeavesTheCaptionsCellToTheParent) {
    TPictureWindow window(200, 60);
    TPbGroupBox box(&window);
    box.SetTransparent(true);
    box.SetCaption(QStringLiteral("Caption"));
    TFont font = box.CaptionFont();
    font.SetColor(clWindowText);
    // At the window's origin, box and window coordinates agree, so the picture can be probed at
    // the same points as the grabbed image.
    box.setGeometry(0, 0, 200, 60);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    const QImage image = GrabImage(window);
    const int hh = TextMetricsOf(box.CaptionFont()).Height / 2 - 1;
    const TColor line = ColorToRGB(LighterColor(clBtnShadow, 30));
    const int captionWidth = box.Canvas().TextWidth(QStringLiteral("Caption"));
    EXPECT_EQ(PixelOf(image, 5, hh), line);                     // frame before the caption
    // The caption starts at x = 8 and is followed by a gap of two pixels, so the line resumes at 8
    // + captionWidth + 2.
    EXPECT_EQ(PixelOf(image, 8 + captionWidth + 2, hh), line);  // and after it
    // Above the frame and inside it the picture shows.
    EXPECT_EQ(PixelOf(image, 100, hh - 1), PixelOf(window.Picture(), 100, hh - 1));
    EXPECT_EQ(PixelOf(image, 100, 40), PixelOf(window.Picture(), 100, 40));
}

// The frame line stops short of the caption on both sides instead of
// running into its first letter.
TEST(PbGroupBoxPaint, FrameLeavesAGapBeforeAndAfterTheCaption) {
    for (const TPbGroupBoxStyle style : {TPbGroupBoxStyle::gsFlat, TPbGroupBoxStyle::gsStandard}) {
        TPictureWindow window(200, 60);
        TPbGroupBox box(&window);
        box.SetGroupStyle(style);
        box.SetBorderOuter(TFrameStyleEx::fsFlat);
        box.SetColor(clWhite);
        box.SetCaption(QStringLiteral("Caption"));
        box.setGeometry(0, 0, 200, 60);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        const QImage image = GrabImage(box);
        const int hh = TextMetricsOf(box.CaptionFont()).Height / 2 - 1;
        // Read from the image rather than computed, since the two styles need not use the same
        // line colour. The assertion after it matters: if this pixel were white, the gap and the
        // line could not be told apart.
        const TColor line = PixelOf(image, 4, hh);
        ASSERT_NE(line, clWhite) << static_cast<int>(style);
        const int textRight = 8 + box.Canvas().TextWidth(QStringLiteral("Caption"));
        // Two blank pixels on either side of the text. For a caption 40 wide it covers 8 to 47,
        // the gaps are 6 to 7 and 48 to 49, and the line is back at 50.
        for (const int x : {6, 7, textRight, textRight + 1})
            EXPECT_EQ(PixelOf(image, x, hh), clWhite) << static_cast<int>(style) << " x " << x;
        EXPECT_EQ(PixelOf(image, 5, hh), line) << static_cast<int>(style);
        EXPECT_EQ(PixelOf(image, textRight + 2, hh), line) << static_cast<int>(style);
    }
}

TEST(PbGroupBoxPaint, BannerWithoutHeightIsSixPixelsTallerThanTheCaption) {
    TPbGroupBox box;
    box.resize(80, 60);
    box.SetGroupStyle(TPbGroupBoxStyle::gsBanner);
    box.SetGradientColorStyle(TPbGradientColorStyle::gcsCustom);
    box.SetFlatColor(clRed);
    // With no adjustment the banner is expected in exactly clRed.
    box.SetFlatColorAdjustment(0);
    box.SetColor(clWhite);
    box.SetCaption(QStringLiteral("B"));
    box.setAttribute(Qt::WA_DontShowOnScreen);
    const QImage image = GrabImage(box);
    const int cy = TextMetricsOf(box.CaptionFont()).Height;
    EXPECT_EQ(PixelOf(image, 40, 0), clRed);
    // For a caption height of 13 the banner covers rows 0 to 18 and row 19 is background again.
    // The client area of the inset test starts at h + 8, two pixels below that edge.
    EXPECT_EQ(PixelOf(image, 40, cy + 5), clRed);
    EXPECT_EQ(PixelOf(image, 40, cy + 6), clWhite);
    // First and last column, so the banner spans the full width.
    EXPECT_EQ(PixelOf(image, 0, cy / 2), clRed);
    EXPECT_EQ(PixelOf(image, 79, cy / 2), clRed);
}

TEST(PbGroupBoxFrameController, UpdatesOnlyCustomStyledBoxes) {
    // Declared before the boxes, so it is destroyed after them and outlives their references to
    // it.
    TPbFrameController controller;
    controller.SetFrameVisible(true);
    controller.SetFrameStyle(TFrameStyleEx::fsLowered);
    TPbGroupBox flat;
    flat.SetFrameController(&controller);
    EXPECT_EQ(flat.BorderOuter(), TFrameStyleEx::fsNone);

    TPbGroupBox custom;
    // The style is set before the controller is attached, because attaching is what takes over the
    // frame. The flat box above keeps fsNone under the same controller.
    custom.SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    custom.SetFrameController(&controller);
    EXPECT_EQ(custom.BorderOuter(), TFrameStyleEx::fsLowered);
}

// The box round the caption's pixels. Only differences between placements
// are compared, so where the font puts its ink inside the line cancels out.
QRect InkBounds(const QImage& image, TColor background) {
    // Starts as a null rectangle; uniting that with the first ink pixel gives just the pixel. An
    // image without ink returns it unchanged, and callers can test for isEmpty().
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) != background) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A custom-styled box draws its caption as the panel does: inside the text
// margins, at the top, in the middle or at the bottom.
TEST(PbGroupBoxCaptionPlace, CustomStyleFollowsVerticalAlignmentAndMargins) {
    constexpr int kHeight = 60;
    constexpr int kMargin = 5;
    constexpr int kMarginVertical = 3;
    TPbGroupBox box;
    box.resize(120, kHeight);
    box.SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    box.SetColor(clWhite);
    TFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetHeight(-12);
    box.SetFont(font);
    box.SetCaption(QStringLiteral("Hg"));
    box.setAttribute(Qt::WA_DontShowOnScreen);
    // Reference placement with no margins and the text line at row 0. The later expectations are
    // this point plus an offset.
    const QRect origin = InkBounds(GrabImage(box), clWhite);
    ASSERT_FALSE(origin.isEmpty());
    // DT_CALCRECT measures without drawing. The rectangle is far larger than the text, so it
    // doesn't limit the result.
    const int textHeight = LayoutText(font, box.Caption(), Rect(0, 0, 1000, 1000), DT_CALCRECT).Bounds.Height();

    box.SetTextMargin(kMargin);
    box.SetTextMarginVertical(kMarginVertical);
    EXPECT_EQ(InkBounds(GrabImage(box), clWhite).topLeft(), origin.topLeft() + QPoint(kMargin, kMarginVertical));

    // The text has rows 3 to 56 to itself. For a text height of 14 the tops are 3 for avTop, (3 +
    // 57 - 14) / 2 = 23 for avCenter and 57 - 14 - 1 = 42 for avBottom, which leaves one more row
    // free below the text.
    const int bottom = kHeight - kMarginVertical;
    struct TCase {
        TAlignmentVertical Alignment;
        int TextTop;
    };
    for (const TCase& c : {TCase{TAlignmentVertical::avTop, kMarginVertical},
                           TCase{TAlignmentVertical::avCenter, Div(kMarginVertical + bottom - textHeight, 2)},
                           TCase{TAlignmentVertical::avBottom, bottom - textHeight - 1}}) {
        box.SetAlignmentVertical(c.Alignment);
        EXPECT_EQ(InkBounds(GrabImage(box), clWhite).topLeft(), origin.topLeft() + QPoint(kMargin, c.TextTop))
            << static_cast<int>(c.Alignment);
    }
}

TEST(PbGroupBoxAccelerator, AltAndTheCaptionsLetterFocusTheFirstChild) {
    QWidget window;
    // The children are created with new because their Qt parents delete them when the window goes
    // out of scope.
    auto* before = new QLineEdit(&window);
    auto* box = new TPbGroupBox(&window);
    box->setGeometry(0, 30, 200, 100);
    auto* first = new QLineEdit(box);
    // A second child, so that focusing just any child is not enough to pass.
    new QLineEdit(box);
    box->SetCaption(QStringLiteral("&Gain"));
    window.show();
    QApplication::setActiveWindow(&window);
    // hasFocus() is true only in the active window, so nothing below would mean anything without
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus outside the box first; if the first child has it afterwards, the key press
    // moved it there.
    before->setFocus();
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(first->hasFocus());
}

}  // namespace
}  // namespace qv8
