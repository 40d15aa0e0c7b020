/*
 * Renders a widget once, in the constructor, into a paint device that keeps nothing but texts. The
 * painter reaches the engine through paintEngine(), and the engine appends each text item to the
 * device's FTexts. Later changes of the widget don't show in them.
 */
#include "DrawnTexts.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

namespace qv8 {

// Takes every text drawn and draws nothing.
class TDrawnTexts::TEngine : public QPaintEngine {
public:
    explicit TEngine(std::vector<TText>& texts) : QPaintEngine(AllFeatures), FTexts(texts) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // Maps the item's baseline start through the painter's transform, so a child's text lands
        // in device coordinates: a start at x 10 with an advance of 30 gives Right 40.
        const QPointF start = painter()->deviceTransform().map(at);
        FTexts.push_back({item.text(), start, start.x() + QFontMetricsF(item.font()).horizontalAdvance(item.text())});
    }
    Type type() const override { return User; }

private:
    std::vector<TText>& FTexts;
};

TDrawnTexts::TDrawnTexts(const QWidget& widget)
    : FSize(widget.size()), FEngine(std::make_unique<TEngine>(FTexts)) {
    // render() isn't const, hence the cast; it calls back into this device, so FSize and FEngine
    // must be set first.
    const_cast<QWidget&>(widget).render(this, QPoint(), QRegion(), QWidget::DrawChildren);
}

// Defined where TEngine is complete, as unique_ptr needs to delete it.
TDrawnTexts::~TDrawnTexts() = default;

QPaintEngine* TDrawnTexts::paintEngine() const { return FEngine.get(); }

int TDrawnTexts::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return FSize.width();
        case PdmHeight: return FSize.height();
        // 25.4 mm per 96 pixels in whole numbers: 960 pixels give 254 mm.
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
