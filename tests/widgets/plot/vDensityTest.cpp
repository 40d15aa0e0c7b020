#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../DensityPictures.h"
#include "widgets/plot/controls/vCheckBox.h"
#include "widgets/plot/controls/vLed.h"
#include "widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

using qv8::Densified;
using qv8::PixelsDiffering;
using qv8::RenderAtRatio;
using qv8::TDensitySheet;

struct TControlCase {
    std::string Name;
    std::function<std::unique_ptr<QWidget>(const QString& caption)> Make;
};

template <typename Control>
std::unique_ptr<QWidget> Sized(std::unique_ptr<Control> control, int width, int height) {
    control->resize(width, height);
    return control;
}

std::vector<TControlCase> PlotControls() {
    return {
        {"led",
         [](const QString&) {
             auto led = std::make_unique<TvLedRectangle>();
             led->SetActive(true);
             return Sized(std::move(led), 30, 18);
         }},
        {"check-box",
         [](const QString& c) {
             auto box = std::make_unique<TvCheckBox>();
             box->SetCaption(c);
             box->SetChecked(true);
             return Sized(std::move(box), 100, 20);
         }},
        {"xy-plot", [](const QString&) { return Sized(std::make_unique<TvXYPlot>(), 240, 160); }},
    };
}

TEST(vDensity, EveryComponentDrawsTheSamePictureScaled) {
    for (const TControlCase& control : PlotControls()) {
        SCOPED_TRACE(control.Name);
        const std::unique_ptr<QWidget> widget = control.Make(QString());
        const QImage single = RenderAtRatio(*widget, 1);
        for (const qreal ratio : {1.5, 2.0}) {
            SCOPED_TRACE(ratio);
            EXPECT_EQ(PixelsDiffering(RenderAtRatio(*widget, ratio), Densified(single, ratio)), 0);
        }
    }
}

TEST(vDensity, ScreenshotOfEveryComponentAtEachRatio) {
    TDensitySheet sheet;
    for (const TControlCase& control : PlotControls()) sheet.Add(*control.Make(QStringLiteral("Bypass")));
    EXPECT_TRUE(sheet.Save(QStringLiteral(QV8_SCREENSHOT_DIR "/plot-components-at-each-pixel-ratio.png")));
}

}  // namespace
}  // namespace qv8::plot
