#pragma once

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QString>

#include <optional>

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
    // Qt's own setEditable or setLineEdit, which the panel box takes as its
    // SetStyle would: made list-only, it is csDropDownList, whatever style
    // it had before it was editable.
    QtEditPartChange,
    // The list opens and closes again.
    ListOpened,
    // The box's own Add and Insert.
    BoxItemAdded,
    // The box's own Delete.
    BoxItemDeleted,
    // The box's own ClearItems.
    BoxItemsCleared,
    // A user's key, or a click on a row of the open list: a choice.
    UserChoice,
    // A user's Enter.
    EnterPressed,
    // The wheel turned up a notch, or down.
    WheelUp,
    WheelDown,
    // Letters typed into a list-only box, its search begun afresh.
    LettersTyped,
    // A text typed over the whole edit text of an editable box.
    TextTyped,
    // The focus leaves the box.
    FocusLeft,
};

bool IsUserStep(TCallEffect effect);

// Where the panel combo box departs from a QComboBox given the same calls
// and the same user's input, each named once, as the box's header and the
// README say:
// - it starts with insert policy NoInsert, where a QComboBox starts with
//   InsertAtBottom: the QComboBox here starts with NoInsert too, so that
//   Enter on a text that names an item selects that item and tells it
//   with activated, and adds nothing; since the typing has selected the
//   item already (below), the Enter tells it with activated where it is
//   another than the item last selected by anything but that completion;
// - the removal of the selected item leaves no item selected, an editable
//   box keeping its edit text; another item's removal keeps the selection
//   on its item (as QComboBox does);
// - a list emptied at once (clear, removeRows of every row, a reset that
//   ends empty, an empty model given) has no item selected; the edit part
//   loses a selected item's text, or the text a removed selected item left
//   there while it has not changed since (a user's typing changes it,
//   even where it ends on the same text), and keeps any other text; the
//   signals tell only where the selection ends, each once; a model the
//   program frees empties the list, the text its selection left going as
//   a removed selected item's does;
// - a text the program writes into an editable box is completed: the first
//   item from the top that a user may pick (an enabled one) and that begins
//   with it, regardless of case, is selected, unless the text is the
//   selected item's own, which keeps its item;
// - a text a user types into an editable box is completed as it is typed:
//   the first item a user may pick that begins with it, regardless of case,
//   is selected and shows its own text, and a text no such item begins
//   shows as typed with no item selected; the completion's own index and
//   text signals, one round per letter, are not compared, its picks told
//   (none) and where the typing ends are; each letter completed raises
//   OnClick, the item selected already included, and OnChange where the
//   selection or the text changed, where a QComboBox, whose completer
//   passes over disabled items too, tells no pick;
// - letters typed into a list-only box are its search, begun afresh: each
//   selects the first item from the top that a user may pick and that
//   begins with the letters typed so far, regardless of case, telling the
//   choice as a QComboBox tells its own search's (with activated); a
//   letter that makes a text no such item begins is left out of the search
//   and selects nothing; a space is such a letter, where a QComboBox opens
//   its list on it; each letter that finds an item raises OnClick, the
//   item selected already included, and OnChange where it is another;
// - as the editing of an editable box ends (Enter, the focus leaving the
//   box or going to its list), the box chooses the first item a user may
//   pick that the edit text names regardless of case, where a QComboBox
//   chooses the first item it names, a disabled one included;
// - the wheel turned up with no item selected selects the first enabled
//   item, as a choice (a QComboBox's wheel does nothing there); a
//   read-only box's wheel does nothing, an OnMouseWheel handler that sets
//   Handled stops it, and turns smaller than a notch add up to one (the
//   sequences set neither and turn whole notches);
// - the box's own Add and Insert leave no item selected where none was,
//   with the edit text, where a QComboBox selects the first item put into
//   an empty list; its Delete of the only item is a removal, which keeps
//   the edit text, not an emptying; its ClearItems empties the list even
//   where it was empty, taking a removed item's text out of the edit part;
// - the box's OnChange and OnClick come from a user's steps only, never
//   from a program's call, the box's own or Qt's; after each call of a
//   user's step, besides the search and the completion above, they are
//   OnClick for each pick the QComboBox told with activated, followed by
//   OnChange where the pick changed the selection or the text, and
//   OnChange for a change made without a pick; they are compared after
//   Qt's signals of the call, as the box raises them once Qt has told its
//   own, or in the middle of them;
// - the open list is a list in every widget style, DropDownCount rows high
//   (fewer for fewer items), each item whole, where a QComboBox makes a menu
//   of all a list-only box's items in some styles (Fusion) and cuts its
//   widest items in others (Windows); in the owner-draw styles the box's
//   own delegate draws the list, whatever delegate the program gave it or
//   freed; a list of no items does not open, where a QComboBox whose
//   delegate the program freed opens an empty one;
// - a view the program gives the box (setView) comes with a delegate of its
//   own, which both boxes keep as the program's: outside the owner-draw
//   styles it draws the rows as it draws them in a QComboBox, separators and
//   wide items included, and only the number of rows shown is compared;
// and one that is Qt's own, on either side:
// - QComboBox at times announces currentIndexChanged(-1) again, with the
//   text's signal in a list-only box, where none was selected before either:
//   its own record of the last index it announced outlives a new model or a
//   removal, and goes by what it emitted, which the box's rules change.
//   A panel box's repeat of it counts only where the QComboBox repeated
//   in the same call.
// What the comparison leaves out:
// - the list's highlighted signals, which follow the selection wherever
//   the rules leave it, and the pointer over the open list;
// - in the check that each row of an open list draws its item whole, the
//   rows with no text and the separators, which show a line in place of
//   any text they have: neither has a text to cut.
// Everything else (a model with items given, a reset that ends with rows, a
// selection the program makes) ends as the QComboBox ends, with its signals.
//
// After a QComboBox took a call, the rules bring it to where the panel box
// ends and leave in its log the signals the panel box emits: the two boxes
// are then compared as they stand.
class TPanelBoxRules {
public:
    // Where the QComboBox stood before a call.
    struct TBefore {
        int Index = -1;
        int Count = 0;
        QString Text;
        QString EditText;
        QPersistentModelIndex Selected;
    };

    // The box style a sequence starts in.
    explicit TPanelBoxRules(bool ownerDraw) : FCaseOwnerDraw(ownerDraw), FOwnerDraw(ownerDraw) {}

    // How a QComboBox starts, as the panel box does.
    static void Start(QComboBox& box);
    // Before the QComboBox takes the call.
    void Note(const QComboBox& box);
    // typed: the letters or the text a user typed.
    void Apply(QComboBox& box, TCallEffect effect, THeard& heard, const QString& typed = QString());
    const TBefore& Before() const { return FBefore; }
    // Takes out of a box's signals a repeat of no selection, the box having
    // stood where before says; true where there was one.
    static bool KeepOnlySelectionChanges(const TBefore& before, const QComboBox& box, THeard& heard);
    // Takes out of either box's log what is not compared after the call.
    static void TakeOutUncompared(TCallEffect effect, THeard& heard);

private:

    void Empty(QComboBox& box, THeard& heard);
    void LoseSelection(QComboBox& box, THeard& heard);
    void Complete(QComboBox& box) const;
    void CompleteTyping(QComboBox& box, const QString& typed, THeard& heard) const;
    void PassOverUnpickableChoices(QComboBox& box, THeard& heard) const;
    static THeard Choice(const QComboBox& box, int index, const QString& text, int row);
    static void EndEditing(QComboBox& box);
    void ExpectBoxEvents(const QComboBox& box, THeard& heard) const;
    void Search(QComboBox& box, const QString& letters, THeard& heard) const;
    static void WheelUpFromNoSelection(QComboBox& box);
    void KeepNoSelection(QComboBox& box, THeard& heard) const;
    void ShowListAsTheBox(const QComboBox& box, THeard& heard) const;
    void TellTypedChoice(QComboBox& box, THeard& heard);
    void NoteChosenItem(const QComboBox& box, TCallEffect effect);
    void EndWithoutSelection(QComboBox& box, const QString& editText, THeard& heard) const;
    // The edit part shows, with no item selected, the text the selected
    // item's removal left there, unchanged since.
    bool ShowedRemovedItemText() const;

    TBefore FBefore;
    QString FRemovedItemText;
    const bool FCaseOwnerDraw;
    bool FOwnerDraw;
    // The item selected by anything but the completion of a typed text.
    QPersistentModelIndex FChosen;
};

}  // namespace qv8
