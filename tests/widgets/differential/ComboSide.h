#pragma once

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QAbstractItemModel;
class QStandardItem;

namespace qv8 {

class TPbComboBox;

using THeard = std::vector<std::string>;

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
// How the log tells of an open list; one whose delegate the program freed
// draws nothing to measure.
std::string ListShown(int rows, bool whole);
inline constexpr const char* kListShownWithoutDelegate = "(the list shown, with no delegate)";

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

// One of the two boxes a program drives side by side, with the models the
// program gave it and what its signals told the program.
class TComboSide {
public:
    // A plain QComboBox, or the panel box.
    TComboSide(bool panel, bool editable);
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

    void SetEditable(bool editable);
    // Opens the list and notes in the log what it shows: its rows, and
    // whether each item shows whole.
    void OpenAndCloseList();
    void GiveDelegateAndFreeIt(bool throughView);
    void ReopenListOnDropDown();

private:
    QAbstractItemModel* ListModel() const;

    // Declared first: the models outlive the box.
    QObject FProgram;
    std::unique_ptr<QComboBox> FBox;
    TPbComboBox* FPanel = nullptr;
    TListKind FListKind = TListKind::BoxOwn;
    // The program's model the box shows, and the model behind it.
    QAbstractItemModel* FShown = nullptr;
    QAbstractItemModel* FSource = nullptr;
    QList<QStandardItem*> FTakenRow;
    THeard FHeard;
};

}  // namespace qv8
