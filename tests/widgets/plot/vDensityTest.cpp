/*
 * Checks that the plot's controls draw the same picture at different pixel densities. One table of
 * cases serves both tests: the first compares scaled pictures of the controls that can be
 * compared, and the second puts every control on a sheet that is saved for looking at. Each case
 * is a factory, so both tests work on new controls and can choose the caption.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../DensityPictures.h"
#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/controls/vLed.h"
#include "qv8/widgets/plot/controls/vRadioGroup.h"
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"
#include "qv8/widgets/plot/editor/vEditorContainers.h"
#include "qv8/widgets/plot/editor/vPlotLayoutViewer.h"
#include "qv8/widgets/plot/editor/vUpDown.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

using qv8::clFuchsia;
using qv8::clTeal;
using qv8::clYellow;
using qv8::TBrushStyle;
using qv8::ExpectTheSamePictureScaled;
using qv8::Sized;
using qv8::TDensitySheet;

// The name appears in failure messages. The caption is passed in because the comparison uses an
// empty one to keep text out of the picture, while the sheet uses a real one.
struct TControlCase {
    std::string Name;
    std::function<std::unique_ptr<QWidget>(const QString& caption)> Make;
    // Draws text even without a caption, or has a part the widget style
    // draws for the surface's own density: looked at, not compared.
    bool LookedAtOnly = false;
};

// The diagram of a plot's layout, with the plot it shows.
class TLayoutViewerWithPlot : public QWidget {
public:
    // The viewer takes its content from the plot through three separate links, and this
    // constructor sets them all. The plot gets its size first and is not shown itself.
    TLayoutViewerWithPlot() {
        FPlot.resize(240, 160);
        FViewer = new TvPlotLayoutViewer(this);
        FViewer->SetMaster(&FPlot.Master());
        FViewer->SetLayoutManager(FPlot.Master().LayoutManager());
        FViewer->SetTranslationManager(FPlot.Master().TranslationManager());
        FViewer->setGeometry(0, 0, 200, 150);
        resize(200, 150);
    }

private:
    // The plot is a member without a parent. The viewer is a child of this widget and is deleted
    // by it.
    TvXYPlot FPlot;
    TvPlotLayoutViewer* FViewer;
};

// Builds the table anew on each call. Controls are set to a state that draws as much as possible
// of their own parts, such as a lit lamp or a checked box, and each gets a fixed size.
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
             // Checked, so that the mark is part of the compared picture.
             box->SetChecked(true);
             return Sized(std::move(box), 100, 20);
         }},
        {"xy-plot", [](const QString&) { return Sized(std::make_unique<TvXYPlot>(), 240, 160); }},
        {"xy-plot-hatched-shapes",
         [](const QString&) {
             // Two hatched shapes with different patterns. The band spans X 20 to 45 and the
             // ellipse X 55 to 90, so they do not overlap and each pattern can be seen by itself.
             auto plot = std::make_unique<TvXYPlot>();
             TvPlotLimit& band = *plot->GetLimit(plot->AddLimit());
             band.SetStyle(iplsBandX);
             band.SetLine1Position(20);
             band.SetLine2Position(45);
             band.SetFillStyle(TBrushStyle::bsDiagCross);
             TvPlotAnnotation& ellipse = *plot->GetAnnotation(plot->AddAnnotation());
             ellipse.SetStyle(ipasEllipse);
             ellipse.SetX(55);
             ellipse.SetY(20);
             ellipse.SetX2(90);
             ellipse.SetY2(75);
             ellipse.SetPenColor(clYellow);
             ellipse.SetBrushColor(clFuchsia);
             ellipse.SetBrushStyle(TBrushStyle::bsFDiagonal);
             return Sized(std::move(plot), 240, 160);
         }},
        {"plot", [](const QString&) { return Sized(std::make_unique<TvPlot>(), 240, 160); }},
        {"radio-group",
         [](const QString& c) {
             auto group = std::make_unique<TvRadioGroup>();
             group->SetCaption(c);
             // Without a caption there are still three items with empty texts. An empty list would
             // leave no buttons to compare, and numbered items would bring text into the picture.
             group->SetItems(c.isEmpty() ? QStringList{"", "", ""} : QStringList{c + " 1", c + " 2", c + " 3"});
             // The middle item is selected, so the picture holds both selected and unselected
             // buttons.
             group->SetItemIndex(1);
             return Sized(std::move(group), 120, 80);
         }},
        {"up-down", [](const QString&) { return Sized(std::make_unique<TvUpDown>(), 17, 24); }},
        {"layout-viewer", [](const QString&) { return std::unique_ptr<QWidget>(new TLayoutViewerWithPlot); }, true},
        {"editor-group-box",
         [](const QString& c) {
             auto box = std::make_unique<TvComponentEditorGroupBox>();
             box->SetCaption(c);
             return Sized(std::move(box), 120, 60);
         }},
        {"editor-colour-picker",
         [](const QString&) {
             auto picker = std::make_unique<TvComponentEditorColorPicker>();
             picker->SetColor(clTeal);
             return Sized(std::move(picker), 80, 21);
         },
         true},
    };
}

// Cases marked for looking at are skipped here and appear only on the sheet. The trace adds the
// control's name to a failure, as all of them share one call.
TEST(vDensity, EveryComponentDrawsTheSamePictureScaled) {
    for (const TControlCase& control : PlotControls()) {
        if (control.LookedAtOnly) continue;
        SCOPED_TRACE(control.Name);
        // The control lives until the end of this statement, which covers the whole comparison.
        ExpectTheSamePictureScaled(*control.Make(QString()));
    }
}

TEST(vDensity, ScreenshotOfEveryComponentAtEachRatio) {
    // The sheet must finish with a control inside Add, because the control is destroyed when that
    // statement ends. The cases left out of the comparison are included here.
    TDensitySheet sheet;
    for (const TControlCase& control : PlotControls()) sheet.Add(*control.Make(QStringLiteral("Bypass")));
    // Each screen's run (see the test registration) keeps its own sheet.
    const QString screen = QStringLiteral("-screen-%1").arg(qApp->devicePixelRatio());
    // The screen's ratio becomes part of the file name, so at 1.5 it ends in "-screen-1.5.png" and
    // runs at other ratios do not overwrite it. The test fails if the file cannot be saved, but it
    // does not judge the picture.
    EXPECT_TRUE(sheet.Save(QStringLiteral(QV8_SCREENSHOT_DIR "/plot-components-at-each-pixel-ratio") + screen +
                           QStringLiteral(".png")));
}

}  // namespace
}  // namespace qv8::plot
