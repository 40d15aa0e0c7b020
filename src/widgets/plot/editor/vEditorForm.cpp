#include "widgets/plot/editor/vEditorForm.h"

#include "widgets/plot/editor/vEditorEdit.h"

namespace qv8::plot {

TvCustomEditorForm::TvCustomEditorForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

TvCustomEditorForm::~TvCustomEditorForm() {
    for (TvComponentEditorEdit* edit : findChildren<TvComponentEditorEdit*>()) edit->DropHandlers();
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
