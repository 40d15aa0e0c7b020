/*
 * Checks the label's properties, its automatic sizing, the placement and colours of its text and
 * its link to a frame controller. Sizes are compared with text measured through the same layout
 * routine, and drawing is compared by rendering the label onto a plain background and looking for
 * ink or for exact colours. The placement of shadow copies and of rotated text is tested on plain
 * structures, without a widget. Labels are children of a parent widget that each fixture creates
 * afresh.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMetaProperty>
#include <QWidget>

#include <memory>
#include <vector>

#include "qv8/platform/PublishedProperties.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbFrameController.h"
#include "qv8/widgets/panels/PbLabel.h"
#include "widgets/panels/PbTestPicture.h"
#include "widgets/panels/PbTestSupport.h"

namespace qv8 {
namespace {

// An outline font. Rotation replaces any other kind by one, so tests that turn a label set this
// first and their measured sizes stay valid.
TFont TrueTypeFont(int height = -12) {
    TFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetHeight(height);
    return font;
}

// Natural size of the text. The layout rectangle is made large enough not to limit it, and
// DT_CALCRECT means that nothing is drawn.
QSize TextSize(const TFont& font, const QString& text) {
    const TRect bounds = LayoutText(font, text, Rect(0, 0, 1000, 1000), DT_CALCRECT | DT_EXPANDTABS).Bounds;
    return {bounds.Width(), bounds.Height()};
}

// The label's picture on a background of its own, without its parent.
QImage Picture(TPbLabel& label, TColor background) {
    QImage image(label.width(), label.height(), QImage::Format_RGB32);
    image.fill(ToQColor(background));
    // Empty render flags leave out the window background and the children that render() draws by
    // default, so pixels the label doesn't paint keep the given colour.
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The colour goes through ColorToRGB because callers may pass a system colour, while pixels are
// plain RGB.
bool IsBlank(const QImage& image, TColor background) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != ColorToRGB(background)) return false;
    return true;
}

// Needs one exact match. Blended edge pixels don't count, so the text must have strokes with a
// solid core.
bool Shows(const QImage& image, TColor color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) == ColorToRGB(color)) return true;
    return false;
}

class PbLabelTest : public testing::Test {
protected:
    // As a member it outlives the labels declared inside a test, so they are destroyed first and
    // detach themselves from it.
    QWidget FParent;
};

TEST_F(PbLabelTest, EveryDeclaredDefaultIsTheConstructorsValue) {
    TPbLabel label(&FParent);
    const QMetaObject* meta = label.metaObject();
    int checked = 0;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const char* name = meta->property(i).name();
        // Properties that declare no default have nothing to compare with and are skipped.
        if (!DeclaredDefault(label, name)) continue;
        EXPECT_TRUE(IsDefaultPropValue(label, name)) << name;
        ++checked;
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GE(checked, 30);
    EXPECT_FALSE(IsStoredProp(label, "About"));
}

// Angles are reduced to 0 to 359: -450 plus two turns is 270, and 720 is 0. C++ division alone
// would leave -450 % 360 at -90. The rotation mode follows the result, so a full turn counts as no
// rotation.
TEST_F(PbLabelTest, AnyAngleIsKeptWithinOneTurn) {
    struct Case {
        int Given;
        int Stored;
    };
    // The negative ones beyond a turn once came out negative.
    for (const Case c : {Case{-450, 270}, Case{-90, 270}, Case{-1, 359}, Case{-360, 0}, Case{-720, 0},
                         Case{450, 90}, Case{720, 0}, Case{359, 359}}) {
        TPbLabel label(&FParent);
        // Set before the angle, since an angle needs an outline font.
        label.SetFont(TrueTypeFont());
        label.SetAngle(c.Given);
        EXPECT_EQ(label.Angle(), c.Stored) << c.Given;
        EXPECT_EQ(label.Rotation(), c.Stored == 0 ? TRotation::roNone : TRotation::roFlat) << c.Given;
    }
}

TEST_F(PbLabelTest, RotationNeedsAnOutlineFont) {
    TPbLabel label(&FParent);
    // The test starts from a font that can't be turned; otherwise the switch to Verdana below
    // would prove nothing.
    ASSERT_FALSE(IsTrueTypeFont(label.Font()));
    label.SetAngle(90);
    EXPECT_EQ(label.Font().Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(label.Angle(), 90);

    // Going back to a bitmap face drops the angle.
    TFont bitmapFace = label.Font();
    bitmapFace.SetName(QStringLiteral("MS Sans Serif"));
    // The two rules work in opposite directions: setting an angle replaces the font, while setting
    // an unsuitable font gives up the angle.
    label.SetFont(bitmapFace);
    EXPECT_EQ(label.Angle(), 0);

    TPbLabel curved(&FParent);
    curved.SetRotation(TRotation::roCurve);
    EXPECT_EQ(curved.Font().Name(), QStringLiteral("Verdana"));
}

TEST_F(PbLabelTest, FlatRotationStartsUprightAndCentred) {
    TPbLabel label(&FParent);
    label.SetFont(TrueTypeFont());
    label.SetRotation(TRotation::roCurve);
    // Angle and centre point are moved off their resting values, so that the reset done by roFlat
    // can be seen.
    label.SetAngle(30);
    label.SetCenterPoint(TCenterPoint::cpLowerLeft);

    label.SetRotation(TRotation::roFlat);
    EXPECT_EQ(label.Angle(), 0);
    EXPECT_EQ(label.CenterPoint(), TCenterPoint::cpCenter);

    label.SetAngle(45);
    // Leaving rotation clears the angle as well, so roNone never goes together with a remaining 45
    // degrees.
    label.SetRotation(TRotation::roNone);
    EXPECT_EQ(label.Angle(), 0);
}

TEST_F(PbLabelTest, GrowRectForFramesAddsFramesMarginShadowAndTurn) {
    struct Case {
        const char* What;
        std::function<void(TPbLabel&)> Set;
        // Expected size of a 40 x 10 rectangle after growing.
        QSize Grown;
    };
    // A turned size is the bounding box of the turned rectangle, rounded. At 45 degrees both sides
    // are (40 + 10) * 0.707 = 35. Beyond a quarter turn the acute angle counts: 100 is treated as
    // 80, giving 40 * 0.174 + 10 * 0.985 = 17 by 40 * 0.985 + 10 * 0.174 = 41.
    const std::vector<Case> cases = {
        {"nothing", [](TPbLabel&) {}, {40, 10}},
        {"flat outer", [](TPbLabel& l) { l.SetBorderOuter(TFrameStyleEx::fsFlat); }, {42, 12}},
        {"status outer and raised inner",
         [](TPbLabel& l) {
             // The two frames together take five pixels on each side, so both dimensions grow by
             // 10.
             l.SetBevelWidth(3);
             l.SetBorderOuter(TFrameStyleEx::fsStatus);
             l.SetBorderInner(TFrameStyleEx::fsRaised);
         },
         {50, 20}},
        {"border band on the left only",
         [](TPbLabel& l) {
             // The band of 4 and the groove of 2 are added once, on the left, and the height stays
             // at 10.
             l.SetBorderWidth(4);
             l.SetBorderSides(TSide::sdLeft);
             l.SetBorderOuter(TFrameStyleEx::fsGroove);
         },
         {46, 10}},
        {"margin", [](TPbLabel& l) { l.SetTextMargin(3); }, {46, 16}},
        {"shadow", [](TPbLabel& l) { l.SetTextStyle(TTextStyle::tsShadow); }, {42, 12}},
        {"quarter turn", [](TPbLabel& l) { l.SetAngle(90); }, {10, 40}},
        {"half turn", [](TPbLabel& l) { l.SetAngle(180); }, {40, 10}},
        {"eighth turn", [](TPbLabel& l) { l.SetAngle(45); }, {35, 35}},
        {"past a quarter turn, as at 80", [](TPbLabel& l) { l.SetAngle(100); }, {17, 41}},
        {"past a quarter turn, as at 30", [](TPbLabel& l) { l.SetAngle(150); }, {40, 29}},
        {"past three quarters, as at 60", [](TPbLabel& l) { l.SetAngle(300); }, {29, 40}},
        {"shadowed quarter turn",
         [](TPbLabel& l) {
             // Unturned, the shadow adds 2 to each side and gives 42 x 12. Turned by a quarter,
             // the result is one pixel more than the plain 10 x 40.
             l.SetTextStyle(TTextStyle::tsShadow);
             l.SetAngle(270);
         },
         {11, 41}},
    };
    for (const Case& c : cases) {
        TPbLabel label(&FParent);
        label.SetFont(TrueTypeFont());
        label.SetAutoSize(false);
        c.Set(label);
        // The rectangle starts at the origin, so its right and bottom can be read as width and
        // height.
        TRect size = Rect(0, 0, 40, 10);
        label.GrowRectForFrames(size);
        EXPECT_EQ(QSize(size.Right, size.Bottom), c.Grown) << c.What;
    }
}

TEST_F(PbLabelTest, AutoSizeWrapsTheTextInItsFramesAndMargin) {
    TPbLabel label(&FParent);
    label.move(20, 5);
    label.SetFont(TrueTypeFont());
    label.SetBorderOuter(TFrameStyleEx::fsRaised);
    label.SetTextMargin(3);
    label.SetCaption(QStringLiteral("Gain 12 dB"));
    const QSize text = TextSize(label.Font(), label.Caption());
    // The raised frame takes 2 and the margin 3 on each side, 10 in all for each dimension. The
    // position set by move() is kept.
    EXPECT_EQ(label.geometry(), QRect(20, 5, text.width() + 10, text.height() + 10));

    // An empty caption keeps one line's height.
    label.SetCaption(QString());
    // Measured with a single space, which has a line's height but nothing visible.
    EXPECT_EQ(label.height(), TextSize(label.Font(), QStringLiteral(" ")).height() + 10);
}

TEST_F(PbLabelTest, AutoSizeOfARightAlignedLabelKeepsItsRightEdge) {
    TPbLabel label(&FParent);
    label.SetFont(TrueTypeFont());
    label.SetAlignment(TAlignment::taRightJustify);
    label.SetCaption(QStringLiteral("Q"));
    // Moved after the first caption has sized the label, so the edge recorded next belongs to a
    // finished layout.
    label.move(100, 0);
    const int right = label.geometry().right();
    label.SetCaption(QStringLiteral("Q 1.41 wide"));
    // The label must grow to the left: keeping its left edge instead would push the right one out
    // by the added width.
    EXPECT_EQ(label.geometry().right(), right);
    EXPECT_EQ(label.width(), TextSize(label.Font(), label.Caption()).width());
}

TEST_F(PbLabelTest, AutoSizeOfATurnedLabelSwapsItsSides) {
    TPbLabel label(&FParent);
    label.SetFont(TrueTypeFont());
    label.SetBorderOuter(TFrameStyleEx::fsFlat);
    label.SetCaption(QStringLiteral("Freq"));
    label.SetAngle(90);
    const QSize text = TextSize(label.Font(), label.Caption());
    // A quarter turn makes the text's height the label's width. The flat frame adds one pixel per
    // side, 2 in each dimension.
    EXPECT_EQ(label.size(), QSize(text.height() + 2, text.width() + 2));
}

TEST_F(PbLabelTest, CondensingTheCaptionEndsAutoSize) {
    TPbLabel label(&FParent);
    label.SetCaption(QStringLiteral("A long caption"));
    // A label that grows with its text would never have to shorten it, so the two settings exclude
    // each other.
    label.SetCondenseCaption(TPbCondenseCaption::ccAtEnd);
    EXPECT_FALSE(label.AutoSize());
    label.resize(20, label.height());
    label.SetCaption(QStringLiteral("A longer caption still"));
    // With automatic sizing off, even a longer caption leaves the width at 20.
    EXPECT_EQ(label.width(), 20);
}

TEST_F(PbLabelTest, FlyByColourShowsWhileTheMouseIsOver) {
    TPbLabel label(&FParent);
    TFont font = label.Font();
    font.SetColor(clNavy);
    label.SetFont(font);
    label.SetFlyByColor(clRed);

    // The fly-by colour is already set here, but that alone must not have any effect.
    SendEnter(label);
    EXPECT_EQ(label.Font().Color(), clNavy) << "fly-by is off by default";

    label.SetFlyByEnabled(true);
    SendEnter(label);
    // While the mouse is over the label its font really carries the fly-by colour, so the original
    // has to be remembered for the moment the mouse leaves.
    EXPECT_EQ(label.Font().Color(), clRed);
    EXPECT_EQ(label.TextColor(), clRed);
    SendLeave(label);
    EXPECT_EQ(label.Font().Color(), clNavy);
    EXPECT_EQ(label.TextColor(), clNavy);

    // Switched off under the mouse, it gives the colour back at once.
    SendEnter(label);
    label.SetFlyByEnabled(false);
    EXPECT_EQ(label.Font().Color(), clNavy);
}

TEST_F(PbLabelTest, TurningFlyByOffAwayFromTheMouseKeepsTheFontColour) {
    TPbLabel label(&FParent);
    TFont font = label.Font();
    font.SetColor(clNavy);
    label.SetFont(font);
    label.SetFlyByEnabled(true);
    // No colour was replaced, so there is none to give back. Restoring regardless would overwrite
    // clNavy, both here and at the leave event that follows.
    label.SetFlyByEnabled(false);
    SendLeave(label);
    EXPECT_EQ(label.Font().Color(), clNavy);
}

// A copy is an x offset, a y offset and a colour, and order counts because the vectors are
// compared element by element, with the text itself last. Raised puts the highlight at the upper
// left and the shadow at the lower right; recessed swaps them. The light variants drop the
// shadow-coloured copy. Disabled text is a single grey copy whatever the style.
TEST(PbLabelTextCopies, StyleDecidesTheCopiesAndDisabledTextIsGreyOnly) {
    constexpr TColor hi = clWhite;
    constexpr TColor lo = clGray;
    constexpr TColor text = clNavy;
    struct Case {
        TTextStyle Style;
        bool Light;
        bool Enabled;
        std::vector<TTextCopy> Copies;
    };
    const std::vector<Case> cases = {
        {TTextStyle::tsNormal, false, true, {{0, 0, text}}},
        {TTextStyle::tsRaised, false, true, {{1, 1, lo}, {-1, -1, hi}, {0, 0, text}}},
        {TTextStyle::tsRaised, true, true, {{-1, -1, hi}, {0, 0, text}}},
        {TTextStyle::tsRecessed, false, true, {{1, 1, hi}, {-1, -1, lo}, {0, 0, text}}},
        {TTextStyle::tsRecessed, true, true, {{1, 1, hi}, {0, 0, text}}},
        {TTextStyle::tsShadow, false, true, {{3, 3, lo}, {-1, -1, text}}},
        {TTextStyle::tsRaised, false, false, {{0, 0, clGrayText}}},
        {TTextStyle::tsShadow, false, false, {{0, 0, clGrayText}}},
    };
    for (const Case& c : cases) {
        TTextCopyStyle style;
        style.Style = c.Style;
        style.LightTextStyle = c.Light;
        style.Enabled = c.Enabled;
        style.HighlightColor = hi;
        style.ShadowColor = lo;
        // Used by the shadow style alone: its shadow lands at (3, 3), while the text moves the
        // other way by MainOffset, to (-1, -1).
        style.ShadowOffset = 3;
        style.MainOffset = c.Style == TTextStyle::tsShadow ? 1 : 0;
        style.TextColor = text;
        EXPECT_EQ(TextCopies(style), c.Copies) << static_cast<int>(c.Style) << c.Light << c.Enabled;
    }
}

TEST(PbLabelTextCopies, DisabledCurvedTextKeepsItsStyleAndIsEngraved) {
    TTextCopyStyle style;
    style.Style = TTextStyle::tsRaised;
    style.Enabled = false;
    style.HighlightColor = clWhite;
    style.ShadowColor = clGray;
    // The first two copies are those of the raised style. The text itself is replaced by an
    // engraved pair, a highlight at (1, 1) followed by a shadow at (0, 0), and not by one grey
    // copy as for straight text.
    const std::vector<TTextCopy> expected = {
        {1, 1, clGray}, {-1, -1, clWhite}, {1, 1, clBtnHighlight}, {0, 0, clBtnShadow}};
    EXPECT_EQ(CurvedTextCopies(style), expected);
}

TEST_F(PbLabelTest, ADisabledLabelShowsOnlyGreyText) {
    TPbLabel label(&FParent);
    // Large and bold, so that each colour leaves some pixels that aren't blended with a neighbour.
    TFont font = TrueTypeFont(-28);
    font.SetStyle(TFontStyle::fsBold);
    font.SetColor(clNavy);
    label.SetFont(font);
    label.SetCaption(QStringLiteral("HM"));
    label.SetColor(clLime);
    label.SetTextStyle(TTextStyle::tsRaised);
    // Highlight, shadow, text and background each get a colour of their own, so finding one
    // identifies what was drawn.
    label.SetHighlightColor(clRed);
    label.SetShadowColor(clBlue);

    const QImage enabled = Picture(label, clWhite);
    EXPECT_TRUE(Shows(enabled, clRed));
    EXPECT_TRUE(Shows(enabled, clBlue));
    EXPECT_TRUE(Shows(enabled, clNavy));

    // Nothing else changes between the two pictures, so the vanished colours are due to the
    // disabled state alone.
    label.setEnabled(false);
    const QImage disabled = Picture(label, clWhite);
    EXPECT_FALSE(Shows(disabled, clRed));
    EXPECT_FALSE(Shows(disabled, clBlue));
    EXPECT_FALSE(Shows(disabled, clNavy));
    EXPECT_TRUE(Shows(disabled, clGrayText));
}

TEST_F(PbLabelTest, CurvedTextWithoutARadiusDrawsNothing) {
    const auto curvedLabel = [this](int borderWidth) {
        auto label = std::make_unique<TPbLabel>(&FParent);
        TFont font = TrueTypeFont(-14);
        font.SetColor(clNavy);
        label->SetFont(font);
        // Off, so that the 40 x 40 geometry set below holds and the radius can be worked out from
        // it.
        label->SetAutoSize(false);
        label->SetTransparent(true);
        label->SetRotation(TRotation::roCurve);
        label->SetCaption(QStringLiteral("WWW"));
        // The band is painted in the background colour, so only text shows.
        label->SetBorderColor(clWhite);
        label->SetBorderWidth(borderWidth);
        label->setGeometry(0, 0, 40, 40);
        return label;
    };
    // A quarter of the width for the band leaves radius 0; more, a negative one.
    for (const int borderWidth : {10, 12}) {
        // A width of 40 gives 10 to start from: a band of 10 leaves 0, one of 12 leaves -2. Both
        // must draw nothing.
        auto label = curvedLabel(borderWidth);
        EXPECT_TRUE(IsBlank(Picture(*label, clWhite), clWhite)) << borderWidth;
    }
    // The counter-check: a band of 5 leaves a positive radius and the same caption is visible, so
    // the blank pictures above are not caused by the setup.
    EXPECT_FALSE(IsBlank(Picture(*curvedLabel(5), clWhite), clWhite));
}

TEST(PbLabelRotatedAnchor, AngleAndAlignmentPlaceTheText) {
    // Plain numbers stand in for a measured label: a 96 x 36 text area with its centre at (50, 20)
    // and a text 40 wide and 16 high.
    TRotatedTextMetrics m;
    m.TextRect = Rect(2, 2, 98, 38);
    m.CenterX = 50;
    m.CenterY = 20;
    m.LineHeight = 16;
    m.TextWidth = 40;
    struct Case {
        int Angle;
        unsigned Flags;
        int Shift;
        TRotatedTextAnchor Anchor;
    };
    // Upright text is anchored at its top, 20 - 16 / 2 = 12. Turned text uses the baseline, a
    // quarter of the line height from the centre: 50 + 4 = 54 at 90 degrees, 20 - 4 = 16 at 180,
    // 50 - 4 = 46 at 270. At 45 degrees the 4 is split into about 3 each way, giving (53, 23).
    // Right-aligned text at 270 starts at 38 - 40 = -2, so anchors may be negative.
    const std::vector<Case> cases = {
        {0, DT_CENTER, 0, {50, 12, TA_CENTER | TA_TOP}},
        {0, DT_RIGHT, 1, {56, 12, TA_LEFT | TA_TOP}},
        {0, DT_LEFT, 1, {3, 12, TA_LEFT | TA_TOP}},
        {90, DT_CENTER, 0, {54, 39, TA_LEFT | TA_BASELINE}},
        {90, DT_LEFT, 1, {54, 37, TA_LEFT | TA_BASELINE}},
        {180, DT_LEFT, 0, {98, 16, TA_LEFT | TA_BASELINE}},
        {180, DT_RIGHT, 0, {42, 16, TA_LEFT | TA_BASELINE}},
        {270, DT_RIGHT, 0, {46, -2, TA_LEFT | TA_BASELINE}},
        {45, DT_LEFT, 0, {53, 23, TA_CENTER | TA_BASELINE}},
    };
    for (const Case& c : cases) {
        m.Flags = c.Flags;
        // A shift of 1 moves upright left-aligned text from 2 to 3, and right-aligned text from 98
        // - 40 = 58 to 56.
        m.ShadowShift = c.Shift;
        EXPECT_EQ(RotatedTextAnchor(m, c.Angle), c.Anchor) << c.Angle << " " << c.Flags;
    }
}

TEST_F(PbLabelTest, LabelsLieBelowWindowedSiblingsInCreationOrder) {
    QWidget button(&FParent);
    TPbLabel first(&FParent);
    TPbLabel second(&FParent);
    // Qt keeps child widgets in stacking order, lowest first, so a smaller index means further
    // down.
    const QObjectList& stack = FParent.children();
    EXPECT_LT(stack.indexOf(&first), stack.indexOf(&second));
    // The button was created before both labels, so plain creation order would have put it below
    // them.
    EXPECT_LT(stack.indexOf(&second), stack.indexOf(&button));

    QWidget other;
    QWidget otherButton(&other);
    TPbLabel moved;
    // The same rule has to hold for a label that gets its parent later instead of in the
    // constructor.
    moved.setParent(&other);
    EXPECT_LT(other.children().indexOf(&moved), other.children().indexOf(&otherButton));
}

TEST_F(PbLabelTest, FrameControllerSetsTheFrameItShows) {
    // Held by pointer so that it can be destroyed while the label still exists.
    auto controller = std::make_unique<TPbFrameController>();
    controller->SetFrameVisible(true);
    controller->SetFrameStyle(TFrameStyle::fsLowered);
    controller->SetFrameColor(clMaroon);
    controller->SetColor(clSilver);

    TPbLabel label(&FParent);
    // Clears the one bit for the frame sides; the other notifications stay on. Both this and the
    // sides are set before attaching, because attaching applies the controller's values at once.
    label.SetFrameControllerNotifications(kAllFrameControllerNotifications & ~(1u << fcpFrameSides));
    label.SetBorderSides(TSide::sdTop);
    label.SetFrameController(controller.get());
    EXPECT_EQ(label.BorderOuter(), TFrameStyleEx::fsLowered);
    // The excluded property keeps the label's own value while its neighbours are taken over.
    EXPECT_EQ(label.BorderSides(), TSides(TSide::sdTop));
    EXPECT_EQ(label.FlatColor(), clMaroon);
    // No adjustment, so the frame colour is used as the controller gives it.
    EXPECT_EQ(label.FlatColorAdjustment(), 0);
    EXPECT_EQ(label.Color(), clSilver);
    // The highlight is derived from the colour just taken over, not from the label's earlier one.
    EXPECT_EQ(label.BorderHighlight(), LighterColor(clSilver, 100));

    controller.reset();
    // The label must drop its pointer when the controller goes away; otherwise it would keep a
    // dangling one.
    EXPECT_EQ(label.FrameController(), nullptr);
}

// The top row of the text's pixels. Only differences between placements are
// compared, so where the font puts its ink inside the line cancels out.
int InkTop(const QImage& image, TColor background) {
    // Scans downwards, so the first difference found is the topmost ink. An image without any
    // gives -1, which the caller has to rule out before doing sums with it.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != ColorToRGB(background)) return y;
    return -1;
}

TEST_F(PbLabelTest, LayoutPlacesTheTextAtTheTopMiddleOrBottomInsideTheMargin) {
    constexpr int kHeight = 61;
    constexpr int kMargin = 4;
    TPbLabel label(&FParent);
    // Off, because automatic sizing would shrink the label to its text and leave no room to place
    // it in.
    label.SetAutoSize(false);
    label.SetFont(TrueTypeFont());
    label.SetColor(clWhite);
    label.SetCaption(QStringLiteral("Hg"));
    label.resize(80, kHeight);
    const int top = InkTop(Picture(label, clWhite), clWhite);
    ASSERT_GE(top, 0);
    // Free height inside the margins: for a text 14 high it is 61 - 8 - 14 = 39. The text then
    // moves down by 0, half of 39 or 39 pixels from the margin.
    const int spare = kHeight - 2 * kMargin - TextSize(label.Font(), label.Caption()).height();
    // Enough room is demanded that top, middle and bottom are clearly different rows.
    ASSERT_GT(spare, 10);

    label.SetTextMargin(kMargin);
    EXPECT_EQ(InkTop(Picture(label, clWhite), clWhite), top + kMargin);
    label.SetLayout(TLabelLayout::tlCenter);
    EXPECT_EQ(InkTop(Picture(label, clWhite), clWhite), top + kMargin + Div(spare, 2));
    label.SetLayout(TLabelLayout::tlBottom);
    EXPECT_EQ(InkTop(Picture(label, clWhite), clWhite), top + kMargin + spare);

    // A shadow lies below and right of the text: at the bottom the text
    // moves up by its depth so that the shadow stays inside.
    label.SetTextStyle(TTextStyle::tsShadow);
    label.SetShadowDepth(3);
    label.SetLayout(TLabelLayout::tlCenter);
    // Centred text isn't moved by the shadow; only the bottom layout gives way, by the depth of 3.
    EXPECT_EQ(InkTop(Picture(label, clWhite), clWhite), top + kMargin + Div(spare, 2));
    label.SetLayout(TLabelLayout::tlBottom);
    EXPECT_EQ(InkTop(Picture(label, clWhite), clWhite), top + kMargin + spare - 3);
}

TEST_F(PbLabelTest, ObsoleteFrameSidesIsReadAndDropped) {
    TPbLabel label(&FParent);
    label.SetBorderSides(TSide::sdLeft);
    // True means that the name was recognised and its value consumed, which is not the same as
    // applied: the sides stay at sdLeft. An unrecognised name returns false.
    EXPECT_TRUE(label.ReadObsoleteProperty(QStringLiteral("FrameSides"), QVariant(15)));
    EXPECT_EQ(label.BorderSides(), TSides(TSide::sdLeft));
    EXPECT_FALSE(label.ReadObsoleteProperty(QStringLiteral("UseGradients"), QVariant(true)));
}

}  // namespace
}  // namespace qv8
