/*
 * Checks that panel controls keep the same picture when they are drawn at a higher pixel density.
 * PanelControls returns a table of named factories, and the tests build fresh controls from it, so
 * no widget passes from one test to another. One test compares single controls with their own
 * scaled picture, the next does the same for three controls inside a shown window, and the last
 * saves a sheet of captioned controls for a person to look at. The comparing tests pass an empty
 * caption; the sheet passes a word.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../DensityPictures.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/panels/PbShapeButton.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

// A red ellipse on the transparent fuchsia, as a shape button's picture.
void DrawEllipsePicture(TBitmap& bitmap) {
    // The fuchsia covers the whole 60 by 40 area first, because the ellipse leaves the four
    // corners uncovered and they must hold the transparent colour.
    bitmap.SetSize(60, 40);
    bitmap.Canvas().Brush().SetColor(clFuchsia);
    bitmap.Canvas().FillRect(Rect(0, 0, 60, 40));
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().Pen().SetColor(clNavy);
    bitmap.Canvas().Ellipse(0, 0, 60, 40);
    bitmap.Canvas().Release();
}

// One row of the table. Make builds a new control on each call and hands its ownership to the
// caller. A row that leaves out StyleDrawn keeps it false, which puts it in the pixel comparison.
struct TControlCase {
    std::string Name;
    // The control, at its size; with a caption where it has one.
    std::function<std::unique_ptr<QWidget>(const QString& caption)> Make;
    // Drawn by the widget style, which draws for the surface's own density:
    // looked at, not compared.
    bool StyleDrawn = false;
};

// The look callback holds what sets one button row apart. It runs after the shared settings, so it
// can override them, and before the size is given.
std::unique_ptr<QWidget> Button(const QString& caption, const std::function<void(TPbButton&)>& look) {
    auto button = std::make_unique<TPbButton>();
    button->SetThemeAware(false);
    button->SetCaption(caption);
    look(*button);
    return Sized(std::move(button), 90, 30);
}

std::unique_ptr<QWidget> GroupBox(const QString& caption, TPbGroupBoxStyle style) {
    auto box = std::make_unique<TPbGroupBox>();
    box->SetGroupStyle(style);
    box->SetCaption(caption);
    return Sized(std::move(box), 120, 80);
}

// The border width is the same for all panel rows, so they differ in their two frame styles alone.
std::unique_ptr<QWidget> Panel(TFrameStyleEx outer, TFrameStyleEx inner) {
    auto panel = std::make_unique<TPbPanel>();
    panel->SetBorderOuter(outer);
    panel->SetBorderInner(inner);
    panel->SetBorderWidth(2);
    return Sized(std::move(panel), 80, 50);
}

std::vector<TControlCase> PanelControls() {
    using S = TPbGroupBoxStyle;
    using F = TFrameStyleEx;
    return {
        {"button", [](const QString& c) { return Button(c, [](TPbButton&) {}); }},
        {"button-default", [](const QString& c) { return Button(c, [](TPbButton& b) { b.SetDefault(true); }); }},
        {"button-tinted", [](const QString& c) { return Button(c, [](TPbButton& b) { b.SetColor(clTeal); }); }},
        {"button-hot-track", [](const QString& c) { return Button(c, [](TPbButton& b) { b.SetHotTrack(true); }); }},
        {"button-latched",
         [](const QString& c) {
             return Button(c, [](TPbButton& b) {
                 b.SetGroupIndex(1);
                 b.SetDown(true);
             });
         }},
        {"group-standard", [](const QString& c) { return GroupBox(c, S::gsStandard); }},
        {"group-custom", [](const QString& c) { return GroupBox(c, S::gsCustom); }},
        {"group-top-line", [](const QString& c) { return GroupBox(c, S::gsTopLine); }},
        {"group-flat", [](const QString& c) { return GroupBox(c, S::gsFlat); }},
        {"group-banner", [](const QString& c) { return GroupBox(c, S::gsBanner); }},
        {"group-underline", [](const QString& c) { return GroupBox(c, S::gsUnderline); }},
        {"panel-raised-lowered", [](const QString&) { return Panel(F::fsRaised, F::fsLowered); }},
        {"panel-groove-bump", [](const QString&) { return Panel(F::fsGroove, F::fsBump); }},
        {"panel-button-flat-bold", [](const QString&) { return Panel(F::fsButtonUp, F::fsFlatBold); }},
        {"panel-rounded", [](const QString&) { return Panel(F::fsFlatRounded, F::fsNone); }},
        {"shape-button",
         [](const QString& c) {
             // Not passed through Sized, so the button keeps the size it has once its picture and
             // caption are set.
             auto button = std::make_unique<TPbShapeButton>();
             TBitmap picture;
             DrawEllipsePicture(picture);
             button->SetBitmap(picture);
             button->SetCaption(c);
             return std::unique_ptr<QWidget>(std::move(button));
         }},
        {"bitmap-button",
         [](const QString& c) {
             auto button = std::make_unique<TPbBmpButton>();
             TBitmap picture;
             DrawEllipsePicture(picture);
             button->Bitmaps()->SetUp(picture);
             button->SetCaption(c);
             return std::unique_ptr<QWidget>(std::move(button));  // sized to its picture
         }},
        {"label",
         [](const QString& c) {
             auto label = std::make_unique<TPbLabel>();
             label->SetCaption(c);
             return Sized(std::move(label), 80, 24);
         }},
        {"combo-box",
         [](const QString& c) {
             auto box = std::make_unique<TPbComboBox>();
             // With an empty caption the box gets no entry at all, rather than one blank item.
             if (!c.isEmpty()) box->addItem(c);
             return Sized(std::move(box), 100, 24);
         },
         true},
        {"demo-button",
         [](const QString& c) {
             auto button = std::make_unique<TPxDemoButton>();
             button->SetCaption(c);
             return Sized(std::move(button), 80, 30);
         }},
        {"power-button", [](const QString&) { return Sized(std::make_unique<TPxPowerButton>(), 40, 40); }},
    };
}

// Without text, a control's picture on a denser surface is its picture at
// one pixel per point, scaled.
TEST(PbDensity, EveryControlDrawsTheSamePictureScaled) {
    for (const TControlCase& control : PanelControls()) {
        // The combo box is the one row with this flag set; it still appears in the sheet below.
        if (control.StyleDrawn) continue;
        // The check is shared by the rows, so the trace is what names the control in a failure
        // message.
        SCOPED_TRACE(control.Name);
        // The temporary pointer lives to the end of this statement, so the control outlasts the
        // check and is freed right after it. Glyphs are rasterised afresh for each density and
        // would not come out as a scaled copy, hence the empty caption.
        ExpectTheSamePictureScaled(*control.Make(QString()));
    }
}

// Run also on a screen of ratio 2 (see the test registration): a window's
// grab is what that screen shows.
TEST(PbDensity, AWindowOnTheScreenShowsTheSamePictureScaled) {
    QWidget window;
    window.resize(300, 100);
    // Declared after the window so that it is destroyed first: each control then leaves its parent
    // as it dies. In the other order the window would delete its children and these pointers would
    // delete them again.
    std::vector<std::unique_ptr<QWidget>> controls;
    int x = 5;
    for (const char* name : {"button", "group-standard", "shape-button"}) {
        // Each name has to match a row of the table, because the lines below take the control just
        // pushed from back().
        for (const TControlCase& control : PanelControls())
            if (control.Name == name) controls.push_back(control.Make(QString()));
        controls.back()->setParent(&window);
        controls.back()->move(x, 5);
        // Leaves a gap of 5 between neighbours: with widths of 90 and 120 the left edges are 5,
        // 100 and 225.
        x += controls.back()->width() + 5;
    }
    // Has to be set before show(): the window then counts as visible to Qt and lays itself out,
    // but does not appear on the desktop.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    const QPixmap shown = window.grab();
    const QImage single = RenderAtRatio(window, 1);
    QImage screen = shown.toImage().convertToFormat(QImage::Format_RGB32);
    // The grab carries the screen's ratio. Resetting it to 1 makes the image count in raw pixels,
    // so at ratio 2 the 300 by 100 window is compared as 600 by 200.
    screen.setDevicePixelRatio(1);
    EXPECT_EQ(PixelsDiffering(screen, Densified(single, shown.devicePixelRatio())), 0) << shown.devicePixelRatio();
}

TEST(PbDensity, ScreenshotOfEveryControlAtEachRatio) {
    TDensitySheet sheet;
    for (const TControlCase& control : PanelControls()) sheet.Add(*control.Make(QStringLiteral("Bypass")));
    // Each screen's run keeps its own sheet.
    const QString screen = QStringLiteral("-screen-%1").arg(qApp->devicePixelRatio());
    EXPECT_TRUE(sheet.Save(QStringLiteral(QV8_SCREENSHOT_DIR "/panel-controls-at-each-pixel-ratio") + screen +
                           QStringLiteral(".png")));
}

}  // namespace
}  // namespace qv8
