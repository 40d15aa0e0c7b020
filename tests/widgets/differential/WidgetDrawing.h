#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace qv8 {

// What a widget draws, as drawn: each text as it shows (an elided one
// elided), where its baseline starts, where its last letter ends and in
// what colour; and the height of each line drawn across it, a rule or a
// rectangle no more than two pixels high.
class TWidgetDrawing : public QPaintDevice {
public:
    struct TText {
        QString Text;
        QPointF At;
        qreal Right = 0;
        QColor Colour;
    };

    explicit TWidgetDrawing(const QWidget& widget);
    ~TWidgetDrawing() override;
    TWidgetDrawing(const TWidgetDrawing&) = delete;
    TWidgetDrawing& operator=(const TWidgetDrawing&) = delete;

    const std::vector<TText>& Texts() const { return FTexts; }
    const std::vector<qreal>& Lines() const { return FLines; }

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class TEngine;

    QSize FSize;
    std::vector<TText> FTexts;
    std::vector<qreal> FLines;
    std::unique_ptr<TEngine> FEngine;
};

}  // namespace qv8
