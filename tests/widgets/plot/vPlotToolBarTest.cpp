/*
 * Drives a toolbar over a fake host with one X axis and checks what its buttons do, how they
 * affect each other and what they paint. Clicks go in as direct calls or as simulated mouse
 * events, and results are read from the host's ordered log, the axis and the buttons' own flags.
 * The later tests paint the bar into an image and count pixels of known colours. Enabled states
 * and positions follow a change once the bar is updated or drawn, so the tests do one of these
 * before reading them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "FakePlotHost.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;

// A plot that logs its toolbar events and the operations the buttons run.
class TToolBarHost : public TFakePlotHost {
public:
    std::vector<std::string> Actions;
    // Compared with the type of each clicked button; the default -1 cancels none of the clicks
    // made here.
    int CancelType = -1;
    void DoBeforeToolBarButtonClick(TvPlotObject*, int type, bool& cancel) override {
        // Logged before the answer is set, so a cancelled click still leaves its "before" entry.
        Actions.push_back("before " + std::to_string(type));
        cancel = type == CancelType;
    }
    void DoToolBarButtonClick(TvPlotObject*, int type) override { Actions.push_back("after " + std::to_string(type)); }
    void DisableAllTracking() override {
        Actions.push_back("disable tracking");
        // Really switches the axes, not just the log, because the cancel test reads the axis to
        // see that nothing happened.
        for (TvPlotAxis* axis : Axes) axis->SetTrackingEnabled(false);
    }
    // Only logs: the axes keep their tracking state, so a resume shows in Actions and not on an
    // axis.
    void EnableAllTracking() override { Actions.push_back("enable tracking"); }
    void SetDataCursorsVisible(bool visible) override { Actions.push_back(visible ? "cursors on" : "cursors off"); }
    void EditProperties() override { Actions.push_back("edit"); }
};

// Builds a fresh host, axis and bar for each test, with the axis spanning 0 to 100 so that zoom
// results are round numbers.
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
        // The point lies two pixels inside the button's top left corner, so the button must
        // already be laid out; a test that shows a hidden button calls UpdateButtons first.
        const TRect r = button.DrawRect();
        button.vMouseDown(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2, 0, 0, nullptr);
        button.vMouseUp(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2, 0, 0, false, nullptr);
    }

    // Declared first and so destroyed last, since the bar is given a pointer to it.
    TToolBarHost FHost;
    std::unique_ptr<TvPlotXAxis> FAxis;
    std::unique_ptr<TvPlotToolBar> FBar;
};

TEST_F(vPlotToolBarTest, CancelStopsTheActionAndItsAfterEvent) {
    FHost.CancelType = iptbbtPause;
    FBar->DoButtonClickPause();
    // The log ends at the "before" entry: neither the tracking call nor "after 1" follows a
    // cancel.
    EXPECT_EQ(FHost.Actions, (std::vector<std::string>{"before 1"}));
    EXPECT_TRUE(FAxis->TrackingEnabled());

    FHost.Actions.clear();
    FBar->DoButtonClickEdit();
    EXPECT_EQ(FHost.Actions, (std::vector<std::string>{"before 9", "edit"}));  // no after-event
}

TEST_F(vPlotToolBarTest, ZoomInPausesWithItsOwnEventsThenZooms) {
    FBar->DoButtonClickZoomIn();
    // The pause (type 1) runs as a complete click nested inside the zoom (type 7), so its "after"
    // comes before the zoom's.
    EXPECT_EQ(FHost.Actions,
              (std::vector<std::string>{"before 7", "before 1", "disable tracking", "after 1", "after 7"}));
    // The span goes from 100 to 50, and zooming out doubles it back to 100.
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
    // The second click on a mode button that is already down must not release it, as one of the
    // two axes modes stays chosen.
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
    // Turning the cursor off (type 8) finishes, with both its events, before tracking is enabled
    // and the resume (type 0) reports its end.
    EXPECT_EQ(FHost.Actions, (std::vector<std::string>{"before 0", "before 8", "cursors off", "after 8",
                                                       "enable tracking", "after 0"}));
}

TEST_F(vPlotToolBarTest, ResumeAndPauseEnableByTracking) {
    FBar->UpdateButtons();
    EXPECT_FALSE(FBar->Button(iptbbtResume).Enabled());
    EXPECT_TRUE(FBar->Button(iptbbtPause).Enabled());
    // Changes the axis behind the toolbar's back; the buttons swap their enabled states at the
    // next UpdateButtons.
    FAxis->SetTrackingEnabled(false);
    FBar->UpdateButtons();
    EXPECT_TRUE(FBar->Button(iptbbtResume).Enabled());
    EXPECT_FALSE(FBar->Button(iptbbtPause).Enabled());
}

TEST_F(vPlotToolBarTest, FactorBelowOneAndSpacersFollowTheirButtons) {
    // Factors under 1 are raised to 1, so 0.5 reads back as 1.
    FBar->SetZoomInOutFactor(0.5);
    EXPECT_EQ(FBar->ZoomInOutFactor(), 1);

    FBar->SetShowResumeButton(false);
    FBar->SetShowPauseButton(false);
    FBar->UpdateButtons();
    const auto& buttons = FBar->Buttons();
    EXPECT_FALSE(buttons[2]->Visible());  // the spacer after Resume and Pause
    // With Resume, Pause and their spacer hidden, the next button moves up to the left margin of 3
    // pixels.
    EXPECT_EQ(FBar->Button(iptbbtScrollAxesMode).DrawRect().Left, 3);
    EXPECT_TRUE(buttons[11]->Visible());  // after Cursor, Select being hidden
    EXPECT_EQ(FBar->GetRequiredSize(FHost.MeasureCanvas()), 36);
}

// The toolbar drawn alone on a light grey page.
QImage DrawToolBar(TvPlotToolBar& bar, int width, int height) {
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(qRgb(250, 250, 250));
    TCanvas canvas(page);
    // The bar gets the height it asks for, which may be less than the page's; the rest keeps the
    // page colour.
    bar.SetDrawRect({0, 0, width, bar.GetRequiredSize(canvas)});
    bar.Draw(canvas, clBlack);
    // Lets go of the image before it is returned, so that the caller gets one no longer being
    // painted on.
    canvas.Release();
    return page;
}

int CountPixels(const QImage& page, const TRect& r, QRgb colour) {
    int count = 0;
    // Right and Bottom are exclusive, and the mask drops the alpha byte so that only the colour is
    // compared.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) count += (page.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

constexpr QRgb kTeal = qRgb(0, 128, 128);
constexpr QRgb kLime = qRgb(0, 255, 0);

TEST_F(vPlotToolBarTest, EveryButtonDrawsItsPictureWithTheKeyColourMaskedOut) {
    FBar->SetShowSelectButton(true);
    FBar->SetShowPreviewButton(true);
    const QImage page = DrawToolBar(*FBar, 520, 40);
    for (const auto& button : FBar->Buttons()) {
        if (button->Style() == iptbbsSpacer) continue;
        SCOPED_TRACE(button->ImageName.toStdString());
        EXPECT_GE(button->ImageIndex, 0);
        const TRect r = button->DrawRect();
        // Two pixels are cut from each side to keep the button's border out of the counts.
        const TRect inner{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
        EXPECT_EQ(CountPixels(page, inner, kTeal), 0);
        const int faces =
            CountPixels(page, inner, ToQColor(clBtnFace).rgb()) + CountPixels(page, inner, qRgb(0xEF, 0xEF, 0xEF));
        EXPECT_GT(inner.Width() * inner.Height() - faces, 40);  // the picture's own pixels
    }
    EXPECT_EQ(FBar->ImageList().Count(), 14);
    EXPECT_EQ(FBar->ImageList().Width(), 24);
}

TEST_F(vPlotToolBarTest, DisabledButtonsDrawTheEmbossedLookAndDownOnesShift) {
    // Tracking on: Resume is disabled (grey, no green), Pause enabled.
    QImage page = DrawToolBar(*FBar, 520, 40);
    const TRect resume = FBar->Button(iptbbtResume).DrawRect();
    EXPECT_EQ(CountPixels(page, resume, kLime), 0);
    EXPECT_GT(CountPixels(page, resume, ToQColor(clBtnShadow).rgb()), 20);
    // No UpdateButtons is needed here: drawing the bar picks up the new tracking state.
    FAxis->SetTrackingEnabled(false);
    page = DrawToolBar(*FBar, 520, 40);
    EXPECT_GT(CountPixels(page, resume, kLime), 20);

    // The pressed Scroll button's picture sits one pixel right and down of
    // the raised Zoom button's: compare the first black column of the two.
    const auto firstBlackColumn = [&](const TRect& r) {
        // Scans column by column from the left and returns an offset within the button, or -1
        // without black. The smallest real offset is 2, so a picture missing its black fails the
        // comparison below.
        for (int x = r.Left + 2; x < r.Right - 2; ++x)
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                if ((page.pixel(x, y) & 0xFFFFFF) == 0) return x - r.Left;
        return -1;
    };
    const TRect scroll = FBar->Button(iptbbtScrollAxesMode).DrawRect();
    EXPECT_TRUE(FBar->Button(iptbbtScrollAxesMode).Down());
    const int pressed = firstBlackColumn(scroll);
    // Choosing the Zoom mode raises the Scroll button, so the same button is measured pressed and
    // then raised: a first black column at 8 must move to 7.
    FBar->DoButtonClickZoomAxesMode();
    page = DrawToolBar(*FBar, 520, 40);
    EXPECT_EQ(firstBlackColumn(scroll), pressed - 1);
}

TEST_F(vPlotToolBarTest, SmallButtonsReloadTheSixteenPixelPictures) {
    // Fills the image list first, so that the count of 0 after the switch shows that the large
    // pictures were dropped; the next drawing loads the small ones.
    DrawToolBar(*FBar, 520, 40);
    FBar->SetSmallButtons(true);
    EXPECT_EQ(FBar->ImageList().Count(), 0);
    EXPECT_EQ(FBar->Button(iptbbtPause).ImageIndex, -1);
    EXPECT_EQ(FBar->Button(iptbbtPause).ImageName, QStringLiteral("SMALLPAUSE"));
    const QImage page = DrawToolBar(*FBar, 400, 30);
    EXPECT_EQ(FBar->ImageList().Width(), 16);
    EXPECT_EQ(FBar->Button(iptbbtPause).DrawRect().Height(), 22);
    EXPECT_GE(FBar->Button(iptbbtPause).ImageIndex, 0);
    FBar->SetSmallButtons(false);
    EXPECT_EQ(FBar->Button(iptbbtPause).ImageName, QStringLiteral("PAUSE"));
    EXPECT_EQ(FBar->ImageList().Width(), 24);
}

// Saves the toolbar in its looks (normal, flat, small, with a disabled and a
// pressed button) for a person to look at.
TEST_F(vPlotToolBarTest, Screenshot) {
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    // An unset variable reads as empty, so ordinary runs skip this test and write no picture.
    if (dir.isEmpty()) GTEST_SKIP() << "set QV8_SCREENSHOT_DIR to save the picture";
    FBar->SetShowSelectButton(true);
    FBar->SetShowPreviewButton(true);
    FBar->DoButtonClickCursor();
    QImage sheet(560, 140, QImage::Format_RGB32);
    sheet.fill(qRgb(255, 255, 255));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, DrawToolBar(*FBar, 560, 36));
    FBar->SetFlatButtons(true);
    FBar->SetFlatBorder(true);
    painter.drawImage(0, 46, DrawToolBar(*FBar, 560, 36));
    FBar->SetFlatButtons(false);
    FBar->SetFlatBorder(false);
    FBar->SetSmallButtons(true);
    // The strips start at 0, 46 and 92, which leaves ten pixels of white between them.
    painter.drawImage(0, 92, DrawToolBar(*FBar, 560, 28));
    // Painting must end before the sheet is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(dir).filePath(QStringLiteral("plot_toolbar.png"))));
}

}  // namespace
}  // namespace qv8::plot
