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

using qv8::ExpectTheSamePictureScaled;
using qv8::Sized;
using qv8::TDensitySheet;

struct TControlCase {
    std::string Name;
    std::function<std::unique_ptr<QWidget>(const QString& caption)> Make;
};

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
        ExpectTheSamePictureScaled(*control.Make(QString()));
    }
}

TEST(vDensity, ScreenshotOfEveryComponentAtEachRatio) {
    TDensitySheet sheet;
    for (const TControlCase& control : PlotControls()) sheet.Add(*control.Make(QStringLiteral("Bypass")));
    EXPECT_TRUE(sheet.Save(QStringLiteral(QV8_SCREENSHOT_DIR "/plot-components-at-each-pixel-ratio.png")));
}

}  // namespace
}  // namespace qv8::plot
