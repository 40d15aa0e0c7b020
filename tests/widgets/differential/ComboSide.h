#pragma once

#include <QComboBox>
#include <QList>
#include <QAbstractItemDelegate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "qv8/widgets/panels/PbCmboBx.h"

class QAbstractItemModel;
class QStandardItem;
class QWidget;

namespace qv8 {

using THeard = std::vector<std::string>;
using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;

bool IsEditableStyle(TBoxStyle style);
const char* StyleName(TBoxStyle style);

// How the log tells of a change event of the panel box.
inline constexpr const char* kOnChangeHeard = "(OnChange)";
inline constexpr const char* kOnClickHeard = "(OnClick)";

// The kinds of list a program gives a combo box: the box's own, a model of
// its own, or a model of its own behind a proxy that keeps it sorted.
enum class TListKind { BoxOwn, Strings, Standard, SortedStrings, SortedStandard };

const char* ModelClassName(TListKind kind);
bool IsSorted(TListKind kind);
// The list whose rows the program inserts, removes and resets itself is a
// QStringListModel (else a QStandardItemModel).
bool HoldsStrings(TListKind kind);

// An item as the program makes it: a text, a number in its user data and,
// where the model keeps it, whether it may be picked.
struct TItem {
    QString Text;
    int Data = 0;
    bool Enabled = true;
};
using TItems = std::vector<TItem>;

std::string Quoted(const QString& text);
std::string DescribeItem(const TItem& item);
std::string DescribeItems(const TItems& items);
// How the log tells of an open list: the rows it shows whole, whether each
// draws its item's text whole, and where it draws a row otherwise than a
// QComboBox's list does (a disabled item greyed, a separator as a line).
// One whose delegate the program freed draws nothing to measure.
std::string ListShown(int rows, bool whole, const std::string& drawnOtherwise = std::string());
inline constexpr const char* kListShownWithoutDelegate = "(the list shown, with no delegate)";
// A list drawn by the delegate a view of the program's came with: its rows
// are told, not how it draws them.
inline constexpr const char* kListShownByViewsOwnDelegate = "(the list shown, drawn by its view's own delegate)";
std::string ListShownByViewsOwnDelegate(int rows);
// The rows of the box's list that have an item in its model column: a row
// of a model without that column shows nothing, in either box.
int RowsWithItems(const QComboBox& box);

// Where a combo box stands after a call, as a program sees it: the selection,
// its text and data, the edit part, the items, and the signals the call
// made the box emit.
struct TComboState {
    int Index = -1;
    QString Text;
    QString Data;
    bool Editable = false;
    QString EditText;
    QStringList Items;
    THeard Heard;

    bool operator==(const TComboState&) const = default;
    std::string Describe() const;
};

// The first item, from the top, whose text is text regardless of case; -1
// for none.
int IndexOfText(const QComboBox& box, const QString& text);
// The first item, from the top, that a user may pick (an enabled one) and
// that begins with text, or is text, regardless of case; -1 for none, and
// for an empty text's beginning.
int FirstPickableBeginning(const QComboBox& box, const QString& text);
int FirstPickableNamed(const QComboBox& box, const QString& text);

// One of the two boxes a program and its user drive side by side, in a
// window of its own, with the models the program gave it and what its
// signals (and the panel box's OnChange and OnClick) told the program.
class TComboSide {
public:
    // A plain QComboBox, or the panel box, in the style of the case: a plain
    // box is editable or list-only as the style is.
    TComboSide(bool panel, TBoxStyle style);
    ~TComboSide();
    TComboSide(const TComboSide&) = delete;
    TComboSide& operator=(const TComboSide&) = delete;

    QComboBox& Box() { return *FBox; }
    const QComboBox& Box() const { return *FBox; }
    // Null for the plain box.
    TPbComboBox* Panel() const { return FPanel; }
    // What the box's signals told since the log was last emptied.
    THeard& Heard() { return FHeard; }
    // Where the box stands, its signals left out.
    TComboState State() const;

    // The list the program's model calls go to: the proxy's source where
    // the box shows a proxy.
    TListKind ListKind() const { return FListKind; }

    void InsertRows(int row, const TItems& items);
    void RemoveRows(int row, int count);
    void MoveRow(int from, int to);
    void TakeRow(int row);
    void PutTakenRowBack(int row);
    // New contents for a string list; a standard model's clear.
    void Reset(const QStringList& texts);

    void GiveModel(TListKind kind, const TItems& items);
    void GiveModelAgain();
    void FreeModel();
    // QComboBox::model(), which builds a new model where the box's is gone.
    void AskForModel();

    // The case's own style, or the other of editable and list-only.
    void SetEditable(bool editable);
    // Opens the list and notes in the log what it shows: its rows, and
    // whether each item shows whole.
    void OpenAndCloseList();
    void GiveDelegateAndFreeIt(bool throughView);
    // A QListView, with the delegate it makes itself.
    void GiveView();
    void ReopenListOnDropDown();

    // The panel box's own calls; a plain box takes the Qt calls that do
    // what each of them does by the box's header.
    void SetItemIndex(int index);
    void SetText(const QString& text);
    void ForceText(const QString& text);
    void Add(const QString& text);
    void Insert(int index, const QString& text);
    void Delete(int index);
    void ClearItems();
    void SetValue(const QString& value);
    void SetValues(const QStringList& values);
    // Notes Value() in the log: the panel box's, or what its rule reads
    // from the plain box's selection and the values given.
    void ReadValue();
    QString ValueByRule() const;
    int FirstItemWithValue(const QString& value) const;

    // What a user does, with the box focused in its active window.
    void PressKey(int key);
    void TurnWheel(int notches);
    // Opens the list, clicks the row's centre and waits for the list to
    // close.
    void ClickRow(int row);
    // Types text over the whole edit text.
    void TypeOverEditText(const QString& text);
    // Types letters into a list-only box, its search begun afresh.
    void TypeLetters(const QString& letters);
    void LeaveBox();
    static void Settle();

private:
    QAbstractItemModel* ListModel() const;
    QString ValueOf(int index) const;
    void Focus();
    void HookChangeEvents();

    // Declared first: the models outlive the box, the window the box.
    QObject FProgram;
    std::unique_ptr<QWidget> FWindow;
    std::unique_ptr<QComboBox> FBox;
    TBoxStyle FStyle;
    QStringList FValues;
    TPbComboBox* FPanel = nullptr;
    TListKind FListKind = TListKind::BoxOwn;
    // The program's model the box shows, and the model behind it.
    QAbstractItemModel* FShown = nullptr;
    QAbstractItemModel* FSource = nullptr;
    QList<QStandardItem*> FTakenRow;
    QPointer<QAbstractItemDelegate> FViewsOwnDelegate;
    THeard FHeard;
};

}  // namespace qv8
