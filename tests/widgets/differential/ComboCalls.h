#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

#include "ComboSide.h"
#include "PanelBoxRules.h"

namespace qv8 {

// One call a program makes to a combo box, or to the model the box shows,
// with its arguments settled: made to each box alike, and shown as the code
// that makes it.
struct TComboCall {
    enum class TKind {
        AddItem,
        InsertItem,
        RemoveItem,
        Clear,
        InsertRows,
        RemoveRows,
        MoveRow,
        TakeRow,
        PutRowBack,
        Reset,
        GiveModel,
        GiveModelAgain,
        FreeModel,
        AskForModel,
        SetCurrentIndex,
        SetEditText,
        SetCurrentText,
        SetEditable,
        // Qt's own calls that make a box editable or list-only, or give it
        // another edit part or view, around the panel box's SetStyle.
        QtSetEditable,
        GiveLineEdit,
        GiveView,
        SetWidgetStyle,
        OpenList,
        FreeDelegate,
        ReopenOnDropDown,
        InsertSeparator,
        // The panel box's own calls.
        BoxSetItemIndex,
        BoxSetText,
        BoxForceText,
        BoxAdd,
        BoxInsert,
        BoxDelete,
        BoxClearItems,
        BoxSetValue,
        BoxSetValues,
        BoxReadValue,
        // What a user does.
        PressKey,
        TurnWheel,
        ClickRow,
        TypeOverEditText,
        TypeLetters,
        // The focus leaves the box, as it does at the end of every user's
        // step: the two boxes share the application's one focus.
        LeaveBox,
    };

    TKind Kind = TKind::OpenList;
    // The list the call's model calls go to.
    TListKind List = TListKind::BoxOwn;
    // A row, or the key pressed.
    int Row = 0;
    // A count of rows, or the wheel's notches (up above 0).
    int Count = 0;
    TItems Items;
    // A text written or typed, a value, or the name of a widget style.
    QString Text;
    QStringList Values;
    // SetEditable: editable; FreeDelegate: given to the box's view.
    bool Flag = false;

    void ApplyTo(TComboSide& side) const;
    TCallEffect Effect() const;
    std::string Describe() const;
};

// A step of a sequence: what kind of call, and the random number its
// arguments are drawn from once the box it goes to is known. A step kept
// when others are dropped still fits the box: a row it names lies in the
// list the box holds then.
enum class TStepKind {
    SetUpList,
    AddItem,
    InsertItem,
    RemoveItem,
    InsertRows,
    RemoveRows,
    MoveRow,
    Reset,
    Clear,
    NewModel,
    SameModel,
    // A model given and freed by the program, then the box's model asked for
    // or an item added.
    FreedModel,
    SetCurrentIndex,
    SetEditText,
    SetCurrentText,
    ToggleStyle,
    // Qt's setEditable of the other of editable and list-only, a new edit
    // part (setLineEdit) and a new view (setView).
    QtToggleEditable,
    NewLineEdit,
    NewView,
    // Another widget style for the application, which both boxes follow.
    WidgetStyle,
    OpenList,
    // A delegate given to the list and freed by the program, then the list
    // opened.
    FreedDelegate,
    // An OnDropDown handler that opens the list again, then the list opened.
    ReopeningHandler,
    Separator,
    // The panel box's own calls.
    BoxSetItemIndex,
    BoxSetText,
    BoxForceText,
    BoxAdd,
    BoxInsert,
    BoxDelete,
    BoxClearItems,
    BoxSetValue,
    BoxSetValues,
    BoxReadValue,
    // What a user does: a key that moves the selection, a notch of the
    // wheel, a click on a row of the open list, typing (over the edit text
    // and then, mostly, Enter; letters in a list-only box) and a lone Enter.
    Key,
    Wheel,
    ClickRow,
    Typing,
    Enter,
};

struct TStep {
    TStepKind Kind;
    std::uint32_t Seed;
};

struct TSequence {
    std::uint32_t Seed = 0;
    // The list the box starts with, and the kind of model given later.
    TListKind List = TListKind::BoxOwn;
    TBoxStyle Style = TBoxStyle::csDropDown;
    std::vector<TStep> Steps;
};

TSequence RandomSequence(std::uint32_t seed, TListKind list, TBoxStyle style);

// The calls of a step to a box that stands where reference does.
std::vector<TComboCall> CallsOf(const TStep& step, const TSequence& sequence, const TComboSide& reference);

}  // namespace qv8
