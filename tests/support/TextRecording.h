#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QString>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <limits>
#include <vector>

namespace qv8::test {

// A text drawn: the text, where, from its left end to its right on its
// baseline, and in which colour.
struct TDrawnText {
    QString Text;
    double Left;
    double Right;
    double Baseline;
    QColor Color;
};

// A paint engine that draws nothing but notes each text drawn, and the
// height of each line drawn across: a rule, or a rectangle no more than two
// pixels high.
class TTextRecorder : public QPaintEngine {
public:
    TTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state().testFlag(QPaintEngine::DirtyTransform)) FTransform = changed.transform();
        if (changed.state().testFlag(QPaintEngine::DirtyPen)) FColor = changed.pen().color();
    }
    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        const QPointF left = FTransform.map(origin);
        const QPointF right = FTransform.map(origin + QPointF(item.width(), 0));
        Texts.push_back({item.text(), left.x(), right.x(), left.y(), FColor});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line = FTransform.map(lines[i]);
            if (std::abs(line.dy()) <= 2 && std::abs(line.dx()) >= 4) Lines.push_back(line.center().y());
        }
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect = FTransform.mapRect(rects[i]);
            if (rect.height() <= 2 && rect.width() >= 4) Lines.push_back(rect.center().y());
        }
    }

    std::vector<TDrawnText> Texts;
    std::vector<double> Lines;

private:
    QTransform FTransform;
    QColor FColor;
};

// The texts drawn on it: a widget as it paints itself, or whatever a
// painter opened on it draws.
class TTextRecording : public QPaintDevice {
public:
    explicit TTextRecording(QSize size) : FSize(size) {}
    explicit TTextRecording(QWidget& widget) : FSize(widget.size()) { widget.render(this); }

    const std::vector<TDrawnText>& Texts() const { return FEngine.Texts; }
    const std::vector<double>& Lines() const { return FEngine.Lines; }
    QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        constexpr int kDotsPerInch = 96;
        switch (metric) {
            case PdmWidth: return FSize.width();
            case PdmHeight: return FSize.height();
            case PdmWidthMM: return FSize.width() * 254 / (10 * kDotsPerInch);
            case PdmHeightMM: return FSize.height() * 254 / (10 * kDotsPerInch);
            case PdmNumColors: return std::numeric_limits<int>::max();
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return kDotsPerInch;
        }
    }

private:
    QSize FSize;
    mutable TTextRecorder FEngine;
};

}  // namespace qv8::test
