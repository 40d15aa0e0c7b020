#include "widgets/plot/editor/vEditorForm.h"

#include <QCloseEvent>

#include "widgets/plot/editor/vEditorEdit.h"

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
    TCloseAction action = TCloseAction::caHide;
    if (FOnClose) FOnClose(this, action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    if (action == TCloseAction::caFree) deleteLater();
}

TvCustomEditorForm* OwnerEditorForm(const QWidget* widget) {
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* form = qobject_cast<TvCustomEditorForm*>(ancestor)) return form;
    }
    return nullptr;
}

void NotifyUserChange(const QWidget* widget) {
    if (TvCustomEditorForm* form = OwnerEditorForm(widget)) form->UserChange();
}

}  // namespace qv8::plot
