/*
 * Runs an editor window's life cycle through optional handlers and links the widgets on it back to
 * the window. A change committed in a widget climbs the parent chain to the nearest editor form
 * and ends in its UserChange; a widget on no such form reports to nobody.
 */
#include "qv8/widgets/plot/editor/vEditorForm.h"

#include <QCloseEvent>

#include "qv8/widgets/plot/editor/vEditorEdit.h"

namespace qv8::plot {

TvCustomEditorForm::TvCustomEditorForm(QWidget* parent) : TGuardedEvents(parent, Qt::Window) {}

TvCustomEditorForm::~TvCustomEditorForm() {
    for (TvComponentEditorEdit* edit : findChildren<TvComponentEditorEdit*>()) edit->DropHandlers();
    if (FOnDestroy) FOnDestroy(this);
}

void TvCustomEditorForm::DoCreate() {
    if (FOnCreate) FOnCreate(this);
}

void TvCustomEditorForm::closeEvent(QCloseEvent* event) {
    // This default stands when no handler is set or the handler leaves the action alone.
    TCloseAction action = TCloseAction::caHide;
    if (FOnClose) FOnClose(this, action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    // Freed through the event loop, because Qt is still working on this window when closeEvent
    // returns.
    if (action == TCloseAction::caFree) deleteLater();
}

TvCustomEditorForm* OwnerEditorForm(const QWidget* widget) {
    // The search starts at the parent, so a form passed in never finds itself.
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* form = qobject_cast<TvCustomEditorForm*>(ancestor)) return form;
    }
    return nullptr;
}

void NotifyUserChange(const QWidget* widget) {
    if (TvCustomEditorForm* form = OwnerEditorForm(widget)) form->UserChange();
}

TColor EditorFieldFace(const QWidget& field) { return field.isEnabled() ? clWindow : clBtnFace; }

void SetEditorFieldFaces(QWidget& field, std::initializer_list<QPalette::ColorRole> roles) {
    QPalette colors = field.palette();
    for (const QPalette::ColorRole role : roles) {
        colors.setColor(QPalette::Active, role, ToQColor(clWindow));
        colors.setColor(QPalette::Inactive, role, ToQColor(clWindow));
        colors.setColor(QPalette::Disabled, role, ToQColor(clBtnFace));
    }
    field.setPalette(colors);
}

}  // namespace qv8::plot
