#pragma once

// Small helpers the band and cut-filter handlers share.
#include <QObject>
#include <QString>

#include "mainwindow/PageParts.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8::BandControls {

inline constexpr int kPeak = 0;
// The Q position a band takes when its type changes to a shelf or cut (Q 0.71).
inline constexpr int kShelfQPosition = 10;
inline constexpr double kShelfQMax = 3.0;
inline constexpr double kShelfQ = 0.71;
// The cut boxes' text colour while their handle is dragged.
inline constexpr TColor kDraggedCutColour = 0x008000;

// The page (0..5) a control's tag names, or -1.
inline int EqPageOf(const QObject& control) {
    const int page = TagOf(control);
    return page >= 0 && page < kEqChannelCount ? page : -1;
}

// "bmbEq" + band number (1-based) + the page's suffix.
inline QString BandButtonName(int band, int page) {
    return QStringLiteral("bmbEq%1").arg(band + 1) + PageParts::Suffix(page);
}

// The band-parameter read-outs: boxes, or labels on the effect page.
inline const char* ReadoutPrefix(int page) { return page == 5 ? "lbEq" : "cvdEq"; }

inline void SetBoxOrLabel(QObject* control, const QString& text) {
    if (auto* box = qobject_cast<ValueBox*>(control)) box->SetText(text);
    else if (auto* label = qobject_cast<TLabel*>(control)) label->SetCaption(text);
}

// A band button of a radio group comes up only while its group allows all up.
inline void ReleaseBandButton(TPbBmpButton& button) {
    const bool allowAllUp = button.AllowAllUp();
    button.SetAllowAllUp(true);
    button.SetDown(false);
    button.SetAllowAllUp(allowAllUp);
}

// The gain index of a panel gain: panel gains lie on the 0.1 dB grid, so
// the nearest step is the panel's own (a truncation could fall one short).
int GainIndexOfPanelGain(double db);

}  // namespace qv8::BandControls
