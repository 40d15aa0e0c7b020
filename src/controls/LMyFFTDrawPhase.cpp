/*
 * Builds the Y labels of the phase view by overriding the base class's label methods, so the scale
 * and unit enter only where a label string is made and the plotted values stay as they are.
 */
#include "controls/LMyFFTDrawPhase.h"

#include <cmath>

namespace qv8 {

LMyFFTDrawPhase::LMyFFTDrawPhase(QWidget* parent) : LMyFFTDraw(parent) {}

void LMyFFTDrawPhase::SetYLabelScale(double value) {
    FYLabelScale = value;
    if (AutoRedraw()) DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::SetYLabel(const QString& value) {
    FYLabel = value;
    ResizePaintPage();
    if (AutoRedraw()) DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::AssignPlotProperties(const LMyFFTDraw& other) {
    if (const auto* phase = qobject_cast<const LMyFFTDrawPhase*>(&other)) {
        // Both are copied before the base call, which ends in a redraw when automatic redraw is
        // on, so the labels drawn there already use them.
        FYLabelScale = phase->FYLabelScale;
        FYLabel = phase->FYLabel;
    }
    LMyFFTDraw::AssignPlotProperties(other);
}

QString LMyFFTDrawPhase::LinearYLabel(double value, bool plusWhenPositive) const {
    const double shown = value * FYLabelScale;
    const QString sign = plusWhenPositive && shown > 0 ? QStringLiteral("+") : QString();
    return sign + FormatLabel(shown, YLabelFormat(), YLabelPrecision(), YLabelDigits()) + FYLabel;
}

// The scale multiplies the exponent: k = 3 with scale 2 formats 10^6, not 2000.
QString LMyFFTDrawPhase::LogYLabel(int k) const {
    return FormatLabel(std::pow(10.0, k * FYLabelScale), YLabelFormat(), YLabelPrecision(), YLabelDigits()) + FYLabel;
}

}  // namespace qv8
