/*
 * Writes the frequency and level labels of a plot onto two pages of their own, FXLabelPage and
 * FYLabelPage. Both drawing passes clear the page and assign the label font before any text,
 * because the widths and heights used for placing are measured in that font, and call
 * UpdatePaintPage after the last label. FormatLabel turns values into text, ScreenX and ScreenY
 * turn them into pixels. The Y side splits by FYAxisFormat into evenly spaced labels or one per
 * power of ten.
 */
#include <cmath>

#include "controls/LMyFFTDraw.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

namespace {

// The X label frequencies as log10 values: the first four are those of a
// narrow view.
constexpr double kXLabelLogs[] = {1.30103, 2, 3, 4, 4.30103, 1.69897, 2.30103, 2.69897, 3.30103, 3.69897};
constexpr int kWideViewLabels = 10;
constexpr int kNarrowViewLabels = 4;
constexpr int kWideViewWidth = 800;

TFloatFormat FloatFormatOf(TStringFloatFormat format) {
    switch (format) {
        case TStringFloatFormat::sffExponent: return TFloatFormat::ffExponent;
        case TStringFloatFormat::sffFixed: return TFloatFormat::ffFixed;
        case TStringFloatFormat::sffNumber: return TFloatFormat::ffNumber;
        case TStringFloatFormat::sffCurrency: return TFloatFormat::ffCurrency;
        // A value outside the enumeration ends up at the same ffGeneral return.
        case TStringFloatFormat::sffGeneral: break;
    }
    return TFloatFormat::ffGeneral;
}

}  // namespace

// Labels always write '.', whatever the process locale.
QString LMyFFTDraw::FormatLabel(double value, TStringFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, FloatFormatOf(format), precision, digits);
}

void LMyFFTDraw::DrawXAxisLabels() {
    if (!FShowXLabel) return;
    FXLabelPage.Clear(FColor);
    FXLabelPage.AssignFont(FAxisLabelFont);
    const int count = width() >= kWideViewWidth ? kWideViewLabels : kNarrowViewLabels;
    // X positions are point indices proportional to the logarithm of the frequency. With
    // FFTNuimber 0 and SampleRate 0 there are 256 points and nyquistLog is about 4.38, so 100 Hz
    // (log 2) falls at 256 * 2 / 4.38, about 117.
    const double points = std::ldexp(256.0, static_cast<int>(FFTNuimber));
    const double nyquistLog = std::log10(24000.0 * (static_cast<int>(SampleRate) + 1));
    for (int i = 0; i < count; ++i) {
        const double x = ScreenX(points * kXLabelLogs[i] / nyquistLog);
        const double v = std::pow(10.0, kXLabelLogs[i]);
        const QString text =
            v < 1000 ? FormatLabel(v, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + QStringLiteral("Hz")
                     : FormatLabel(v * 0.001, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + QStringLiteral("KHz");
        const int textWidth = FXLabelPage.Canvas().TextWidth(text);
        WritePageText(FXLabelPage, Trunc(x - textWidth * 0.5), 1, text);
    }
    UpdatePaintPage(FXLabelPage);
}

QString LMyFFTDraw::LinearYLabel(double value, bool plusWhenPositive) const {
    // Zero gets no plus sign.
    const QString sign = plusWhenPositive && value > 0 ? QStringLiteral("+") : QString();
    return sign + FormatLabel(value, FYLabelFormat, FYLabelPrecision, FYLabelDigits) + QStringLiteral("dB");
}

QString LMyFFTDraw::LogYLabel(int k) const {
    return FormatLabel(std::pow(10.0, k), FYLabelFormat, FYLabelPrecision, FYLabelDigits) + QStringLiteral("dB");
}

void LMyFFTDraw::DrawLinearYLabels(TPaintPage& page) {
    TCanvas& canvas = page.Canvas();
    const auto writeRightAligned = [&](const QString& text, int y) {
        WritePageText(page, page.Width() - canvas.TextWidth(text) - 2, y, text);
    };
    writeRightAligned(LinearYLabel(FYMax, true), 0);
    const QString bottom = LinearYLabel(FYMin, false);
    // The lowest label ends at the row of FYMin instead of being centred on it, which keeps it
    // above the lower edge.
    writeRightAligned(bottom, Trunc(ScreenY(FYMin) - canvas.TextHeight(bottom)));
    // FNumHorzGrid lines cut the range into one more part than there are lines, and every second
    // line is labelled. For -20 to 20 with 7 lines the step is 5, giving labels at -10, 0 and 10.
    const double step = (FYMax - FYMin) / (FNumHorzGrid + 1);
    for (int k = 2; k <= FNumHorzGrid; k += 2) {
        const double v = FYMin + k * step;
        const QString text = LinearYLabel(v, true);
        writeRightAligned(text, Trunc(ScreenY(v) - canvas.TextHeight(text) / 2));
    }
}

void LMyFFTDraw::DrawLogYLabels(TPaintPage& page) {
    TCanvas& canvas = page.Canvas();
    // Starts at the first whole power strictly above the minimum: -2.5 floors to -3 and gives -2.
    // Powers equal to either limit get no label, and kMaxDecades bounds the loop for huge ranges.
    int k = Trunc(std::floor(FLogYMin)) + 1;
    for (int decades = 0; k < FLogYMax && decades < kMaxDecades; ++k, ++decades) {
        const QString text = LogYLabel(k);
        WritePageText(page, page.Width() - canvas.TextWidth(text) - 2,
                      Trunc(ScreenY(std::pow(10.0, k)) - canvas.TextHeight(text) / 2), text);
    }
}

void LMyFFTDraw::DrawYAxisLabels() {
    if (!FShowYLabel) return;
    FYLabelPage.Clear(FColor);
    FYLabelPage.AssignFont(FAxisLabelFont);
    if (FYAxisFormat == TMyAxisFormat::Linear) {
        DrawLinearYLabels(FYLabelPage);
    } else {
        DrawLogYLabels(FYLabelPage);
    }
    UpdatePaintPage(FYLabelPage);
}

}  // namespace qv8
