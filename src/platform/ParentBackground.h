#pragma once

#include "qv8/platform/Canvas.h"

class QPainter;
class QWidget;

namespace qv8 {

// Paints the parent's background and client area where the control lies, so
// that the control's (0, 0) shows the parent's pixel at the control's
// position. On screen Qt already shows the parent beneath a child that does
// not fill its own background, so a transparent control needs this only
// when it composes itself off screen.
void PaintParentBackground(const QWidget* control, QPainter& painter, bool invalidateParent);
void PaintParentBackgroundCanvas(const QWidget* control, TCanvas& canvas, bool invalidateParent);

}  // namespace qv8
