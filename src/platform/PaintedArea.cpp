/*
 * Takes the size of the device behind the painter's engine and maps it back through the inverse
 * device transform; a painter without an engine gives none.
 */
#include "qv8/platform/PaintedArea.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace qv8 {

std::optional<QRectF> PaintedArea(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* surface = engine != nullptr ? engine->paintDevice() : nullptr;
    if (surface == nullptr) return std::nullopt;
    const int type = surface->devType();
    if (type != QInternal::Image && type != QInternal::Pixmap) return std::nullopt;
    bool invertible = false;
    // At a scale of 2, an image of 200 by 100 pixels gives 100 by 50.
    const QTransform toPainter = painter.deviceTransform().inverted(&invertible);
    if (!invertible) return std::nullopt;
    // An image's and a pixmap's size is counted in their own pixels.
    return toPainter.mapRect(QRectF(0, 0, surface->width(), surface->height()));
}

}  // namespace qv8
