/*
 * Opens the value converter window on a click, seeds it with the bound edit's number or the stored
 * DateTime, and takes the result back in Finished once the window closes. FForm joins the two
 * halves: it points to the window while one is open and is cleared as the first step of closing.
 */
#include "qv8/widgets/plot/editor/vValueConverterPicker.h"

#include <QTabWidget>

#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/plot/editor/vValueConverterEdit.h"

namespace qv8::plot {

TvComponentEditorValueConverterPicker::TvComponentEditorValueConverterPicker(QWidget* parent)
    : TvComponentEditorButton(parent) {
    setText(QStringLiteral("..."));
    setToolTip(QStringLiteral("Date/Time Editor"));
    setFixedSize(kDefaultSize, kDefaultSize);
    setFocusPolicy(Qt::StrongFocus);
}

void TvComponentEditorValueConverterPicker::SetAssociate(TvComponentEditorEdit* value) {
    FAssociate = value;
    if (!value) return;
    setFixedSize(kDefaultSize, value->height());
    move(value->x() + value->width(), value->y());
}

void TvComponentEditorValueConverterPicker::Click() {
    TvComponentEditorButton::Click();
    // A click while the window is still open is ignored, so one picker has at most one window.
    if (FForm) return;
    FForm = new TvValueConverterEditForm(this);
    FForm->setWindowModality(Qt::WindowModal);
    // Finished still reads the value after the close, and frees the window itself.
    FForm->setAttribute(Qt::WA_DeleteOnClose, false);
    FForm->PageControl->setCurrentIndex(static_cast<int>(FDefaultPage));
    if (FTranslationMethod) FTranslationMethod(FForm);
    FForm->SetValue(FAssociate ? FAssociate->AsFloat() : FDateTime);
    connect(FForm, &QDialog::finished, this, Guarded(this, [this](int result) { Finished(result); }));
    FForm->open();
}

void TvComponentEditorValueConverterPicker::Finished(int result) {
    TvValueConverterEditForm* form = FForm;
    FForm = nullptr;
    if (result == QDialog::Accepted) {
        FDateTime = form->Value();
        if (FAssociate) FAssociate->SetDoubleWithEvent(FDateTime);
        if (FOnChange) FOnChange(this);
    }
    // This runs inside the window's own finished signal, so the delete waits for the event loop.
    form->deleteLater();
}

}  // namespace qv8::plot
