#include "widgets/plot/editor/vPlotEditorPages.h"

#include <QWidget>

namespace qv8::plot {

struct TvPlotEditorAreaPages::TBoundPages {
    QList<QWidget*> Widgets;
};

QString PlotEditorAreaPrefix(TvPlotEditorArea area) {
    switch (area) {
        case TvPlotEditorArea::Control: return QStringLiteral("Control");
        case TvPlotEditorArea::ToolBar: return QStringLiteral("ToolBar");
        case TvPlotEditorArea::Legend: return QStringLiteral("Legend");
        case TvPlotEditorArea::Table: return QStringLiteral("Table");
        case TvPlotEditorArea::XAxis: return QStringLiteral("XAxis");
        case TvPlotEditorArea::YAxis: return QStringLiteral("YAxis");
        case TvPlotEditorArea::DataView: return QStringLiteral("DataView");
        case TvPlotEditorArea::Channel: return QStringLiteral("Channel");
        case TvPlotEditorArea::DataCursor: return QStringLiteral("DataCursor");
        case TvPlotEditorArea::Limit: return QStringLiteral("Limit");
        case TvPlotEditorArea::Label: return QStringLiteral("Label");
    }
    return {};
}

TvPlotEditorAreaPages::TvPlotEditorAreaPages(TvPlotEditorArea area, TvComponentEditorPageControl*, QObject* parent)
    : QObject(parent), FArea(area), FBound(std::make_unique<TBoundPages>()) {}

TvPlotEditorAreaPages::~TvPlotEditorAreaPages() = default;

void TvPlotEditorAreaPages::Refresh(QObject*) {}

void TvPlotEditorAreaPages::Apply(QObject*) {}

QWidget* TvPlotEditorAreaPages::Widget(const QString& name) const {
    for (QWidget* widget : FBound->Widgets)
        if (widget->objectName().compare(name, Qt::CaseInsensitive) == 0) return widget;
    return nullptr;
}

QList<QWidget*> TvPlotEditorAreaPages::Widgets() const { return FBound->Widgets; }

}  // namespace qv8::plot
