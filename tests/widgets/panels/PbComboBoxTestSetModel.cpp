// A panel combo box given a model with items, a reset of its model that
// leaves rows, or a selection by the program, beside a plain QComboBox given
// the same: both end on the same item and text, and a program's handlers
// hear the same signals from both, in the same order.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qv8/widgets/panels/PbCmboBx.h"
#include "widgets/panels/PbComboBoxSignalLog.h"

namespace qv8 {
namespace {

using THeardFromBox = std::vector<std::string>;

// The list the box holds before it is given the new model: its own items,
// which Qt deletes with the box's own model, or a model of the program's,
// which stays.
enum class TListBeforeNewModel { BoxOwnItems, ProgramModel };

struct TNewModelCase {
    const char* Name;
    // The item selected before among "A" and "B"; -1 for none, with the
    // text "golf" typed into an editable box.
    int Selected;
    QStringList Items;
    std::vector<int> DisabledRows;
};

const TNewModelCase kNewModelCases[] = {
    {"X, Y given with A selected", 0, {"X", "Y"}, {}},
    {"A, Z given with A selected", 0, {"A", "Z"}, {}},
    {"X, Y given with B selected", 1, {"X", "Y"}, {}},
    {"A, B given with B selected", 1, {"A", "B"}, {}},
    {"X, B given with B selected", 1, {"X", "B"}, {}},
    {"X disabled, Y given with A selected", 0, {"X", "Y"}, {0}},
    {"A disabled, A given with A selected", 0, {"A", "A"}, {0}},
    {"X disabled, B given with B selected", 1, {"X", "B"}, {0}},
    // The item Qt selects is no item the text of it begins: no match may
    // move the selection to the first.
    {"Alpha disabled, Al given with A selected", 0, {"Alpha", "Al"}, {0}},
    {"X, Y given with golf typed", -1, {"X", "Y"}, {}},
    {"golf, Y given with golf typed", -1, {"golf", "Y"}, {}},
    {"every item disabled, given with A selected", 0, {"X", "Y"}, {0, 1}},
    {"every item disabled, given with golf typed", -1, {"X", "Y"}, {0, 1}},
};

QStandardItemModel* ModelOfItems(const QStringList& items, const std::vector<int>& disabledRows, QObject* parent) {
    auto* model = new QStandardItemModel(parent);
    for (const QString& text : items) model->appendRow(new QStandardItem(text));
    for (const int row : disabledRows) model->item(row)->setEnabled(false);
    return model;
}

// The panel box's own events, which a change of its model raises none of.
void ListenToBoxEvents(TPbComboBox& box, THeardFromBox& heard) {
    box.SetOnChange([&heard](QObject*) { heard.push_back("OnChange"); });
    box.SetOnClick([&heard](QObject*) { heard.push_back("OnClick"); });
    box.SetOnSelect([&heard](QObject*) { heard.push_back("OnSelect"); });
    box.SetOnMatch([&heard](QObject*) { heard.push_back("OnMatch"); });
}

struct TBoxAfterNewModel {
    int Index = -1;
    std::string Text;
};

// The same calls made to a plain QComboBox and to the panel box, each
// giving where its box ended and logging what its handlers heard.
using TProgramCalls = std::function<TBoxAfterNewModel(QComboBox&, THeardFromBox&)>;

struct TSideBySide {
    TBoxAfterNewModel Expected;
    THeardFromBox ExpectedHeard;
    TBoxAfterNewModel After;
    THeardFromBox Heard;
};

TSideBySide RunBesideAQComboBox(TPbCustomComboBox::TComboBoxStyle style, const TProgramCalls& calls) {
    TSideBySide run;
    QComboBox plain;
    plain.setEditable(style == TPbCustomComboBox::TComboBoxStyle::csDropDown);
    run.Expected = calls(plain, run.ExpectedHeard);
    TPbComboBox box(nullptr, style);
    ListenToBoxEvents(box, run.Heard);
    run.After = calls(box, run.Heard);
    return run;
}

void ExpectAlike(const TSideBySide& run) {
    EXPECT_EQ(run.After.Index, run.Expected.Index);
    EXPECT_EQ(run.After.Text, run.Expected.Text);
    EXPECT_EQ(run.Heard, run.ExpectedHeard);
}

// Puts the box where the case starts, through Qt's calls alone, then gives
// it the case's new model, logging what the box's signals tell.
TBoxAfterNewModel GiveNewModel(QComboBox& box, bool editable, TListBeforeNewModel before, const TNewModelCase& c,
                               THeardFromBox& heard) {
    QObject program;
    if (before == TListBeforeNewModel::BoxOwnItems)
        box.addItems({"A", "B"});
    else
        box.setModel(ModelOfItems({"A", "B"}, {}, &program));
    box.setCurrentIndex(c.Selected);
    if (c.Selected < 0 && editable) box.setEditText(QStringLiteral("golf"));
    LogComboBoxSignals(box, heard);

    box.setModel(ModelOfItems(c.Items, c.DisabledRows, &box));
    return {box.currentIndex(), box.currentText().toStdString()};
}

TEST(PbComboBoxNewModel, WithItemsEndsAndSignalsAsAQComboBoxGivenTheSameModel) {
    using TStyle = TPbCustomComboBox::TComboBoxStyle;
    for (const TStyle style : {TStyle::csDropDown, TStyle::csDropDownList}) {
        const bool editable = style == TStyle::csDropDown;
        for (const TListBeforeNewModel before : {TListBeforeNewModel::BoxOwnItems, TListBeforeNewModel::ProgramModel}) {
            for (const TNewModelCase& c : kNewModelCases) {
                SCOPED_TRACE(std::string(c.Name) + (editable ? ", editable" : ", list") +
                             (before == TListBeforeNewModel::BoxOwnItems ? ", from the box's own items"
                                                                         : ", from a model of the program's"));
                ExpectAlike(RunBesideAQComboBox(style, [&](QComboBox& box, THeardFromBox& heard) {
                    return GiveNewModel(box, editable, before, c, heard);
                }));
            }
        }
    }
}

// A model whose reset leaves the rows it is given, some of them disabled.
class TResettableModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    void ResetTo(const QStringList& rows, const std::vector<int>& disabledRows) {
        beginResetModel();
        {
            const QSignalBlocker quiet(this);
            clear();
            for (const QString& text : rows) appendRow(new QStandardItem(text));
            for (const int row : disabledRows) item(row)->setEnabled(false);
        }
        endResetModel();
    }
};

const TNewModelCase kResetCases[] = {
    {"reset to X, Y with A selected", 0, {"X", "Y"}, {}},
    {"reset to X, Y with B selected", 1, {"X", "Y"}, {}},
    {"reset to A, Z with A selected", 0, {"A", "Z"}, {}},
    {"reset to X, Y with golf typed", -1, {"X", "Y"}, {}},
    {"reset to X disabled, Y with B selected", 1, {"X", "Y"}, {0}},
    {"reset to an empty first row with A selected", 0, {"", "Y"}, {}},
    {"reset to every row disabled with A selected", 0, {"X", "Y"}, {0, 1}},
    {"reset to every row disabled with golf typed", -1, {"X", "Y"}, {0, 1}},
};

TBoxAfterNewModel ResetToRows(QComboBox& box, bool editable, const TNewModelCase& c, THeardFromBox& heard) {
    auto* model = new TResettableModel(&box);
    model->ResetTo({"A", "B"}, {});
    box.setModel(model);
    box.setCurrentIndex(c.Selected);
    if (c.Selected < 0 && editable) box.setEditText(QStringLiteral("golf"));
    LogComboBoxSignals(box, heard);

    model->ResetTo(c.Items, c.DisabledRows);
    return {box.currentIndex(), box.currentText().toStdString()};
}

TEST(PbComboBoxModelReset, WithRowsEndsAndSignalsAsAQComboBoxsReset) {
    using TStyle = TPbCustomComboBox::TComboBoxStyle;
    for (const TStyle style : {TStyle::csDropDown, TStyle::csDropDownList}) {
        const bool editable = style == TStyle::csDropDown;
        for (const TNewModelCase& c : kResetCases) {
            SCOPED_TRACE(std::string(c.Name) + (editable ? ", editable" : ", list"));
            ExpectAlike(RunBesideAQComboBox(style, [&](QComboBox& box, THeardFromBox& heard) {
                return ResetToRows(box, editable, c, heard);
            }));
        }
    }
}

struct TProgramSelectionCase {
    const char* Name;
    QStringList Items;
    int SelectedBefore;
    int Selected;
};

// An earlier item with the same text, or one the selected item's text
// begins, must not draw the selection to it.
const TProgramSelectionCase kProgramSelections[] = {
    {"the second a of a, b, a from b", {"a", "b", "a"}, 1, 2},
    {"the second a of a, b, a from none", {"a", "b", "a"}, -1, 2},
    {"the second a of a, b, a from the first", {"a", "b", "a"}, 0, 2},
    {"a of ab, a from ab", {"ab", "a"}, 0, 1},
    {"a of ab, a from none", {"ab", "a"}, -1, 1},
    {"none of a, b, a from the second a", {"a", "b", "a"}, 2, -1},
};

TBoxAfterNewModel SelectFromProgram(QComboBox& box, const TProgramSelectionCase& c, THeardFromBox& heard) {
    box.addItems(c.Items);
    box.setCurrentIndex(c.SelectedBefore);
    LogComboBoxSignals(box, heard);

    box.setCurrentIndex(c.Selected);
    return {box.currentIndex(), box.currentText().toStdString()};
}

TEST(PbComboBoxProgramSelection, EndsOnTheItemAskedForAsAQComboBoxDoes) {
    using TStyle = TPbCustomComboBox::TComboBoxStyle;
    for (const TStyle style : {TStyle::csDropDown, TStyle::csDropDownList}) {
        for (const TProgramSelectionCase& c : kProgramSelections) {
            SCOPED_TRACE(std::string(c.Name) + (style == TStyle::csDropDown ? ", editable" : ", list"));
            const TSideBySide run = RunBesideAQComboBox(
                style, [&c](QComboBox& box, THeardFromBox& heard) { return SelectFromProgram(box, c, heard); });
            EXPECT_EQ(run.After.Index, c.Selected);
            ExpectAlike(run);
        }
    }
}

struct TCallAfterFreedModel {
    const char* Name;
    std::function<void(QComboBox&)> Call;
    // The box is left with an empty list, which keeps a typed text where a
    // QComboBox empties its edit part.
    bool LeavesListEmpty;
};

const TCallAfterFreedModel kCallsAfterFreedModel[] = {
    {"model()", [](QComboBox& box) { static_cast<void>(box.model()); }, true},
    {"addItem", [](QComboBox& box) { box.addItem(QStringLiteral("Z")); }, false},
    {"setModel with items", [](QComboBox& box) { box.setModel(ModelOfItems({"X", "Y"}, {}, &box)); }, false},
    {"an empty setModel", [](QComboBox& box) { box.setModel(ModelOfItems({}, {}, &box)); }, true},
};

// The program gives the box a model, selects in it, then frees it.
TBoxAfterNewModel CallAfterFreedModel(QComboBox& box, bool editable, int selected,
                                      const TCallAfterFreedModel& call, THeardFromBox& heard) {
    auto* model = ModelOfItems({"A", "B"}, {}, nullptr);
    box.setModel(model);
    box.setCurrentIndex(selected);
    if (selected < 0 && editable) box.setEditText(QStringLiteral("golf"));
    LogComboBoxSignals(box, heard);

    delete model;
    call.Call(box);
    return {box.currentIndex(), box.currentText().toStdString()};
}

TEST(PbComboBoxFreedModel, TheNextCallFindsAFreshListAsAQComboBoxDoes) {
    using TStyle = TPbCustomComboBox::TComboBoxStyle;
    for (const TStyle style : {TStyle::csDropDown, TStyle::csDropDownList}) {
        const bool editable = style == TStyle::csDropDown;
        for (const int selected : {1, -1}) {
            for (const TCallAfterFreedModel& call : kCallsAfterFreedModel) {
                SCOPED_TRACE(std::string(call.Name) + (selected < 0 ? ", golf typed" : ", B selected") +
                             (editable ? ", editable" : ", list"));
                TSideBySide run = RunBesideAQComboBox(style, [&](QComboBox& box, THeardFromBox& heard) {
                    return CallAfterFreedModel(box, editable, selected, call, heard);
                });
                if (editable && selected < 0 && call.LeavesListEmpty) {
                    run.Expected = {-1, "golf"};
                    run.ExpectedHeard.clear();
                }
                ExpectAlike(run);
            }
        }
    }
}

}  // namespace
}  // namespace qv8
