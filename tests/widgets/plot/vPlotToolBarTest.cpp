#include <gtest/gtest.h>

#include "FakePlotHost.h"
#include "widgets/plot/vPlotAxis.h"
#include "widgets/plot/vPlotToolBar.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;

// A plot that logs its toolbar events and the operations the buttons run.
class TToolBarHost : public TFakePlotHost {
public:
    std::vector<std::string> Actions;
    int CancelType = -1;
    void DoBeforeToolBarButtonClick(TvPlotObject*, int type, bool& cancel) override {
        Actions.push_back("before " + std::to_string(type));
        cancel = type == CancelType;
    }
    void DoToolBarButtonClick(TvPlotObject*, int type) override { Actions.push_back("after " + std::to_string(type)); }
    void DisableAllTracking() override {
        Actions.push_back("disable tracking");
        for (TvPlotAxis* axis : Axes) axis->SetTrackingEnabled(false);
    }
    void EnableAllTracking() override { Actions.push_back("enable tracking"); }
    void SetDataCursorsVisible(bool visible) override { Actions.push_back(visible ? "cursors on" : "cursors off"); }
    void EditProperties() override { Actions.push_back("edit"); }
};

class vPlotToolBarTest : public ::testing::Test {
protected:
    vPlotToolBarTest() {
        FAxis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FAxis->SetMinSpan(0, 100);
        FBar = std::make_unique<TvPlotToolBar>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                               FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FBar->SetDrawRect({0, 0, 600, 36});
        FHost.Clear();
    }

    void Click(TvPlotToolBarButtonType type) {
        TvPlotToolBarButton& button = FBar->Button(type);
        const TRect r = button.DrawRect();
        button.vMouseDown(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2, 0, 0, nullptr);
        button.vMouseUp(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2, 0, 0, false, nullptr);
    }

    TToolBarHost FHost;
    std::unique_ptr<TvPlotXAxis> FAxis;
    std::unique_ptr<TvPlotToolBar> FBar;
};

TEST_F(vPlotToolBarTest, CancelStopsTheActionAndItsAfterEvent) {
    FHost.CancelType = iptbbtPause;
    FBar->DoButtonClickPause();
    EXPECT_EQ(FHost.Actions, (std::vector<std::string>{"before 1"}));
    EXPECT_TRUE(FAxis->TrackingEnabled());

    FHost.Actions.clear();
    FBar->DoButtonClickEdit();
    EXPECT_EQ(FHost.Actions, (std::vector<std::string>{"before 9", "edit"}));  // no after-event
}

TEST_F(vPlotToolBarTest, ZoomInPausesWithItsOwnEventsThenZooms) {
    FBar->DoButtonClickZoomIn();
    EXPECT_EQ(FHost.Actions,
              (std::vector<std::string>{"before 7", "before 1", "disable tracking", "after 1", "after 7"}));
    EXPECT_EQ(FAxis->Span(), 50);
    FBar->DoButtonClickZoomOut();
    EXPECT_EQ(FAxis->Span(), 100);
}

TEST_F(vPlotToolBarTest, SelectAndZoomBoxReleaseEachOtherAndAxesModeStaysDown) {
    FBar->SetShowSelectButton(true);
    FBar->UpdateButtons();
    Click(iptbbtZoomBox);
    EXPECT_TRUE(FBar->ZoomBoxActive());
    Click(iptbbtSelect);
    EXPECT_TRUE(FBar->SelectActive());
    EXPECT_FALSE(FBar->ZoomBoxActive());
    Click(iptbbtZoomBox);
    EXPECT_FALSE(FBar->SelectActive());
    EXPECT_TRUE(FBar->ZoomBoxActive());

    Click(iptbbtZoomAxesMode);
    Click(iptbbtZoomAxesMode);
    EXPECT_TRUE(FBar->Button(iptbbtZoomAxesMode).Down());
    EXPECT_FALSE(FBar->Button(iptbbtScrollAxesMode).Down());
    EXPECT_EQ(FAxis->Mode(), ipamZoom);
}

TEST_F(vPlotToolBarTest, CursorButtonShowsTheCursorsAndResumeTurnsItOff) {
    FBar->DoButtonClickCursor();
    EXPECT_TRUE(FBar->CursorActive());
    FHost.Actions.clear();
    FBar->DoButtonClickResume();
    EXPECT_FALSE(FBar->CursorActive());
    EXPECT_EQ(FHost.Actions, (std::vector<std::string>{"before 0", "before 8", "cursors off", "after 8",
                                                       "enable tracking", "after 0"}));
}

TEST_F(vPlotToolBarTest, ResumeAndPauseEnableByTracking) {
    FBar->UpdateButtons();
    EXPECT_FALSE(FBar->Button(iptbbtResume).Enabled());
    EXPECT_TRUE(FBar->Button(iptbbtPause).Enabled());
    FAxis->SetTrackingEnabled(false);
    FBar->UpdateButtons();
    EXPECT_TRUE(FBar->Button(iptbbtResume).Enabled());
    EXPECT_FALSE(FBar->Button(iptbbtPause).Enabled());
}

TEST_F(vPlotToolBarTest, FactorBelowOneAndSpacersFollowTheirButtons) {
    FBar->SetZoomInOutFactor(0.5);
    EXPECT_EQ(FBar->ZoomInOutFactor(), 1);

    FBar->SetShowResumeButton(false);
    FBar->SetShowPauseButton(false);
    FBar->UpdateButtons();
    const auto& buttons = FBar->Buttons();
    EXPECT_FALSE(buttons[2]->Visible());  // the spacer after Resume and Pause
    EXPECT_EQ(FBar->Button(iptbbtScrollAxesMode).DrawRect().Left, 3);
    EXPECT_TRUE(buttons[11]->Visible());  // after Cursor, Select being hidden
    EXPECT_EQ(FBar->GetRequiredSize(FHost.MeasureCanvas()), 36);
}

}  // namespace
}  // namespace qv8::plot
