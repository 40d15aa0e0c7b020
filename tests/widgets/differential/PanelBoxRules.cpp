#include "PanelBoxRules.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace qv8 {
namespace {

QString EditTextOf(const QComboBox& box) { return box.lineEdit() != nullptr ? box.lineEdit()->text() : QString(); }

}  // namespace

void TPanelBoxRules::Note(const QComboBox& box) {
    FBefore.Index = box.currentIndex();
    FBefore.Count = box.count();
    FBefore.Text = box.currentText();
    FBefore.EditText = EditTextOf(box);
    // A box whose model is gone has no item selected: its model() would
    // build a new one.
    FBefore.Selected = FBefore.Index >= 0 ? QPersistentModelIndex(box.model()->index(
                                                FBefore.Index, box.modelColumn(), box.rootModelIndex()))
                                          : QPersistentModelIndex();
}

void TPanelBoxRules::Apply(QComboBox& box, TCallEffect effect, THeard& heard) {
    const bool emptied = box.count() == 0 && (effect == TCallEffect::Reset || effect == TCallEffect::NewModel ||
                                              (effect == TCallEffect::Removal && FBefore.Count > 0));
    if (emptied) return Empty(box, heard);
    if (effect == TCallEffect::Removal && FBefore.Index >= 0 && !FBefore.Selected.isValid())
        return LoseSelection(box, heard);
    if (effect == TCallEffect::WrittenText) Complete(box);
    if (effect == TCallEffect::ListOpened) ShowListAsTheBox(box, heard);
    if (effect == TCallEffect::StyleChange || box.currentIndex() >= 0 || EditTextOf(box) != FBefore.EditText)
        FRemovedItemText.clear();
    // QComboBox leaves the freed list's selection in the edit part, with
    // none selected, until it is asked for a list again.
    if (effect == TCallEffect::ModelFreed && FBefore.Index >= 0 && box.isEditable())
        FRemovedItemText = FBefore.EditText;
}

void TPanelBoxRules::KeepOnlySelectionChanges(const QComboBox& box, THeard& heard) const {
    if (FBefore.Index >= 0 || box.currentIndex() >= 0) return;
    const std::string noneSelected = "currentIndexChanged -1";
    const auto announcesAnother = [&noneSelected](const std::string& signal) {
        return signal.rfind("currentIndexChanged", 0) == 0 && signal != noneSelected;
    };
    // A selection made and given up again within the call is a change.
    if (std::any_of(heard.begin(), heard.end(), announcesAnother)) return;
    const std::string sameText = "currentTextChanged " + FBefore.Text.toStdString();
    for (auto signal = heard.begin(); signal != heard.end();) {
        const bool textWithIt = !box.isEditable() && signal + 1 != heard.end() && *(signal + 1) == sameText;
        if (*signal != noneSelected) {
            ++signal;
            continue;
        }
        signal = heard.erase(signal, signal + (textWithIt ? 2 : 1));
    }
}

void TPanelBoxRules::ShowListAsTheBox(const QComboBox& box, THeard& heard) {
    const std::string shown = "(the list shown";
    for (std::string& signal : heard) {
        if (signal.rfind(shown, 0) != 0) continue;
        signal = box.view()->itemDelegate() == nullptr ? kListShownWithoutDelegate
                                                        : ListShown(std::min(box.count(), box.maxVisibleItems()), true);
    }
}

bool TPanelBoxRules::ShowedRemovedItemText() const {
    return FBefore.Index < 0 && !FRemovedItemText.isEmpty() && FBefore.EditText == FRemovedItemText;
}

void TPanelBoxRules::Empty(QComboBox& box, THeard& heard) {
    const bool textGoes = FBefore.Index >= 0 || ShowedRemovedItemText();
    EndWithoutSelection(box, textGoes ? QString() : FBefore.EditText, heard);
    FRemovedItemText.clear();
}

void TPanelBoxRules::LoseSelection(QComboBox& box, THeard& heard) {
    EndWithoutSelection(box, FBefore.EditText, heard);
    if (box.isEditable()) FRemovedItemText = FBefore.EditText;
}

void TPanelBoxRules::Complete(QComboBox& box) const {
    const QString written = EditTextOf(box);
    if (!box.isEditable() || written.isEmpty() || written == FBefore.EditText) return;
    if (box.currentIndex() >= 0 && box.itemText(box.currentIndex()) == written) return;
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemText(i).startsWith(written, Qt::CaseInsensitive)) return box.setCurrentIndex(i);
    }
}

// The signals tell where the selection ends, once for what changed, in Qt's
// order: the text's before the index's in an editable box; in a list-only
// one the text's after the index's, with every change of the selection, as
// a QComboBox tells it, the same text included.
void TPanelBoxRules::EndWithoutSelection(QComboBox& box, const QString& editText, THeard& heard) const {
    {
        const QSignalBlocker blocker(box);
        box.setCurrentIndex(-1);
        if (box.isEditable()) box.setEditText(editText);
    }
    heard.clear();
    const std::string text = box.currentText().toStdString();
    const bool textChanged = box.currentText() != FBefore.Text;
    if (box.isEditable() && textChanged) {
        heard.push_back("editTextChanged " + text);
        heard.push_back("currentTextChanged " + text);
    }
    if (FBefore.Index >= 0) heard.push_back("currentIndexChanged -1");
    if (!box.isEditable() && (textChanged || FBefore.Index >= 0)) heard.push_back("currentTextChanged " + text);
}

}  // namespace qv8
