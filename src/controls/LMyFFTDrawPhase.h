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

    // Read-outs of the phase view: kinds up to 2 show Q, frequency and gain;
    // 3, 4 and 6 Q and frequency; 5, 10 and 11 the frequency; others none.
    std::vector<TReadOutLine> ReadOutLayout(int kind, double gain, double x, float frequency,
                                            double q) const override;

protected:
    // Handle kinds 4 to 6 draw nothing here.
    bool DrawsHandleKind(int kind) const override;
    // Types 7 and 17 (the cut filters) read out as kinds 5 and 6.
    int ReadOutKindOfHandle(const TBandHandle& handle) const override;
    // The selected read-out shows Q and frequency for every kind above 2
    // but 5, 10 and 11.
    std::vector<TReadOutLine> SelectedReadOutLayout() const override;
    QString LinearYLabel(double value, bool plusWhenPositive) const override;
    QString LogYLabel(int k) const override;

private:
    double FYLabelScale = 1;
    QString FYLabel = QStringLiteral("dB");
};

}  // namespace qv8
