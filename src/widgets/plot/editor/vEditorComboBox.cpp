/*
 * Separates what the user picks or types from what code writes into the list. Picks and committed
 * texts meet in UserPicked, which reports them unless FBlockingEvents is set. FCommittedText holds
 * the last text reported or written by code, and typed text is compared with it so that one change
 * is reported once.
 */
#include "qv8/widgets/plot/editor/vEditorComboBox.h"

#include <QLineEdit>

#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/plot/editor/vEditorForm.h"
#include "qv8/widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

TvComponentEditorComboBox::TvComponentEditorComboBox(QWidget* parent) : TGuardedEvents(parent) {
    // A pick from the open list arrives from the list's own window, outside
    // this widget's guarded event handling.
    TComboBox::SetOnChange([this](QObject*) { RunGuarded(this, [this] { UserPicked(); }); });
    SetEditorFieldFaces(*this, {QPalette::Base, QPalette::Button});
}

void TvComponentEditorComboBox::SetEditableText(bool value) {
    setEditable(value);
    if (!value) return;
    // Without this, Enter would add the typed text to the items.
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::editingFinished, this, Guarded(this, [this] { TextCommitted(); }));
}

void TvComponentEditorComboBox::TextCommitted() {
    // Qt signals the end of editing on Enter and again when the focus leaves; the second time the
    // text equals the committed one and is dropped.
    if (FBlockingEvents || currentText() == FCommittedText) return;
    UserPicked();
}

void TvComponentEditorComboBox::UserPicked() {
    if (FBlockingEvents) return;
    // Recorded before the handlers run, so a focus change they cause finds nothing new to commit.
    FCommittedText = currentText();
    NotifyUserChange(this);
    if (FOnChange) FOnChange(this);
}

void TvComponentEditorComboBox::showPopup() {
    if (FOnDropDown) FOnDropDown(this);
    TComboBox::showPopup();
}

void TvComponentEditorComboBox::SetAsInteger(int value) {
    TvEventBlocker blocker(FBlockingEvents);
    SetItemIndex(value);
    FCommittedText = currentText();
}

void TvComponentEditorComboBox::SetAsString(const QString& value) {
    TvEventBlocker blocker(FBlockingEvents);
    // A text that matches no item gives -1, which deselects; an editable list then still shows the
    // text through the next line.
    SetItemIndex(findText(value, Qt::MatchExactly));
    if (isEditable()) setEditText(value);
    FCommittedText = currentText();
}

void TvComponentEditorComboBox::Disable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
    SetItemIndex(-1);
    if (isEditable()) setEditText(QString());
    FCommittedText.clear();
}

void TvComponentEditorComboBox::Enable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(true);
}

TColor TvComponentEditorComboBox::Color() const { return EditorFieldFace(*this); }

}  // namespace qv8::plot
