#pragma once

#include <QRectF>

#include <optional>

class QPainter;

namespace qv8 {

// The surface a painter reaches, in the painter's own coordinates (its clip
// left aside): the pixels of the device it really paints on, mapped back
// through its whole transform. A widget's painter paints on its window's
// image (or the target of a grab), whose pixel ratio the widget's own size
// does not show, so the widget's size is no measure. None where the surface
// has no fixed pixels (a recording) or the transform cannot be undone.
std::optional<QRectF> PaintedArea(const QPainter& painter);

}  // namespace qv8
