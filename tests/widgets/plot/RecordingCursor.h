/*
 * Answers a channel's cursor queries from plain fields and keeps the values and text the channel
 * sets, so both can be compared afterwards.
 */
#pragma once

#include <QString>

#include "qv8/widgets/plot/vPlotChannel.h"

namespace qv8::plot::testing {

// A cursor that reports fixed pointers and records what the channel hands
// back.
struct TRecordingCursor : IvPlotDataCursorTarget {
    TStyle Style = ipcsValueXY;
    double P1 = 0;
    double P2 = 0;
    double X = 0;
    double Y = 0;
    QString Text;
    TStyle CursorStyle() const override { return Style; }
    double Pointer1Position() const override { return P1; }
    double Pointer2Position() const override { return P2; }
    // Reports failure and leaves the pixel argument untouched, so a caller must check the result
    // before using it.
    bool PositionPercentToPixelsX(double, int&) const override { return false; }
    bool PositionPercentToPixelsY(double, int&) const override { return false; }
    void SetValues(double x, double y) override {
        X = x;
        Y = y;
    }
    void SetDisplayText(const QString& text) override { Text = text; }
};

}  // namespace qv8::plot::testing
