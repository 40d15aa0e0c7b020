#pragma once

#include "controls/LMyFFTDraw.h"

namespace qv8 {

// The phase variant of the curve view: everything LMyFFTDraw does, with Y
// labels that show the value times YLabelScale followed by the unit text
// YLabel instead of "dB". Built on LMyFFTDraw rather than beside it, so the
// two cannot drift apart; with the defaults (1, "dB") it draws exactly what
// LMyFFTDraw draws. Label rows and the Y-label column width are those of the
// unscaled values.
class LMyFFTDrawPhase : public LMyFFTDraw {
    Q_OBJECT
    Q_PROPERTY(double YLabelScale READ YLabelScale WRITE SetYLabelScale)
    Q_CLASSINFO("default YLabelScale", "1.0")
    Q_PROPERTY(QString YLabel READ YLabel WRITE SetYLabel)

public:
    explicit LMyFFTDrawPhase(QWidget* parent = nullptr);

    double YLabelScale() const { return FYLabelScale; }
    void SetYLabelScale(double value);
    QString YLabel() const { return FYLabel; }
    void SetYLabel(const QString& value);

    // The base list plus the scale and the unit when other is a phase view.
    void AssignPlotProperties(const LMyFFTDraw& other) override;

protected:
    QString LinearYLabel(double value, bool plusWhenPositive) const override;
    QString LogYLabel(int k) const override;

private:
    double FYLabelScale = 1;
    QString FYLabel = QStringLiteral("dB");
};

}  // namespace qv8
