#pragma once

#include <QPaintDevice>
#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace qv8 {

// The texts a widget draws, as drawn: an elided text as it shows, each
// where its baseline starts in the widget and where its last letter ends.
class TDrawnTexts : public QPaintDevice {
public:
    struct TText {
        QString Text;
        QPointF At;
        qreal Right = 0;
    };

    explicit TDrawnTexts(const QWidget& widget);
    ~TDrawnTexts() override;
    TDrawnTexts(const TDrawnTexts&) = delete;
    TDrawnTexts& operator=(const TDrawnTexts&) = delete;

    const std::vector<TText>& Texts() const { return FTexts; }

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class TEngine;

    QSize FSize;
    std::vector<TText> FTexts;
    std::unique_ptr<TEngine> FEngine;
};

}  // namespace qv8
