/*
 * Checks the layout, scrolling, texts and line samples of a plot legend. Channels are registered
 * with the fake host, and the legend builds its items from those that are visible in the legend.
 * Layout settles rows, columns and scroll buttons, and drawing also gives the channels the
 * rectangles that mouse lookup is tested with. The legend is 120 x 60 at the top left of a larger
 * picture, so painting outside it can be seen.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;

class vPlotLegendTest : public ::testing::Test {
protected:
    vPlotLegendTest() : FImage(200, 200, QImage::Format_RGB32), FCanvas(FImage) {
        FLegend = std::make_unique<TvPlotLegend>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                 FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        // Room for two rows between the margins.
        FLegend->SetDrawRect({0, 0, 120, 60});
    }

    void AddChannels(int count) {
        for (int i = 0; i < count; ++i) {
            auto channel = std::make_unique<TvXYPlotChannel>(&FHost, FHost.Recorder("Change"),
                                                             FHost.Recorder("Insert"), FHost.Recorder("Remove"),
                                                             FHost.Recorder("Rename"));
            // Numbering goes on from the channels already there, so a second call does not repeat
            // a name: three channels and then two more give 1 to 5.
            channel->SetName(QStringLiteral("Channel %1").arg(FChannels.size() + 1));
            // The host gets a plain pointer while FChannels owns the channel. The pointer stays
            // good when the vector grows, because only the owning pointers move.
            FHost.ChannelList.push_back(channel.get());
            FChannels.push_back(std::move(channel));
        }
    }

    TFakePlotHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::vector<std::unique_ptr<TvXYPlotChannel>> FChannels;
    std::unique_ptr<TvPlotLegend> FLegend;
};

TEST_F(vPlotLegendTest, NoEntriesDrawNothingAndKeepTheSize) {
    EXPECT_EQ(FLegend->GetRequiredSize(FCanvas), 0);
    AddChannels(1);
    const int width = FLegend->GetRequiredSize(FCanvas);
    EXPECT_GT(width, 0);
    FChannels[0]->SetVisibleInLegend(false);
    // With its one entry hidden the legend reports the width it had before, not 0 as it did before
    // there were entries.
    EXPECT_EQ(FLegend->GetRequiredSize(FCanvas), width);
    EXPECT_TRUE(FLegend->Items().empty());
}

TEST_F(vPlotLegendTest, ScrollButtonsOnlyWhenEntriesDoNotFit) {
    AddChannels(3);
    FLegend->Layout(FCanvas);
    EXPECT_EQ(FLegend->RowCount(), 3);  // two fit, but at least three rows are used
    EXPECT_FALSE(FLegend->UpButton().Visible());

    AddChannels(2);
    FLegend->Layout(FCanvas);
    EXPECT_TRUE(FLegend->UpButton().Visible() && FLegend->DownButton().Visible());
    // Entries 0 to 2 are in view, the same three rows as before. The view starts at the top, so
    // only the down button is enabled.
    EXPECT_EQ(FLegend->ViewStopIndex(), 2);
    EXPECT_FALSE(FLegend->UpButton().Enabled());
    EXPECT_TRUE(FLegend->DownButton().Enabled());

    for (int i = 0; i < 10; ++i) FLegend->ScrollDown();
    // Scrolling stops with the last of the five entries, index 4, at the start of the view,
    // however often it is called.
    EXPECT_EQ(FLegend->ViewStartIndex(), 4);
    for (int i = 0; i < 10; ++i) FLegend->ScrollUp();
    EXPECT_EQ(FLegend->ViewStartIndex(), 0);

    FLegend->ScrollDown();
    FLegend->SetEnabled(false);
    // Laying out a disabled legend hides the buttons and returns the view to the first entry.
    FLegend->Layout(FCanvas);
    EXPECT_FALSE(FLegend->UpButton().Visible());
    EXPECT_EQ(FLegend->ViewStartIndex(), 0);
}

// Counts below 1 used to reach a division (a horizontal legend divides by
// its block count).
TEST_F(vPlotLegendTest, CountsBelowOneCountAsOne) {
    FLegend->SetWrapColDesiredCount(0);
    FLegend->SetWrapRowDesiredCount(-4);
    EXPECT_EQ(FLegend->WrapColDesiredCount(), 1);
    EXPECT_EQ(FLegend->WrapRowDesiredCount(), 1);

    AddChannels(4);
    // The automatic count has limits of its own, so zero is tried there too, in both directions.
    FLegend->SetWrapColAutoCountEnabled(true);
    FLegend->SetWrapColAutoCountMax(0);
    FLegend->SetWrapRowAutoCountMax(0);
    for (const bool horizontal : {true, false}) {
        FLegend->SetHorizontal(horizontal);
        EXPECT_NO_THROW(FLegend->Layout(FCanvas));
        EXPECT_GE(FLegend->ColumnCount(), 1);
    }
    // A rectangle without room never divides either.
    FLegend->SetDrawRect({0, 0, 0, 0});
    EXPECT_NO_THROW(FLegend->Layout(FCanvas));
}

TEST_F(vPlotLegendTest, EntriesShowTitleOrNameAndEmptyValues) {
    AddChannels(2);
    FChannels[0]->SetTitleText("Curve");
    EXPECT_EQ(FLegend->ValueText(*FChannels[1], true, 0), "Empty");
    FChannels[1]->AddXY(1, 2);
    EXPECT_EQ(FLegend->ValueText(*FChannels[1], true, 1), "N/A");  // no axis

    FLegend->SetShowColumnYValue(true);
    // The channels' legend rectangles are read only after drawing.
    FLegend->Draw(FCanvas, clBlack);
    FCanvas.Release();
    const TRect first = FChannels[0]->LegendRect();
    const TRect second = FChannels[1]->LegendRect();
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_GT(second.Top, first.Top);
    // One pixel in from the corner is surely inside the second entry's rectangle.
    EXPECT_EQ(FLegend->GetMouseOverObject(second.Left + 1, second.Top + 1), FChannels[1].get());
}

TEST_F(vPlotLegendTest, LineSampleOfHeightThreeIsFourRows) {
    AddChannels(1);
    FLegend->Draw(FCanvas, clBlack);
    FCanvas.Release();
    const TvPlotLegendItem& item = FLegend->Items().front();
    FCanvas.Font() = FLegend->Font();
    const int centre = item.ATop + FCanvas.TextHeight("0") / 2;
    int rows = 0;
    // Nine rows around the middle of the text are scanned, so a sample thicker than four rows
    // would be noticed.
    for (int y = centre - 4; y <= centre + 4; ++y) rows += FImage.pixelColor(item.ALeft + 3, y) == QColor(Qt::red) ? 1 : 0;
    EXPECT_EQ(rows, 4);
}

TEST_F(vPlotLegendTest, LineSampleStaysInsideTheLegend) {
    AddChannels(1);
    FLegend->SetLineColumnHeight(1000000000);
    // A new QImage has undefined content, so the row below the legend needs a known colour that is
    // not red.
    FImage.fill(Qt::black);
    FLegend->Draw(FCanvas, clBlack);
    FCanvas.Release();
    const int x = FLegend->Items().front().ALeft + 3;
    EXPECT_EQ(FImage.pixelColor(x, 0), QColor(Qt::red));
    // The legend covers rows 0 to 59, and the huge sample must fill it to both edges without going
    // past them.
    EXPECT_EQ(FImage.pixelColor(x, 59), QColor(Qt::red));
    EXPECT_NE(FImage.pixelColor(x, 61), QColor(Qt::red));
}

}  // namespace
}  // namespace qv8::plot
