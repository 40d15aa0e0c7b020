#include <gtest/gtest.h>

#include <QPainter>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../DensityPictures.h"
#include "GdipImageTestSupport.h"
#include "widgets/gdiplus/GdipObjects.h"
#include "widgets/gdiplus/GpProgressBar.h"
#include "widgets/gdiplus/GpTrackBar.h"
#include "widgets/gdiplus/RoundControls.h"

namespace qv8::gdiplus {
namespace {

using qv8::clNavy;
using qv8::ExpectTheSamePictureScaled;
using qv8::RenderAtRatio;
using qv8::Sized;
using qv8::TDensitySheet;

struct TControlCase {
    std::string Name;
    std::function<std::unique_ptr<QWidget>()> Make;
};

std::vector<TControlCase> GdiPlusControls() {
    return {
        {"progress-bar",
         [] {
             auto bar = std::make_unique<TGpProgressBar>();
             bar->SetPosition(40);
             return Sized(std::move(bar), 160, 22);
         }},
        {"track-bar",
         [] {
             auto bar = std::make_unique<TGpTrackBar>();
             bar->SetPosition(3);
             return Sized(std::move(bar), 160, 40);
         }},
        {"round-panel",
         [] {
             auto panel = std::make_unique<TRoundPanel>();
             panel->SetRounding(8);
             panel->SetBorderColor(clNavy);
             return Sized(std::move(panel), 120, 50);
         }},
        {"round-edit", [] { return Sized(std::make_unique<TRoundEdit>(), 140, 26); }},
    };
}

// Clears itself to green, then draws a red picture recoloured to blue over
// its middle, straight through its window painter.
class TGraphicsPaintedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TGPGraphics graphics(painter);
        graphics.Clear(0xFF00FF00u);
        TGPBitmap picture(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, 0xFFFF0000u);
        TGPImageAttributes attributes;
        const ColorMatrix swap = SwapRedBlue();
        attributes.SetColorMatrix(&swap);
        graphics.DrawImage(&picture, TGPRectF{10, 10, 40, 20}, 0, 0, 4, 4, UnitPixel, &attributes);
    }
};

// A clear and a recoloured picture reach as far on a denser surface as on
// one of a pixel per point.
TEST(GpDensity, GraphicsOnAWindowPainterClearAndDrawEverywhere) {
    TGraphicsPaintedWidget widget;
    widget.resize(60, 40);
    const QImage single = RenderAtRatio(widget, 1);
    EXPECT_EQ(single.pixel(59, 39), qRgb(0, 255, 0));
    EXPECT_EQ(single.pixel(49, 29), qRgb(0, 0, 255));
    ExpectTheSamePictureScaled(widget);
}

TEST(GpDensity, ScreenshotOfEveryControlAtEachRatio) {
    TDensitySheet sheet;
    for (const TControlCase& control : GdiPlusControls()) sheet.Add(*control.Make());
    EXPECT_TRUE(sheet.Save(QStringLiteral(QV8_SCREENSHOT_DIR "/gdiplus-controls-at-each-pixel-ratio.png")));
}

}  // namespace
}  // namespace qv8::gdiplus
