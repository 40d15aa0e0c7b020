#include "widgets/plot/editor/vEditorComboBox.h"

#include <QPalette>

#include "widgets/plot/editor/vEditorForm.h"
#include "widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

TvComponentEditorComboBox::TvComponentEditorComboBox(QWidget* parent) : TComboBox(parent) {
    TComboBox::SetOnChange([this](QObject*) { UserPicked(); });
    SetColor(clWindow);
}

void TvComponentEditorComboBox::UserPicked() {
    if (FBlockingEvents) return;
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
}

void TvComponentEditorComboBox::SetAsString(const QString& value) {
    TvEventBlocker blocker(FBlockingEvents);
    SetItemIndex(findText(value, Qt::MatchExactly));
}

void TvComponentEditorComboBox::Disable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
    SetColor(clBtnFace);
    SetItemIndex(-1);
}

void TvComponentEditorComboBox::Enable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(true);
    SetColor(clWindow);
}

void TvComponentEditorComboBox::SetColor(TColor value) {
    FColor = value;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(value));
    colors.setColor(QPalette::Button, ToQColor(value));
    setPalette(colors);
}

}  // namespace qv8::plot
