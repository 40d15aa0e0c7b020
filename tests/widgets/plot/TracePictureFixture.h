#pragma once

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"

namespace qv8::plot::testing {

// How the points run: X rising (the wave), X falling, X rising with a
// jitter that steps back over a few pixel columns, or the wave drawn on a
// Y axis turned upside down, or overshooting the Y range without clipping,
// or with a fine ripple in place of the noise, whose neighbours often
// share a pixel row.
enum class TShape { Wave, Falling, Jittered, UpsideDown, Overshooting, Rippled };

// The data: a wave with a fast ripple, X from 0 to 100 over the points, so
// the X axis (10 to 90) cuts both ends off. With overshoot the wave leaves
// the Y range (0 to 100) on both sides.
struct TWave {
    double X;
    double Y;
    bool Null;
    bool Empty;
};

inline TWave WaveAt(int index, int count, bool overshoot, bool gaps, TShape shape) {
    std::uint32_t noise = static_cast<std::uint32_t>(index) * 2654435761u;
    noise ^= noise >> 13;
    const double amplitude = overshoot || shape == TShape::Overshooting ? 70 : 40;
    double x = 100.0 * index / (count - 1);
    if (shape == TShape::Falling) x = 100 - x;
    if (shape == TShape::Jittered) x += static_cast<double>((noise >> 7) % 1000) / 1000.0 - 0.5;
    const double ripple = shape == TShape::Rippled ? static_cast<unsigned>(index) * 7919u % 101u * 0.05 - 2.5
                                                   : static_cast<double>(noise % 1000) / 100.0 - 5;
    const double y = 50 + amplitude * std::sin(x * 0.2) + ripple;
    return {x, y, gaps && index % 97 == 50, gaps && index % 89 == 40};
}

// Channels drawn into a 1000 x 600 image on an X axis of 10 to 90 and a Y
// axis of 0 to 100, the picture held by the fingerprint of its bytes. A
// picture that differs is saved beside the test program for a look.
class TracePictureFixture {
protected:
    TracePictureFixture() {
        FXAxis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FXAxis->SetHorizontal(true);
        FXAxis->SetMinSpan(10, 80);
        FXAxis->SetDrawRect({0, 600, 1000, 640});
        FXAxis->UpdateScaleRect(FHost.MeasureCanvas());
        FYAxis = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FYAxis->SetMinSpan(0, 100);
        FYAxis->SetDrawRect({0, 0, 40, 600});
        FYAxis->UpdateScaleRect(FHost.MeasureCanvas());
    }

    // A red channel on both axes that leaves them where they are.
    static void Attach(TvPlotChannelCustom& channel) {
        channel.SetXAxisName("X-Axis 1");
        channel.SetYAxisName("Y-Axis 1");
        channel.SetXAxisTrackingEnabled(false);
        channel.SetYAxisTrackingEnabled(false);
        channel.SetColor(0x0000FF);
    }

    // Takes in a change of the axes' ranges or scale.
    void UpdateAxes() {
        FXAxis->UpdateScaleRect(FHost.MeasureCanvas());
        FYAxis->UpdateScaleRect(FHost.MeasureCanvas());
    }

    static QImage Paint(TvPlotChannelCustom& channel) {
        QImage image(1000, 600, QImage::Format_RGB32);
        image.fill(Qt::black);
        TCanvas canvas(image);
        channel.PrepareDraw(canvas);
        if (channel.CanDraw()) channel.Draw(canvas, clBlack);
        canvas.Release();
        return image;
    }

    static void AddImageTo(QCryptographicHash& hash, const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            hash.addData(QByteArrayView(image.constScanLine(y), image.width() * 4));
    }

    static std::string Fingerprint(const QImage& image) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        AddImageTo(hash, image);
        return hash.result().toHex().left(16).toStdString();
    }

    static void SaveForALook(const QImage& image, const std::string& name) {
        const QString folder = QStringLiteral(QV8_PLOT_TEST_OUTPUT_DIR "/trace_pictures");
        QDir().mkpath(folder);
        image.save(folder + "/" + QString::fromStdString(name) + ".png");
    }

    static void ExpectPicture(const QImage& image, const std::string& name, const std::string& fingerprint) {
        const std::string actual = Fingerprint(image);
        if (actual != fingerprint) SaveForALook(image, name);
        EXPECT_EQ(actual, fingerprint) << name;
    }

    TFakePlotHost FHost;
    std::unique_ptr<TvPlotXAxis> FXAxis;
    std::unique_ptr<TvPlotYAxis> FYAxis;
};

}  // namespace qv8::plot::testing
