// The plot editor's "Layout" page: the layout viewer and its popup menu.
#include <QBoxLayout>
#include <QMenu>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/PopupMenu.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vPlotTable.h"

namespace qv8::plot {

// Builds the page and ties its mouse events to the popup menu. A press of any button stores the
// layout object under the pointer, releasing the right button sets the menu items from that object
// and opens the menu, and the chosen item's handler acts on the stored object or asks the master
// manager for a new one. The stored reference is a QPointer, so it turns null if the object is
// destroyed in between, and the handlers rely on that.
void TvPlotEditorForm::BuildLayoutPage() {
    auto* sheet = new QWidget(PageControl);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    PageControl->addTab(sheet, QStringLiteral("Layout"));
    FLayoutViewer = new TvPlotLayoutViewer(sheet);
    FLayoutViewer->setObjectName(QStringLiteral("vPlotLayoutViewer"));
    layout->addWidget(FLayoutViewer);
    FLayoutViewer->SetOnChange([this](QObject*) { vPlotLayoutViewerChange(); });
    FLayoutViewer->SetOnMouseDown([this](QObject*, TMouseButton, TShiftState, int x, int y) {
        vPlotLayoutViewerMouseDown(x, y);
    });
    // The menu opens at the release point but concerns the object found at the press, so dragging
    // with the right button held does not change the target.
    FLayoutViewer->SetOnMouseUp([this](QObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button != TMouseButton::mbRight) return;
        LayoutPopupMenuPopup();
        PopupMenu(*FLayoutPopupMenu, FLayoutViewer->mapToGlobal(QPoint(x, y)));
    });

    FLayoutPopupMenu = new QMenu(this);
    FLayoutPopupMenu->setObjectName(QStringLiteral("LayoutPopupMenu"));
    // Taking the click handler as a member pointer lets one lambda create, name and connect every
    // item; the checked flag that triggered carries is not passed on.
    const auto item = [this](const char* name, const QString& caption, void (TvPlotEditorForm::*click)()) {
        QAction* action = FLayoutPopupMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, Guarded(this, [this, click] { (this->*click)(); }));
        return action;
    };
    FXYAxesReverseMenuItem = item("XYAxesReverseMenuItem", "XY-Axes Reverse",
                                  &TvPlotEditorForm::XYAxesReverseMenuItemClick);
    FXYAxesReverseMenuItem->setCheckable(true);
    FLayoutPopupMenu->addSeparator();
    item("AddXAxisMenuItem", "Add X-Axis", &TvPlotEditorForm::AddXAxisMenuItemClick);
    item("AddYAxisMenuItem", "Add Y-Axis", &TvPlotEditorForm::AddYAxisMenuItemClick);
    item("AddLabelMenuItem", "Add Label", &TvPlotEditorForm::AddLabelMenuItemClick);
    FLayoutPopupMenu->addSeparator();
    FDeleteMenuItem = item("DeleteMenuItem", "Delete", &TvPlotEditorForm::DeleteMenuItemClick);
    FVisibleMenuItem = item("VisibleMenuItem", "Visible", &TvPlotEditorForm::VisibleMenuItemClick);
    FVisibleMenuItem->setCheckable(true);
    FEditMenuItem = item("EditMenuItem", "Edit", &TvPlotEditorForm::EditMenuItemClick);
}

void TvPlotEditorForm::vPlotLayoutViewerMouseDown(int x, int y) { FRightClickObject = FLayoutViewer->ObjectAt(x, y); }

// Must run before the menu is shown, as the item states left from the last opening may belong to
// another object.
void TvPlotEditorForm::LayoutPopupMenuPopup() {
    FXYAxesReverseMenuItem->setChecked(Master && Master->XYAxesReverse());
    // Disabled first, so that the early return for an empty spot leaves just the reverse and "Add"
    // items usable.
    FDeleteMenuItem->setEnabled(false);
    FVisibleMenuItem->setEnabled(false);
    FVisibleMenuItem->setChecked(false);
    FEditMenuItem->setEnabled(false);
    const TvPlotLayoutObject* object = FRightClickObject;
    if (!object) return;
    // Axes, tables and labels other than the plot's first can be deleted. A right-click on a data
    // view thus gives "Delete" and "Visible" disabled, "Edit" enabled.
    const bool deletable = dynamic_cast<const TvPlotAxis*>(object) || dynamic_cast<const TvPlotTable*>(object) ||
                           (dynamic_cast<const TvPlotLabel*>(object) && !IsFirstLabel(object));
    FDeleteMenuItem->setEnabled(deletable);
    FVisibleMenuItem->setEnabled(!dynamic_cast<const TvPlotDataView*>(object));
    FVisibleMenuItem->setChecked(object->Visible());
    FEditMenuItem->setEnabled(true);
}

void TvPlotEditorForm::XYAxesReverseMenuItemClick() {
    // Flips the master's own state, not the action's check mark, which Qt has already toggled by
    // the time triggered fires.
    if (Master) Master->SetXYAxesReverse(!Master->XYAxesReverse());
}

void TvPlotEditorForm::AddXAxisMenuItemClick() {
    if (Master) Master->AddXAxis();
}

void TvPlotEditorForm::AddYAxisMenuItemClick() {
    if (Master) Master->AddYAxis();
}

void TvPlotEditorForm::AddLabelMenuItemClick() {
    if (Master) Master->AddLabel();
}

void TvPlotEditorForm::DeleteMenuItemClick() {
    // The object may have gone since the menu opened: the guarded
    // reference is empty then.
    delete FRightClickObject.data();
    // Also reached when the reference was empty, since deleting null does nothing.
    UpdateAll();
    // The diagram drops the object's block at once, so neither its picture
    // nor a right-click on its old place still offers it.
    FLayoutViewer->Recalculate();
    FLayoutViewer->InvalidateChange();
}

void TvPlotEditorForm::VisibleMenuItemClick() {
    // The object can be destroyed while the menu is open, so the reference is tested again here.
    if (!FRightClickObject) return;
    FRightClickObject->SetVisible(!FRightClickObject->Visible());
    UpdateAll();
}

// Shows the page of any object with a list (tables and labels included),
// not only the kinds the layout shows most.
void TvPlotEditorForm::EditMenuItemClick() {
    if (FRightClickObject) ShowObject(FRightClickObject);
}

}  // namespace qv8::plot
