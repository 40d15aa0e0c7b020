/*
 * Tests what the user does with the combo box's list and keyboard: picking or cancelling in the
 * open list, pressing Enter on a closed one, and finding an item by typing. Handlers append to a
 * log, which is compared with the calls expected, in order. Each group runs once per parameter, at
 * least for the editable and the list-only style, so an expectation holds for both unless the test
 * branches on its parameter.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <string>
#include <vector>

#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

using Events = std::vector<std::string>;
using TComboBoxStyle = TPbCustomComboBox::TComboBoxStyle;

// A combo box whose list is opened and closed by the test, logging the
// notifications of the list's end.
class PbComboBoxList : public testing::TestWithParam<TComboBoxStyle> {
protected:
    void SetUp() override {
        FBox.SetStyle(GetParam());
        // The second item is the start of the first: a text match of it would
        // select the first.
        for (const char* item : {"BW -12", "BW -1", "LP"}) FBox.Add(QString::fromLatin1(item));
        FBox.resize(120, 22);
        FBox.SetOnSelEndOk([this](QObject*) { FEvents.push_back("selendok"); });
        FBox.SetOnSelEndCancel([this](QObject*) { FEvents.push_back("selendcancel"); });
        FBox.SetOnCloseUp([this](QObject*) { FEvents.push_back("closeup"); });
        FBox.SetOnClick([this](QObject*) { FEvents.push_back("click"); });
        FBox.SetOnChange([this](QObject*) { FEvents.push_back("change"); });
    }

    // Opens the list and moves its highlight to the row. This alone picks nothing; the pick comes
    // from the key or click that follows. A failed ASSERT here returns from this helper, not from
    // the calling test.
    void OpenAt(int row) {
        FBox.showPopup();
        ASSERT_TRUE(FBox.DroppedDown());
        FBox.view()->setCurrentIndex(FBox.model()->index(row, 0));
    }
    // What the list's input fires is heard once Qt has handled the input,
    // when the event loop next runs.
    void PressInList(int key) {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(FBox.view(), &event);
        QCoreApplication::processEvents();
    }

    TPbComboBox FBox;
    Events FEvents;
};

// Row 1 must come out as row 1 although its text also begins row 0. The end of the selection is
// reported before the list closes, and the click and the change follow after it.
TEST_P(PbComboBoxList, EnterInTheListPicksTheItemWithoutMatchingItsText) {
    OpenAt(1);
    PressInList(Qt::Key_Return);
    EXPECT_FALSE(FBox.DroppedDown());
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -1"));
    EXPECT_EQ(FEvents, (Events{"selendok", "closeup", "click", "change"}));
}

// Every pick is a click, one of the item shown too; only a pick that gives
// the box another item or another text is a change.
TEST_P(PbComboBoxList, APickOfTheItemShownIsAClickAndAChangeOnlyOfItsText) {
    // Selecting by code notifies nobody: the log is not cleared afterwards, and the check below
    // still expects the three calls of the pick alone.
    FBox.SetItemIndex(1);
    OpenAt(1);
    PressInList(Qt::Key_Return);
    EXPECT_EQ(FEvents, (Events{"selendok", "closeup", "click"}));
    // The rest needs a text that belongs to no item, which only the editable style can hold.
    if (GetParam() != TComboBoxStyle::csDropDown) return;

    FEvents.clear();
    // The text no longer matches the item, so picking the same row once more changes the text back
    // and counts as a change. SetText itself adds nothing to the log.
    FBox.SetText(QStringLiteral("x"));
    OpenAt(1);
    PressInList(Qt::Key_Return);
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -1"));
    EXPECT_EQ(FEvents, (Events{"selendok", "closeup", "click", "change"}));
}

TEST_P(PbComboBoxList, ClickInTheListPicksTheItem) {
    // The pointer goes back where it was: a later test's control shown under
    // it would take the pointer's hover.
    const auto restorePointer = qScopeGuard([before = QCursor::pos()] { QCursor::setPos(before); });
    OpenAt(0);
    QWidget* viewport = FBox.view()->viewport();
    // visualRect answers in the viewport's coordinates, which is why the mouse events go to the
    // viewport and not to the view.
    const QPoint target = FBox.view()->visualRect(FBox.model()->index(1, 0)).center();
    QTest::mouseMove(viewport, target);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, target);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FBox.DroppedDown());
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -1"));
    // front needs a log with at least one entry, so an empty one must end the test here. Only the
    // first call is pinned for a mouse pick.
    ASSERT_FALSE(FEvents.empty());
    EXPECT_EQ(FEvents.front(), "selendok");
}

// Moving the highlight to row 1 must not touch the selection: after Escape the box still has item
// 2, and neither a click nor a change is heard.
TEST_P(PbComboBoxList, ClosingWithoutAPickCancels) {
    FBox.SetItemIndex(2);
    OpenAt(1);
    PressInList(Qt::Key_Escape);
    EXPECT_FALSE(FBox.DroppedDown());
    EXPECT_EQ(FBox.ItemIndex(), 2);
    EXPECT_EQ(FEvents, (Events{"selendcancel", "closeup"}));

    FEvents.clear();
    OpenAt(0);
    // Closing the list from code counts as a cancel too, and is heard at once, without running the
    // event loop.
    FBox.hidePopup();
    EXPECT_EQ(FEvents, (Events{"selendcancel", "closeup"}));
    // Hiding a list that is already closed must be silent, so the log stays at two entries.
    FBox.hidePopup();
    EXPECT_EQ(FEvents.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxList,
                         testing::Values(TComboBoxStyle::csDropDown, TComboBoxStyle::csDropDownList),
                         [](const testing::TestParamInfo<TComboBoxStyle>& param) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique within the suite and consist of letters, digits or
                             // underscores.
                             return param.param == TComboBoxStyle::csDropDown ? "DropDown" : "DropDownList";
                         });

// ---- Enter moving the focus on

struct TTabOnEnterCase {
    const char* Name;
    TComboBoxStyle Style;
    bool ReadOnly;
    bool TabOnEnter;
    // Has a default so that a row names it only to switch auto-complete off.
    bool AutoComplete = true;
};

// A window of three controls, the combo box in the middle.
class PbComboBoxTabOnEnter : public testing::TestWithParam<TTabOnEnterCase> {
protected:
    // The three controls are created in the order in which the focus should travel, because Qt's
    // tab order follows creation: from the box it goes on to FLast. The window is their parent and
    // deletes them.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&FWindow);
        FFirst = new QLineEdit(&FWindow);
        FBox = new TPbComboBox(&FWindow);
        FLast = new QLineEdit(&FWindow);
        layout->addWidget(FFirst);
        layout->addWidget(FBox);
        layout->addWidget(FLast);
        const TTabOnEnterCase& c = GetParam();
        FBox->SetStyle(c.Style);
        FBox->Add(QStringLiteral("LP"));
        FBox->Add(QStringLiteral("HP"));
        FBox->SetReadOnly(c.ReadOnly);
        FBox->SetTabOnEnter(c.TabOnEnter);
        FBox->SetAutoComplete(c.AutoComplete);
        FBox->SetOnKeyPress([this](QObject*, QChar& key) { FKeys.push_back(key); });
        FWindow.show();
        // hasFocus is true only in the active window, so the window must be active before the box
        // is given the focus.
        QApplication::setActiveWindow(&FWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
        FBox->setFocus();
        ASSERT_TRUE(FBox->hasFocus());
    }

    QWidget FWindow;
    QLineEdit* FFirst = nullptr;
    TPbComboBox* FBox = nullptr;
    QLineEdit* FLast = nullptr;
    std::vector<QChar> FKeys;
};

// With TabOnEnter on, the key is used up by the move and OnKeyPress hears nothing. With it off,
// the focus stays and exactly one carriage return is heard.
TEST_P(PbComboBoxTabOnEnter, EnterOnAClosedListMovesTheFocusOnUnseen) {
    QTest::keyClick(FBox, Qt::Key_Return);
    // Lets anything the key has queued run before the focus is checked.
    QCoreApplication::processEvents();
    if (GetParam().TabOnEnter) {
        EXPECT_TRUE(FLast->hasFocus());
        EXPECT_TRUE(FKeys.empty());
    } else {
        EXPECT_TRUE(FBox->hasFocus());
        // Enter is a key like any other there: OnKeyPress sees it.
        EXPECT_EQ(FKeys, std::vector<QChar>{QChar(u'\r')});
    }
}

// An open list takes Enter for itself whatever TabOnEnter says, and this is expected of the
// read-only cases too. Row 1 is picked and the focus must not travel on to FLast.
TEST_P(PbComboBoxTabOnEnter, EnterInAnOpenListPicksInstead) {
    FBox->showPopup();
    FBox->view()->setCurrentIndex(FBox->model()->index(1, 0));
    QTest::keyClick(FBox->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(FBox->ItemIndex(), 1);
    // focusWidget names the window's focused child even while the window is not active, so the
    // check does not depend on the window becoming active again after the list closes.
    EXPECT_EQ(FWindow.focusWidget(), FBox);
}

// TabOnEnter has to work whatever the style, read-only or auto-complete setting, hence the mix of
// cases. The last three switch it off.
INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxTabOnEnter,
                         testing::Values(TTabOnEnterCase{"DropDown", TComboBoxStyle::csDropDown, false, true},
                                         TTabOnEnterCase{"DropDownList", TComboBoxStyle::csDropDownList, false, true},
                                         TTabOnEnterCase{"ReadOnly", TComboBoxStyle::csDropDown, true, true},
                                         TTabOnEnterCase{"WithoutAutoComplete", TComboBoxStyle::csDropDown, false, true,
                                                         false},
                                         TTabOnEnterCase{"ReadOnlyWithoutAutoComplete", TComboBoxStyle::csDropDown,
                                                         true, true, false},
                                         TTabOnEnterCase{"DropDownOff", TComboBoxStyle::csDropDown, false, false},
                                         TTabOnEnterCase{"DropDownListOff", TComboBoxStyle::csDropDownList, false,
                                                         false},
                                         TTabOnEnterCase{"OffWithoutAutoComplete", TComboBoxStyle::csDropDown, false,
                                                         false, false}),
                         [](const testing::TestParamInfo<TTabOnEnterCase>& param) { return param.param.Name; });

// ---- type-ahead typed into the window ----

class PbComboBoxTypeAhead : public testing::TestWithParam<TComboBoxStyle> {};

// Typing on through the letters of the item already selected keeps the
// selection, so OnChange reports only the keys that change it.
TEST_P(PbComboBoxTypeAhead, ReportsAChangeOnlyWhenTheSelectionChanges) {
    QWidget window;
    window.resize(200, 60);
    TPbComboBox box(&window);
    box.setGeometry(10, 10, 150, 24);
    box.SetStyle(GetParam());
    for (const char* item : {"Alpha", "Beta 7", "Beta 11"}) box.Add(QString::fromLatin1(item));
    // Clears the item, the text and the typed search, so the first key starts a new search.
    // OnChange is set only afterwards, so this preparation is not recorded.
    box.SetItemIndex(-1);
    box.SetText(QString());
    box.ClearSearchString();
    std::vector<int> changes;
    box.SetOnChange([&](QObject*) { changes.push_back(box.ItemIndex()); });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    ASSERT_TRUE(box.hasFocus());

    // The first "b" selects Beta 7, item 1, although the case differs, and "eta " keeps it. The
    // first "1" makes "beta 1", which only Beta 11 begins with, so item 2 is selected; the last
    // "1" keeps that. Seven keys thus give two changes.
    for (const char c : std::string("beta 11")) QTest::keyClick(window.windowHandle(), c);
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxTypeAhead,
                         testing::Values(TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown),
                         [](const testing::TestParamInfo<TComboBoxStyle>& param) {
                             return param.param == TComboBoxStyle::csDropDown ? "DropDown" : "DropDownList";
                         });

}  // namespace
}  // namespace qv8
