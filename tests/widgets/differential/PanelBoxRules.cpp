#include "PanelBoxRules.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QSignalBlocker>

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
    if (effect == TCallEffect::StyleChange || box.currentIndex() >= 0 || EditTextOf(box) != FBefore.EditText)
        FRemovedItemText.clear();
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
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemText(i).startsWith(written, Qt::CaseInsensitive)) return box.setCurrentIndex(i);
    }
}

// The signals tell where the selection ends, once for what changed, in Qt's
// order: the text's before the index's in an editable box, after it in a
// list-only one.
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
    if (!box.isEditable() && textChanged) heard.push_back("currentTextChanged " + text);
}

}  // namespace qv8
