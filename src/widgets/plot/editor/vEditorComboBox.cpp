#include "widgets/plot/editor/vEditorComboBox.h"

#include <QLineEdit>
#include <QPalette>

#include "platform/EventGuard.h"
#include "widgets/plot/editor/vEditorForm.h"
#include "widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

TvComponentEditorComboBox::TvComponentEditorComboBox(QWidget* parent) : TGuardedEvents(parent) {
    // A pick from the open list arrives from the list's own window, outside
    // this widget's guarded event handling.
    TComboBox::SetOnChange([this](QObject*) { RunGuarded(this, [this] { UserPicked(); }); });
    SetColor(clWindow);
}

void TvComponentEditorComboBox::SetEditableText(bool value) {
    setEditable(value);
    if (!value) return;
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::editingFinished, this, Guarded(this, [this] { TextCommitted(); }));
}

void TvComponentEditorComboBox::TextCommitted() {
    if (FBlockingEvents || currentText() == FCommittedText) return;
    UserPicked();
}

void TvComponentEditorComboBox::UserPicked() {
    if (FBlockingEvents) return;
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
    SetItemIndex(findText(value, Qt::MatchExactly));
    if (isEditable()) setEditText(value);
    FCommittedText = currentText();
}

void TvComponentEditorComboBox::Disable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
    SetColor(clBtnFace);
    SetItemIndex(-1);
    if (isEditable()) setEditText(QString());
    FCommittedText.clear();
}

void TvComponentEditorComboBox::Enable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(true);
    SetColor(clWindow);
}

// A new palette restyles the box; a refresh enables boxes that are
// enabled already.
void TvComponentEditorComboBox::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(value));
    colors.setColor(QPalette::Button, ToQColor(value));
    setPalette(colors);
}

}  // namespace qv8::plot
