#include "PanelBoxRules.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace qv8 {
namespace {

QString EditTextOf(const QComboBox& box) { return box.lineEdit() != nullptr ? box.lineEdit()->text() : QString(); }

bool IsEnabled(const QComboBox& box, int row) {
    const QModelIndex index = box.model()->index(row, box.modelColumn(), box.rootModelIndex());
    return (box.model()->flags(index) & Qt::ItemIsEnabled) != 0;
}

// A choice, told as a QComboBox tells a user's.
void Choose(QComboBox& box, int row) {
    box.setCurrentIndex(row);
    emit box.activated(row);
    emit box.textActivated(box.itemText(row));
}

bool IsPick(const std::string& signal) { return signal.rfind("activated ", 0) == 0; }

int PickedRow(const std::string& pick) { return std::stoi(pick.substr(std::string("activated ").size())); }

// A signal of a change of the selection or of the text.
bool IsChangeSignal(const std::string& signal) {
    return signal.rfind("currentIndexChanged", 0) == 0 || signal.rfind("currentTextChanged", 0) == 0 ||
           signal.rfind("editTextChanged", 0) == 0;
}

// The box's own events go after Qt's signals: the box raises them once Qt
// has told its own, or in the middle of them.
bool IsBoxEvent(const std::string& signal) { return signal == kOnChangeHeard || signal == kOnClickHeard; }


}  // namespace

bool IsUserStep(TCallEffect effect) {
    switch (effect) {
        case TCallEffect::UserChoice:
        case TCallEffect::EnterPressed:
        case TCallEffect::WheelUp:
        case TCallEffect::WheelDown:
        case TCallEffect::LettersTyped:
        case TCallEffect::TextTyped:
        case TCallEffect::FocusLeft: return true;
        default: return false;
    }
}

void TPanelBoxRules::Start(QComboBox& box) { box.setInsertPolicy(QComboBox::NoInsert); }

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

void TPanelBoxRules::Apply(QComboBox& box, TCallEffect effect, THeard& heard, const QString& typed) {
    const bool emptied =
        box.count() == 0 && (effect == TCallEffect::Reset || effect == TCallEffect::NewModel ||
                             effect == TCallEffect::BoxItemsCleared ||
                             (effect == TCallEffect::Removal && FBefore.Count > 0));
    if (emptied) {
        Empty(box, heard);
        return NoteChosenItem(box, effect);
    }
    const bool removal = effect == TCallEffect::Removal || effect == TCallEffect::BoxItemDeleted;
    if (removal && FBefore.Index >= 0 && !FBefore.Selected.isValid()) {
        LoseSelection(box, heard);
        return NoteChosenItem(box, effect);
    }
    if (effect == TCallEffect::StyleChange) FOwnerDraw = FCaseOwnerDraw && !box.isEditable();
    if (effect == TCallEffect::QtEditPartChange) FOwnerDraw = FOwnerDraw && !box.isEditable();
    if (effect == TCallEffect::WrittenText) Complete(box);
    if (effect == TCallEffect::TextTyped) CompleteTyping(box, typed, heard);
    if (IsUserStep(effect)) PassOverUnpickableChoices(box, heard);
    if (effect == TCallEffect::EnterPressed) TellTypedChoice(box, heard);
    if (effect == TCallEffect::LettersTyped) Search(box, typed, heard);
    if (effect == TCallEffect::WheelUp && FBefore.Index < 0 && box.currentIndex() < 0) WheelUpFromNoSelection(box);
    if (effect == TCallEffect::BoxItemAdded && FBefore.Index < 0 && box.currentIndex() >= 0)
        KeepNoSelection(box, heard);
    if (effect == TCallEffect::ListOpened) ShowListAsTheBox(box, heard);
    if (IsUserStep(effect) && effect != TCallEffect::TextTyped && effect != TCallEffect::LettersTyped)
        ExpectBoxEvents(box, heard);
    NoteChosenItem(box, effect);
    // A user's typing changes the edit text in passing even where it ends
    // on the text a removal left there: the text is the user's from then on.
    const bool typedOver = effect == TCallEffect::TextTyped && !typed.isEmpty();
    if (effect == TCallEffect::StyleChange || typedOver || box.currentIndex() >= 0 ||
        EditTextOf(box) != FBefore.EditText)
        FRemovedItemText.clear();
    // QComboBox leaves the freed list's selection in the edit part, with
    // none selected, until it is asked for a list again.
    if (effect == TCallEffect::ModelFreed && FBefore.Index >= 0 && box.isEditable())
        FRemovedItemText = FBefore.EditText;
}

bool TPanelBoxRules::KeepOnlySelectionChanges(const TBefore& before, const QComboBox& box, THeard& heard) {
    if (before.Index >= 0 || box.currentIndex() >= 0) return false;
    const std::string noneSelected = "currentIndexChanged -1";
    const auto announcesAnother = [&noneSelected](const std::string& signal) {
        return signal.rfind("currentIndexChanged", 0) == 0 && signal != noneSelected;
    };
    // A selection made and given up again within the call is a change.
    if (std::any_of(heard.begin(), heard.end(), announcesAnother)) return false;
    const std::string sameText = "currentTextChanged " + before.Text.toStdString();
    const std::size_t count = heard.size();
    for (auto signal = heard.begin(); signal != heard.end();) {
        const bool textWithIt = !box.isEditable() && signal + 1 != heard.end() && *(signal + 1) == sameText;
        if (*signal != noneSelected) {
            ++signal;
            continue;
        }
        signal = heard.erase(signal, signal + (textWithIt ? 2 : 1));
    }
    return heard.size() != count;
}

void TPanelBoxRules::TakeOutUncompared(TCallEffect effect, THeard& heard) {
    const auto uncompared = [effect](const std::string& signal) {
        // Qt's signals of the completion of a typed text, one round per letter.
        if (effect == TCallEffect::TextTyped && IsChangeSignal(signal)) return true;
        return signal.rfind("highlighted", 0) == 0;
    };
    heard.erase(std::remove_if(heard.begin(), heard.end(), uncompared), heard.end());
    std::stable_partition(heard.begin(), heard.end(), [](const std::string& signal) { return !IsBoxEvent(signal); });
}

// OnClick for each pick told, followed by OnChange where the pick changed
// the selection or the text; OnChange for a change told without a pick, or
// made by the rules without signals.
void TPanelBoxRules::ExpectBoxEvents(const QComboBox& box, THeard& heard) const {
    THeard events;
    bool changed = false;
    for (const std::string& signal : heard) {
        changed = changed || IsChangeSignal(signal);
        if (!IsPick(signal)) continue;
        events.push_back(kOnClickHeard);
        if (changed) events.push_back(kOnChangeHeard);
        changed = false;
    }
    const bool standsElsewhere =
        box.currentIndex() != FBefore.Index || box.currentText() != FBefore.Text || EditTextOf(box) != FBefore.EditText;
    if (changed || (events.empty() && standsElsewhere)) events.push_back(kOnChangeHeard);
    heard.insert(heard.end(), events.begin(), events.end());
}

// Wherever the editing of an editable box ends (Enter, the focus leaving the
// box or going to its list), the box chooses the first item a user may pick
// that the edit text names regardless of case, where a QComboBox chooses the
// first item the text names, a disabled one included. The editing ends as
// the step begins: the QComboBox's choice of such an item, with the signals
// that told it, becomes the box's choice from where the boxes stood (none
// where no item a user may pick has the text); each later pick is told from
// where the box stands then; and where the QComboBox ends on that item, the
// box ends on its own choice.
void TPanelBoxRules::PassOverUnpickableChoices(QComboBox& box, THeard& heard) const {
    if (!box.isEditable()) return;
    const int named = FirstPickableNamed(box, FBefore.EditText);
    bool passedOver = false;
    int index = FBefore.Index;
    QString text = FBefore.EditText;
    auto told = heard.begin();
    for (auto signal = heard.begin(); signal != heard.end();) {
        if (!IsPick(*signal)) {
            ++signal;
            continue;
        }
        auto end = signal + 1;
        if (end != heard.end() && end->rfind("textActivated", 0) == 0) ++end;
        const int row = PickedRow(*signal);
        const bool pickable = IsEnabled(box, row);
        if (pickable && !passedOver) {
            signal = told = end;
            continue;
        }
        const int chosen = pickable ? row : passedOver ? -1 : named;
        signal = heard.erase(told, end);
        if (chosen >= 0) {
            const THeard choice = Choice(box, index, text, chosen);
            signal = heard.insert(signal, choice.begin(), choice.end()) + static_cast<std::ptrdiff_t>(choice.size());
            index = chosen;
            text = box.itemText(chosen);
        }
        told = signal;
        passedOver = true;
    }
    if (!passedOver || (box.currentIndex() >= 0 && IsEnabled(box, box.currentIndex()))) return;
    const QSignalBlocker blocker(box);
    box.setCurrentIndex(index);
    box.setEditText(text);
    EndEditing(box);
}

// The editing ended where the rules put the QComboBox's text: its edit part,
// given the text, would end it once more as the focus next leaves, where the
// box's has ended it.
void TPanelBoxRules::EndEditing(QComboBox& box) {
    const QSignalBlocker blocker(box.lineEdit());
    QFocusEvent leaving(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(box.lineEdit(), &leaving);
}

// The signals of a choice of the row made where the box stood at index
// with text, in Qt's order.
THeard TPanelBoxRules::Choice(const QComboBox& box, int index, const QString& text, int row) {
    const std::string rowText = box.itemText(row).toStdString();
    THeard choice;
    if (box.itemText(row) != text) {
        choice.push_back("editTextChanged " + rowText);
        choice.push_back("currentTextChanged " + rowText);
    }
    if (row != index) choice.push_back("currentIndexChanged " + std::to_string(row));
    choice.push_back("activated " + std::to_string(row));
    choice.push_back("textActivated " + rowText);
    return choice;
}

void TPanelBoxRules::ShowListAsTheBox(const QComboBox& box, THeard& heard) const {
    const std::string shown = "(the list shown";
    for (std::string& signal : heard) {
        if (signal.rfind(shown, 0) != 0) continue;
        const int rows = std::min(RowsWithItems(box), box.maxVisibleItems());
        if (box.count() == 0)
            signal = "(no list shown)";
        else if (box.view()->itemDelegate() == nullptr && !FOwnerDraw)
            signal = kListShownWithoutDelegate;
        else if (signal == kListShownByViewsOwnDelegate && !FOwnerDraw)
            signal = ListShownByViewsOwnDelegate(rows);
        else
            signal = ListShown(rows, true);
    }
}

// The item selected by anything but the completion of a typed text: Enter
// tells a choice against it.
void TPanelBoxRules::NoteChosenItem(const QComboBox& box, TCallEffect effect) {
    const int index = box.currentIndex();
    const QPersistentModelIndex selected =
        index >= 0 ? QPersistentModelIndex(box.model()->index(index, box.modelColumn(), box.rootModelIndex()))
                   : QPersistentModelIndex();
    if (effect != TCallEffect::TextTyped && selected != FBefore.Selected) FChosen = selected;
}

// The typing selected the item the text names already: the Enter tells it
// where it is another than the item chosen before the typing.
void TPanelBoxRules::TellTypedChoice(QComboBox& box, THeard& heard) {
    if (!box.isEditable()) return;
    const auto activated = [](const std::string& signal) { return signal.rfind("activated", 0) == 0; };
    if (std::any_of(heard.begin(), heard.end(), activated)) return;
    const int selected = box.currentIndex();
    if (selected < 0 || box.itemText(selected) != EditTextOf(box)) return;
    const QModelIndex item = box.model()->index(selected, box.modelColumn(), box.rootModelIndex());
    if (FChosen == item) return;
    FChosen = item;
    emit box.activated(selected);
    emit box.textActivated(box.itemText(selected));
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
    const int found = FirstPickableBeginning(box, written);
    if (found >= 0) box.setCurrentIndex(found);
}

// Each letter typed completes the text typed so far to the first item a
// user may pick that it begins, showing the item's text, or shows it as
// typed with none selected: OnClick for each completion, the item selected
// already included, and OnChange where the selection or the text changed.
void TPanelBoxRules::CompleteTyping(QComboBox& box, const QString& typed, THeard& heard) const {
    int index = FBefore.Index;
    QString text = FBefore.EditText;
    for (qsizetype letters = 1; letters <= typed.size(); ++letters) {
        const QString prefix = typed.left(letters);
        const int found = FirstPickableBeginning(box, prefix);
        const QString shown = found >= 0 ? box.itemText(found) : prefix;
        if (found >= 0) heard.push_back(kOnClickHeard);
        if (shown != text || (found >= 0 && found != index)) heard.push_back(kOnChangeHeard);
        index = found;
        text = shown;
    }
    const QSignalBlocker blocker(box);
    box.setCurrentIndex(index);
    box.setEditText(text);
}

// From where the box stood before the letters, each letter's search as the
// panel box makes it: OnClick for each letter that finds an item, the item
// selected already included, and OnChange where it is another.
void TPanelBoxRules::Search(QComboBox& box, const QString& letters, THeard& heard) const {
    {
        const QSignalBlocker blocker(box);
        box.setCurrentIndex(FBefore.Index);
    }
    heard.clear();
    THeard events;
    QString search;
    for (const QChar letter : letters) {
        const int found = FirstPickableBeginning(box, search + letter);
        if (found < 0) continue;
        search += letter;
        events.push_back(kOnClickHeard);
        if (found == box.currentIndex()) continue;
        Choose(box, found);
        events.push_back(kOnChangeHeard);
    }
    heard.insert(heard.end(), events.begin(), events.end());
}

void TPanelBoxRules::WheelUpFromNoSelection(QComboBox& box) {
    for (int row = 0; row < box.count(); ++row) {
        if (IsEnabled(box, row)) return Choose(box, row);
    }
}

void TPanelBoxRules::KeepNoSelection(QComboBox& box, THeard& heard) const {
    {
        const QSignalBlocker blocker(box);
        box.setCurrentIndex(-1);
        if (box.isEditable()) box.setEditText(FBefore.EditText);
    }
    heard.clear();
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
