// The editor's own drawing on a screen of a higher pixel ratio: its button
// frames and curve views use that screen's pixels (the test program runs
// once more on a screen of ratio 2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "../widgets/DensityPictures.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/TfmMain.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

TEST(MainWindowDensity, AButtonFramesRoundedCornersLieBetweenThePointsOfADenserScreen) {
    TPbBmpButton button;
    button.resize(60, 24);
    ButtonFaces::Apply(button);
    const QImage screen = ScreenPixels(button);
    const qreal ratio = button.devicePixelRatioF();
    ASSERT_EQ(screen.width(), qRound(60 * ratio));
    const QRgb frame = qRgb(0x1E, 0x20, 0x24);
    const auto isFrame = [frame](QRgb pixel) { return (pixel | 0xFF000000) == frame; };
    EXPECT_TRUE(isFrame(screen.pixel(0, screen.height() / 2))) << "the frame is the outermost point";
    EXPECT_TRUE(isFrame(screen.pixel(screen.width() - 1, screen.height() / 2)));
    if (ratio == 1) GTEST_SKIP() << "a screen of ratio 1 has no pixels between the points";
    EXPECT_TRUE(isFrame(screen.pixel(1, screen.height() / 2))) << "a point wide";
    EXPECT_FALSE(isFrame(screen.pixel(2, screen.height() / 2)));
    EXPECT_GT(BlocksSplitBy(screen, screen.rect(), isFrame), 0) << "not a picture at a pixel per point, doubled";
}

// The microphone page with its curve and the volume page, as the screen
// shows them, to be looked at.
TEST(MainWindowDensity, ScreenshotOfTheMainWindowAtTheScreensRatio) {
    TfmMain window;
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(TfmMain::kDesignWidth, TfmMain::kDesignHeight)) << "the screen holds the window";
    const QString file =
        QStringLiteral(QV8_SCREENSHOT_DIR "/main-window-screen-%1.png").arg(qApp->devicePixelRatio());
    EXPECT_TRUE(ScreenPixels(window).save(file)) << file.toStdString();
}

}  // namespace
}  // namespace qv8
