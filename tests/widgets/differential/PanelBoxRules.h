#pragma once

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QString>

#include "ComboSide.h"

namespace qv8 {

// What a call may do to a combo box's list or text, as far as the panel box
// has a rule of its own for it.
enum class TCallEffect {
    Other,
    // Items leave the list: Qt's removeItem and clear, a model's removeRows
    // and takeRow.
    Removal,
    // The model is reset.
    Reset,
    // The box is given another model.
    NewModel,
    // The program frees the box's model.
    ModelFreed,
    // The program writes the edit part's text: setEditText, setCurrentText.
    WrittenText,
    // The box becomes editable or list-only.
    StyleChange,
    // The list opens and closes again.
    ListOpened,
};

// Where the panel combo box departs from a QComboBox given the same calls,
// each named once, as the box's header and the README say:
// - the removal of the selected item leaves no item selected, an editable
//   box keeping its edit text; another item's removal keeps the selection
//   on its item (as QComboBox does);
// - a list emptied at once (clear, removeRows of every row, a reset that
//   ends empty, an empty model given) has no item selected; the edit part
//   loses a selected item's text, or the text a removed selected item left
//   there while it has not changed since, and keeps any other text; the
//   signals tell only where the selection ends, each once; a model the
//   program frees empties the list, the text its selection left going as
//   a removed selected item's does;
// - a text the program writes into an editable box is completed: the first
//   item from the top that begins with it, regardless of case, is selected,
//   unless the text is the selected item's own, which keeps its item;
// - the open list is a list in every widget style, DropDownCount rows high
//   (fewer for fewer items), each item whole, where a QComboBox makes a menu
//   of all a list-only box's items in some styles (Fusion) and cuts its
//   widest items in others (Windows);
// and one that is Qt's own, on either side:
// - QComboBox at times announces currentIndexChanged(-1) again, with the
//   text's signal in a list-only box, where none was selected before either:
//   its own record of the last index it announced outlives a new model or a
//   removal, and goes by what it emitted, which the box's rules change.
//   Neither box's repeat of no selection counts.
// Everything else (a model with items given, a reset that ends with rows, a
// selection the program makes) ends as the QComboBox ends, with its signals.
//
// After a QComboBox took a call, the rules bring it to where the panel box
// ends and leave in its log the signals the panel box emits: the two boxes
// are then compared as they stand.
class TPanelBoxRules {
public:
    // Before the QComboBox takes the call.
    void Note(const QComboBox& box);
    void Apply(QComboBox& box, TCallEffect effect, THeard& heard);
    // Takes out of either box's signals a repeat of no selection.
    void KeepOnlySelectionChanges(const QComboBox& box, THeard& heard) const;

private:
    struct TBefore {
        int Index = -1;
        int Count = 0;
        QString Text;
        QString EditText;
        QPersistentModelIndex Selected;
    };

    void Empty(QComboBox& box, THeard& heard);
    void LoseSelection(QComboBox& box, THeard& heard);
    void Complete(QComboBox& box) const;
    static void ShowListAsTheBox(const QComboBox& box, THeard& heard);
    void EndWithoutSelection(QComboBox& box, const QString& editText, THeard& heard) const;
    // The edit part shows, with no item selected, the text the selected
    // item's removal left there, unchanged since.
    bool ShowedRemovedItemText() const;

    TBefore FBefore;
    QString FRemovedItemText;
};

}  // namespace qv8
