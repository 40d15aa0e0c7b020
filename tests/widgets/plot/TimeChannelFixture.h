#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "FakePlotHost.h"
#include "RecordingCursor.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"

namespace qv8::plot::testing {

// A time-based channel on two axes of 0 to 100 that map one unit onto one
// pixel: X value v at column v, Y value v at row 100 - v. Points added leave
// the axes where they are.
class TimeChannelTest : public ::testing::Test {
protected:
    TimeChannelTest() {
        FXAxis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FXAxis->SetHorizontal(true);
        FXAxis->SetMinSpan(0, 100);
        FXAxis->SetDrawRect({0, 0, 100, 40});
        FXAxis->UpdateScaleRect(FHost.MeasureCanvas());
        FYAxis = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FYAxis->SetMinSpan(0, 100);
        FYAxis->SetDrawRect({0, 0, 40, 100});
        FYAxis->UpdateScaleRect(FHost.MeasureCanvas());
        FChannel = std::make_unique<TvPlotChannel>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                   FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FChannel->SetName("Channel 1");
        FChannel->SetXAxisName("X-Axis 1");
        FChannel->SetYAxisName("Y-Axis 1");
        FChannel->SetXAxisTrackingEnabled(false);
        FChannel->SetYAxisTrackingEnabled(false);
        FHost.Clear();
    }

    // A new range, with the pixel mapping that goes with it.
    void SetRange(TvPlotAxis& axis, double min, double span) {
        axis.SetMinSpan(min, span);
        axis.UpdateScaleRect(FHost.MeasureCanvas());
    }

    void Add(std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [x, y] : points) FChannel->AddXY(x, y);
    }

    QImage Paint() {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(image);
        FChannel->PrepareDraw(canvas);
        if (FChannel->CanDraw()) FChannel->Draw(canvas, clWhite);
        canvas.Release();
        return image;
    }

    static QColor ColorAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    static bool IsRed(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); }
    static int CountRed(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += IsRed(image, x, y) ? 1 : 0;
        return count;
    }
    // Red pixels of one column, from top to bottom.
    static std::vector<int> RedRows(const QImage& image, int x) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (IsRed(image, x, y)) rows.push_back(y);
        return rows;
    }

    TFakePlotHost FHost;
    std::unique_ptr<TvPlotXAxis> FXAxis;
    std::unique_ptr<TvPlotYAxis> FYAxis;
    std::unique_ptr<TvPlotChannel> FChannel;
};

}  // namespace qv8::plot::testing
