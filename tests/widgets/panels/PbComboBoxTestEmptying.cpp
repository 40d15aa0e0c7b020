// The ways a panel combo box's list is emptied or shrunk, by the box's own
// calls and by Qt's, beside ordinary picks: where the selection and the edit
// part end, and what a program's handlers hear, the box's events and Qt's
// signals. ClearItems is the reference every way of emptying meets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PbComboBoxSignalLog.h"
#include "PbTestSupport.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

using TEmptyingStyle = TPbCustomComboBox::TComboBoxStyle;
using THeard = std::vector<std::string>;

const QStringList kPhoneticItems{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                                 QStringLiteral("delta")};

// Logs what a program's handlers hear from the box.
void ListenTo(TPbComboBox& box, THeard& heard) {
    box.SetOnChange([&heard](QObject*) { heard.push_back("OnChange"); });
    box.SetOnClick([&heard](QObject*) { heard.push_back("OnClick"); });
    box.SetOnMatch([&heard](QObject*) { heard.push_back("OnMatch"); });
    LogComboBoxSignals(box, heard);
}

// The four items in the box's own list or in a model the program gives it.
void FillWithPhoneticItems(TPbComboBox& box, bool ownModel) {
    if (ownModel) {
        box.setModel(new QStringListModel(kPhoneticItems, &box));
    } else {
        for (const QString& item : kPhoneticItems) box.Add(item);
    }
}

const char* ListKind(bool ownModel) { return ownModel ? ", a model given with setModel" : ", the box's own list"; }

// A reset of the whole list that leaves it empty: an emptied string list,
// and the standard model's clear, which resets it. (A reset that leaves rows
// is a new list, taken as QComboBox takes it.)
void ResetTheModel(TPbComboBox& box) {
    if (auto* strings = qobject_cast<QStringListModel*>(box.model()))
        strings->setStringList({});
    else
        qobject_cast<QStandardItemModel*>(box.model())->clear();
}

// A new model with no items, which Qt leaves with none selected.
void GiveAnEmptyModel(TPbComboBox& box) { box.setModel(new QStringListModel(&box)); }

using TBoxAction = std::pair<const char*, std::function<void(TPbComboBox&)>>;

// Every way of emptying the list at once that applies to the box's list.
std::vector<TBoxAction> WaysToEmpty(bool ownModel) {
    return {
        {"ClearItems", [](TPbComboBox& box) { box.ClearItems(); }},
        {"Qt's clear", [](TPbComboBox& box) { box.clear(); }},
        {"removeRows of every row", [](TPbComboBox& box) { box.model()->removeRows(0, box.count()); }},
        {ownModel ? "an emptied string list" : "a reset of the model", ResetTheModel},
        {"an empty model given with setModel", GiveAnEmptyModel},
    };
}

void Press(TPbComboBox& box, int key, const QString& text = QString()) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &event);
}

struct TBoxEnd {
    int Index;
    std::string Text;
    THeard Heard;
};

struct TEmptyingWay {
    const char* Name;
    std::function<void(TPbComboBox&)> Act;
    TBoxEnd Editable;
    TBoxEnd List;
};

// Where ClearItems leaves a box whose "charlie" was selected.
const TBoxEnd kEmptiedEditable{-1, "", {"editTextChanged ", "currentTextChanged ", "currentIndexChanged -1"}};
const TBoxEnd kEmptiedList{-1, "", {"currentIndexChanged -1", "currentTextChanged "}};

std::vector<TEmptyingWay> EmptyingWays() {
    const TBoxEnd selectionGoneEditable{-1, "charlie", {"currentIndexChanged -1"}};
    const TBoxEnd selectionGoneList{-1, "", {"currentIndexChanged -1", "currentTextChanged "}};
    return {
        {"ClearItems", [](TPbComboBox& box) { box.ClearItems(); }, kEmptiedEditable, kEmptiedList},
        {"Qt's clear", [](TPbComboBox& box) { box.clear(); }, kEmptiedEditable, kEmptiedList},
        {"removeRows of every row", [](TPbComboBox& box) { box.model()->removeRows(0, box.count()); },
         kEmptiedEditable, kEmptiedList},
        {"a reset of the model", ResetTheModel, kEmptiedEditable, kEmptiedList},
        {"an empty model given with setModel", GiveAnEmptyModel, kEmptiedEditable, kEmptiedList},
        {"removeRows of the selected row alone", [](TPbComboBox& box) { box.model()->removeRows(2, 1); },
         selectionGoneEditable, selectionGoneList},
        {"removeRows of the selected row and the last", [](TPbComboBox& box) { box.model()->removeRows(2, 2); },
         selectionGoneEditable, selectionGoneList},
        {"removeRows of the rows before the selected one", [](TPbComboBox& box) { box.model()->removeRows(0, 2); },
         {0, "charlie", {"currentIndexChanged 0"}},
         {0, "charlie", {"currentIndexChanged 0", "currentTextChanged charlie"}}},
        {"removeRows of the row after the selected one", [](TPbComboBox& box) { box.model()->removeRows(3, 1); },
         {2, "charlie", {}}, {2, "charlie", {}}},
        {"the user's Down key", [](TPbComboBox& box) { Press(box, Qt::Key_Down); },
         {3, "delta",
          {"editTextChanged delta", "currentTextChanged delta", "currentIndexChanged 3", "activated 3",
           "textActivated delta", "OnClick", "OnChange"}},
         {3, "delta",
          {"currentIndexChanged 3", "currentTextChanged delta", "activated 3", "textActivated delta", "OnClick",
           "OnChange"}}},
        {"the user's typed b",
         [](TPbComboBox& box) {
             if (QLineEdit* edit = box.lineEdit()) edit->selectAll();
             Press(box, Qt::Key_B, QStringLiteral("b"));
         },
         {1, "bravo",
          {"editTextChanged ", "currentTextChanged ", "currentIndexChanged -1", "editTextChanged bravo",
           "currentTextChanged bravo", "currentIndexChanged 1", "OnClick", "OnChange", "OnMatch"}},
         {1, "bravo",
          {"currentIndexChanged 1", "currentTextChanged bravo", "activated 1", "textActivated bravo", "OnClick",
           "OnChange"}}},
    };
}

TEST(PbComboBoxEmptying, EveryWayOfEmptyingTheBoxEndsAsClearItemsDoes) {
    for (const bool ownModel : {false, true}) {
        for (const TEmptyingStyle style : {TEmptyingStyle::csDropDown, TEmptyingStyle::csDropDownList}) {
            const bool editable = style == TEmptyingStyle::csDropDown;
            for (const TEmptyingWay& way : EmptyingWays()) {
                SCOPED_TRACE(std::string(way.Name) + (editable ? ", editable" : ", list") +
                             ListKind(ownModel));
                TPbComboBox box;
                box.SetStyle(style);
                FillWithPhoneticItems(box, ownModel);
                box.SetItemIndex(2);
                THeard heard;
                ListenTo(box, heard);

                way.Act(box);
                const TBoxEnd& expected = editable ? way.Editable : way.List;
                EXPECT_EQ(box.ItemIndex(), expected.Index);
                EXPECT_EQ(box.Text().toStdString(), expected.Text);
                EXPECT_EQ(heard, expected.Heard);
            }
        }
    }
}

// A list-only box tells currentTextChanged with every currentIndexChanged,
// as a QComboBox does, even where the item selected had no text: however the
// selection goes, the program hears it the same way.
TEST(PbComboBoxEmptying, AListBoxTellsItsTextWithItsSelectionEvenAnEmptyOne) {
    for (const bool ownModel : {false, true}) {
        std::vector<TBoxAction> ways = WaysToEmpty(ownModel);
        ways.emplace_back("removeRows of the selected row", [](TPbComboBox& box) { box.model()->removeRows(0, 1); });
        ways.emplace_back("Delete of the selected item", [](TPbComboBox& box) { box.Delete(0); });
        for (const auto& [name, empty] : ways) {
            SCOPED_TRACE(std::string(name) + ListKind(ownModel));
            TPbComboBox box(nullptr, TEmptyingStyle::csDropDownList);
            const QStringList items{QString(), QStringLiteral("alpha")};
            if (ownModel)
                box.setModel(new QStringListModel(items, &box));
            else
                box.SetItems(items);
            box.SetItemIndex(0);
            THeard heard;
            ListenTo(box, heard);

            empty(box);
            EXPECT_EQ(box.ItemIndex(), -1);
            EXPECT_EQ(heard, (THeard{"currentIndexChanged -1", "currentTextChanged "}));
        }
    }
}

// The box emptied with nothing selected keeps a typed text in its edit
// part, as ClearItems does: the text is no item's.
TEST(PbComboBoxEmptying, ATypedTextWithNoItemSelectedStays) {
    const std::function<void(TPbComboBox&)> ways[] = {
        [](TPbComboBox& box) { box.ClearItems(); },
        [](TPbComboBox& box) { box.clear(); },
        ResetTheModel,
        GiveAnEmptyModel,
    };
    for (const bool ownModel : {false, true}) {
        for (const auto& empty : ways) {
            TPbComboBox box;
            FillWithPhoneticItems(box, ownModel);
            box.SetItemIndex(-1);
            box.SetText(QStringLiteral("golf"));
            THeard heard;
            ListenTo(box, heard);
            empty(box);
            EXPECT_EQ(box.ItemIndex(), -1);
            EXPECT_EQ(box.Text().toStdString(), "golf");
            EXPECT_TRUE(heard.empty());
        }
    }
}

// A new model with items is a new list, whose first item is selected, the
// program told of it once.
TEST(PbComboBoxEmptying, ANewModelWithItemsHasItsFirstItemSelected) {
    for (const TEmptyingStyle style : {TEmptyingStyle::csDropDown, TEmptyingStyle::csDropDownList}) {
        const bool editable = style == TEmptyingStyle::csDropDown;
        SCOPED_TRACE(editable ? "editable" : "list");
        TPbComboBox box;
        box.SetStyle(style);
        FillWithPhoneticItems(box, false);
        box.SetItemIndex(-1);
        box.SetText(QStringLiteral("golf"));
        THeard heard;
        ListenTo(box, heard);

        box.setModel(new QStringListModel({QStringLiteral("echo"), QStringLiteral("foxtrot")}, &box));
        EXPECT_EQ(box.ItemIndex(), 0);
        EXPECT_EQ(box.Text().toStdString(), "echo");
        const THeard told = editable
                                ? THeard{"editTextChanged echo", "currentTextChanged echo", "currentIndexChanged 0"}
                                : THeard{"currentIndexChanged 0", "currentTextChanged echo"};
        EXPECT_EQ(heard, told);
    }
}

// A program's window whose editable box lost its selected item, by Delete or
// by Qt's removal, and is then emptied: the edit part keeps the removed
// item's text only until the list is emptied, which takes it out as it takes
// out a selected item's, and tells the program so; a text the user typed
// with no item selected stays.
class PbComboBoxEmptiedAfterItsSelection : public PbActiveWindowTest {
protected:
    // The box in the window, shown with "charlie" of the phonetic items selected.
    void ShowWithCharlieSelected(TPbComboBox& box, bool ownModel) {
        box.setGeometry(10, 10, 140, 22);
        FillWithPhoneticItems(box, ownModel);
        box.SetItemIndex(2);
        box.show();
    }
};

// Writing the text the edit part shows already, by SetText, Qt's setEditText
// or ForceText, changes nothing: the text is still the one the removal left.
TEST_F(PbComboBoxEmptiedAfterItsSelection, TheRemovedItemsTextGoesWithTheList) {
    ASSERT_NO_FATAL_FAILURE(Show());
    const TBoxAction removals[] = {
        {"Delete", [](TPbComboBox& box) { box.Delete(2); }},
        {"Qt's removeItem", [](TPbComboBox& box) { box.removeItem(2); }},
        {"removeRows", [](TPbComboBox& box) { box.model()->removeRows(2, 1); }},
    };
    const TBoxAction unchangingWrites[] = {
        {"", [](TPbComboBox&) {}},
        {", SetText charlie", [](TPbComboBox& box) { box.SetText(QStringLiteral("charlie")); }},
        {", Qt's setEditText charlie", [](TPbComboBox& box) { box.setEditText(QStringLiteral("charlie")); }},
        {", ForceText charlie", [](TPbComboBox& box) { box.ForceText(QStringLiteral("charlie")); }},
    };
    for (const bool ownModel : {false, true}) {
        for (const auto& [removalName, remove] : removals) {
            for (const auto& [writeName, write] : unchangingWrites) {
                for (const auto& [emptyingName, empty] : WaysToEmpty(ownModel)) {
                    SCOPED_TRACE(std::string(removalName) + writeName + ", then " + emptyingName +
                                 ListKind(ownModel));
                    TPbComboBox box(&FWindow);
                    ShowWithCharlieSelected(box, ownModel);
                    remove(box);
                    write(box);
                    ASSERT_EQ(box.lineEdit()->text().toStdString(), "charlie");
                    THeard heard;
                    ListenTo(box, heard);

                    empty(box);
                    EXPECT_EQ(box.ItemIndex(), -1);
                    EXPECT_EQ(box.lineEdit()->text().toStdString(), "");
                    EXPECT_EQ(heard, (THeard{"editTextChanged ", "currentTextChanged "}));
                }
            }
        }
    }
}

// Delete of the only item keeps its text in the edit part; ClearItems of the
// list it left empty takes the text out.
TEST_F(PbComboBoxEmptiedAfterItsSelection, ClearItemsOfAListDeleteEmptiedTakesTheTextOut) {
    ASSERT_NO_FATAL_FAILURE(Show());
    TPbComboBox box(&FWindow);
    box.setGeometry(10, 10, 140, 22);
    box.Add(QStringLiteral("charlie"));
    box.SetItemIndex(0);
    box.show();
    box.Delete(0);
    ASSERT_EQ(box.lineEdit()->text().toStdString(), "charlie");
    THeard heard;
    ListenTo(box, heard);

    box.ClearItems();
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.lineEdit()->text().toStdString(), "");
    EXPECT_EQ(heard, (THeard{"editTextChanged ", "currentTextChanged "}));
}

// Items added to the list Delete emptied, sorted or not, leave the edit part
// the text the removal left: Qt selects the first item of an empty list in
// passing, and the box puts the text back. The text still goes with the list.
TEST_F(PbComboBoxEmptiedAfterItsSelection, ItemsAddedSinceLeaveTheRemovedItemsText) {
    ASSERT_NO_FATAL_FAILURE(Show());
    const TBoxAction additions[] = {
        {"Add", [](TPbComboBox& box) { box.Add(QStringLiteral("echo")); }},
        {"InsertObject", [](TPbComboBox& box) { box.InsertObject(0, QStringLiteral("echo"), &box); }},
        {"Add, then Sorted",
         [](TPbComboBox& box) {
             box.Add(QStringLiteral("echo"));
             box.Add(QStringLiteral("delta"));
             box.SetSorted(true);
         }},
    };
    for (const auto& [additionName, add] : additions) {
        SCOPED_TRACE(additionName);
        TPbComboBox box(&FWindow);
        box.setGeometry(10, 10, 140, 22);
        box.Add(QStringLiteral("charlie"));
        box.SetItemIndex(0);
        box.show();
        box.Delete(0);
        add(box);
        ASSERT_EQ(box.ItemIndex(), -1);
        ASSERT_EQ(box.lineEdit()->text().toStdString(), "charlie");

        box.ClearItems();
        EXPECT_EQ(box.ItemIndex(), -1);
        EXPECT_EQ(box.lineEdit()->text().toStdString(), "");
    }
}

// What the user typed after the removal is no item's text, and stays.
TEST_F(PbComboBoxEmptiedAfterItsSelection, ATextTypedSinceStays) {
    ASSERT_NO_FATAL_FAILURE(Show());
    TPbComboBox box(&FWindow);
    ShowWithCharlieSelected(box, false);
    box.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
    box.Delete(2);
    box.lineEdit()->end(false);
    QTest::keyClick(FWindow.windowHandle(), Qt::Key_S);
    ASSERT_EQ(box.lineEdit()->text().toStdString(), "charlies");

    box.ClearItems();
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.lineEdit()->text().toStdString(), "charlies");
}

// A text the edit part came to after the removal, by the user's keys or by
// the program, is no longer the one the removal left, even when it reads the
// same: it stays when the list is emptied, whichever way.
TEST_F(PbComboBoxEmptiedAfterItsSelection, TheRemovedItemsTextWrittenAgainStays) {
    ASSERT_NO_FATAL_FAILURE(Show());
    QWindow* window = FWindow.windowHandle();
    const auto selectAllAndType = [window](const char* text) {
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char* c = text; *c != 0; ++c) QTest::keyClick(window, *c);
    };
    const TBoxAction edits[] = {
        {"charlie typed over itself", [&](TPbComboBox&) { selectAllAndType("charlie"); }},
        {"xyz typed over it, then charlie",
         [&](TPbComboBox&) {
             selectAllAndType("xyz");
             selectAllAndType("charlie");
         }},
        {"s typed after it, then Backspace",
         [&](TPbComboBox& box) {
             box.lineEdit()->end(false);
             QTest::keyClick(window, Qt::Key_S);
             QTest::keyClick(window, Qt::Key_Backspace);
         }},
        {"bravo picked with the keys, then charlie typed over it",
         [&](TPbComboBox& box) {
             QTest::keyClick(window, Qt::Key_Down);
             QTest::keyClick(window, Qt::Key_Down);
             EXPECT_EQ(box.Text().toStdString(), "bravo");
             selectAllAndType("charlie");
         }},
        {"x typed over it, then charlie pasted over that",
         [&](TPbComboBox&) {
             QApplication::clipboard()->setText(QStringLiteral("charlie"));
             selectAllAndType("x");
             QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
         }},
        {"SetText other, then SetText charlie",
         [](TPbComboBox& box) {
             box.SetText(QStringLiteral("other"));
             box.SetText(QStringLiteral("charlie"));
         }},
        {"Qt's setEditText other, then charlie",
         [](TPbComboBox& box) {
             box.setEditText(QStringLiteral("other"));
             box.setEditText(QStringLiteral("charlie"));
         }},
        {"alpha selected, then none, then SetText charlie",
         [](TPbComboBox& box) {
             box.SetItemIndex(0);
             box.SetItemIndex(-1);
             box.SetText(QStringLiteral("charlie"));
         }},
    };
    for (const bool ownModel : {false, true}) {
        for (const auto& [editName, edit] : edits) {
            for (const auto& [emptyingName, empty] : WaysToEmpty(ownModel)) {
                SCOPED_TRACE(std::string(editName) + ", then " + emptyingName +
                             ListKind(ownModel));
                TPbComboBox box(&FWindow);
                ShowWithCharlieSelected(box, ownModel);
                box.setFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
                box.Delete(2);
                edit(box);
                ASSERT_EQ(box.ItemIndex(), -1);
                ASSERT_EQ(box.lineEdit()->text().toStdString(), "charlie");

                empty(box);
                EXPECT_EQ(box.ItemIndex(), -1);
                EXPECT_EQ(box.lineEdit()->text().toStdString(), "charlie");
            }
        }
    }
}

// A program's window, in an application object that catches nothing: the
// user types, deletes or pastes into an editable box, with the auto-complete
// on or off, or steps a list box with Down, and the program's OnChange
// handler empties the box, frees it or selects another item. The box ends as
// the handler left it, no match is reported for an item the handler took
// away, and the window goes on taking keys.
struct TProgramReaction {
    const char* Name;
    std::function<void(TPbComboBox&)> React;
    bool FreesTheBox;
    int Index;
    std::string Text;
};

struct TUserInput {
    const char* Name;
    TEmptyingStyle Style;
    bool AutoComplete;
    // Keys the user pressed before, and the key whose change the handler
    // hears.
    std::vector<Qt::Key> Before;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

class PbComboBoxEmptiedByItsHandler : public PbActiveWindowTest {};

TEST_F(PbComboBoxEmptiedByItsHandler, TheBoxEndsAsTheHandlerLeftItAndTheProgramGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Show());
    const TProgramReaction reactions[] = {
        {"ClearItems", [](TPbComboBox& box) { box.ClearItems(); }, false, -1, ""},
        {"Qt's clear", [](TPbComboBox& box) { box.clear(); }, false, -1, ""},
        {"removeRows of every row", [](TPbComboBox& box) { box.model()->removeRows(0, box.count()); }, false, -1, ""},
        {"a reset of the model", ResetTheModel, false, -1, ""},
        {"selecting alpha", [](TPbComboBox& box) { box.SetItemIndex(0); }, false, 0, "alpha"},
        {"freeing the box", [](TPbComboBox& box) { delete &box; }, true, -1, ""},
    };
    const TUserInput inputs[] = {
        {"typing b", TEmptyingStyle::csDropDown, true, {}, Qt::Key_B},
        {"Backspace over a typed b", TEmptyingStyle::csDropDown, true, {Qt::Key_B}, Qt::Key_Backspace},
        {"Delete", TEmptyingStyle::csDropDown, true, {}, Qt::Key_Delete},
        {"Ctrl+V", TEmptyingStyle::csDropDown, true, {}, Qt::Key_V, Qt::ControlModifier},
        {"typing b, no auto-complete", TEmptyingStyle::csDropDown, false, {}, Qt::Key_B},
        {"Backspace, no auto-complete", TEmptyingStyle::csDropDown, false, {}, Qt::Key_Backspace},
        {"Delete, no auto-complete", TEmptyingStyle::csDropDown, false, {}, Qt::Key_Delete},
        {"Ctrl+V, no auto-complete", TEmptyingStyle::csDropDown, false, {}, Qt::Key_V, Qt::ControlModifier},
        {"Down", TEmptyingStyle::csDropDownList, true, {}, Qt::Key_Down},
    };
    QApplication::clipboard()->setText(QStringLiteral("bravo"));
    for (const TUserInput& input : inputs) {
        for (const TProgramReaction& reaction : reactions) {
            SCOPED_TRACE(std::string(input.Name) + ", the handler's " + reaction.Name);
            QPointer<TPbComboBox> box = new TPbComboBox(&FWindow);
            box->setGeometry(10, 10, 140, 22);
            box->SetStyle(input.Style);
            box->SetAutoComplete(input.AutoComplete);
            FillWithPhoneticItems(*box, false);
            box->SetItemIndex(2);
            box->show();
            box->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
            if (QLineEdit* edit = box->lineEdit()) edit->selectAll();
            for (const Qt::Key key : input.Before) QTest::keyClick(FWindow.windowHandle(), key);
            THeard heard;
            box->SetOnChange([&heard, &reaction](QObject* sender) {
                heard.push_back("OnChange");
                reaction.React(*static_cast<TPbComboBox*>(sender));
            });
            box->SetOnMatch([&heard](QObject*) { heard.push_back("OnMatch"); });

            QTest::keyClick(FWindow.windowHandle(), input.Key, input.Modifiers);
            EXPECT_EQ(heard, THeard{"OnChange"});
            ASSERT_EQ(box.isNull(), reaction.FreesTheBox);
            if (!reaction.FreesTheBox) {
                EXPECT_EQ(box->ItemIndex(), reaction.Index);
                EXPECT_EQ(box->Text().toStdString(), reaction.Text);
            }
            QTest::keyClick(FWindow.windowHandle(), Qt::Key_Up);
            EXPECT_TRUE(FWindow.isVisible());
            delete box.data();
        }
    }
}

}  // namespace
}  // namespace qv8
