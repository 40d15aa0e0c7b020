/*
 * Turns a seed into a repeatable run of random calls on a combo box, and plays or prints those
 * calls. RandomSequence draws only step kinds and a seed for each step; CallsOf turns a step into
 * concrete calls later, reading the reference box for the rows, texts and editable state it has at
 * that moment. A step must therefore be expanded after the steps before it have been applied, not
 * ahead of time. The resulting TComboCall is plain data: ApplyTo plays it on one side, Effect
 * sorts it into a class of effect, and Describe writes it as a line of code. Since a step draws
 * from its own seed, other steps influence it only through the state of the box.
 */
#include "ComboCalls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <random>

namespace qv8 {
namespace {

using TKind = TComboCall::TKind;

// Texts that are each other's starts, in both cases, and the empty text: a
// match by the start finds more than one item. One is wider than the box,
// so that the list opens as wide as its widest item.
const std::array<const char*, 10> kItemTexts{"a", "ab", "abc", "b", "ba", "", "A", "Ab", "B",
                                             "abc and a rather long item text"};
// A program also writes texts no item begins.
const std::array<const char*, 3> kOtherTexts{"x", "ABC", "bab"};
// The values a program gives items: some are items' texts.
const std::array<const char*, 5> kValues{"", "v1", "v2", "a", "b"};
// The keys that move the selection, as a user presses them.
constexpr std::array<Qt::Key, 6> kMovingKeys{Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp,
                                             Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
// The letters a user types into a list-only box's search, in both cases.
const std::array<const char*, 8> kSearchLetters{"a", "b", "A", "B", "x", "c", " ", "l"};

// The size as an int, since TDraw::Below takes and returns int; this spares the callers a signed
// and unsigned mix.
template <typename T, std::size_t N>
constexpr int SizeOf(const std::array<T, N>&) {
    return static_cast<int>(N);
}

// The variable name the printed code uses: "ownModel" stands for the list of a box that was given
// no model, "model" for one the program made.
std::string ListName(TListKind list) { return list == TListKind::BoxOwn ? "ownModel" : "model"; }

// The opening brace makes the size 1, so a larger size means a text came before and a comma is
// due.
std::string TextsOf(const TItems& items) {
    std::string texts = "{";
    for (const TItem& item : items) texts += (texts.size() > 1 ? ", " : "") + Quoted(item.Text);
    return texts + '}';
}

// A sorted list needs two objects in the printed code, the model and a proxy over it, and the box
// is given the proxy. An unsorted one is handed to the box directly.
std::string DescribeNewModel(TListKind list, const TItems& items) {
    std::string described = "model = ";
    described += HoldsStrings(list) ? std::string("new QStringListModel(") + TextsOf(items) + ")"
                                    : "new QStandardItemModel of rows " + DescribeItems(items);
    if (!IsSorted(list)) return described + "; box.setModel(model);";
    return described + "; proxy = new QSortFilterProxyModel sorting model, dynamically; box.setModel(proxy);";
}

// A string list gets blank rows first and their texts afterwards, while a standard model takes
// ready items one by one. Both count up from row, so the items keep their order: two items at row
// 3 end up at rows 3 and 4.
std::string DescribeInsertedRows(TListKind list, int row, const TItems& items) {
    const std::string model = ListName(list);
    std::string described;
    if (HoldsStrings(list)) {
        described = model + "->insertRows(" + std::to_string(row) + ", " + std::to_string(items.size()) + ");";
        for (std::size_t i = 0; i < items.size(); ++i)
            described += ' ' + model + "->setData(" + model + "->index(" + std::to_string(row + static_cast<int>(i)) +
                         "), " + Quoted(items[i].Text) + ");";
        return described;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        described += (i == 0 ? "" : " ") + model + "->insertRow(" + std::to_string(row + static_cast<int>(i)) +
                     ", new QStandardItem " + DescribeItem(items[i]) + ");";
    return described;
}

// The style is printed bare, without Quoted, because it stands for an enumerator in the printed
// code and not for a string.
std::string DescribeSetEditable(bool editable, const QString& style) {
    return "box.SetStyle(" + style.toStdString() + ");  // QComboBox: setEditable(" + (editable ? "true" : "false") +
           ")";
}

// The random choices of one step, drawn from one generator. The order of the draws is part of the
// result: an added, dropped or swapped draw changes what the later draws of that step give for the
// same seed.
class TDraw {
public:
    // The engine gives the same numbers on any platform, but the standard leaves the algorithm of
    // uniform_int_distribution open, so a seed may stand for other choices under another standard
    // library.
    explicit TDraw(std::uint32_t seed) : FRandom(seed) {}

    // 0 to count - 1.
    int Below(int count) {
        // The guard is needed because a distribution from 0 to -1 is undefined. A count of 0, as
        // from an empty box, gives 0, so callers that draw a row from no rows get row 0, which
        // does not exist.
        return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(FRandom);
    }
    // True when the draw is 0, so once in n on average; an n of 1 or less makes it true every
    // time.
    bool OneIn(int n) { return Below(n) == 0; }

    QString ItemText() {
        return QString::fromLatin1(kItemTexts[static_cast<std::size_t>(Below(SizeOf(kItemTexts)))]);
    }
    QString WrittenText() {
        // One draw covers both tables laid end to end, so each of the 13 texts is equally likely.
        // A pick of 3 is the item text "b"; a pick of 11 is past the 10 item texts and gives entry
        // 1 of the others, "ABC".
        const int pick = Below(SizeOf(kItemTexts) + SizeOf(kOtherTexts));
        const char* text = pick < SizeOf(kItemTexts)
                               ? kItemTexts[static_cast<std::size_t>(pick)]
                               : kOtherTexts[static_cast<std::size_t>(pick) - kItemTexts.size()];
        return QString::fromLatin1(text);
    }
    TItem Item() {
        TItem item;
        item.Text = ItemText();
        item.Data = 100 + Below(900);
        // One item in four is disabled, so that selection by key, wheel or click has rows to
        // reckon with that a user cannot choose.
        item.Enabled = !OneIn(4);
        return item;
    }
    QString Value() { return QString::fromLatin1(kValues[static_cast<std::size_t>(Below(SizeOf(kValues)))]); }
    TItems Items(int least, int most) {
        TItems items;
        // Both ends are included: Items(1, 5) adds 0 to 4 to 1. With least above 0 the result is
        // never empty, which the callers that use front() or want a filled list rely on.
        const int count = least + Below(most - least + 1);
        for (int i = 0; i < count; ++i) items.push_back(Item());
        return items;
    }
    TListKind ProgramList(TListKind caseList) {
        // A sequence about a program's model keeps to its one kind of list throughout. Only a
        // sequence that began with the box's own list may be given any of the four kinds.
        if (caseList != TListKind::BoxOwn) return caseList;
        constexpr std::array<TListKind, 4> kinds{TListKind::Strings, TListKind::Standard, TListKind::SortedStrings,
                                                 TListKind::SortedStandard};
        return kinds[static_cast<std::size_t>(Below(SizeOf(kinds)))];
    }

private:
    std::mt19937 FRandom;
};

// The weight is a share of the sum of the table's weights, not a percentage, so changing one entry
// shifts the chances of the others too.
struct TStepWeight {
    TStepKind Kind;
    int Weight;
};

// How often each kind of step comes: the calls that select and write most,
// the rare ones that free what the box holds least; a user's steps make
// about a third.
constexpr std::array<TStepWeight, 39> kStepWeights{{
    {TStepKind::AddItem, 8},
    {TStepKind::InsertItem, 5},
    {TStepKind::RemoveItem, 8},
    {TStepKind::InsertRows, 5},
    {TStepKind::RemoveRows, 8},
    {TStepKind::MoveRow, 4},
    {TStepKind::Reset, 4},
    {TStepKind::Clear, 3},
    {TStepKind::NewModel, 4},
    {TStepKind::SameModel, 1},
    {TStepKind::FreedModel, 1},
    {TStepKind::SetCurrentIndex, 10},
    {TStepKind::SetEditText, 10},
    {TStepKind::SetCurrentText, 5},
    {TStepKind::ToggleStyle, 4},
    {TStepKind::QtToggleEditable, 3},
    {TStepKind::NewLineEdit, 2},
    {TStepKind::NewView, 2},
    {TStepKind::WidgetStyle, 2},
    {TStepKind::OpenList, 4},
    {TStepKind::FreedDelegate, 1},
    {TStepKind::ReopeningHandler, 1},
    {TStepKind::Separator, 2},
    {TStepKind::BoxSetItemIndex, 4},
    {TStepKind::BoxSetText, 4},
    {TStepKind::BoxForceText, 2},
    {TStepKind::BoxAdd, 3},
    {TStepKind::BoxInsert, 2},
    {TStepKind::BoxDelete, 3},
    {TStepKind::BoxClearItems, 1},
    {TStepKind::BoxSetValue, 3},
    {TStepKind::BoxSetValues, 2},
    {TStepKind::BoxReadValue, 3},
    {TStepKind::Key, 16},
    {TStepKind::Wheel, 10},
    {TStepKind::ClickRow, 6},
    {TStepKind::Typing, 12},
    {TStepKind::Enter, 2},
}};

// Picks a kind by walking the table and taking off each weight passed. With the weights above,
// pick runs from 0 to 169: a pick of 10 is not below AddItem's 8, becomes 2, and is below
// InsertItem's 5, so the step is InsertItem.
TStepKind RandomStepKind(std::mt19937& random) {
    int total = 0;
    for (const TStepWeight& weight : kStepWeights) total += weight.Weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const TStepWeight& weight : kStepWeights) {
        if (pick < weight.Weight) return weight.Kind;
        pick -= weight.Weight;
    }
    // The loop returns before this, since pick starts below the sum of the weights it subtracts;
    // the line gives the function a value on the path the compiler sees.
    return TStepKind::OpenList;
}

// A call with only its kind and list set. The other fields keep the defaults of TComboCall, and
// the caller fills in those that ApplyTo and Describe read for that kind.
TComboCall Call(TKind kind, TListKind list = TListKind::BoxOwn) {
    TComboCall call;
    call.Kind = kind;
    call.List = list;
    return call;
}

std::vector<TComboCall> SetUpList(TDraw& draw, TListKind list) {
    // Drawn before the kind of list is looked at, so the same step seed fills a box's own list and
    // a program's model with the same items.
    TItems items = draw.Items(1, 5);
    if (list != TListKind::BoxOwn) {
        TComboCall call = Call(TKind::GiveModel, list);
        call.Items = std::move(items);
        return {call};
    }
    std::vector<TComboCall> calls;
    // The box's own list is filled through addItem, one call an item, so this step can make up to
    // five calls where a program's model needs one.
    for (const TItem& item : items) {
        TComboCall call = Call(TKind::AddItem);
        call.Items = {item};
        calls.push_back(call);
    }
    return calls;
}

TComboCall RemoveRows(TDraw& draw, TListKind list, int count) {
    TComboCall call = Call(TKind::RemoveRows, list);
    // One time in four all rows go at once, so that the box is also seen losing its whole list by
    // removal and not only by clear or reset.
    if (count > 0 && draw.OneIn(4)) {
        call.Count = count;
        return call;
    }
    call.Row = draw.Below(count);
    // One or two rows, never past the end. Of 5 rows, row 3 allows a count of 1 or 2; row 4 leaves
    // min(2, 1), so just 1. An empty list still gets a removal, of one row at row 0, which the
    // model has to refuse.
    call.Count = count > 0 ? 1 + draw.Below(std::min(2, count - call.Row)) : 1;
    return call;
}

// A string list moves a row; a standard model's row is taken and put back
// elsewhere.
std::vector<TComboCall> MoveRow(TDraw& draw, TListKind list, int count) {
    TComboCall take = Call(HoldsStrings(list) ? TKind::MoveRow : TKind::TakeRow, list);
    take.Row = draw.Below(count);
    if (HoldsStrings(list)) {
        // For MoveRow, Count is not a number of rows but the destination, in the sense of Qt's
        // moveRows: the row to put it before, counted while the moved row is still in place. In a,
        // b, c, d, moving row 1 to 3 gives a, c, b, d; a destination of count is the end.
        take.Count = draw.Below(count + 1);
        return {take};
    }
    TComboCall putBack = Call(TKind::PutRowBack, list);
    putBack.Row = draw.Below(count - 1);
    // The order is binding: the second call puts back the row that the first one took out.
    return {take, putBack};
}

TComboCall NewModel(TDraw& draw, TListKind caseList, int emptyOneIn) {
    TComboCall call = Call(TKind::GiveModel, draw.ProgramList(caseList));
    // One new model in emptyOneIn stays without items, so the box is also switched to an empty
    // list.
    if (!draw.OneIn(emptyOneIn)) call.Items = draw.Items(1, 5);
    return call;
}

TComboCall SetCurrentIndex(TDraw& draw, int count) {
    TComboCall call = Call(TKind::SetCurrentIndex);
    const int pick = draw.Below(10);
    // Seven in ten pick an existing row, two in ten -1, which clears the selection, and one in ten
    // a row past the end. With 5 items that last case gives 5, 6 or 7. On an empty box the first
    // seven join the -1 case.
    call.Row = pick < 7 && count > 0 ? draw.Below(count) : pick < 9 ? -1 : count + draw.Below(3);
    return call;
}

// A text written is now and then the one the box shows already.
TComboCall WriteText(TDraw& draw, TKind kind, const QComboBox& box) {
    TComboCall call = Call(kind);
    // The text shown is read from the reference while the call is built and stored as a plain
    // string, so a call played on several boxes writes the same text to each.
    call.Text = draw.OneIn(4) ? box.currentText() : draw.WrittenText();
    return call;
}

TComboCall SetEditable(bool editable) {
    TComboCall call = Call(TKind::SetEditable);
    call.Flag = editable;
    return call;
}

// Row is the general integer argument of a call: for PressKey it holds the key code, which
// ApplyTo, Effect and Describe read back from there.
TComboCall WithRow(TKind kind, int row) {
    TComboCall call = Call(kind);
    call.Row = row;
    return call;
}

TComboCall WithText(TKind kind, QString text) {
    TComboCall call = Call(kind);
    call.Text = std::move(text);
    return call;
}

bool IsEnabledRow(const QComboBox& box, int row) {
    // Asked of the model the box itself uses, with the box's own column and root, so for a sorted
    // list the row is counted in the proxy's order, as the user sees it.
    const QModelIndex index = box.model()->index(row, box.modelColumn(), box.rootModelIndex());
    return (box.model()->flags(index) & Qt::ItemIsEnabled) != 0;
}

// An enabled row: a click on another leaves the list open. A list whose
// delegate the program freed has rows of no height to click.
std::vector<TComboCall> ClickRow(TDraw& draw, const QComboBox& box) {
    if (box.view()->itemDelegate() == nullptr) return {};
    std::vector<int> enabled;
    for (int row = 0; row < box.count(); ++row)
        if (IsEnabledRow(box, row)) enabled.push_back(row);
    // No call at all when there is nothing to click; CallsOf then leaves out the closing LeaveBox
    // as well.
    if (enabled.empty()) return {};
    return {WithRow(TKind::ClickRow, enabled[static_cast<std::size_t>(draw.Below(static_cast<int>(enabled.size())))])};
}

// An item's whole text, the start of one, or a text that names none; then,
// mostly, Enter.
std::vector<TComboCall> TypeOverEditText(TDraw& draw, const QComboBox& box) {
    // Two times in three an item's text, if there are items. Otherwise it is a written text, which
    // may still happen to be an item's.
    QString text = box.count() > 0 && !draw.OneIn(3) ? box.itemText(draw.Below(box.count())) : draw.WrittenText();
    // Cuts to a proper start, at least one letter and at least one short of the whole: "abc"
    // becomes "a" or "ab". Texts of one letter have no such start, hence the size check.
    if (draw.OneIn(3) && text.size() > 1) text.truncate(1 + draw.Below(static_cast<int>(text.size()) - 1));
    // Items may have the empty text, and typing that would press no key, so the step would not
    // type over anything.
    if (text.isEmpty()) text = QStringLiteral("x");
    std::vector<TComboCall> calls{WithText(TKind::TypeOverEditText, text)};
    if (!draw.OneIn(4)) calls.push_back(WithRow(TKind::PressKey, Qt::Key_Return));
    return calls;
}

TComboCall TypeLetters(TDraw& draw) {
    QString letters;
    // One to three letters. The count is drawn once, ahead of the letters, because it stands in
    // the loop's initialiser.
    for (int i = 1 + draw.Below(3); i > 0; --i)
        letters += QString::fromLatin1(kSearchLetters[static_cast<std::size_t>(draw.Below(SizeOf(kSearchLetters)))]);
    return WithText(TKind::TypeLetters, letters);
}

TComboCall SetValues(TDraw& draw, int count) {
    TComboCall call = Call(TKind::BoxSetValues);
    // From none to one more than there are items: with 3 items, 0 to 4 values. So the list of
    // values comes out shorter than, as long as, or longer than the list of items.
    for (int i = draw.Below(count + 2); i > 0; --i) call.Values.append(draw.Value());
    return call;
}

// A value of the box's, an item's text, or another.
TComboCall SetValue(TDraw& draw, const QComboBox& box) {
    // An item's text is tried half the time when there are items, which covers values that match a
    // text; the other half comes from kValues.
    const QString value = box.count() > 0 && draw.OneIn(2) ? box.itemText(draw.Below(box.count())) : draw.Value();
    return WithText(TKind::BoxSetValue, value);
}

// Covers the moving keys and Return, which are the keys the steps press. A key added to
// kMovingKeys needs a case here too, or the printed call shows its bare number.
std::string KeyName(int key) {
    switch (key) {
        case Qt::Key_Up: return "Qt::Key_Up";
        case Qt::Key_Down: return "Qt::Key_Down";
        case Qt::Key_PageUp: return "Qt::Key_PageUp";
        case Qt::Key_PageDown: return "Qt::Key_PageDown";
        case Qt::Key_Home: return "Qt::Key_Home";
        case Qt::Key_End: return "Qt::Key_End";
        case Qt::Key_Return: return "Qt::Key_Return";
    }
    return std::to_string(key);
}

std::string TextsOf(const QStringList& texts) {
    std::string described = "{";
    for (const QString& text : texts) described += (described.size() > 1 ? ", " : "") + Quoted(text);
    return described + '}';
}

}  // namespace

// Fixes only the kinds and seeds of the steps, without a box at hand. The same seed, list and
// style give the same sequence again, which is what makes a printed seed enough to replay it.
TSequence RandomSequence(std::uint32_t seed, TListKind list, TBoxStyle style) {
    std::mt19937 random(seed);
    TSequence sequence;
    sequence.Seed = seed;
    sequence.List = list;
    sequence.Style = style;
    // The length counts the setting up as well: 20 means one SetUpList and 19 random steps.
    const int length = std::uniform_int_distribution<int>(20, 40)(random);
    sequence.Steps.push_back({TStepKind::SetUpList, static_cast<std::uint32_t>(random())});
    while (static_cast<int>(sequence.Steps.size()) < length)
        sequence.Steps.push_back({RandomStepKind(random), static_cast<std::uint32_t>(random())});
    return sequence;
}

namespace {

// Works out the calls of one step against the present state of the reference, which it only reads.
// Rows are drawn from the count at that moment, so they fit only if the calls are played before
// the box changes otherwise.
std::vector<TComboCall> StepCalls(const TStep& step, const TSequence& sequence, const TComboSide& reference) {
    TDraw draw(step.Seed);
    const QComboBox& box = reference.Box();
    const int count = box.count();
    // The list the box has now, which can differ from sequence.List once a box that began with its
    // own list was given a model. Calls on rows must follow the present list; a new model is
    // chosen by sequence.List.
    const TListKind list = reference.ListKind();
    switch (step.Kind) {
        case TStepKind::SetUpList: return SetUpList(draw, sequence.List);
        case TStepKind::AddItem: {
            TComboCall call = Call(TKind::AddItem);
            call.Items = {draw.Item()};
            return {call};
        }
        case TStepKind::InsertItem: {
            TComboCall call = Call(TKind::InsertItem);
            // One more than count, so that the last place, after the final item, can be drawn too.
            call.Row = draw.Below(count + 1);
            call.Items = {draw.Item()};
            return {call};
        }
        case TStepKind::RemoveItem: {
            TComboCall call = Call(TKind::RemoveItem);
            call.Row = draw.Below(count);
            return {call};
        }
        case TStepKind::InsertRows: {
            TComboCall call = Call(TKind::InsertRows, list);
            call.Row = draw.Below(count + 1);
            call.Items = draw.Items(1, 2);
            return {call};
        }
        case TStepKind::RemoveRows: return {RemoveRows(draw, list, count)};
        case TStepKind::MoveRow: return MoveRow(draw, list, count);
        // A standard model resets only to no rows: its rows are built again
        // after it.
        case TStepKind::Reset: {
            TComboCall call = Call(TKind::Reset, list);
            // One reset in three leaves the list without rows, for either kind of model.
            if (draw.OneIn(3)) return {call};
            if (HoldsStrings(list)) {
                call.Items = draw.Items(1, 4);
                return {call};
            }
            TComboCall rebuild = Call(TKind::InsertRows, list);
            rebuild.Items = draw.Items(1, 4);
            return {call, rebuild};
        }
        case TStepKind::Clear: return {Call(TKind::Clear)};
        case TStepKind::NewModel: return {NewModel(draw, sequence.List, 4)};
        case TStepKind::SameModel: return {Call(TKind::GiveModelAgain)};
        case TStepKind::FreedModel: {
            // Until the box is asked for its model it has none, and Qt's
            // addItem adds nothing; once asked, it has a fresh empty one.
            const TComboCall give = NewModel(draw, sequence.List, 3);
            TComboCall add = Call(TKind::AddItem);
            add.Items = {draw.Item()};
            std::vector<TComboCall> calls{give, Call(TKind::FreeModel, give.List), Call(TKind::AskForModel)};
            // Half of the time an item is added as well. Offset 2 puts the call between FreeModel
            // and AskForModel, offset 3 after AskForModel, so both states described above get an
            // addItem.
            if (draw.OneIn(2)) calls.insert(calls.begin() + 2 + static_cast<int>(draw.OneIn(2)), add);
            return calls;
        }
        case TStepKind::SetCurrentIndex: return {SetCurrentIndex(draw, count)};
        case TStepKind::SetEditText: return {WriteText(draw, TKind::SetEditText, box)};
        case TStepKind::SetCurrentText: return {WriteText(draw, TKind::SetCurrentText, box)};
        case TStepKind::ToggleStyle: {
            TComboCall call = SetEditable(!box.isEditable());
            // The way back to list-only takes the sequence's own style if that is list-only, else
            // csDropDownList.
            const TBoxStyle listOnly = IsEditableStyle(sequence.Style) ? TBoxStyle::csDropDownList : sequence.Style;
            // The style name is carried for Describe alone; ApplyTo passes on just the flag.
            call.Text = QString::fromLatin1(StyleName(call.Flag ? TBoxStyle::csDropDown : listOnly));
            return {call};
        }
        case TStepKind::QtToggleEditable: {
            // Unlike ToggleStyle, this goes straight to QComboBox::setEditable, past the side's
            // own SetEditable.
            TComboCall call = Call(TKind::QtSetEditable);
            call.Flag = !box.isEditable();
            return {call};
        }
        case TStepKind::NewLineEdit: return {Call(TKind::GiveLineEdit)};
        case TStepKind::NewView: return {Call(TKind::GiveView)};
        case TStepKind::WidgetStyle: {
            // The names come from the Qt installation and its style plugins, so the same seed can
            // pick another style on another machine.
            const QStringList styles = QStyleFactory::keys();
            TComboCall call = Call(TKind::SetWidgetStyle);
            call.Text = styles.at(draw.Below(static_cast<int>(styles.size())));
            return {call};
        }
        case TStepKind::OpenList: return {Call(TKind::OpenList)};
        case TStepKind::FreedDelegate: {
            TComboCall call = Call(TKind::FreeDelegate);
            // The flag chooses where the delegate is set, on the view or on the box; the list is
            // then opened so that it has to do without the freed one.
            call.Flag = draw.OneIn(2);
            return {call, Call(TKind::OpenList)};
        }
        // The handler only matters when the list drops down, so the step opens the list right
        // after installing it.
        case TStepKind::ReopeningHandler: return {Call(TKind::ReopenOnDropDown), Call(TKind::OpenList)};
        case TStepKind::Separator: return {WithRow(TKind::InsertSeparator, draw.Below(count + 1))};
        // Borrows only the row, so SetItemIndex meets the same mix of existing rows, -1 and rows
        // past the end as setCurrentIndex.
        case TStepKind::BoxSetItemIndex: return {WithRow(TKind::BoxSetItemIndex, SetCurrentIndex(draw, count).Row)};
        case TStepKind::BoxSetText: return {WithText(TKind::BoxSetText, WriteText(draw, TKind::BoxSetText, box).Text)};
        case TStepKind::BoxForceText:
            return {WithText(TKind::BoxForceText, WriteText(draw, TKind::BoxForceText, box).Text)};
        case TStepKind::BoxAdd: return {WithText(TKind::BoxAdd, draw.ItemText())};
        case TStepKind::BoxInsert: {
            TComboCall call = WithText(TKind::BoxInsert, draw.ItemText());
            call.Row = draw.Below(count + 1);
            return {call};
        }
        case TStepKind::BoxDelete: return {WithRow(TKind::BoxDelete, draw.Below(count))};
        case TStepKind::BoxClearItems: return {Call(TKind::BoxClearItems)};
        case TStepKind::BoxSetValue: return {SetValue(draw, box)};
        case TStepKind::BoxSetValues: return {SetValues(draw, count)};
        case TStepKind::BoxReadValue: return {Call(TKind::BoxReadValue)};
        case TStepKind::Key: {
            const int key = kMovingKeys[static_cast<std::size_t>(draw.Below(SizeOf(kMovingKeys)))];
            return {WithRow(TKind::PressKey, key)};
        }
        case TStepKind::Wheel: {
            TComboCall call = Call(TKind::TurnWheel);
            // Only the sign counts as direction: 1 turns the wheel up, -1 down, as Effect and
            // Describe read it.
            call.Count = draw.OneIn(2) ? 1 : -1;
            return {call};
        }
        case TStepKind::ClickRow: return ClickRow(draw, box);
        // An editable box receives the text in its line edit; a list-only one takes letters as a
        // search through its items.
        case TStepKind::Typing: return box.isEditable() ? TypeOverEditText(draw, box) : std::vector{TypeLetters(draw)};
        case TStepKind::Enter: return {WithRow(TKind::PressKey, Qt::Key_Return)};
    }
    return {};
}

// The steps after which CallsOf makes the focus leave the box. A new kind of step that plays a
// user's input has to be listed here, or the focus stays behind.
bool IsUserStep(TStepKind kind) {
    switch (kind) {
        case TStepKind::Key:
        case TStepKind::Wheel:
        case TStepKind::ClickRow:
        case TStepKind::Typing:
        case TStepKind::Enter: return true;
        default: return false;
    }
}

}  // namespace

// A user's step ends with the focus leaving the box: were it left there, the
// other box's next step would take it, and the box would lose it at
// another point of its own sequence than the other box.
std::vector<TComboCall> CallsOf(const TStep& step, const TSequence& sequence, const TComboSide& reference) {
    std::vector<TComboCall> calls = StepCalls(step, sequence, reference);
    // The closing call is part of the step's list, so it is applied and printed like the others.
    if (IsUserStep(step.Kind) && !calls.empty()) calls.push_back(Call(TKind::LeaveBox));
    return calls;
}

// Calls that are plain Qt on either side go directly to the box; those that depend on how a side
// keeps its model, or on functions QComboBox lacks, go through TComboSide. A kind reads only its
// own fields, so a call built by hand must have them filled.
void TComboCall::ApplyTo(TComboSide& side) const {
    QComboBox& box = side.Box();
    switch (Kind) {
        // Items must hold an item, as front() of an empty list is undefined. Only the text and
        // data are passed on: the item's Enabled has no effect here.
        case TKind::AddItem: return box.addItem(Items.front().Text, Items.front().Data);
        case TKind::InsertItem: return box.insertItem(Row, Items.front().Text, Items.front().Data);
        case TKind::RemoveItem: return box.removeItem(Row);
        case TKind::Clear: return box.clear();
        case TKind::InsertRows: return side.InsertRows(Row, Items);
        case TKind::RemoveRows: return side.RemoveRows(Row, Count);
        case TKind::MoveRow: return side.MoveRow(Row, Count);
        case TKind::TakeRow: return side.TakeRow(Row);
        case TKind::PutRowBack: return side.PutTakenRowBack(Row);
        case TKind::Reset: {
            // Only the texts survive a reset. That suffices for a string list; for a standard
            // model StepCalls leaves Items empty and adds the rows, with their data, in a
            // following InsertRows.
            QStringList texts;
            for (const TItem& item : Items) texts.append(item.Text);
            return side.Reset(texts);
        }
        case TKind::GiveModel: return side.GiveModel(List, Items);
        case TKind::GiveModelAgain: return side.GiveModelAgain();
        case TKind::FreeModel: return side.FreeModel();
        case TKind::AskForModel: return side.AskForModel();
        case TKind::SetCurrentIndex: return box.setCurrentIndex(Row);
        case TKind::SetEditText: return box.setEditText(Text);
        case TKind::SetCurrentText: return box.setCurrentText(Text);
        case TKind::SetEditable: return side.SetEditable(Flag);
        case TKind::QtSetEditable: return box.setEditable(Flag);
        // The box takes ownership of the line edit, so nothing here deletes it.
        case TKind::GiveLineEdit: return box.setLineEdit(new QLineEdit);
        case TKind::GiveView: return side.GiveView();
        // The list window follows the application's style, not the box's.
        case TKind::SetWidgetStyle: return static_cast<void>(QApplication::setStyle(Text));
        case TKind::OpenList: return side.OpenAndCloseList();
        case TKind::FreeDelegate: return side.GiveDelegateAndFreeIt(Flag);
        case TKind::ReopenOnDropDown: return side.ReopenListOnDropDown();
        case TKind::InsertSeparator: return box.insertSeparator(Row);
        case TKind::BoxSetItemIndex: return side.SetItemIndex(Row);
        case TKind::BoxSetText: return side.SetText(Text);
        case TKind::BoxForceText: return side.ForceText(Text);
        case TKind::BoxAdd: return side.Add(Text);
        case TKind::BoxInsert: return side.Insert(Row, Text);
        case TKind::BoxDelete: return side.Delete(Row);
        case TKind::BoxClearItems: return side.ClearItems();
        case TKind::BoxSetValue: return side.SetValue(Text);
        case TKind::BoxSetValues: return side.SetValues(Values);
        case TKind::BoxReadValue: return side.ReadValue();
        case TKind::PressKey: return side.PressKey(Row);
        case TKind::TurnWheel: return side.TurnWheel(Count);
        case TKind::ClickRow: return side.ClickRow(Row);
        case TKind::TypeOverEditText: return side.TypeOverEditText(Text);
        case TKind::TypeLetters: return side.TypeLetters(Text);
        case TKind::LeaveBox: return side.LeaveBox();
    }
}

// The class depends on the kind alone, except for keys and the wheel, where Row and Count decide.
// Kinds not named end up as Other, so a new kind with an effect of its own needs a case here.
TCallEffect TComboCall::Effect() const {
    switch (Kind) {
        case TKind::RemoveItem:
        case TKind::Clear:
        case TKind::RemoveRows:
        case TKind::TakeRow: return TCallEffect::Removal;
        case TKind::Reset: return TCallEffect::Reset;
        case TKind::GiveModel:
        case TKind::AskForModel: return TCallEffect::NewModel;
        case TKind::SetEditText:
        case TKind::SetCurrentText: return TCallEffect::WrittenText;
        case TKind::SetEditable: return TCallEffect::StyleChange;
        case TKind::QtSetEditable:
        case TKind::GiveLineEdit: return TCallEffect::QtEditPartChange;
        case TKind::OpenList: return TCallEffect::ListOpened;
        case TKind::FreeModel: return TCallEffect::ModelFreed;
        case TKind::BoxSetText: return TCallEffect::WrittenText;
        case TKind::BoxAdd:
        case TKind::BoxInsert: return TCallEffect::BoxItemAdded;
        case TKind::BoxDelete: return TCallEffect::BoxItemDeleted;
        case TKind::BoxClearItems: return TCallEffect::BoxItemsCleared;
        // Return confirms what is there, while the other keys the steps press move the selection,
        // so they count as a choice by the user.
        case TKind::PressKey: return Row == Qt::Key_Return ? TCallEffect::EnterPressed : TCallEffect::UserChoice;
        case TKind::ClickRow: return TCallEffect::UserChoice;
        case TKind::TurnWheel: return Count > 0 ? TCallEffect::WheelUp : TCallEffect::WheelDown;
        case TKind::TypeOverEditText: return TCallEffect::TextTyped;
        case TKind::TypeLetters: return TCallEffect::LettersTyped;
        case TKind::LeaveBox: return TCallEffect::FocusLeft;
        default: return TCallEffect::Other;
    }
}

// Writes the call as code that can be pasted into a reproduction, with remarks where the QComboBox
// side does something else. It has to be kept in step with ApplyTo, or the printed run is no
// longer the one that was played.
std::string TComboCall::Describe() const {
    const std::string model = ListName(List);
    const std::string row = std::to_string(Row);
    switch (Kind) {
        case TKind::AddItem:
            return "box.addItem(" + Quoted(Items.front().Text) + ", " + std::to_string(Items.front().Data) + ");";
        case TKind::InsertItem:
            return "box.insertItem(" + row + ", " + Quoted(Items.front().Text) + ", " +
                   std::to_string(Items.front().Data) + ");";
        case TKind::RemoveItem: return "box.removeItem(" + row + ");";
        case TKind::Clear: return "box.clear();";
        case TKind::InsertRows: return DescribeInsertedRows(List, Row, Items);
        case TKind::RemoveRows: return model + "->removeRows(" + row + ", " + std::to_string(Count) + ");";
        case TKind::MoveRow:
            return model + "->moveRows(QModelIndex(), " + row + ", 1, QModelIndex(), " + std::to_string(Count) + ");";
        case TKind::TakeRow: return "taken = " + model + "->takeRow(" + row + ");";
        case TKind::PutRowBack: return model + "->insertRow(" + row + ", taken);";
        case TKind::Reset:
            // Clearing a standard model drops its columns along with its rows, so the printed code
            // sets one column again before rows follow.
            return HoldsStrings(List) ? model + "->setStringList(" + TextsOf(Items) + ");"
                                      : model + "->clear(); " + model + "->setColumnCount(1);";
        case TKind::GiveModel: return DescribeNewModel(List, Items);
        case TKind::GiveModelAgain: return "box.setModel(box.model());";
        // For a sorted list the object the box was given is the proxy, so that is the one deleted.
        case TKind::FreeModel: return IsSorted(List) ? "delete proxy;" : "delete model;";
        case TKind::AskForModel: return "box.model();";
        case TKind::SetCurrentIndex: return "box.setCurrentIndex(" + row + ");";
        case TKind::SetEditText: return "box.setEditText(" + Quoted(Text) + ");";
        case TKind::SetCurrentText: return "box.setCurrentText(" + Quoted(Text) + ");";
        case TKind::SetEditable: return DescribeSetEditable(Flag, Text);
        case TKind::QtSetEditable: return std::string("box.setEditable(") + (Flag ? "true" : "false") + ");";
        case TKind::GiveLineEdit: return "box.setLineEdit(new QLineEdit);";
        case TKind::GiveView: return "box.setView(new QListView);";
        case TKind::SetWidgetStyle: return "QApplication::setStyle(" + Quoted(Text) + ");";
        case TKind::OpenList: return "box.showPopup(); (the list opens) box.hidePopup();";
        case TKind::FreeDelegate:
            return std::string("delegate = new QStyledItemDelegate; ") +
                   (Flag ? "box.view()->setItemDelegate(delegate);" : "box.setItemDelegate(delegate);") +
                   " delete delegate;";
        case TKind::ReopenOnDropDown:
            return "box.SetOnDropDown(a handler that calls box.showPopup());  // the panel box only";
        case TKind::InsertSeparator: return "box.insertSeparator(" + row + ");";
        case TKind::BoxSetItemIndex: return "box.SetItemIndex(" + row + ");  // QComboBox: setCurrentIndex";
        case TKind::BoxSetText:
            return "box.SetText(" + Quoted(Text) +
                   ");  // QComboBox: setEditText, or list-only setCurrentIndex(the item it names regardless of case)";
        case TKind::BoxForceText:
            return "box.ForceText(" + Quoted(Text) + ");  // QComboBox: as SetText where the text is another";
        case TKind::BoxAdd: return "box.Add(" + Quoted(Text) + ");  // QComboBox: addItem";
        case TKind::BoxInsert: return "box.Insert(" + row + ", " + Quoted(Text) + ");  // QComboBox: insertItem";
        case TKind::BoxDelete: return "box.Delete(" + row + ");  // QComboBox: removeItem";
        case TKind::BoxClearItems: return "box.ClearItems();  // QComboBox: clear";
        case TKind::BoxSetValue:
            return "box.SetValue(" + Quoted(Text) + ");  // QComboBox: setCurrentIndex(the first item with it)";
        case TKind::BoxSetValues: return "box.SetValues(" + TextsOf(Values) + ");";
        case TKind::BoxReadValue: return "box.Value();";
        case TKind::PressKey: return "QTest::keyClick(&box, " + KeyName(Row) + ");";
        case TKind::TurnWheel:
            // Qt counts angleDelta in eighths of a degree: 120 is 15 degrees, the usual single
            // notch of a wheel.
            return std::string("a wheel event to the box, angleDelta (0, ") + (Count > 0 ? "120" : "-120") + ");";
        case TKind::ClickRow:
            return "box.showPopup(); box.view()->scrollTo(row " + row +
                   "); QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, the row's centre); (the list "
                   "closes)";
        case TKind::TypeOverEditText:
            return "box.lineEdit()->selectAll(); QTest::keyClicks(&box, " + Quoted(Text) + ");";
        case TKind::TypeLetters:
            return "QTest::keyClicks(&box, " + Quoted(Text) + ");  // the panel box's search begun afresh: "
                   "box.ClearSearchString() first";
        case TKind::LeaveBox: return "box.clearFocus();";
    }
    // Reached only by a kind without a case above; it then prints as an empty line.
    return "";
}

}  // namespace qv8
