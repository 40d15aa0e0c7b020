#include "dialogs/TransferPlot.h"

#include <QPainter>
#include <QWidget>

#include <vector>

namespace qv8 {

namespace {

// Stands in for the XY plot until the plot library has it: it keeps the two
// channels' points and draws the curve and marker on black.
class PlaceholderPlot : public QWidget {
public:
    PlaceholderPlot(QWidget* parent, double axisMin, double axisSpan)
        : QWidget(parent), FMin(axisMin), FSpan(axisSpan) {}

    std::vector<CurvePoint> Curve;
    std::vector<CurvePoint> Marker;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const auto map = [this](CurvePoint p) {
            return QPointF((p.x - FMin) / FSpan * width(), height() - (p.y - FMin) / FSpan * height());
        };
        painter.setPen(QPen(Qt::white, 2));
        for (std::size_t i = 1; i < Curve.size(); ++i) painter.drawLine(map(Curve[i - 1]), map(Curve[i]));
        painter.setPen(QPen(QColor(255, 128, 128), 3));
        for (const CurvePoint& p : Marker) painter.drawEllipse(map(p), 5, 5);
    }

private:
    double FMin;
    double FSpan;
};

}  // namespace

TransferPlot::TransferPlot(QWidget* parent, const char* name, QRect geometry, double axisMin, double axisSpan)
    : FWidget(new PlaceholderPlot(parent, axisMin, axisSpan)) {
    FWidget->setObjectName(QString::fromLatin1(name));
    FWidget->setGeometry(geometry);
}

void TransferPlot::Show(const TransferCurve& curve) {
    auto* plot = static_cast<PlaceholderPlot*>(FWidget);
    plot->Curve.assign(curve.corners.begin(), curve.corners.end());
    plot->Marker.assign(1, curve.marker);
    plot->update();
}

TransferCurve TransferPlot::Shown() const {
    const auto* plot = static_cast<const PlaceholderPlot*>(FWidget);
    TransferCurve shown;
    for (std::size_t i = 0; i < plot->Curve.size() && i < shown.corners.size(); ++i) shown.corners[i] = plot->Curve[i];
    if (!plot->Marker.empty()) shown.marker = plot->Marker.front();
    return shown;
}

int TransferPlot::CurvePointCount() const {
    return static_cast<int>(static_cast<const PlaceholderPlot*>(FWidget)->Curve.size());
}

int TransferPlot::MarkerPointCount() const {
    return static_cast<int>(static_cast<const PlaceholderPlot*>(FWidget)->Marker.size());
}

}  // namespace qv8
