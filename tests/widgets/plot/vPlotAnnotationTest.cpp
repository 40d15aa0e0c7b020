/*
 * Tests a plot annotation's geometry, painting, mouse handling and storage against a fake host,
 * without a real plot. The first fixture builds two axes, a channel bound to them by name, a data
 * view and one annotation, all sharing one host that records events. A test sets coordinates in
 * percent or axis units, calls Paint, and then checks pixels of an in-memory image, rectangles,
 * hits or the recorded events. Painting comes before hit and drag checks, because those are made
 * against the figure as last drawn. The second fixture keeps a list of annotations that the file
 * loader fills through a callback, and feeds it good and damaged files.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "ErrorOf.h"
#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotAnnotationFile.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;
using testing::TFakePlotHost;

// A plot with select mode, the annotation clipping switch, one picture in
// each image list, and a log of the annotation events.
class TAnnotationHost : public TFakePlotHost {
public:
    // Both switches are plain fields that the overrides below read on each call, so a test can
    // flip them between two checks without rebuilding anything.
    bool SelectMode = true;
    bool ClipAnnotations = false;
    std::vector<int> ImageListsDrawn;
    bool ToolbarSelectActive() const override { return SelectMode; }
    bool ClipAnnotationsToAxes() const override { return ClipAnnotations; }
    int ImageListCount(int) const override { return 1; }
    int ImageListWidth(int) const override { return 8; }
    // Only the list number is kept, since the tests ask which list a picture came from and not
    // where it was drawn.
    void DrawImageListPicture(TCanvas&, int list, int, int, int, bool) override { ImageListsDrawn.push_back(list); }
    void DoAnnotationCoordinatesChange(TvPlotObject*) override { Record("Coordinates"); }
    void DoAnnotationMoveUser(TvPlotObject*) override { Record("MoveUser"); }
    void DoAnnotationResizeUser(TvPlotObject*) override { Record("ResizeUser"); }
    void DoAnnotationCoordinatesChangeFinished(TvPlotObject*) override { Record("Finished"); }
    void Record(const std::string& what) { AnnotationEvents.push_back(what); }
    // Coordinate and drag events in the order they arrive. The drag tests clear this list after
    // their setup, because the coordinate setters add to it as well.
    std::vector<std::string> AnnotationEvents;
};

// QRgb is laid out as alpha, red, green, blue, and an RGB32 image reports opaque pixels, so the
// alpha byte must be FF for an exact comparison with At. Red is the annotation's brush, green its
// pen and black the background.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// The data view covers pixels 0..120 both ways; the channel's X axis shows
// 0..200 over pixels 0..100 and its Y axis 0..100 over pixels 100..0, so
// percent and axis units differ.
class vPlotAnnotationTest : public ::testing::Test {
protected:
    // The canvas is constructed on the image, so FImage has to be declared before FCanvas. At 140
    // pixels the image is 20 wider than the data view, which leaves room to see drawing that
    // spills over.
    vPlotAnnotationTest() : FImage(140, 140, QImage::Format_RGB32), FCanvas(FImage) {
        FX = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FX->SetHorizontal(true);
        // The arguments are a minimum and a length, not a minimum and a maximum. With 200 units
        // over 100 pixels, one pixel is two units here, but about 0.83 percent in the data view.
        FX->SetMinSpan(0, 200);
        FX->SetDrawRect({0, 100, 100, 120});
        // The pixel range comes from the draw rectangle and is worked out here, so this call has
        // to follow the changes to range and rectangle.
        FX->UpdateScaleRect(FHost.MeasureCanvas());
        FY = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FY->SetMinSpan(0, 100);
        FY->SetDrawRect({0, 0, 10, 100});
        FY->UpdateScaleRect(FHost.MeasureCanvas());
        FChannel = Make<TvXYPlotChannel>();
        FChannel->SetName("Channel 1");
        FChannel->SetXAxisName("X-Axis 1");
        FChannel->SetYAxisName("Y-Axis 1");
        FHost.ChannelList.push_back(FChannel.get());
        FView = Make<TvPlotDataView>();
        FView->SetDrawRect({0, 0, 120, 120});
        FAnnotation = Make<TvPlotAnnotation>();
        FAnnotation->SetDataView(FView.get());
        // The case differs from the channel's own name on purpose: the lookup by name has to
        // ignore case for the channel tests to find it.
        FAnnotation->SetChannelName("channel 1");
        FAnnotation->SetPenColor(clLime);
        FAnnotation->SetBrushColor(clRed);
        // Drops the events caused by this setup, so that a test counts only what it triggers
        // itself.
        FHost.Clear();
    }

    template <typename T>
    std::unique_ptr<T> Make() {
        // The four recorders log the object's notifications in the host under the given names,
        // which is what FHost.Count looks up later.
        return std::make_unique<T>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                   FHost.Recorder("Remove"), FHost.Recorder("Rename"));
    }
    void Paint() {
        // The image is wiped first, so a pixel left by an earlier Paint in the same test cannot
        // satisfy or spoil a check.
        FImage.fill(Qt::black);
        FAnnotation->Draw(FCanvas, clBlack);
    }
    QRgb At(int x, int y) const { return FImage.pixel(x, y); }
    // Sets a figure given by centre and size, in whatever units the annotation's references select
    // at the time of painting. Y grows upward: in the data view 10 percent is pixel 108 and 90
    // percent is pixel 12.
    void Box(TvPlotAnnotationStyle style, double x, double y, double w, double h) {
        FAnnotation->SetStyle(style);
        FAnnotation->SetX(x);
        FAnnotation->SetY(y);
        FAnnotation->SetWidth(w);
        FAnnotation->SetHeight(h);
    }
    // The mouse helpers pass the same point for both coordinate pairs. A drag is Press, then Move,
    // then Release, and the annotation keeps the drag state between the calls.
    void Press(int x, int y) { FAnnotation->vMouseDown(TMouseButton::mbLeft, {}, x, y, x, y, nullptr); }
    void Move(int x, int y) {
        TvHintData hint;
        FAnnotation->vMouseMove(hint, {}, x, y, x, y, false);
    }
    void Release(int x, int y) { FAnnotation->vMouseUp(TMouseButton::mbLeft, {}, x, y, x, y, false, nullptr); }

    // Members are destroyed in reverse order, so the host, declared first, outlives the axes,
    // channel, view and annotation that were given its address.
    TAnnotationHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotXAxis> FX;
    std::unique_ptr<TvPlotYAxis> FY;
    std::unique_ptr<TvXYPlotChannel> FChannel;
    std::unique_ptr<TvPlotDataView> FView;
    std::unique_ptr<TvPlotAnnotation> FAnnotation;
};

TEST_F(vPlotAnnotationTest, EachCoordinateTakesTheFrameItsReferenceChooses) {
    struct Case {
        TvPlotReferenceType reference;
        TvPlotReferenceIndividual positionX;
        TvPlotReferenceIndividual positionY;
        bool xChannel, yChannel;
    };
    // The first four cases leave the individual references on auto, so the common reference
    // decides. The last two override one coordinate each, which must win over the common reference
    // and leave the other coordinate alone.
    for (const Case c : {Case{iprtDataView, ipriAuto, ipriAuto, false, false},
                         Case{iprtChannel, ipriAuto, ipriAuto, true, true},
                         Case{iprtXChannelYDataView, ipriAuto, ipriAuto, true, false},
                         Case{iprtXDataViewYChannel, ipriAuto, ipriAuto, false, true},
                         Case{iprtDataView, ipriChannel, ipriAuto, true, false},
                         Case{iprtChannel, ipriAuto, ipriDataView, true, false}}) {
        SCOPED_TRACE(std::to_string(c.reference) + " " + std::to_string(c.positionX) + " " +
                     std::to_string(c.positionY));
        FAnnotation->SetReference(c.reference);
        FAnnotation->SetReferencePositionX(c.positionX);
        FAnnotation->SetReferencePositionY(c.positionY);
        // The two frames give clearly different pixels: 50 is pixel 25 on the X axis but pixel 60
        // in the view. For Y, 25 is pixel 75 on the axis and pixel 90 in the view.
        EXPECT_EQ(FAnnotation->PositionXToPixels(50),
                  c.xChannel ? FX->PositionToPixels(50) : FView->PositionPercentToPixelsX(50));
        EXPECT_EQ(FAnnotation->PositionYToPixels(25),
                  c.yChannel ? FY->PositionToPixels(25) : FView->PositionPercentToPixelsY(25));
        // Pixels are whole numbers, so the way back may be off by a fraction of a pixel's worth of
        // units. The tolerance of 1 is half a pixel on the X axis and a little over one pixel in
        // the view.
        EXPECT_NEAR(FAnnotation->PixelsXToPosition(FAnnotation->PositionXToPixels(50)), 50, 1);
    }
}

TEST_F(vPlotAnnotationTest, SizesConvertThroughTheirOwnFrames) {
    // Only the width is switched to the channel. The height stays in percent of the view, which
    // shows that the two sizes pick their frames independently.
    FAnnotation->SetReferenceSizeX(ipriChannel);
    EXPECT_EQ(FAnnotation->SizeXToPixels(40), 20);  // 200 units over 100 pixels
    EXPECT_EQ(FAnnotation->SizeYToPixels(50), 60);  // half of the 120 pixel view
    EXPECT_NEAR(FAnnotation->PixelsToSizeX(20), 40, 1e-9);
    EXPECT_NEAR(FAnnotation->PixelsToSizeY(60), 50, 1e-9);
}

TEST_F(vPlotAnnotationTest, DataViewFigureStaysWhileChannelFigureFollowsItsAxes) {
    FAnnotation->SetX(50);
    FAnnotation->SetY(50);
    const int before = FAnnotation->PositionXToPixels(50);
    // Shifts the axis to 20..220, so 50 moves from pixel 25 to pixel 15. The figure is still tied
    // to the data view and has to stay at pixel 60.
    FX->SetMin(20);
    FX->UpdateScaleRect(FHost.MeasureCanvas());
    EXPECT_EQ(FAnnotation->PositionXToPixels(50), before);
    FAnnotation->SetReference(iprtChannel);
    EXPECT_EQ(FAnnotation->PositionXToPixels(50), FX->PositionToPixels(50));
    // Guards against a conversion that returns the same pixel for any input, such as the 0 given
    // when no channel is found; the equality above would not rule that out in general.
    EXPECT_NE(FAnnotation->PositionXToPixels(50), FAnnotation->PositionXToPixels(70));
}

TEST_F(vPlotAnnotationTest, ACentredRectangleIsDrawnWithItsPenAndBrush) {
    Box(ipasRectangle, 50, 50, 20, 20);  // pixels 48..72 both ways
    Paint();
    EXPECT_TRUE(FAnnotation->Showing());
    // 20 percent of 120 pixels is 24, and half of it on each side of the centre at 60 gives
    // 48..72.
    EXPECT_EQ(FAnnotation->DrawRect(), (TRect{48, 48, 72, 72}));
    EXPECT_EQ(At(60, 60), kRed);
    // The pen runs along the rectangle's left edge at 48, so that pixel is green while its
    // neighbour at 47 is still background.
    EXPECT_EQ(At(48, 60), kGreen);
    EXPECT_EQ(At(47, 60), kBlack);
    EXPECT_TRUE(FAnnotation->HitTest(60, 60));
    EXPECT_TRUE(FAnnotation->HitTest(46, 46));  // the top-left grip reaches out
}

TEST_F(vPlotAnnotationTest, AFigureOutsideTheDataViewIsNeitherDrawnNorHit) {
    // 150 percent is pixel 180, and a width of 10 percent reaches only 6 pixels to each side, so
    // the whole figure lies past the view's right edge at 120.
    Box(ipasRectangle, 150, 50, 10, 10);
    Paint();
    EXPECT_FALSE(FAnnotation->Showing());
    // A hit at the figure's own position must fail as well, so a figure that is not showing cannot
    // catch clicks.
    EXPECT_FALSE(FAnnotation->HitTest(FAnnotation->PositionXToPixels(150), 60));
    for (int x = 0; x < 140; x += 7) EXPECT_EQ(At(x, 60), kBlack);
}

TEST_F(vPlotAnnotationTest, WithoutItsChannelAChannelFigureIsNotDrawn) {
    Box(ipasRectangle, 50, 50, 20, 20);
    FAnnotation->SetReference(iprtChannel);
    // No channel has this name, so the lookup yields nothing. The figure is then skipped and the
    // conversions return 0 in both directions instead of failing.
    FAnnotation->SetChannelName("Nothing");
    Paint();
    EXPECT_FALSE(FAnnotation->Showing());
    EXPECT_EQ(FAnnotation->PositionXToPixels(50), 0);
    EXPECT_EQ(FAnnotation->PixelsYToPosition(30), 0);
}

TEST_F(vPlotAnnotationTest, ClippingToTheAxesAppliesOnlyToChannelFrames) {
    struct Case {
        TvPlotReferenceType reference;
        bool clipToAxes;
        // The expected result. Clipping happens when either the annotation's own switch or the
        // plot's switch is on, but only if both coordinates belong to the channel; the mixed
        // reference in the last case stays unclipped.
        bool plotClips;
        bool clipped;
    };
    // Pixels 104..116 lie in the data view, right of the X axis's end (100).
    for (const Case c : {Case{iprtDataView, true, true, false}, Case{iprtChannel, false, false, false},
                         Case{iprtChannel, true, false, true}, Case{iprtChannel, false, true, true},
                         Case{iprtXDataViewYChannel, false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.reference) + " " + std::to_string(c.clipToAxes) + " " +
                     std::to_string(c.plotClips));
        FAnnotation->SetReference(c.reference);
        FAnnotation->SetClipToAxes(c.clipToAxes);
        FHost.ClipAnnotations = c.plotClips;
        FAnnotation->SetStyle(ipasRectangle2);
        const bool xChannel = c.reference == iprtChannel;
        // Both unit pairs give nearly the same pixels: 180 and 236 on the axis are 90 and 118,
        // while 75 and 98 percent are 90 and about 118. The rectangle therefore crosses the axis
        // end at 100 in each case.
        FAnnotation->SetX(xChannel ? 180 : 75);
        FAnnotation->SetX2(xChannel ? 236 : 98);
        FAnnotation->SetY(40);
        FAnnotation->SetY2(60);
        Paint();
        EXPECT_TRUE(FAnnotation->Showing());
        // The middle of the figure is taken from the converted corners because it depends on the
        // frame: pixel 50 with the channel's Y axis, pixel 60 with the data view.
        const int y = (FAnnotation->PositionYToPixels(40) + FAnnotation->PositionYToPixels(60)) / 2;
        EXPECT_EQ(At(110, y), c.clipped ? kBlack : kRed);
        // Pixel 95 lies inside the axis and inside the figure, so it is red with or without
        // clipping. This shows that clipping cuts the figure and does not drop it.
        EXPECT_EQ(At(95, y), kRed);
    }
}

TEST_F(vPlotAnnotationTest, ATextBoxGrowsByItsOuterMarginAndHasNoGrips) {
    FAnnotation->SetStyle(ipasTextBox);
    FAnnotation->SetText("Note");
    FAnnotation->SetOuterMargin(4);
    FAnnotation->SetX(50);
    FAnnotation->SetY(50);
    Paint();
    // The text has to be measured in the annotation's own font, or the expected box would not
    // match. The added 8 is the outer margin of 4 on both sides.
    FCanvas.Font() = FAnnotation->Font();
    const int w = FCanvas.TextWidth("Note") + 8;
    const int h = FCanvas.TextHeight("Note") + 8;
    // The right and bottom edges are written as left plus w and top plus h, because halving an odd
    // size loses a pixel and a symmetric formula would then miss by one.
    EXPECT_EQ(FAnnotation->ClickRect(), (TRect{60 - w / 2, 60 - h / 2, 60 - w / 2 + w, 60 - h / 2 + h}));
    for (const TRect& grip : FAnnotation->Grips()) EXPECT_TRUE(grip.IsEmpty());
    // Left aligned, the box starts a margin of "A" widths right of the anchor.
    FAnnotation->SetTextHorzAlignment(iahLeft);
    FAnnotation->SetTextHorzMargin(0);
    Paint();
    // The two halves cancel out, so the box begins exactly at the anchor, pixel 60, now that the
    // margin is 0.
    EXPECT_EQ(FAnnotation->ClickRect().Left, 60 - w / 2 + w / 2);
}

TEST_F(vPlotAnnotationTest, OutsideSelectModeClicksPassThrough) {
    Box(ipasRectangle, 50, 50, 20, 20);
    Paint();
    // The switch is read at the time of the hit test, so no new Paint is needed between the
    // checks.
    FHost.SelectMode = false;
    EXPECT_FALSE(FAnnotation->HitTest(60, 60));
    FAnnotation->SetSelectModeOnlyInteraction(false);
    EXPECT_TRUE(FAnnotation->HitTest(60, 60));
}

TEST_F(vPlotAnnotationTest, PicturesComeFromTheChosenImageList) {
    FAnnotation->SetStyle(ipasImage);
    FAnnotation->SetX(50);
    FAnnotation->SetY(50);
    // Numbers 0 and 1 pick their own lists, while 2, 5 and -1 all end up at list 2. An index out
    // of range thus still draws a picture.
    for (const int index : {0, 1, 2, 5, -1}) {
        FAnnotation->SetImageListIndex(index);
        Paint();
    }
    EXPECT_EQ(FHost.ImageListsDrawn, (std::vector<int>{0, 1, 2, 2, 2}));
    // The picture is 8 pixels wide and centred on pixel 60, which gives 56..64.
    EXPECT_EQ(FAnnotation->ClickRect(), (TRect{56, 56, 64, 64}));
}

TEST_F(vPlotAnnotationTest, APolygonNeedsTwoPoints) {
    FAnnotation->SetStyle(ipasPolygon);
    // Clears the events of the style change, so the count below covers only the added points,
    // which are expected to raise no Change.
    FHost.Clear();
    FAnnotation->PolyPointAdd(10, 10);
    Paint();
    EXPECT_FALSE(FAnnotation->Showing());
    FAnnotation->PolyPointAdd(10, 50);
    FAnnotation->PolyPointAdd(50, 50);
    EXPECT_EQ(FHost.Count("Change"), 0);
    Paint();
    EXPECT_TRUE(FAnnotation->Showing());
    // The slanted side runs close to the line x + y = 120. This point sums to 90 and lies inside;
    // the next one sums to 155 and lies outside, though still within the triangle's bounding box.
    EXPECT_EQ(At(20, 70), kRed);  // inside the triangle (10,108) (10,60) (60,60)
    EXPECT_EQ(At(55, 100), kBlack);
    EXPECT_EQ(FAnnotation->PolyPoint(2).X, 50);
    FAnnotation->PolyPointsClear();
    EXPECT_EQ(FAnnotation->PolyPointsCount(), 0);
    // Reading a point of the emptied list raises an error with the index in its text, and ErrorOf
    // turns it into a string to compare.
    EXPECT_EQ(ErrorOf([&] { FAnnotation->PolyPoint(0); }), "List index out of bounds (0)");
}

TEST_F(vPlotAnnotationTest, LinesShowButAreNeverHit) {
    FAnnotation->SetStyle(ipasLine);
    FAnnotation->SetX(10);
    FAnnotation->SetY(50);
    FAnnotation->SetX2(90);
    FAnnotation->SetY2(50);
    Paint();
    EXPECT_EQ(At(60, 60), kGreen);
    EXPECT_FALSE(FAnnotation->HitTest(60, 60));
    // This style uses only X and spans the height of the view: 10 percent is pixel 12, and the
    // line is found near the top at y = 5.
    FAnnotation->SetStyle(ipasLineX);
    Paint();
    EXPECT_EQ(At(12, 5), kGreen);
    // The line can be hit a little to its side. A distance of 3 pixels counts and 6 does not.
    EXPECT_TRUE(FAnnotation->HitTest(15, 5));
    EXPECT_FALSE(FAnnotation->HitTest(18, 5));
}

TEST_F(vPlotAnnotationTest, ReversedAxesExchangeTheAnchor) {
    Box(ipasRectangle, 25, 10, 10, 10);
    FAnnotation->SetXYAxesReversed(true);
    Paint();
    // X runs up the view (25 % is pixel 90), Y across it (10 % is pixel 12).
    EXPECT_EQ(At(12, 90), kRed);
    // Width and height are both 10 percent, or 12 pixels, so the square reaches 6 pixels to each
    // side of the point (12, 90).
    EXPECT_EQ(FAnnotation->DrawRect(), (TRect{6, 84, 18, 96}));
}

TEST_F(vPlotAnnotationTest, DraggingTheBottomRightGripKeepsTheOppositeCorner) {
    Box(ipasRectangle, 50, 50, 20, 20);  // pixels 48..72
    FAnnotation->SetUserCanSize(true);
    // The tests that expect a grip or a move to start set both the permission and the selection
    // before painting.
    FAnnotation->SetUserSelected(true);
    Paint();
    FHost.AnnotationEvents.clear();
    Press(72, 72);
    EXPECT_EQ(FAnnotation->SelectStyle(), TvPlotAnnotation::TvPlotAnnotationSelectStyle::ipassSizeBottomRight);
    Move(84, 84);
    // The top left corner stays at 48 while the bottom right goes to 84. The size becomes 36
    // pixels or 30 percent, and the centre moves to 66, which is 55 percent across but 45 percent
    // up, as Y grows upward.
    EXPECT_NEAR(FAnnotation->X(), 55, 1e-9);
    EXPECT_NEAR(FAnnotation->Y(), 45, 1e-9);
    EXPECT_NEAR(FAnnotation->Width(), 30, 1e-9);
    EXPECT_NEAR(FAnnotation->Height(), 30, 1e-9);
    Paint();
    EXPECT_EQ(FAnnotation->DrawRect(), (TRect{48, 48, 84, 84}));
    Release(84, 84);
    const auto& events = FHost.AnnotationEvents;
    // One Move gives one ResizeUser, and the Finished event comes last, on release. A drag that
    // starts and ends on the figure still counts as one click.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ResizeUser"), 1);
    EXPECT_EQ(events.back(), "Finished");
    EXPECT_EQ(FHost.Count("Click"), 1);
}

TEST_F(vPlotAnnotationTest, MovingACornerFigureMovesBothCorners) {
    FAnnotation->SetStyle(ipasRectangle2);
    FAnnotation->SetX(10);
    FAnnotation->SetY(90);
    FAnnotation->SetX2(30);
    FAnnotation->SetY2(70);
    FAnnotation->SetUserCanMove(true);
    FAnnotation->SetUserSelected(true);
    Paint();
    FHost.AnnotationEvents.clear();
    // The corners are at pixels 12 and 36 both ways, so this is the middle, clear of the corner
    // grips, and the press picks a move and not a resize.
    Press(24, 24);
    EXPECT_EQ(FAnnotation->SelectStyle(), TvPlotAnnotation::TvPlotAnnotationSelectStyle::ipassMove);
    Move(36, 12);  // 10 % right, 10 % up
    EXPECT_NEAR(FAnnotation->X(), 20, 1e-9);
    EXPECT_NEAR(FAnnotation->X2(), 40, 1e-9);
    EXPECT_NEAR(FAnnotation->Y(), 100, 1e-9);
    EXPECT_NEAR(FAnnotation->Y2(), 80, 1e-9);
    EXPECT_EQ(std::count(FHost.AnnotationEvents.begin(), FHost.AnnotationEvents.end(), "MoveUser"), 1);
    // Without a press that chose a drag nothing moves.
    Release(36, 12);
    FAnnotation->SetUserCanMove(false);
    Paint();
    // The figure now covers pixels 24..48 across and 0..24 down, so this press does land on it,
    // and only the missing permission keeps it in place.
    Press(40, 20);
    Move(60, 20);
    Release(60, 20);
    EXPECT_NEAR(FAnnotation->X(), 20, 1e-9);
}

TEST_F(vPlotAnnotationTest, CursorShowsTheGripDirectionsOnlyWhenSizable) {
    Box(ipasRectangle, 50, 50, 20, 20);
    FAnnotation->SetUserCanSize(true);
    FAnnotation->SetUserSelected(true);
    Paint();
    struct Case {
        int x, y;
        TCursor cursor;
    };
    for (const Case c : {Case{48, 48, crSizeNWSE}, Case{72, 72, crSizeNWSE}, Case{72, 48, crSizeNESW},
                         Case{48, 72, crSizeNESW}, Case{60, 60, crHandPoint}}) {
        TvPlotMouseData data;
        data.X = c.x;
        data.Y = c.y;
        EXPECT_EQ(FAnnotation->GetMouseCursor(data), c.cursor) << c.x << "," << c.y;
    }
    // A text figure has no grips, so the same corner that gave a sizing cursor above now gives the
    // plain hand.
    FAnnotation->SetStyle(ipasText);
    TvPlotMouseData corner;
    corner.X = 48;
    corner.Y = 48;
    EXPECT_EQ(FAnnotation->GetMouseCursor(corner), crHandPoint);
}

TEST_F(vPlotAnnotationTest, CoordinateSettersTellThePlotOnlyOnChange) {
    FAnnotation->SetX(5);
    FAnnotation->SetX(5);
    FAnnotation->SetHeight(3);
    FAnnotation->SetText("not a coordinate");
    // One event for the first SetX and one for SetHeight. The repeated value and the text add
    // nothing.
    EXPECT_EQ(FHost.AnnotationEvents, (std::vector<std::string>{"Coordinates", "Coordinates"}));
}

TEST_F(vPlotAnnotationTest, TheChannelReferenceFollowsRenamesAndRemovals) {
    FAnnotation->SetReference(iprtChannel);
    ASSERT_EQ(FAnnotation->Channel(), FChannel.get());
    FChannel->SetName("Renamed");
    // The annotation finds its channel by name, so without this notice it would go on looking for
    // the old name.
    FAnnotation->NotificationRename(FChannel.get());
    EXPECT_EQ(FAnnotation->ChannelName(), "Renamed");
    // The notice comes before the channel is destroyed, as in a real removal, so the annotation
    // can let go of it. Paint then runs without channel or view and must only report that nothing
    // shows.
    FAnnotation->NotificationRemove(FChannel.get());
    FHost.ChannelList.clear();
    FChannel.reset();
    FAnnotation->NotificationRemove(FView.get());
    Box(ipasRectangle, 50, 50, 20, 20);
    Paint();
    EXPECT_FALSE(FAnnotation->Showing());
}

TEST_F(vPlotAnnotationTest, PropertiesSaveAndLoadThroughThePropertiesText) {
    Box(ipasTextBox, 12.5, 40, 0, 0);
    FAnnotation->SetText("Two\r\nlines");
    FAnnotation->SetReferenceSizeY(ipriChannel);
    FAnnotation->SetBrushStyle(TBrushStyle::bsClear);
    QStringList lines;
    SavePropertiesToStrings(FAnnotation.get(), "Annotation0", lines, true);
    EXPECT_TRUE(lines.contains("Annotation0.Style = 8"));
    EXPECT_TRUE(lines.contains("Annotation0.X = 12.5"));
    // Line breaks are written as #13#10, since a property has to stay on one line of the text.
    EXPECT_TRUE(lines.contains("Annotation0.Text = Two#13#10lines"));
    EXPECT_FALSE(lines.contains("Annotation0.ShowFocusRect = 1"));
    // The copy is made with empty callbacks, so loading also has to work when nobody listens to
    // its changes.
    TvPlotAnnotation copy(&FHost, {}, {}, {}, {});
    LoadPropertiesFromStrings(&copy, "Annotation0", lines);
    EXPECT_EQ(copy.Style(), ipasTextBox);
    // 12.5 has an exact binary form and a short decimal one, so the round trip can be compared
    // without a tolerance.
    EXPECT_EQ(copy.X(), 12.5);
    EXPECT_EQ(copy.Text(), "Two\r\nlines");
    EXPECT_EQ(copy.ReferenceSizeY(), ipriChannel);
    EXPECT_EQ(copy.BrushStyle(), TBrushStyle::bsClear);
    EXPECT_EQ(copy.PenColor(), clLime);
    // Each bad line is loaded alone, so that one refusal cannot hide another. The values lie just
    // outside their enumerations, and the check after the loop shows that the refused Style left
    // the old one in place.
    for (const char* bad : {"Annotation0.PenStyle = 8", "Annotation0.BrushStyle = -1", "Annotation0.Style = 12"}) {
        QStringList one{bad};
        EXPECT_FALSE(ErrorOf([&] { LoadPropertiesFromStrings(&copy, "Annotation0", one); }).isEmpty()) << bad;
    }
    EXPECT_EQ(copy.Style(), ipasTextBox);
}

}  // namespace
}  // namespace qv8::plot

namespace qv8::plot {
namespace {

// The annotations a plot would hold, made by the loader.
class vPlotAnnotationFileTest : public ::testing::Test {
protected:
    // Called by the loader for each annotation it needs. The list owns the object, and the
    // returned pointer stays valid while the list grows, because only the unique_ptr moves.
    TvPlotAnnotation* Add() {
        FAnnotations.push_back(std::make_unique<TvPlotAnnotation>(&FHost, nullptr, nullptr, nullptr, nullptr));
        return FAnnotations.back().get();
    }
    std::vector<TvPlotAnnotation*> All() const {
        std::vector<TvPlotAnnotation*> all;
        for (const auto& annotation : FAnnotations) all.push_back(annotation.get());
        return all;
    }
    QString Load(const QStringList& lines) {
        // Starts from an empty list, so its size afterwards is the number of annotations this load
        // created, even when it failed.
        FAnnotations.clear();
        return ErrorOf([&] { LoadAnnotationFileLines(lines, [this] { return Add(); }); });
    }

    TAnnotationHost FHost;
    std::vector<std::unique_ptr<TvPlotAnnotation>> FAnnotations;
};

TEST_F(vPlotAnnotationFileTest, AnnotationsSurviveAFile) {
    Add()->SetText("first");
    TvPlotAnnotation* second = Add();
    second->SetStyle(ipasEllipse);
    second->SetX2(33.25);
    QTemporaryDir folder;
    const QString path = folder.filePath("notes.txt");
    SaveAnnotationsToFile(path, All(), true);
    // Without this the saved annotations would still be in the list and the loaded ones would come
    // after them.
    FAnnotations.clear();
    LoadAnnotationsFromFile(path, [this] { return Add(); });
    ASSERT_EQ(FAnnotations.size(), 2u);
    EXPECT_EQ(FAnnotations[0]->Text(), "first");
    EXPECT_EQ(FAnnotations[1]->Style(), ipasEllipse);
    EXPECT_EQ(FAnnotations[1]->X2(), 33.25);
    // Only the start of the message is compared, because the rest depends on the file and the
    // system.
    EXPECT_TRUE(ErrorOf([&] { LoadAnnotationsFromFile(folder.filePath("none.txt"), [this] { return Add(); }); })
                    .startsWith("Error Loading Annotations - "));
}

TEST_F(vPlotAnnotationFileTest, DamagedFilesAreRefusedWithoutRunningAway) {
    struct Case {
        QStringList lines;
        const char* error;
        std::size_t added;
    };
    // A missing or negative count means no annotations and is no error. A huge count is refused
    // before anything is created, and in the last case both annotations already exist when the bad
    // Style is reported and stay in the list.
    const Case cases[] = {
        {{"Annotation0.X = 1"}, "", 0},
        {{"AnnotationCount = -3"}, "", 0},
        {{"AnnotationCount = two"}, "'two' is not a valid integer value", 0},
        {{"AnnotationCount = 2000000000", "Annotation0.X = 1"}, "Invalid Annotation Count", 0},
        {{"AnnotationCount = 2", "Annotation0.X = 1", "Annotation1.Style = 99"}, "'99' is not a valid", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        const QString error = Load(c.lines);
        const QString expected = QString::fromLatin1(c.error);
        // An empty expectation has to be compared with the whole message: cutting the message to
        // length 0 would make any error pass.
        EXPECT_EQ(expected.isEmpty() ? error : error.left(expected.size()), expected);
        EXPECT_EQ(FAnnotations.size(), c.added);
    }
}

}  // namespace
}  // namespace qv8::plot
