#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../DensityPictures.h"
#include "GdipImageTestSupport.h"
#include "PngBytes.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"
#include "qv8/widgets/gdiplus/GpOfficeImage.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/RTFLabel.h"
#include "qv8/widgets/gdiplus/RoundControls.h"
#include "qv8/widgets/gdiplus/SplashProgress.h"
#include "qv8/widgets/gdiplus/StartupSplash.h"
#include "qv8/widgets/gdiplus/TrackHintWindow.h"

namespace qv8::gdiplus {
namespace {

using qv8::clInfoBk;
using qv8::clNavy;
using qv8::ExpectTheSamePictureScaled;
using qv8::RenderAtRatio;
using qv8::Sized;
using qv8::TDensitySheet;

struct TControlCase {
    std::string Name;
    // The control, at its size; with a text where it shows one.
    std::function<std::unique_ptr<QWidget>(const QString& text)> Make;
    // Drawn without smoothing: without text its picture on a denser surface
    // is compared pixel by pixel. Smoothed edges are only looked at.
    bool Compared = false;
};

// A picture of single-pixel squares in four colours, where any blurring on
// the way to a denser surface shows.
QByteArray CheckeredPng() {
    QImage image(12, 8, QImage::Format_ARGB32);
    const std::array<QRgb, 4> colours = {qRgb(200, 0, 0), qRgb(0, 120, 0), qRgb(0, 0, 220), qRgba(255, 255, 255, 0)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colours[static_cast<std::size_t>((x + 2 * y) % 4)]);
    return PngBytes(image);
}

std::unique_ptr<QWidget> OfficeImage(bool stretch) {
    auto image = std::make_unique<TGpOfficeImage>();
    image->Picture()->LoadFromBytes(CheckeredPng());
    image->SetStretch(stretch);
    return Sized(std::move(image), 40, 30);
}

// The label serves only with a parent: the parent is the control here.
std::unique_ptr<QWidget> RtfLabel(const QString& text) {
    auto holder = std::make_unique<QWidget>();
    holder->resize(160, 40);
    auto* label = new TRTFLabel(holder.get());
    label->setGeometry(0, 0, 160, 40);
    label->SetColor(clInfoBk);
    if (!text.isEmpty())
        label->SetRichTextString(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\b ") + text +
                                 QStringLiteral("\\b0  and plain}"));
    return holder;
}

std::vector<TControlCase> GdiPlusControls() {
    return {
        {"progress-bar",
         [](const QString&) {
             auto bar = std::make_unique<TGpProgressBar>();
             bar->SetPosition(40);
             return Sized(std::move(bar), 160, 22);
         }},
        {"track-bar",
         [](const QString&) {
             auto bar = std::make_unique<TGpTrackBar>();
             bar->SetPosition(3);
             return Sized(std::move(bar), 160, 40);
         }},
        {"round-panel",
         [](const QString&) {
             auto panel = std::make_unique<TRoundPanel>();
             panel->SetRounding(8);
             panel->SetBorderColor(clNavy);
             return Sized(std::move(panel), 120, 50);
         }},
        {"round-edit", [](const QString&) { return Sized(std::make_unique<TRoundEdit>(), 140, 26); }},
        {"track-bar-hint",
         [](const QString& text) {
             auto hint = std::make_unique<TTrackHintWindow>();
             hint->SetText(text);
             return Sized(std::move(hint), 60, 20);
         },
         true},
        {"office-image", [](const QString&) { return OfficeImage(false); }, true},
        {"office-image-stretched", [](const QString&) { return OfficeImage(true); }},
        {"rtf-label", RtfLabel, true},
        {"splash-progress-bar",
         [](const QString&) {
             auto bar = std::make_unique<TGpSplashProgressBar>();
             bar->SetPosition(40);
             return Sized(std::move(bar), 160, 18);
         }},
    };
}

TEST(GpDensity, ControlsWithoutTextDrawTheSamePictureScaled) {
    for (const TControlCase& control : GdiPlusControls()) {
        if (!control.Compared) continue;
        SCOPED_TRACE(control.Name);
        ExpectTheSamePictureScaled(*control.Make(QString()));
    }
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

// Each screen's run (see the test registration) keeps its own sheets.
QString ScreenshotFile(const char* name) {
    return QStringLiteral(QV8_SCREENSHOT_DIR "/%1-screen-%2.png").arg(QLatin1String(name)).arg(qApp->devicePixelRatio());
}

// Fills a hatched band and a band tiled with a picture of single-pixel
// squares, straight through its window painter.
class TPatternFilledWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TGPGraphics graphics(painter);
        graphics.Clear(0xFFFFFFFFu);
        const TGPHatchBrush hatch(HatchStyleDiagonalCross, 0xFF000080u, 0xFFFFFF00u);
        graphics.FillRectangle(&hatch, 2.0f, 2.0f, 26.0f, 36.0f);
        TGPBitmap picture(3, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) picture.SetPixel(x, y, (x + y) % 2 == 0 ? 0xFFC00000u : 0xFF00A000u);
        const TGPTextureBrush tiles(&picture);
        graphics.FillRectangle(&tiles, 32.0f, 2.0f, 26.0f, 36.0f);
    }
};

// A hatch and a picture tile are enlarged pixel for pixel on a denser
// surface, neither thinned nor blurred.
TEST(GpDensity, HatchAndPictureFillsDrawTheSamePictureScaled) {
    TPatternFilledWidget widget;
    widget.resize(60, 40);
    ExpectTheSamePictureScaled(widget);
}

TEST(GpDensity, ScreenshotOfEveryControlAtEachRatio) {
    TDensitySheet sheet;
    for (const TControlCase& control : GdiPlusControls()) sheet.Add(*control.Make(QStringLiteral("Bypass")));
    EXPECT_TRUE(sheet.Save(ScreenshotFile("gdiplus-controls-at-each-pixel-ratio")));
}

// Run also on a screen of ratio 2: the editor's splash draws its buffer with
// the screen's pixels, and the screen shows that buffer.
TEST(GpDensity, TheStartupSplashDrawsWithThePixelsOfItsScreen) {
    TGpSmoothSplashScreen splash;
    splash.Sleep = [](int) {};
    ConfigureStartupSplash(splash);
    splash.CloseOnTimeout = false;
    splash.Show();
    TSplashScreenWindow* window = splash.SplashWindow();
    ASSERT_NE(window, nullptr);
    const qreal ratio = window->devicePixelRatioF();
    EXPECT_EQ(window->MainBuffer().size(), window->size() * ratio);
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.size(), window->MainBuffer().size());
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(shown.pixel(middle), window->MainBuffer().pixel(middle));
}

// The splash windows: the editor's own (a picture with texts, drawn into a
// buffer of its own) and a plain one drawn straight onto the window.
TEST(GpDensity, ScreenshotOfTheSplashScreensAtEachRatio) {
    TDensitySheet sheet;
    TGpSmoothSplashScreen startup;
    startup.Sleep = [](int) {};
    ConfigureStartupSplash(startup);
    startup.CloseOnTimeout = false;
    startup.Show();
    TSplashScreenWindow* window = startup.SplashWindow();
    ASSERT_NE(window, nullptr);
    sheet.Add(*window);
    // Its buffer was drawn last for the surface of ratio 2: as many pixels.
    EXPECT_EQ(window->MainBuffer().size(), window->size() * 2);
    EXPECT_EQ(window->MainBuffer().devicePixelRatio(), 2);
    TGpSmoothSplashScreen plain;
    plain.Sleep = [](int) {};
    plain.Width = 240;
    plain.Height = 120;
    TGDIPSplashProgress& progress = plain.ProgressBar();
    progress.SetVisible(true);
    progress.SetLeft(20);
    progress.SetTop(90);
    progress.SetWidth(200);
    progress.SetHeight(14);
    progress.SetPosition(40);
    plain.Show();
    ASSERT_NE(plain.SplashWindow(), nullptr);
    sheet.Add(*plain.SplashWindow());
    EXPECT_TRUE(sheet.Save(ScreenshotFile("gdiplus-splash-screens-at-each-pixel-ratio")));
}

}  // namespace
}  // namespace qv8::gdiplus
