#include "ComboCalls.h"

#include <QApplication>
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

template <typename T, std::size_t N>
constexpr int SizeOf(const std::array<T, N>&) {
    return static_cast<int>(N);
}

std::string ListName(TListKind list) { return list == TListKind::BoxOwn ? "ownModel" : "model"; }

std::string TextsOf(const TItems& items) {
    std::string texts = "{";
    for (const TItem& item : items) texts += (texts.size() > 1 ? ", " : "") + Quoted(item.Text);
    return texts + '}';
}

std::string DescribeNewModel(TListKind list, const TItems& items) {
    std::string described = "model = ";
    described += HoldsStrings(list) ? std::string("new QStringListModel(") + TextsOf(items) + ")"
                                    : "new QStandardItemModel of rows " + DescribeItems(items);
    if (!IsSorted(list)) return described + "; box.setModel(model);";
    return described + "; proxy = new QSortFilterProxyModel sorting model, dynamically; box.setModel(proxy);";
}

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

std::string DescribeSetEditable(bool editable) {
    return std::string("box.SetStyle(") + (editable ? "csDropDown" : "csDropDownList") +
           ");  // QComboBox: setEditable(" + (editable ? "true" : "false") + ")";
}

class TDraw {
public:
    explicit TDraw(std::uint32_t seed) : FRandom(seed) {}

    // 0 to count - 1.
    int Below(int count) {
        return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(FRandom);
    }
    bool OneIn(int n) { return Below(n) == 0; }

    QString ItemText() {
        return QString::fromLatin1(kItemTexts[static_cast<std::size_t>(Below(SizeOf(kItemTexts)))]);
    }
    QString WrittenText() {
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
        item.Enabled = !OneIn(4);
        return item;
    }
    TItems Items(int least, int most) {
        TItems items;
        const int count = least + Below(most - least + 1);
        for (int i = 0; i < count; ++i) items.push_back(Item());
        return items;
    }
    TListKind ProgramList(TListKind caseList) {
        if (caseList != TListKind::BoxOwn) return caseList;
        constexpr std::array<TListKind, 4> kinds{TListKind::Strings, TListKind::Standard, TListKind::SortedStrings,
                                                 TListKind::SortedStandard};
        return kinds[static_cast<std::size_t>(Below(SizeOf(kinds)))];
    }

private:
    std::mt19937 FRandom;
};

struct TStepWeight {
    TStepKind Kind;
    int Weight;
};

// How often each kind of step comes: the calls that select and write most,
// the rare ones that free what the box holds least.
constexpr std::array<TStepWeight, 19> kStepWeights{{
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
    {TStepKind::WidgetStyle, 2},
    {TStepKind::OpenList, 4},
    {TStepKind::FreedDelegate, 1},
    {TStepKind::ReopeningHandler, 1},
}};

TStepKind RandomStepKind(std::mt19937& random) {
    int total = 0;
    for (const TStepWeight& weight : kStepWeights) total += weight.Weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const TStepWeight& weight : kStepWeights) {
        if (pick < weight.Weight) return weight.Kind;
        pick -= weight.Weight;
    }
    return TStepKind::OpenList;
}

TComboCall Call(TKind kind, TListKind list = TListKind::BoxOwn) {
    TComboCall call;
    call.Kind = kind;
    call.List = list;
    return call;
}

std::vector<TComboCall> SetUpList(TDraw& draw, TListKind list) {
    TItems items = draw.Items(1, 5);
    if (list != TListKind::BoxOwn) {
        TComboCall call = Call(TKind::GiveModel, list);
        call.Items = std::move(items);
        return {call};
    }
    std::vector<TComboCall> calls;
    for (const TItem& item : items) {
        TComboCall call = Call(TKind::AddItem);
        call.Items = {item};
        calls.push_back(call);
    }
    return calls;
}

TComboCall RemoveRows(TDraw& draw, TListKind list, int count) {
    TComboCall call = Call(TKind::RemoveRows, list);
    if (count > 0 && draw.OneIn(4)) {
        call.Count = count;
        return call;
    }
    call.Row = draw.Below(count);
    call.Count = count > 0 ? 1 + draw.Below(std::min(2, count - call.Row)) : 1;
    return call;
}

// A string list moves a row; a standard model's row is taken and put back
// elsewhere.
std::vector<TComboCall> MoveRow(TDraw& draw, TListKind list, int count) {
    TComboCall take = Call(HoldsStrings(list) ? TKind::MoveRow : TKind::TakeRow, list);
    take.Row = draw.Below(count);
    if (HoldsStrings(list)) {
        take.Count = draw.Below(count + 1);
        return {take};
    }
    TComboCall putBack = Call(TKind::PutRowBack, list);
    putBack.Row = draw.Below(count - 1);
    return {take, putBack};
}

TComboCall NewModel(TDraw& draw, TListKind caseList, int emptyOneIn) {
    TComboCall call = Call(TKind::GiveModel, draw.ProgramList(caseList));
    if (!draw.OneIn(emptyOneIn)) call.Items = draw.Items(1, 5);
    return call;
}

TComboCall SetCurrentIndex(TDraw& draw, int count) {
    TComboCall call = Call(TKind::SetCurrentIndex);
    const int pick = draw.Below(10);
    call.Row = pick < 7 && count > 0 ? draw.Below(count) : pick < 9 ? -1 : count + draw.Below(3);
    return call;
}

// A text written is now and then the one the box shows already.
TComboCall WriteText(TDraw& draw, TKind kind, const QComboBox& box) {
    TComboCall call = Call(kind);
    call.Text = draw.OneIn(4) ? box.currentText() : draw.WrittenText();
    return call;
}

TComboCall SetEditable(bool editable) {
    TComboCall call = Call(TKind::SetEditable);
    call.Flag = editable;
    return call;
}

}  // namespace

TSequence RandomSequence(std::uint32_t seed, TListKind list) {
    std::mt19937 random(seed);
    TSequence sequence;
    sequence.Seed = seed;
    sequence.List = list;
    sequence.Editable = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    const int length = std::uniform_int_distribution<int>(20, 40)(random);
    sequence.Steps.push_back({TStepKind::SetUpList, static_cast<std::uint32_t>(random())});
    while (static_cast<int>(sequence.Steps.size()) < length)
        sequence.Steps.push_back({RandomStepKind(random), static_cast<std::uint32_t>(random())});
    return sequence;
}

std::vector<TComboCall> CallsOf(const TStep& step, const TSequence& sequence, const TComboSide& reference) {
    TDraw draw(step.Seed);
    const QComboBox& box = reference.Box();
    const int count = box.count();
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
        case TStepKind::Reset: {
            TComboCall call = Call(TKind::Reset, list);
            if (HoldsStrings(list) && !draw.OneIn(3)) call.Items = draw.Items(1, 4);
            return {call};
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
            if (draw.OneIn(2)) calls.insert(calls.begin() + 2 + static_cast<int>(draw.OneIn(2)), add);
            return calls;
        }
        case TStepKind::SetCurrentIndex: return {SetCurrentIndex(draw, count)};
        case TStepKind::SetEditText: return {WriteText(draw, TKind::SetEditText, box)};
        case TStepKind::SetCurrentText: return {WriteText(draw, TKind::SetCurrentText, box)};
        case TStepKind::ToggleStyle: return {SetEditable(!box.isEditable())};
        case TStepKind::WidgetStyle: {
            const QStringList styles = QStyleFactory::keys();
            TComboCall call = Call(TKind::SetWidgetStyle);
            call.Text = styles.at(draw.Below(static_cast<int>(styles.size())));
            return {call};
        }
        case TStepKind::OpenList: return {Call(TKind::OpenList)};
        case TStepKind::FreedDelegate: {
            TComboCall call = Call(TKind::FreeDelegate);
            call.Flag = draw.OneIn(2);
            return {call, Call(TKind::OpenList)};
        }
        case TStepKind::ReopeningHandler: return {Call(TKind::ReopenOnDropDown), Call(TKind::OpenList)};
    }
    return {};
}

void TComboCall::ApplyTo(TComboSide& side) const {
    QComboBox& box = side.Box();
    switch (Kind) {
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
        // The list window follows the application's style, not the box's.
        case TKind::SetWidgetStyle: return static_cast<void>(QApplication::setStyle(Text));
        case TKind::OpenList: return side.OpenAndCloseList();
        case TKind::FreeDelegate: return side.GiveDelegateAndFreeIt(Flag);
        case TKind::ReopenOnDropDown: return side.ReopenListOnDropDown();
    }
}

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
        case TKind::OpenList: return TCallEffect::ListOpened;
        case TKind::FreeModel: return TCallEffect::ModelFreed;
        default: return TCallEffect::Other;
    }
}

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
            return HoldsStrings(List) ? model + "->setStringList(" + TextsOf(Items) + ");" : model + "->clear();";
        case TKind::GiveModel: return DescribeNewModel(List, Items);
        case TKind::GiveModelAgain: return "box.setModel(box.model());";
        case TKind::FreeModel: return IsSorted(List) ? "delete proxy;" : "delete model;";
        case TKind::AskForModel: return "box.model();";
        case TKind::SetCurrentIndex: return "box.setCurrentIndex(" + row + ");";
        case TKind::SetEditText: return "box.setEditText(" + Quoted(Text) + ");";
        case TKind::SetCurrentText: return "box.setCurrentText(" + Quoted(Text) + ");";
        case TKind::SetEditable: return DescribeSetEditable(Flag);
        case TKind::SetWidgetStyle: return "QApplication::setStyle(" + Quoted(Text) + ");";
        case TKind::OpenList: return "box.showPopup(); (the list opens) box.hidePopup();";
        case TKind::FreeDelegate:
            return std::string("delegate = new QStyledItemDelegate; ") +
                   (Flag ? "box.view()->setItemDelegate(delegate);" : "box.setItemDelegate(delegate);") +
                   " delete delegate;";
        case TKind::ReopenOnDropDown:
            return "box.SetOnDropDown(a handler that calls box.showPopup());  // the panel box only";
    }
    return "";
}

}  // namespace qv8
