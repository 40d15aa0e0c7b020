/*
 * Checks how a plot label sizes its margins and chooses between its own image, a picture from the
 * plot's image list and its caption. The label draws on a 200 x 60 black picture. Its own image is
 * checked by reading pixels, while list pictures go through the host, which logs each request as
 * text instead of painting it.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "FakePlotHost.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotLabel.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;

// A plot with one image list of two 8-pixel pictures, which logs what it
// draws.
class TLabelHost : public TFakePlotHost {
public:
    std::vector<std::string> Drawn;
    // Only list 0 exists and holds pictures 0 and 1; other list numbers count as empty, which the
    // out-of-range cases rely on.
    int ImageListCount(int list) const override { return list == 0 ? 2 : 0; }
    int ImageListWidth(int) const override { return 8; }
    void DrawImageListPicture(TCanvas&, int list, int index, int x, int y, bool enabled) override {
        Drawn.push_back(std::to_string(list) + ":" + std::to_string(index) + " at " + std::to_string(x) + "," +
                        std::to_string(y) + (enabled ? "" : " disabled"));
    }
};

class vPlotLabelTest : public ::testing::Test {
protected:
    vPlotLabelTest() : FImage(200, 60, QImage::Format_RGB32), FCanvas(FImage) {
        FImage.fill(Qt::black);
        FLabel = std::make_unique<TvPlotLabel>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                               FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FLabel->SetDrawRect({0, 0, 200, 60});
        FHost.Clear();
    }

    TLabelHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotLabel> FLabel;
};

// Half a character height is a tie for odd heights: 13 gives 6, 15 gives 8.
TEST_F(vPlotLabelTest, MarginsAreCharacterUnitsRoundedHalfToEven) {
    // A font whose "0" measures an odd height of the given remainder mod 4
    // (4k + 1 rounds down to 2k, 4k + 3 up to 2k + 2).
    const auto oddFont = [this](int remainder, int& measured) {
        TFont font = FLabel->Font();
        // What a font height measures depends on the fonts of the machine, so heights are tried
        // until one measures as wanted.
        for (int height = -40; height < 40; ++height) {
            font.SetHeight(height);
            FCanvas.Font() = font;
            measured = GetMultiLineTextHeight(FCanvas, "0");
            if (measured % 4 == remainder) return font;
        }
        // A fatal assertion needs a function that returns void, so this one records the failure
        // and a font is still returned.
        ADD_FAILURE() << "no font of height " << remainder << " mod 4";
        return font;
    };
    FLabel->SetMarginTop(0.5);
    for (const int remainder : {1, 3}) {
        int measured = 0;
        FLabel->SetFont(oddFont(remainder, measured));
        // The returned size is not used; the call makes the label work out its margin with the new
        // font.
        FLabel->GetRequiredSize(FCanvas);
        // The two remainders tell the rounding rules apart: rounding half up would turn 6.5 into
        // 7, and cutting off would turn 7.5 into 7.
        const int expected = remainder == 1 ? measured / 2 : measured / 2 + 1;
        EXPECT_EQ(FLabel->MarginTopPixels(), expected) << measured;
    }
    FLabel->SetCaption("Title");
    FLabel->SetMarginTop(1);
    FLabel->SetMarginBottom(1);
    // The test has to measure with the label's own font to get the same heights as the label.
    FCanvas.Font() = FLabel->Font();
    const int zero = GetMultiLineTextHeight(FCanvas, "0");
    EXPECT_EQ(FLabel->GetRequiredSize(FCanvas), GetMultiLineTextHeight(FCanvas, "Title") + 2 * zero);
}

TEST_F(vPlotLabelTest, ImageTakesPrecedenceOverTheListAndTheCaption) {
    FLabel->SetCaption("Title");
    FLabel->SetImageListIndex(0);
    FLabel->SetImageIndex(1);
    FLabel->SetAlignment(iahLeft);
    FLabel->SetMarginLeft(0);

    TBitmap picture(4, 4);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect({0, 0, 4, 4});
    picture.Canvas().SetPixel(0, 3, clBlue);  // the transparent colour
    FLabel->SetImage(&picture);
    FLabel->Draw(FCanvas, clBlack);
    FCanvas.Release();
    EXPECT_TRUE(FHost.Drawn.empty());
    EXPECT_EQ(FImage.pixelColor(1, 1), QColor(Qt::red));
    // The blue corner is left out when drawing, so the black background shows there.
    EXPECT_EQ(FImage.pixelColor(0, 3), QColor(Qt::black));

    FLabel->ImageClear();
    FLabel->Draw(FCanvas, clBlack);
    EXPECT_EQ(FHost.Drawn, (std::vector<std::string>{"0:1 at 0,0"}));
}

TEST_F(vPlotLabelTest, OutOfRangeListOrIndexDrawsTheCaption) {
    FLabel->SetAlignment(iahRight);
    // Lists -1, 3 and 1 do not exist, and list 0 has no picture 2 or -1.
    for (const auto& [list, index] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {1, 0}}) {
        FLabel->SetImageListIndex(list);
        FLabel->SetImageIndex(index);
        FLabel->Draw(FCanvas, clBlack);
    }
    EXPECT_TRUE(FHost.Drawn.empty());
    FLabel->SetImageIndex(0);
    FLabel->SetImageListIndex(0);
    FLabel->SetEnabled(false);
    FLabel->Draw(FCanvas, clBlack);
    // Aligned right, the 8-pixel picture starts at 200 - 8 = 192.
    EXPECT_EQ(FHost.Drawn, (std::vector<std::string>{"0:0 at 192,0 disabled"}));
}

TEST_F(vPlotLabelTest, ClearingAnImageRepaintsOnlyWhenThereWasOne) {
    FLabel->SetImage(nullptr);
    // SetImage notifies even when null replaces null, whereas ImageClear below stays silent
    // without an image.
    EXPECT_EQ(FHost.Count("Change"), 1);
    FLabel->ImageClear();
    EXPECT_EQ(FHost.Count("Change"), 1);
    // A failed load throws and leaves the label without an image.
    EXPECT_ANY_THROW(FLabel->ImageLoadFromFile("/nonexistent/picture.bmp"));
    EXPECT_EQ(FLabel->Image(), nullptr);
}

}  // namespace
}  // namespace qv8::plot
