/*
 * Gives the editors' check box and radio group a way to tell writes by code from other changes.
 * The writers hold a blocker on FBlockingEvents while they change the value, and DoChange tests
 * that flag before it reports anything.
 */
#include "qv8/widgets/plot/editor/vEditorChoices.h"

#include "qv8/widgets/plot/editor/vEditorForm.h"
#include "qv8/widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

void TvComponentEditorCheckBox::SetAsBoolean(bool value) {
    TvEventBlocker blocker(FBlockingEvents);
    SetChecked(value);
}

void TvComponentEditorCheckBox::Disable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
    SetChecked(false);
}

void TvComponentEditorCheckBox::Enable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(true);
}

void TvComponentEditorCheckBox::DoChange() {
    TvCheckBox::DoChange();
    if (FBlockingEvents || IsLoading()) return;
    NotifyUserChange(this);
    if (FOnClick) FOnClick(this);
}

void TvComponentEditorRadioGroup::SetAsInteger(int value) {
    TvEventBlocker blocker(FBlockingEvents);
    SetItemIndex(value);
}

void TvComponentEditorRadioGroup::Disable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
    // An index of -1 means no item; the blocker is still held, so clearing the choice is not
    // reported.
    SetItemIndex(-1);
}

void TvComponentEditorRadioGroup::Enable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(true);
}

void TvComponentEditorRadioGroup::DoChange() {
    // The base class handles the change first, even a blocked one; only the reports below depend
    // on the flag.
    TvRadioGroup::DoChange();
    if (FBlockingEvents || IsLoading()) return;
    if (FOnChange) FOnChange(this);
    if (!UserGenerated()) return;
    if (FOnClick) FOnClick(this);
    NotifyUserChange(this);
}

}  // namespace qv8::plot
