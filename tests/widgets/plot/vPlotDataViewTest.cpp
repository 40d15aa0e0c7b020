/*
 * Checks a plot data view on a small picture: percent conversions, grid and background drawing,
 * the zoom box and the mouse cursor. The fixture puts the view on pixels 10 to 110 both ways and
 * gives its axes a scale of 0 to 100 over the same pixels, so one pixel is one unit. Drawing tests
 * paint through the canvas and read colours back from the image behind it. Mouse tests send press,
 * move and release to the view and then read Min and Span of the axes.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataView.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;

// A plot whose first toolbar is in zoom-box mode, with a zoom-box handler.
class TViewHost : public TFakePlotHost {
public:
    bool ZoomBox = true;
    std::function<void(TRect&, bool&)> OnBeforeZoomBox;
    bool ToolbarZoomBoxActive() const override { return ZoomBox; }
    // Both arguments are references, so a test's handler can replace the box or veto the zoom.
    // Without a handler the box goes through as it was dragged.
    void DoBeforeZoomBox(TvPlotObject*, TRect& rect, bool& cancel) override {
        if (OnBeforeZoomBox) OnBeforeZoomBox(rect, cancel);
    }
};

class vPlotDataViewTest : public ::testing::Test {
protected:
    vPlotDataViewTest() : FImage(140, 140, QImage::Format_RGB32), FCanvas(FImage) {
        FImage.fill(Qt::white);
        FX1 = MakeX("X-Axis 1");
        FX2 = MakeX("X-Axis 2");
        FX2->SetDesiredIncrement(10);
        // MakeX worked out the ticks for an increment of 25, so they are worked out again for 10.
        FX2->CalculateTicks(FCanvas);
        FY = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FY->SetMinSpan(0, 100);
        FY->SetDrawRect({0, 10, 10, 110});
        FY->UpdateScaleRect(FHost.MeasureCanvas());
        FView = std::make_unique<TvPlotDataView>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                 FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FView->SetDrawRect({10, 10, 110, 110});
        FView->SetGridXAxisName("X-Axis 1");
        // Drops what the setup calls recorded, so that a test counts only its own notifications.
        FHost.Clear();
    }

    std::unique_ptr<TvPlotXAxis> MakeX(const QString& name) {
        auto axis = FHost.MakeAxis<TvPlotXAxis>(name);
        axis->SetHorizontal(true);
        axis->SetLabelsVisible(false);
        axis->SetMinSpan(0, 100);
        axis->SetDesiredIncrement(25);
        axis->SetDrawRect({10, 110, 110, 130});
        axis->UpdateScaleRect(FHost.MeasureCanvas());
        axis->CalculateTicks(FCanvas);
        return axis;
    }

    // Columns on row y drawn in the grid colour.
    int GreenColumns(int y) {
        int count = 0;
        // The borders at 10 and 110 stay out of the scan, which leaves the vertical lines inside
        // the view.
        for (int x = 11; x < 110; ++x) count += FImage.pixelColor(x, y) == QColor(0, 128, 0) ? 1 : 0;
        return count;
    }
    bool Green(int x, int y) const { return FImage.pixelColor(x, y) == QColor(0, 128, 0); }

    static TvPlotMouseData At(int x, int y) {
        TvPlotMouseData data;
        data.X = data.XAxisPixels = x;
        data.Y = data.YAxisPixels = y;
        return data;
    }

    void Drag(int x1, int y1, int x2, int y2) {
        FView->DoMouseLeft(At(x1, y1));
        FView->DoMouseMove(At(x2, y2));
        FView->DoMouseUp(At(x2, y2));
    }

    // Members are destroyed in reverse order, so the host outlives the axes and the view built on
    // it, and the image outlives its canvas.
    TViewHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotXAxis> FX1;
    std::unique_ptr<TvPlotXAxis> FX2;
    std::unique_ptr<TvPlotYAxis> FY;
    std::unique_ptr<TvPlotDataView> FView;
};

// The vertical percentage runs upwards: pixel 35 lies 25 below the top edge at 10, hence 75.
// Across, it lies 25 from the left edge, hence 25.
TEST_F(vPlotDataViewTest, PercentConversionsBothWays) {
    EXPECT_EQ(FView->PixelsXToPositionPercent(35), 25);
    EXPECT_EQ(FView->PixelsYToPositionPercent(35), 75);
    EXPECT_EQ(FView->PositionPercentToPixelsX(25), 35);
    EXPECT_EQ(FView->PositionPercentToPixelsY(75), 35);
}

TEST_F(vPlotDataViewTest, GridFromOneAxisFromAllAndNoneWhenHidden) {
    FView->Draw(FCanvas, clWhite);
    EXPECT_EQ(GreenColumns(60), 3);  // 25, 50 and 75 on the first X axis
    EXPECT_TRUE(Green(10, 60) && Green(110, 60) && Green(60, 10) && Green(60, 110));

    FImage.fill(Qt::white);
    FView->SetGridXAxisName("<all>");
    FView->Draw(FCanvas, clWhite);
    // The second axis has nine lines, 10 to 90, and its 50 falls on a line of the first axis: 3 +
    // 9 - 1 = 11.
    EXPECT_EQ(GreenColumns(60), 11);  // every 10 units from the second axis besides

    FImage.fill(Qt::white);
    FView->SetGridXAxisName("No such axis");
    FView->Draw(FCanvas, clWhite);
    EXPECT_EQ(GreenColumns(60), 0);

    FImage.fill(Qt::white);
    FView->SetGridXAxisName("X-Axis 1");
    FView->SetGridShow(false);
    FView->Draw(FCanvas, clWhite);
    EXPECT_EQ(GreenColumns(60), 0);
    // Hiding the grid takes the borders away as well.
    EXPECT_FALSE(Green(10, 60));
}

TEST_F(vPlotDataViewTest, CustomGridLinesTakeTheirOwnPen) {
    FView->SetGridLineXMajorColor(clRed);
    FView->Draw(FCanvas, clWhite);
    EXPECT_TRUE(Green(35, 60));  // not custom: the common colour
    FView->SetGridLineXMajorCustom(true);
    FView->Draw(FCanvas, clWhite);
    EXPECT_EQ(FImage.pixelColor(35, 60), QColor(Qt::red));
    EXPECT_TRUE(Green(10, 60));  // borders keep the common colour
}

TEST_F(vPlotDataViewTest, BackgroundIsFilledOnlyWhenNotTransparent) {
    FView->DrawBackground(FCanvas);
    EXPECT_EQ(FImage.pixelColor(50, 50), QColor(Qt::white));
    FView->SetBackgroundTransparent(false);
    FView->DrawBackground(FCanvas);
    EXPECT_EQ(FImage.pixelColor(50, 50), QColor(0, 128, 128));
}

TEST_F(vPlotDataViewTest, ZoomBoxDraggedDownRightZoomsEveryAxis) {
    // Across, pixels 35 and 60 are 25 and 50, so Min and Span are both 25. Upwards, pixel 60 is 50
    // and pixel 35 is 75, so the lower edge of the box gives Min.
    Drag(35, 35, 60, 60);
    EXPECT_EQ(FX1->Min(), 25);
    EXPECT_EQ(FX1->Span(), 25);
    EXPECT_EQ(FY->Min(), 50);
    EXPECT_EQ(FY->Span(), 25);
    EXPECT_FALSE(FView->ZoomBoxActive());
}

TEST_F(vPlotDataViewTest, ZoomBoxDraggedUpLeftOrCancelledChangesNothing) {
    Drag(80, 80, 30, 30);
    EXPECT_EQ(FX1->Min(), 0);
    EXPECT_EQ(FX1->Span(), 100);

    FHost.OnBeforeZoomBox = [](TRect&, bool& cancel) { cancel = true; };
    Drag(35, 35, 60, 60);
    EXPECT_EQ(FX1->Span(), 100);
    EXPECT_EQ(FY->Span(), 100);

    // The handler's rectangle replaces the dragged one: pixels 10 to 60 are 0 to 50 on the X axis.
    FHost.OnBeforeZoomBox = [](TRect& rect, bool&) { rect = {10, 10, 60, 60}; };
    Drag(35, 35, 60, 60);
    EXPECT_EQ(FX1->Min(), 0);
    EXPECT_EQ(FX1->Span(), 50);
}

TEST_F(vPlotDataViewTest, EscapeDropsTheZoomBoxAndAxesControlIsSilent) {
    FView->DoMouseLeft(At(35, 35));
    FView->DoMouseMove(At(60, 60));
    ASSERT_TRUE(FView->ZoomBoxActive());
    int key = 0x1B;
    FView->vKeyDown(key, {}, nullptr);
    EXPECT_FALSE(FView->ZoomBoxActive());
    // The box is already gone, so this release must not zoom.
    FView->DoMouseUp(At(60, 60));
    EXPECT_EQ(FX1->Span(), 100);

    FHost.Clear();
    FView->SetAxesControlEnabled(true);
    EXPECT_EQ(FHost.Count("Change"), 0);
}

TEST_F(vPlotDataViewTest, CursorFollowsTheMode) {
    FView->GetMouseOverObject(50, 50);
    EXPECT_EQ(FView->GetMouseCursor(At(50, 50)), crDrag);
    FHost.ZoomBox = false;
    FView->SetAxesControlEnabled(true);
    // With zoom-box mode off, the hand shows only while axes control is enabled.
    EXPECT_EQ(FView->GetMouseCursor(At(50, 50)), crHandPoint);
    FView->SetAxesControlEnabled(false);
    EXPECT_EQ(FView->GetMouseCursor(At(50, 50)), crDefault);
}

}  // namespace
}  // namespace qv8::plot
