// What a user does to a panel combo box, beside a QComboBox given the same
// input: keys, clicks in the open list, the wheel, and a typed text with
// Enter. Each ends on the item the QComboBox ends on, with the same picks
// told by its signals.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "qv8/widgets/panels/PbCmboBx.h"
#include "widgets/panels/PbComboBoxSignalLog.h"

namespace qv8 {
namespace {

using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;
using THeard = std::vector<std::string>;

// A case's list: each item's text, "|" for a separator, and a leading '-'
// for a disabled item, which is not part of its text.
constexpr const char* kSeparator = "|";

void FillList(QComboBox& box, const std::vector<const char*>& items) {
    for (const char* item : items) {
        const QString text = QString::fromUtf8(item);
        if (text == QLatin1String(kSeparator)) {
            box.insertSeparator(box.count());
            continue;
        }
        const bool disabled = text.startsWith('-');
        box.addItem(disabled ? text.mid(1) : text);
        if (!disabled) continue;
        qobject_cast<QStandardItemModel*>(box.model())->item(box.count() - 1)->setEnabled(false);
    }
}

void Wheel(QComboBox& box, int notches) {
    const QPointF centre = QRectF(box.rect()).center();
    QWheelEvent wheel(centre, box.mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &wheel);
    QCoreApplication::processEvents();
}

bool WaitForListShown(const QComboBox& box) {
    return QTest::qWaitFor([&box] { return box.view()->window()->isVisible(); });
}

bool WaitForListClosed(const QComboBox& box) {
    return QTest::qWaitFor([&box] { return !box.view()->window()->isVisible(); });
}

// Opens the list and clicks the row.
void ClickRow(QComboBox& box, int row) {
    box.showPopup();
    ASSERT_TRUE(WaitForListShown(box));
    QAbstractItemView* view = box.view();
    const QRect rect = view->visualRect(box.model()->index(row, box.modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    ASSERT_TRUE(WaitForListClosed(box));
    QCoreApplication::processEvents();
}

void PressKeys(QComboBox& box, std::initializer_list<Qt::Key> keys) {
    for (Qt::Key key : keys) QTest::keyClick(&box, key);
    QCoreApplication::processEvents();
}

// Replaces the edit part's text by typing, then presses Enter.
void TypeAndEnter(QComboBox& box, const char* text) {
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, QString::fromUtf8(text));
    QCoreApplication::processEvents();
    QTest::keyClick(&box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The picks a box told, which a program takes as the user's choice.
THeard PicksTold(const THeard& heard) {
    THeard picks;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(picks), [](const std::string& line) {
        return line.rfind("activated ", 0) == 0 || line.rfind("textActivated ", 0) == 0;
    });
    return picks;
}

// What the user does, to either box; Enter is given its own log, as the
// panel box's auto-complete selects while the text is typed.
struct TUserCase {
    const char* Name;
    std::vector<const char*> Items;
    bool Editable;
    int Start;
    std::function<void(QComboBox&)> Input;
    // Compare only the picks told: the typing before them is completed.
    bool PicksOnly = false;
};

void PrintTo(const TUserCase& c, std::ostream* os) { *os << c.Name; }

class PbComboBoxUserInput : public testing::TestWithParam<TUserCase> {
protected:
    void SetUp() override {
        FWindow.setGeometry(40, 40, 400, 100);
        FPanel = new TPbComboBox(&FWindow, GetParam().Editable ? TBoxStyle::csDropDown : TBoxStyle::csDropDownList);
        FPlain = new QComboBox(&FWindow);
        FPlain->setEditable(GetParam().Editable);
        // The panel box starts inserting nothing on Enter.
        FPlain->setInsertPolicy(QComboBox::NoInsert);
        FPanel->setGeometry(10, 10, 150, FPanel->height());
        FPlain->setGeometry(200, 10, 150, FPlain->height());
        for (QComboBox* box : {static_cast<QComboBox*>(FPanel), FPlain}) {
            FillList(*box, GetParam().Items);
            box->setCurrentIndex(GetParam().Start);
        }
        FPanel->SetOnChange([this](QObject*) { FPanelEvents.push_back("OnChange"); });
        FPanel->SetOnClick([this](QObject*) { FPanelEvents.push_back("OnClick"); });
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        LogComboBoxSignals(*FPanel, FPanelHeard);
        LogComboBoxSignals(*FPlain, FPlainHeard);
    }

    void Drive(QComboBox& box) {
        box.setFocus();
        GetParam().Input(box);
    }

    static THeard WithoutHighlights(const THeard& heard) {
        THeard kept;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(kept),
                     [](const std::string& line) { return line.rfind("highlighted ", 0) != 0; });
        return kept;
    }

    QWidget FWindow;
    TPbComboBox* FPanel = nullptr;
    QComboBox* FPlain = nullptr;
    THeard FPanelHeard;
    THeard FPlainHeard;
    std::vector<std::string> FPanelEvents;
};

TEST_P(PbComboBoxUserInput, EndsOnTheItemAQComboBoxEndsOnWithItsSignals) {
    Drive(*FPlain);
    Drive(*FPanel);
    EXPECT_EQ(FPanel->currentIndex(), FPlain->currentIndex());
    EXPECT_EQ(FPanel->currentText().toStdString(), FPlain->currentText().toStdString());
    if (GetParam().PicksOnly)
        EXPECT_EQ(PicksTold(FPanelHeard), PicksTold(FPlainHeard));
    else
        EXPECT_EQ(WithoutHighlights(FPanelHeard), WithoutHighlights(FPlainHeard));
    // A pick of another item is the box's own change too.
    if (FPanel->currentIndex() != GetParam().Start) {
        EXPECT_NE(std::find(FPanelEvents.begin(), FPanelEvents.end(), "OnClick"), FPanelEvents.end());
        EXPECT_NE(std::find(FPanelEvents.begin(), FPanelEvents.end(), "OnChange"), FPanelEvents.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PbComboBox, PbComboBoxUserInput,
    testing::Values(
        // The item chosen keeps the selection where an earlier item has its
        // text, and so its value.
        TUserCase{"DownOntoAnItemWhoseTextAnEarlierHas", {"apple", "date", "date"}, false, 1,
                  [](QComboBox& box) { PressKeys(box, {Qt::Key_Down}); }},
        TUserCase{"DownOntoAnItemWhoseTextAnEarlierHasEditable", {"apple", "date", "date"}, true, 1,
                  [](QComboBox& box) { PressKeys(box, {Qt::Key_Down}); }},
        TUserCase{"ClickOnAnItemWhoseTextAnEarlierHas", {"apple", "date", "date"}, false, 1,
                  [](QComboBox& box) { ClickRow(box, 2); }},
        TUserCase{"EndOntoAnEmptyItemAfterASeparator", {"a", "b", kSeparator, ""}, false, 0,
                  [](QComboBox& box) { PressKeys(box, {Qt::Key_Down, Qt::Key_End}); }},
        TUserCase{"PageDownAndHome", {"a", "b", "c", "d"}, false, 1,
                  [](QComboBox& box) { PressKeys(box, {Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Down}); }},
        // The wheel passes over separators and disabled items, and tells
        // its pick.
        TUserCase{"WheelDownOverASeparator", {"a", kSeparator, "b"}, false, 0,
                  [](QComboBox& box) { Wheel(box, -1); }},
        TUserCase{"WheelDownOntoOnlyADisabledItem", {"a", "b", "-c"}, false, 1,
                  [](QComboBox& box) { Wheel(box, -1); }},
        TUserCase{"WheelUpOverADisabledItem", {"a", "-b", "c"}, true, 2,
                  [](QComboBox& box) { Wheel(box, 1); }},
        TUserCase{"WheelDownTwiceOntoItemsOfOneText", {"x", "y", "y"}, false, 0,
                  [](QComboBox& box) {
                      Wheel(box, -1);
                      Wheel(box, -1);
                  }},
        // Enter on a typed text that names an item chooses it.
        TUserCase{"EnterOnATypedItemText", {"apple", "banana"}, true, 0,
                  [](QComboBox& box) { TypeAndEnter(box, "banana"); }, true},
        TUserCase{"EnterOnTheSelectedItemsTextTypedAgain", {"apple", "banana"}, true, 0,
                  [](QComboBox& box) { TypeAndEnter(box, "apple"); }, true},
        // Leaving the box, or Enter, chooses the first item its text names,
        // regardless of case (the panel box's auto-complete, off, would
        // have chosen it as the text was written).
        TUserCase{"LeavingATextThatNamesAnItemInAnotherCase", {"ab", "Ab"}, true, -1,
                  [](QComboBox& box) {
                      if (auto* panel = qobject_cast<TPbComboBox*>(&box)) panel->SetAutoComplete(false);
                      box.lineEdit()->setText(QStringLiteral("AB"));
                      box.clearFocus();
                      QCoreApplication::processEvents();
                  }},
        TUserCase{"EnterOnATextThatNamesAnItemInAnotherCase", {"ab", "Ab"}, true, -1,
                  [](QComboBox& box) {
                      if (auto* panel = qobject_cast<TPbComboBox*>(&box)) panel->SetAutoComplete(false);
                      box.lineEdit()->setText(QStringLiteral("AB"));
                      PressKeys(box, {Qt::Key_Return});
                  }},
        // Qt ends the editing on leaving a text written again, the same
        // text, since the editing last ended.
        TUserCase{"LeavingATextWrittenAgainThatNamesAnItemAddedSince", {"ba"}, true, -1,
                  [](QComboBox& box) {
                      box.setEditText(QStringLiteral("abc"));
                      PressKeys(box, {Qt::Key_Return});
                      box.addItem(QStringLiteral("abc"));
                      box.setEditText(QStringLiteral("abc"));
                      box.clearFocus();
                      QCoreApplication::processEvents();
                  }}),
    [](const testing::TestParamInfo<TUserCase>& param) { return std::string(param.param.Name); });

// Enter tells a choice once, and none for a text that names no item; a
// policy the program sets is Qt's own, which inserts the text and tells it.
TEST(PbComboBoxEnter, TellsAChoiceOnceAndNoneOfATextNamingNoItem) {
    QWidget window;
    auto* box = new TPbComboBox(&window, TBoxStyle::csDropDown);
    box->addItems({"apple", "banana"});
    box->setCurrentIndex(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    THeard heard;
    LogComboBoxSignals(*box, heard);
    TypeAndEnter(*box, "banana");
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(PicksTold(heard), (THeard{"activated 1", "textActivated banana"}));

    heard.clear();
    TypeAndEnter(*box, "cherry");
    EXPECT_EQ(box->currentText().toStdString(), "cherry");
    EXPECT_EQ(PicksTold(heard), THeard{});

    heard.clear();
    box->setInsertPolicy(QComboBox::InsertAtBottom);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_EQ(PicksTold(heard), (THeard{"activated 2", "textActivated cherry"}));
}

}  // namespace
}  // namespace qv8

namespace qv8 {
namespace {

// Enter on the selected item's own text, with nothing typed, is no choice,
// also in a model just given; and the text written after an Enter is
// completed as any written text is.
TEST(PbComboBoxEnter, OnTheSelectedItemsTextTellsNothingAndLeavesTheNextTextCompleted) {
    QWidget window;
    auto* box = new TPbComboBox(&window, TBoxStyle::csDropDown);
    QStringListModel items({"Ab", "ba", "a", "abc", "ba"});
    box->setModel(&items);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    THeard heard;
    LogComboBoxSignals(*box, heard);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(PicksTold(heard), THeard{});

    TypeAndEnter(*box, "abc");
    EXPECT_EQ(box->currentIndex(), 3);
    box->setEditText("ba");
    EXPECT_EQ(box->currentIndex(), 1);
}

// An item added to an empty list with none selected leaves none selected,
// and the program hears of no selection.
TEST(PbComboBoxItems, AddedToAnEmptyListLeaveNoneSelectedUnheard) {
    for (const TBoxStyle style : {TBoxStyle::csDropDown, TBoxStyle::csDropDownList}) {
        SCOPED_TRACE(static_cast<int>(style));
        TPbComboBox box(nullptr, style);
        THeard heard;
        LogComboBoxSignals(box, heard);
        box.Insert(0, "b");
        box.Add("a");
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_EQ(heard, THeard{});
    }
}

}  // namespace
}  // namespace qv8

namespace qv8 {
namespace {

// Up or Down that selects nothing (at either end of the list) leaves the
// next written text completed, to the selected item's own text too.
TEST(PbComboBoxWrittenText, IsCompletedAfterAnArrowKeyThatSelectedNothing) {
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key == Qt::Key_Up ? "Up" : "Down");
        QWidget window;
        auto* box = new TPbComboBox(&window, TBoxStyle::csDropDown);
        box->addItem("ab");
        box->setCurrentIndex(0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        PressKeys(*box, {key});
        box->setEditText("Ab");
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->currentText().toStdString(), "ab");
    }
}

}  // namespace
}  // namespace qv8

namespace qv8 {
namespace {

// A box in a window of its own, shown, active and focused, logging its
// signals and its own change events.
class TFocusedBox {
public:
    TFocusedBox(TBoxStyle style, const std::vector<const char*>& items, int start) {
        FBox = new TPbComboBox(&FWindow, style);
        FillList(*FBox, items);
        FBox->setCurrentIndex(start);
        FBox->SetOnClick([this](QObject*) { FHeard.push_back("(OnClick)"); });
        FBox->SetOnChange([this](QObject*) { FHeard.push_back("(OnChange)"); });
        FWindow.show();
        QApplication::setActiveWindow(&FWindow);
        static_cast<void>(QTest::qWaitForWindowActive(&FWindow));
        FBox->setFocus();
        LogComboBoxSignals(*FBox, FHeard);
    }

    TPbComboBox& Box() { return *FBox; }
    THeard& Heard() { return FHeard; }

private:
    QWidget FWindow;
    TPbComboBox* FBox = nullptr;
    THeard FHeard;
};

void Leave(QComboBox& box) {
    box.clearFocus();
    QCoreApplication::processEvents();
}

// A text written into the edit part as a user's own edit would leave it,
// without the completion.
void EditText(TPbComboBox& box, const char* text) {
    box.SetAutoComplete(false);
    box.lineEdit()->setText(QString::fromUtf8(text));
}

struct TUnpickableCase {
    const char* Name;
    TBoxStyle Style;
    std::vector<const char*> Items;
    int Start;
    std::function<void(TPbComboBox&)> Input;
    int Expected;
};

void PrintTo(const TUnpickableCase& c, std::ostream* os) { *os << c.Name; }

class PbComboBoxTyping : public testing::TestWithParam<TUnpickableCase> {};

// Typing chooses no item a user cannot pick: the search of a list-only box,
// the completion of a typed or written text and the match on Enter or on
// leaving pass over disabled items and separators, as the wheel does and
// as a QComboBox's search and completion do.
TEST_P(PbComboBoxTyping, PassesOverItemsAUserCannotPick) {
    const TUnpickableCase& c = GetParam();
    TFocusedBox focused(c.Style, c.Items, c.Start);
    c.Input(focused.Box());
    QCoreApplication::processEvents();
    EXPECT_EQ(focused.Box().currentIndex(), c.Expected);
    if (c.Expected == c.Start) {
        EXPECT_EQ(PicksTold(focused.Heard()), THeard{});
    }
}

const std::vector<const char*> kDisabledAb{"x", "-ab", "abc"};

INSTANTIATE_TEST_SUITE_P(
    PbComboBox, PbComboBoxTyping,
    testing::Values(
        TUnpickableCase{"ListSearch", TBoxStyle::csDropDownList, kDisabledAb, 0,
                        [](TPbComboBox& box) { QTest::keyClicks(&box, QStringLiteral("a")); }, 2},
        TUnpickableCase{"ListSearchEmptiedByBackspace", TBoxStyle::csDropDownList, {"-a", "|", "b"}, -1,
                        [](TPbComboBox& box) {
                            QTest::keyClicks(&box, QStringLiteral("b"));
                            QTest::keyClick(&box, Qt::Key_Backspace);
                        },
                        2},
        TUnpickableCase{"TypedCompletion", TBoxStyle::csDropDown, kDisabledAb, 0,
                        [](TPbComboBox& box) {
                            box.lineEdit()->selectAll();
                            QTest::keyClicks(&box, QStringLiteral("a"));
                        },
                        2},
        TUnpickableCase{"WrittenCompletion", TBoxStyle::csDropDown, kDisabledAb, 0,
                        [](TPbComboBox& box) { box.setEditText(QStringLiteral("a")); }, 2},
        TUnpickableCase{"EnterOnADisabledItemsText", TBoxStyle::csDropDown, kDisabledAb, 0,
                        [](TPbComboBox& box) {
                            EditText(box, "ab");
                            QTest::keyClick(&box, Qt::Key_Return);
                        },
                        0},
        TUnpickableCase{"LeavingADisabledItemsText", TBoxStyle::csDropDown, kDisabledAb, 0,
                        [](TPbComboBox& box) {
                            EditText(box, "ab");
                            Leave(box);
                        },
                        0},
        TUnpickableCase{"EnterOnATextOfADisabledItemAndAnEnabledOne", TBoxStyle::csDropDown, {"x", "-ab", "AB"}, 0,
                        [](TPbComboBox& box) {
                            EditText(box, "ab");
                            QTest::keyClick(&box, Qt::Key_Return);
                        },
                        2}),
    [](const testing::TestParamInfo<TUnpickableCase>& param) { return std::string(param.param.Name); });

// Enter on a typed text that names another item than the one chosen before
// tells the pick, and OnClick with it; its OnChange came with the typing.
TEST(PbComboBoxEnter, TellsItsPickWithOnClick) {
    TFocusedBox focused(TBoxStyle::csDropDown, {"apple", "banana"}, 0);
    focused.Box().lineEdit()->selectAll();
    QTest::keyClicks(&focused.Box(), QStringLiteral("banana"));
    QCoreApplication::processEvents();
    focused.Heard().clear();
    QTest::keyClick(&focused.Box(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(focused.Heard(), (THeard{"activated 1", "textActivated banana", "(OnClick)"}));
}

// The selected item's removal leaves no item chosen: Enter on a typed text
// that names the item chosen before tells its pick again, with OnClick.
TEST(PbComboBoxEnter, AfterTheSelectedItemsRemovalTellsThePickOfTheItemChosenBefore) {
    TFocusedBox focused(TBoxStyle::csDropDown, {"abc", "B"}, 0);
    focused.Box().lineEdit()->selectAll();
    QTest::keyClicks(&focused.Box(), QStringLiteral("B"));
    ASSERT_EQ(focused.Box().currentIndex(), 1);
    focused.Box().removeItem(1);
    ASSERT_EQ(focused.Box().currentIndex(), -1);
    focused.Box().lineEdit()->selectAll();
    QTest::keyClicks(&focused.Box(), QStringLiteral("a"));
    QCoreApplication::processEvents();
    ASSERT_EQ(focused.Box().currentIndex(), 0);
    focused.Heard().clear();
    QTest::keyClick(&focused.Box(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(focused.Heard(), (THeard{"activated 0", "textActivated abc", "(OnClick)"}));
}

// A user who only passed through a read-only box chose nothing, whatever
// item its text names.
TEST(PbComboBoxReadOnly, LeavingChoosesNothing) {
    for (const char* text : {"banana", "Banana"}) {
        SCOPED_TRACE(text);
        TFocusedBox focused(TBoxStyle::csDropDown, {"Apple", "Banana"}, 0);
        focused.Box().SetReadOnly(true);
        focused.Box().ForceText(QString::fromUtf8(text));
        focused.Heard().clear();
        Leave(focused.Box());
        EXPECT_EQ(focused.Box().currentIndex(), 0);
        EXPECT_EQ(focused.Box().currentText().toStdString(), text);
        EXPECT_EQ(focused.Heard(), THeard{});
    }
}

}  // namespace
}  // namespace qv8
