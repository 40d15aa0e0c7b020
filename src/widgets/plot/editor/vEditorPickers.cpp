/*
 * Implements the editors' push button and three pickers that run a save, font or open dialog when
 * clicked. A picker first lets the button's OnClick run, then fills the dialog from its own fields
 * and executes it. After a confirmed run it stores the result, tells the editor form, repaints and
 * fires OnChange, in that order, so both listeners read the new value.
 */
#include "qv8/widgets/plot/editor/vEditorPickers.h"

#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorForm.h"

namespace qv8::plot {

namespace {
constexpr int kPickerWidth = 75;
constexpr int kPickerHeight = 25;
}  // namespace

TvComponentEditorButton::TvComponentEditorButton(QWidget* parent) : TGuardedEvents(parent) {
    // Click is virtual, so this one connection also starts the dialogs of the derived pickers.
    connect(this, &QPushButton::clicked, this, Guarded(this, [this] { Click(); }));
}

void TvComponentEditorButton::Click() {
    if (FOnClick) FOnClick(this);
}

QString FileDialogStartName(const QString& fileName) {
    if (fileName.endsWith(QLatin1Char('\\')) || fileName.endsWith(QLatin1Char('/'))) {
        // For example, "C:\Logs\" becomes "C:\Logs\Untitled", while "C:\Logs\run1" is passed on
        // unchanged.
        return fileName + QStringLiteral("Untitled");
    }
    return fileName;
}

TvComponentEditorSavePicker::TvComponentEditorSavePicker(QWidget* parent) : TvComponentEditorButton(parent) {
    setText(QStringLiteral("Save"));
    resize(kPickerWidth, kPickerHeight);
    setFocusPolicy(Qt::StrongFocus);
}

void TvComponentEditorSavePicker::Click() {
    // OnClick comes first, so its handler can still set the name, filter or folder that the dialog
    // is about to use.
    TvComponentEditorButton::Click();
    Execute();
}

// The dialogs below are parented to the picker, which the program may free
// while they run: Execute then answers false and nothing here is touched.
bool TvComponentEditorSavePicker::Execute() {
    TvParentedDialog dialog(new TvSaveDialog(this));
    dialog->SetFileName(FileDialogStartName(FFileName));
    dialog->SetFilter(FFilter);
    dialog->SetFilterIndex(FFilterIndex);
    dialog->SetDefaultExt(FDefaultExt);
    if (!FDefaultDirUsed) {
        dialog->SetDefaultDir(FDefaultDir);
        // Marked before the dialog runs, so a cancelled first run uses the default folder up as
        // well, and a later SetDefaultDir no longer reaches the dialog.
        FDefaultDirUsed = true;
    }
    if (!dialog->Execute()) return false;
    FFileName = dialog->FileName();
    NotifyUserChange(this);
    update();
    if (FOnChange) FOnChange(this);
    return true;
}

TvComponentEditorFontPicker::TvComponentEditorFontPicker(QWidget* parent) : TvComponentEditorButton(parent) {
    setText(QStringLiteral("Font"));
    resize(kPickerWidth, kPickerHeight);
}

void TvComponentEditorFontPicker::Click() {
    TvComponentEditorButton::Click();
    TvParentedDialog dialog(new TvFontDialog(this));
    dialog->SetFont(FFont);
    // A cancelled dialog returns before the assignment and the notifications.
    if (!dialog->Execute()) return;
    FFont = dialog->Font();
    NotifyUserChange(this);
    update();
    if (FOnChange) FOnChange(this);
}

TvComponentEditorOpenPicker::TvComponentEditorOpenPicker(QWidget* parent) : TvComponentEditorButton(parent) {
    setText(QStringLiteral("Open"));
    resize(kPickerWidth, kPickerHeight);
    setFocusPolicy(Qt::StrongFocus);
}

void TvComponentEditorOpenPicker::Click() {
    TvComponentEditorButton::Click();
    TvParentedDialog dialog(new TvOpenDialog(this));
    dialog->SetFileMustExist(FFileMustExist);
    dialog->SetFileName(FileDialogStartName(FFileName));
    dialog->SetFilter(FFilter);
    dialog->SetDefaultExt(FDefaultExt);
    dialog->SetDefaultDir(FDefaultDir);
    dialog->SetAllowMultiSelect(FAllowMultiSelect);
    if (!dialog->Execute()) return;
    FFileName = dialog->FileName();
    // Both the single name and the list are taken before anyone is notified, so a listener sees
    // them from the same run.
    FFiles = dialog->Files();
    NotifyUserChange(this);
    update();
    if (FOnChange) FOnChange(this);
}

}  // namespace qv8::plot
