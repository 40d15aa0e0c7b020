/*
 * Puts a TPbShapeButton through its setters and mouse events and compares the outcome with
 * hand-drawn pictures, event logs and sizes. Many tests start from a fuchsia bitmap with a red
 * square made by MakeSquare; the button builds a raised and a pressed image from it, and Letters
 * turns these into rows of characters to hold against the expected rows. The mouse tests share a
 * fixture whose handlers append to one log, so the order of events is checked too. The painting
 * tests look at what is drawn, including the parent showing through the transparent pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>

#include <string>
#include <vector>

#include "PbTestPicture.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbShapeButton.h"

namespace qv8 {
namespace {

// Fills the bitmaps out to their corners and is treated by the button as see-through. The shape
// colour has to differ from it and from the bevel colours, or the expected pictures could not tell
// them apart.
constexpr TColor kTransparent = clFuchsia;
constexpr TColor kShape = clRed;

// A bitmap of size x size in the transparent colour with a 3 x 3 square of
// the shape colour at (at, at).
void MakeSquare(TBitmap& bitmap, int size, int at) {
    // The choice of at also decides how many rings fit around the square. Size 7 at 2 puts it on
    // pixels 2 to 4 and leaves two pixels on each side, one for a bevel and one that stays
    // transparent; size 9 at 3 has room for a bevel and a border.
    bitmap.SetSize(size, size);
    bitmap.Canvas().Brush().SetColor(kTransparent);
    bitmap.Canvas().FillRect(Rect(0, 0, size, size));
    bitmap.Canvas().Brush().SetColor(kShape);
    // Has to follow the background fill, which would otherwise paint over the square.
    bitmap.Canvas().FillRect(Bounds(at, at, 3, 3));
    bitmap.Canvas().Release();
}

std::vector<std::string> Letters(const TBitmap& bitmap) {
    TLetterPicture picture(bitmap.Width(), bitmap.Height(), kTransparent);
    // The background gets a letter of its own here. In the paint test further down it is left
    // unnamed and comes out as a dot.
    picture.Name(kTransparent, 'T');
    picture.Name(kShape, 'R');
    picture.Name(clBtnHighlight, 'W');
    picture.Name(clBtnShadow, 'S');
    picture.Name(cl3DDkShadow, 'D');
    picture.Image() = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    return picture.Rows();
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos) {
    // Mirrors how Qt reports a left-button drag: a press already counts the button as held, a
    // release no longer does, and a move names no button of its own but still has the left one
    // held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held, Qt::NoModifier);
    // Delivered directly and synchronously, so callers can check the button's state on the next
    // line, and a position outside the widget still reaches it.
    QApplication::sendEvent(&widget, &event);
}

TEST(PbShapeButton, ConstructorDefaults) {
    TPbShapeButton button;
    EXPECT_EQ(button.geometry(), QRect(0, 0, 80, 80));
    for (const char* name : {"AutoSize", "BevelHighlightColor", "BevelShadowColor", "BevelWidth", "BorderStyle",
                             "BorderColor", "PreciseClick", "PreciseShowHint", "CaptionPosition", "CaptionX",
                             "CaptionY"})
        EXPECT_TRUE(IsDefaultPropValue(button, name)) << name;
    EXPECT_TRUE(button.BitmapUp().Empty());
    EXPECT_FALSE(button.HasHitTestMask());
    // Without a mask there is no shape to miss, so even a point far beyond the 80 x 80 control
    // counts as inside.
    EXPECT_TRUE(button.PtInMask(500, 500));
}

TEST(PbShapeButton, BevelWidthAboveTwoStoresTwo) {
    TPbShapeButton button;
    // Moves the width away from 2 first, so that the final 2 must come from the call with 5 and
    // cannot be a value left over from the constructor.
    button.SetBevelWidth(0);
    button.SetBevelWidth(5);
    EXPECT_EQ(button.BevelWidth(), 2);
}

TEST(PbShapeButtonBevel, OneRingUpAndDownImagesFollowTheShapesEdge) {
    TPbShapeButton button;
    button.SetBevelWidth(1);
    button.SetBorderStyle(TBorderStyle::bsNone);
    TBitmap square;
    MakeSquare(square, 7, 2);
    button.SetBitmap(square);
    // The ring lies on pixels 1 to 5 around the square. Highlight runs along the top and left,
    // shadow along the right and bottom, and the shadow takes both shared corners, (5, 1) and (1,
    // 5).
    EXPECT_EQ(Letters(button.BitmapUp()), (std::vector<std::string>{
                                              "TTTTTTT",
                                              "TWWWWST",
                                              "TWRRRST",
                                              "TWRRRST",
                                              "TWRRRST",
                                              "TSSSSST",
                                              "TTTTTTT",
                                          }));
    // The last ring of the pressed image has no lower-right side.
    EXPECT_EQ(Letters(button.BitmapDown()), (std::vector<std::string>{
                                                "TTTTTTT",
                                                "TSSSSTT",
                                                "TSRRRTT",
                                                "TSRRRTT",
                                                "TSRRRTT",
                                                "TTTTTTT",
                                                "TTTTTTT",
                                            }));
}

TEST(PbShapeButtonBevel, BorderIsTheOutermostRing) {
    TPbShapeButton button;
    button.SetBevelWidth(1);
    TBitmap square;
    MakeSquare(square, 9, 3);
    button.SetBitmap(square);
    // The border style is left at its default, which draws the border. The square is on pixels 3
    // to 5, the bevel on 2 to 6 and the border on 1 to 7.
    EXPECT_EQ(Letters(button.BitmapUp()), (std::vector<std::string>{
                                              "TTTTTTTTT",
                                              "TDDDDDDDT",
                                              "TDWWWWSDT",
                                              "TDWRRRSDT",
                                              "TDWRRRSDT",
                                              "TDWRRRSDT",
                                              "TDSSSSSDT",
                                              "TDDDDDDDT",
                                              "TTTTTTTTT",
                                          }));
    // The bevel colours swap sides when pressed, and the inner ring is complete. The border is now
    // the last ring, so it is the one that loses its right and bottom sides.
    EXPECT_EQ(Letters(button.BitmapDown()), (std::vector<std::string>{
                                                "TTTTTTTTT",
                                                "TDDDDDDTT",
                                                "TDSSSSWTT",
                                                "TDSRRRWTT",
                                                "TDSRRRWTT",
                                                "TDSRRRWTT",
                                                "TDWWWWWTT",
                                                "TTTTTTTTT",
                                                "TTTTTTTTT",
                                            }));
}

TEST(PbShapeButtonBevel, NoBevelAndNoBorderCopyTheBitmap) {
    TPbShapeButton button;
    button.SetBevelWidth(0);
    button.SetBorderStyle(TBorderStyle::bsNone);
    TBitmap square;
    MakeSquare(square, 5, 1);
    button.SetBitmap(square);
    EXPECT_EQ(button.BitmapUp().Image(), square.Image());
    EXPECT_EQ(button.BitmapDown().Image(), square.Image());
}

TEST(PbShapeButtonBevel, HighlightInTheTransparentColourIsDarkenedToStayVisible) {
    TPbShapeButton button;
    button.SetBevelWidth(1);
    button.SetBorderStyle(TBorderStyle::bsNone);
    button.SetBevelHighlightColor(kTransparent);
    TBitmap square;
    MakeSquare(square, 7, 2);
    button.SetBitmap(square);
    // Pixel (1, 1) is the top-left corner of the bevel, a highlight pixel. Drawn in plain fuchsia
    // it would count as transparent and vanish from the shape.
    EXPECT_EQ(PixelAt(button.BitmapUp().Image(), 1, 1), DarkerColor(kTransparent, 1));
    // Guards the check above, which would prove nothing if darkening gave the same colour back.
    EXPECT_NE(DarkerColor(kTransparent, 1), kTransparent);
}

TEST(PbShapeButtonBevel, EmptyBitmapClearsTheImages) {
    TPbShapeButton button;
    TBitmap square;
    MakeSquare(square, 7, 2);
    button.SetBitmap(square);
    // Makes sure there are images to clear, so the checks below cannot pass merely because none
    // were built.
    ASSERT_FALSE(button.BitmapUp().Empty());
    button.SetBitmap(TBitmap());
    EXPECT_TRUE(button.BitmapUp().Empty());
    EXPECT_TRUE(button.BitmapDown().Empty());
}

TEST(PbShapeButtonMask, HitTestFollowsTheRaisedImage) {
    TPbShapeButton button;
    button.SetBevelWidth(1);
    button.SetBorderStyle(TBorderStyle::bsNone);
    TBitmap square;
    MakeSquare(square, 7, 2);
    button.SetBitmap(square);
    ASSERT_TRUE(button.HasHitTestMask());
    // The point (5, 5) shows which image the mask comes from: it is a shadow pixel in the raised
    // image but transparent in the pressed one. The control measures 11 x 11 here, so (9, 9) is on
    // the control yet outside the 7 x 7 mask.
    const std::vector<std::pair<QPoint, bool>> points{
        {{3, 3}, true},  {{1, 1}, true},  {{5, 5}, true},   // shape and bevel
        {{0, 0}, false}, {{6, 3}, false}, {{3, 6}, false},  // transparent
        {{7, 3}, false}, {{-1, 3}, false}, {{9, 9}, false},  // beyond the mask (the control is larger)
    };
    for (const auto& [point, inside] : points)
        EXPECT_EQ(button.PtInMask(point.x(), point.y()), inside) << point.x() << "," << point.y();
    // The mask itself still excludes (0, 0), as checked above; with precise clicking off, HitTest
    // no longer consults it for the answer.
    button.SetPreciseClick(false);
    EXPECT_TRUE(button.HitTest(0, 0));
}

class PbShapeButtonMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Button.SetBevelWidth(1);
        Button.SetBorderStyle(TBorderStyle::bsNone);
        TBitmap square;
        MakeSquare(square, 7, 2);
        Button.SetBitmap(square);
        Button.SetOnClick([this](QObject*) { Log.push_back("click"); });
        Button.SetOnMouseDown([this](QObject*, TMouseButton, TShiftState, int, int) { Log.push_back("down"); });
        Button.SetOnMouseUp([this](QObject*, TMouseButton, TShiftState, int, int) { Log.push_back("up"); });
        Parent.resize(40, 40);
        Parent.show();
    }

    // Declared before Button and so destroyed after it. The button detaches from its parent in its
    // own destructor, and the parent does not try to delete a member it never allocated.
    QWidget Parent;
    TPbShapeButton Button{&Parent};
    std::vector<std::string> Log;
};

TEST_F(PbShapeButtonMouseTest, SequencesClickOnlyWhenPressAndReleaseAreInTheShape) {
    constexpr auto press = QEvent::MouseButtonPress;
    constexpr auto move = QEvent::MouseMove;
    constexpr auto release = QEvent::MouseButtonRelease;
    // One gesture: the steps are sent in order, and Log is the exact sequence of handler calls
    // expected. A press on a transparent pixel gives no "down", yet its release still gives "up".
    struct TCase {
        const char* Name;
        bool PreciseClick;
        std::vector<std::pair<QEvent::Type, QPoint>> Steps;
        std::vector<std::string> Log;
    };
    // With a 7 x 7 bitmap the control is 11 pixels wide, so x = 11 in the last case is the first
    // column outside it. The click is lost there even though the transparent pixels count as part
    // of the button.
    const std::vector<TCase> cases{
        {"in shape", true, {{press, {3, 3}}, {release, {3, 3}}}, {"down", "up", "click"}},
        {"press on transparent pixel", true, {{press, {0, 0}}, {release, {0, 0}}}, {"up"}},
        {"release on transparent pixel", true, {{press, {3, 3}}, {move, {0, 0}}, {release, {0, 0}}}, {"down", "up"}},
        {"back into shape", true, {{press, {3, 3}}, {move, {0, 0}}, {move, {4, 4}}, {release, {4, 4}}},
         {"down", "up", "click"}},
        {"imprecise, transparent pixel", false, {{press, {0, 0}}, {release, {0, 0}}}, {"down", "up", "click"}},
        {"imprecise, release outside", false, {{press, {0, 0}}, {release, {11, 3}}}, {"down", "up"}},
    };
    for (const TCase& test : cases) {
        // The same button serves all cases, so the log is emptied and the click mode set anew for
        // each one.
        Log.clear();
        Button.SetPreciseClick(test.PreciseClick);
        for (const auto& [type, pos] : test.Steps) SendMouse(Button, type, pos);
        EXPECT_EQ(Log, test.Log) << test.Name;
        // Also guarantees that the next case starts from a raised button.
        EXPECT_EQ(Button.State(), TButtonState::bsUp) << test.Name;
    }
}

TEST_F(PbShapeButtonMouseTest, PressedStateFollowsThePointerOverTheShape) {
    SendMouse(Button, QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(Button.State(), TButtonState::bsDown);
    // The pixel (6, 6) is transparent but still within the control, so it is the shape, not the
    // control's edge, that raises the button.
    SendMouse(Button, QEvent::MouseMove, {6, 6});
    EXPECT_EQ(Button.State(), TButtonState::bsUp);
    // A shadow pixel at the lower-left corner of the bevel: the bevel belongs to the shape. No new
    // press is needed, since the move still has the left button held.
    SendMouse(Button, QEvent::MouseMove, {1, 5});
    EXPECT_EQ(Button.State(), TButtonState::bsDown);
}

TEST_F(PbShapeButtonMouseTest, HintIsSwitchedOffOutsideTheShapeAndRestoredInside) {
    Button.SetShowHint(true);
    SendMouse(Button, QEvent::MouseMove, {0, 0});
    EXPECT_FALSE(Button.ShowHint());
    SendMouse(Button, QEvent::MouseMove, {3, 3});
    EXPECT_TRUE(Button.ShowHint());
    // Switching the hint off and on again must not make the button take the setting from its
    // parent.
    EXPECT_FALSE(Button.ParentShowHint());
}

TEST_F(PbShapeButtonMouseTest, DisabledButtonNeverGoesDown) {
    Button.setEnabled(false);
    SendMouse(Button, QEvent::MouseButtonPress, {3, 3});
    SendMouse(Button, QEvent::MouseButtonRelease, {3, 3});
    // Not even "up" is logged, unlike a press and release on a transparent pixel of an enabled
    // button.
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Button.State(), TButtonState::bsUp);
}

TEST(PbShapeButtonPaint, ShapeIsDrawnOverTheParentAndShiftedWhilePressed) {
    QWidget parent;
    parent.resize(12, 12);
    // Lets the parent paint its lime background, which must then show through wherever the
    // button's image is transparent.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, ToQColor(clLime));
    parent.setPalette(palette);
    TPbShapeButton button(&parent);
    button.SetBevelWidth(1);
    button.SetBorderStyle(TBorderStyle::bsNone);
    TBitmap square;
    MakeSquare(square, 7, 2);
    button.SetBitmap(square);
    button.move(2, 2);
    EXPECT_EQ(button.size(), QSize(11, 11));

    auto letters = [&] {
        TLetterPicture picture(12, 12, clLime);
        picture.Name(kShape, 'R');
        picture.Name(clBtnHighlight, 'W');
        picture.Name(clBtnShadow, 'S');
        // Grabbing the parent renders its children with it, so the picture shows the button
        // composed over the lime without a window on the screen.
        picture.Image() = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<std::string> rows = picture.Rows();
        // Keeps rows 2 to 9 of the parent. The button starts at row 2, so the first row returned
        // is the button's own top row.
        return std::vector<std::string>(rows.begin() + 2, rows.begin() + 10);
    };
    EXPECT_EQ(letters(), (std::vector<std::string>{
                             "............",
                             "...WWWWS....",
                             "...WRRRS....",
                             "...WRRRS....",
                             "...WRRRS....",
                             "...SSSSS....",
                             "............",
                             "............",
                         }));
    // No release follows, so the button is still down when the second picture is taken.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    // The pressed image is drawn one pixel further right and down: its top-left shadow pixel, (1,
    // 1) in the bitmap, moves from (3, 3) to (4, 4) on the parent.
    EXPECT_EQ(letters(), (std::vector<std::string>{
                             "............",
                             "............",
                             "....SSSS....",
                             "....SRRR....",
                             "....SRRR....",
                             "....SRRR....",
                             "............",
                             "............",
                         }));
}

// Paints onto a canvas of the test's choosing.
class TCanvasShapeButton : public TPbShapeButton {
public:
    using TPbShapeButton::Paint;
};

// A disabled button keeps its raised image and greys its caption, as a
// disabled edit greys its text.
TEST(PbShapeButtonPaint, DisabledButtonKeepsItsImageAndGreysItsCaption) {
    TCanvasShapeButton button;
    TBitmap square;
    MakeSquare(square, 7, 2);
    button.SetBitmap(square);
    const auto onWhite = [&button] {
        QImage image(button.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Passing DrawChildren alone leaves out the window background, so the white fill stays
        // visible around the shape.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Taken before a caption is set, so that the comparison covers the image alone.
    const QImage enabledImage = onWhite();
    button.setEnabled(false);
    EXPECT_EQ(onWhite(), enabledImage);

    button.SetCaption(QStringLiteral("U01"));
    TFont font = button.Font();
    font.SetColor(clNavy);
    button.SetFont(font);
    // Reads the font colour that Paint leaves behind on the canvas, which avoids searching for
    // text pixels in the rendered image.
    const auto captionColour = [&button] {
        QImage image(button.size(), QImage::Format_RGB32);
        TCanvas canvas(image);
        button.Paint(canvas);
        return canvas.Font().Color();
    };
    EXPECT_EQ(captionColour(), clGrayText);
    // The navy returns, so greying affects the drawing and does not overwrite the button's own
    // font.
    button.setEnabled(true);
    EXPECT_EQ(captionColour(), clNavy);
}

TEST(PbShapeButton, AutoSizeFitsTheBitmapAndFourPixels) {
    TPbShapeButton button;
    TBitmap wide;
    wide.SetSize(1209, 40);
    button.SetBevelWidth(0);
    button.SetBorderStyle(TBorderStyle::bsNone);
    button.SetBitmap(wide);
    // Each side grows by four: 1209 + 4 = 1213 and 40 + 4 = 44. The extra is there even with no
    // bevel and no border.
    EXPECT_EQ(button.size(), QSize(1213, 44));
    button.SetAutoSize(false);
    button.SetBounds(0, 0, 30, 20);
    EXPECT_EQ(button.size(), QSize(30, 20));
}

TEST(PbShapeButton, CaptionXYSwitchesToTheFixedPointOnlyOnAChange) {
    TPbShapeButton button;
    // The coordinate is 0 already, so this is no change and the caption stays centred.
    button.SetCaptionX(0);
    EXPECT_EQ(button.CaptionPosition(), TPbCaptionPosition::cpCentered);
    button.SetCaptionX(14);
    EXPECT_EQ(button.CaptionPosition(), TPbCaptionPosition::cpXY);
    EXPECT_EQ(button.CaptionX(), 14);
    EXPECT_EQ(button.CaptionY(), 0);
    button.SetCaptionPosition(TPbCaptionPosition::cpCentered);
    // Still 14 from before: centring kept the stored coordinate, so setting it again changes
    // nothing and does not switch the position back.
    button.SetCaptionX(14);
    EXPECT_EQ(button.CaptionPosition(), TPbCaptionPosition::cpCentered);
}

TEST(PbShapeButton, LoadingKeepsTheStoredImagesAndMasksBothShapes) {
    TBitmap square;
    MakeSquare(square, 7, 2);
    TBitmap storedUp;
    MakeSquare(storedUp, 7, 3);  // a different shape, to tell the two apart
    TPbShapeButton button;
    // Must precede the setters, so that the bitmap does not replace the stored image with one
    // built from it; Loaded then prepares the mask.
    button.SetLoading(true);
    button.SetBitmap(square);
    button.SetBitmapUp(storedUp);
    button.Loaded();
    EXPECT_EQ(button.BitmapUp().Image(), storedUp.Image());
    EXPECT_TRUE(button.PtInMask(2, 2));  // solid only in the bitmap
    EXPECT_TRUE(button.PtInMask(5, 5));  // solid only in the stored image
    // Transparent in both pictures, so the mask contains no bevel or border ring around either
    // square.
    EXPECT_FALSE(button.PtInMask(1, 1));
}

}  // namespace
}  // namespace qv8
