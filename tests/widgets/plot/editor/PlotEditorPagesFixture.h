/*
 * Builds the widget tree that TvPlotEditorAreaPages works on, so that a test can drive one area's
 * pages without the editor window. The constructor takes the area's tab name, list flag and
 * first-level captions from LayoutOf, makes those widgets under Form, and only then creates Pages
 * on AreaPages. ShowPage and Find work on that finished tree, the first by tab caption and the
 * second by widget name.
 */
#pragma once

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

#include "EditorFormSpy.h"
#include "qv8/widgets/plot/editor/vPlotEditorPages.h"
#include "qv8/widgets/plot/vPlotComponent.h"

namespace qv8::plot {

// The plot editor's page controls for one area, as the editor window lays
// them out: a 576 x 272 window filled by the top page control, the area's
// tab with its object list at the left (for the kinds that show one) and
// the nested page control with the area's first-level pages; deeper pages
// are left to the area pages to make.
class PlotEditorPagesFixture {
public:
    explicit PlotEditorPagesFixture(TvPlotEditorArea area) : FArea(area) {
        Form.resize(576, 272);
        auto* formLayout = new QVBoxLayout(&Form);
        formLayout->setContentsMargins(0, 0, 0, 0);
        PageControl = new TvComponentEditorPageControl(&Form);
        formLayout->addWidget(PageControl);
        const Layout layout = LayoutOf(area);
        // The toolbar has no nested page control: its sheet sits directly in the top one, so
        // AreaPages and PageControl are the same object here and ObjectList stays null.
        if (area == TvPlotEditorArea::ToolBar) {
            auto* sheet = new QWidget;
            PageControl->addTab(sheet, QStringLiteral("ToolBar"));
            AreaPages = PageControl;
        } else {
            auto* sheet = new QWidget;
            PageControl->addTab(sheet, layout.Tab);
            auto* row = new QHBoxLayout(sheet);
            row->setContentsMargins(4, 4, 4, 4);
            // Areas without a list leave ObjectList null, so a test has to know its area before
            // using it.
            if (layout.HasList) {
                ObjectList = new QListWidget(sheet);
                ObjectList->setFixedWidth(97);
                row->addWidget(ObjectList);
            }
            AreaPages = new TvComponentEditorPageControl(sheet);
            // The pages start empty. Their captions are what ShowPage compares with, so a changed
            // caption here also changes the paths tests must pass.
            for (const char* caption : layout.Pages) AreaPages->addTab(new QWidget, QString::fromLatin1(caption));
            row->addWidget(AreaPages, 1);
        }
        // Comes last because the area pages are handed AreaPages with its tabs already in place.
        Pages = std::make_unique<TvPlotEditorAreaPages>(area, AreaPages);
    }

    // Shows the page at the path (top page of the area, then a nested one).
    void ShowPage(const QStringList& path) {
        // Each caption is looked up in the current tab widget, then the walk goes down to a tab
        // widget inside the chosen page. An unknown caption ends it without an error, and the
        // levels already switched stay switched.
        QTabWidget* pages = AreaPages;
        for (const QString& caption : path) {
            int index = -1;
            for (int i = 0; i < pages->count(); ++i)
                if (pages->tabText(i) == caption) index = i;
            if (index < 0) return;
            pages->setCurrentIndex(index);
            QTabWidget* nested = pages->widget(index)->findChild<QTabWidget*>();
            // A page with nothing nested ends the walk, even if captions are left in the path.
            if (!nested) return;
            pages = nested;
        }
    }

    template <typename T>
    T* Find(const QString& name) const {
        // Gives null when the widget is not a T, so a wrong type looks the same to the caller as a
        // missing widget.
        return qobject_cast<T*>(Pages->Widget(name));
    }

    // Owns the widgets below through their Qt parents. It is declared before Pages, so Pages is
    // destroyed while those widgets still exist.
    EditorFormSpy Form;
    TvComponentEditorPageControl* PageControl = nullptr;
    TvComponentEditorPageControl* AreaPages = nullptr;
    QListWidget* ObjectList = nullptr;
    std::unique_ptr<TvPlotEditorAreaPages> Pages;

private:
    struct Layout {
        QString Tab;
        bool HasList;
        std::vector<const char*> Pages;
    };

    static Layout LayoutOf(TvPlotEditorArea area) {
        switch (area) {
            case TvPlotEditorArea::Control:
                return {"Control", false,
                        {"General", "Title", "Background", "Print", "Hints", "File I/O", "Annotation Defaults"}};
            case TvPlotEditorArea::Channel:
                return {"Channels",
                        true,
                        {"General", "Trace", "Marker", "Bar", "High/Low", "Fill", "Digital", "File I/O", "Stats"}};
            case TvPlotEditorArea::DataCursor: return {"Cursors", true, {"General", "Channel", "Hint"}};
            case TvPlotEditorArea::Limit: return {"Limits", true, {"General"}};
            case TvPlotEditorArea::Label: return {"Labels", true, {"General"}};
            case TvPlotEditorArea::XAxis:
            case TvPlotEditorArea::YAxis:
                return {area == TvPlotEditorArea::XAxis ? "X-Axes" : "Y-Axes",
                        true,
                        {"General", "Title", "Labels", "Tracking", "Cursor", "Scroll", "Scale", "Cartesian"}};
            case TvPlotEditorArea::Legend: return {"Legend", false, {"General", "Columns", "Wrap"}};
            case TvPlotEditorArea::Table: return {"Tables", true, {"General", "Grid", "Layout"}};
            case TvPlotEditorArea::DataView: return {"Data View", false, {"General", "Grid Lines"}};
            case TvPlotEditorArea::ToolBar: return {"ToolBar", false, {}};
        }
        // Reached only by a value that no case names; it yields an empty tab name, no list and no
        // pages.
        return {};
    }

    TvPlotEditorArea FArea;
};

}  // namespace qv8::plot
