// A panel combo box given a model with items, beside a plain QComboBox
// given the same: both end on the same item and text, and a program's
// handlers hear the same signals from both, in the same order.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>
#include <QStringList>

#include <string>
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
                THeardFromBox expectedHeard;
                QComboBox plain;
                plain.setEditable(editable);
                const TBoxAfterNewModel expected = GiveNewModel(plain, editable, before, c, expectedHeard);
                THeardFromBox heard;
                TPbComboBox box(nullptr, style);
                ListenToBoxEvents(box, heard);
                const TBoxAfterNewModel after = GiveNewModel(box, editable, before, c, heard);

                EXPECT_EQ(after.Index, expected.Index);
                EXPECT_EQ(after.Text, expected.Text);
                EXPECT_EQ(heard, expectedHeard);
            }
        }
    }
}

}  // namespace
}  // namespace qv8
