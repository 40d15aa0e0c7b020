/*
 * Renders a widget into a recording paint device, so that tests can read what it drew without
 * comparing pixels. The constructor runs the whole recording: render() paints into the device,
 * whose engine maps positions to device coordinates and appends to the device's two vectors. The
 * engine holds those vectors by reference, and metric() gives the painter a fixed 96 dpi surface
 * of the widget's size.
 */
#include "WidgetDrawing.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <cmath>

namespace qv8 {

// Takes every text and line drawn, and draws nothing.
class TWidgetDrawing::TEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter leaves transforms to the engine, so coordinates arrive
    // unmapped and the draw methods map them.
    TEngine(std::vector<TText>& texts, std::vector<qreal>& lines)
        : QPaintEngine(AllFeatures), FTexts(texts), FLines(lines) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line = painter()->deviceTransform().map(lines[i]);
            // Near-horizontal strokes count: from (0, 10) to (50, 11), dy is 1 and dx is 50, so
            // 10.5 is stored.
            if (std::abs(line.dy()) <= 2 && std::abs(line.dx()) >= 4) FLines.push_back(line.center().y());
        }
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect = painter()->deviceTransform().mapRect(rects[i]);
            if (rect.height() <= 2 && rect.width() >= 4) FLines.push_back(rect.center().y());
        }
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QPointF start = painter()->deviceTransform().map(at);
        const qreal right = start.x() + QFontMetricsF(item.font()).horizontalAdvance(item.text());
        FTexts.push_back({item.text(), start, right, painter()->pen().color()});
    }
    Type type() const override { return User; }

private:
    std::vector<TText>& FTexts;
    std::vector<qreal>& FLines;
};

TWidgetDrawing::TWidgetDrawing(const QWidget& widget)
    : FSize(widget.size()), FEngine(std::make_unique<TEngine>(FTexts, FLines)) {
    // DrawChildren alone leaves out the window background; render() is not const, hence the cast.
    const_cast<QWidget&>(widget).render(this, QPoint(), QRegion(), QWidget::DrawChildren);
}

// Defaulted here because unique_ptr needs the complete TEngine to delete it.
TWidgetDrawing::~TWidgetDrawing() = default;

QPaintEngine* TWidgetDrawing::paintEngine() const { return FEngine.get(); }

int TWidgetDrawing::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return FSize.width();
        case PdmHeight: return FSize.height();
        // 254 / 960 is 25.4 / 96 in whole numbers: 96 pixels give 25 mm.
        case PdmWidthMM: return FSize.width() * 254 / 960;
        case PdmHeightMM: return FSize.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

}  // namespace qv8
