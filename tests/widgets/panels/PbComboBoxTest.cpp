/*
 * Drives the combo box through key, wheel, focus and clipboard input and checks the selection, the
 * text, the search text and the events it reports. Most tests send Qt events straight to a box
 * that is never shown, using a fixture that fills the list and counts beeps; the typing tests use
 * a real window with the focus. A recurring rule is that input by the user raises events while
 * changes by code raise none, so tests often clear the event log after their preparation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "qv8/platform/Font.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

// Counts beeps instead of sounding them.
class TBeepCounter : public TSystemServices {
public:
    void Beep() const override { ++FBeeps; }
    // Mutable because Beep is a const member and still has to count.
    mutable int FBeeps = 0;
};

// A combo box whose search-reset timer the test runs out by hand, and which
// logs its change events in order.
class TTestComboBox : public TPbComboBox {
public:
    // The handlers write into one list, so a test can check the order of different events as well
    // as their number. Changes() counts the "change" entries alone.
    TTestComboBox() {
        SetOnChange([this](QObject*) { FEvents.push_back("change"); });
        SetOnClick([this](QObject*) { FEvents.push_back("click"); });
        SetOnMatch([this](QObject*) { FEvents.push_back("match"); });
    }
    // Calls the expiry handler directly, so that no test has to wait out the 1500 milliseconds of
    // the real timer.
    void RunOutSearchTimer() { SearchTimerExpired(); }
    int Changes() const { return static_cast<int>(std::count(FEvents.begin(), FEvents.end(), "change")); }

    std::vector<std::string> FEvents;
};

class PbComboBoxFixture : public testing::Test {
protected:
    // The texts are chosen to overlap: "b" fits all of them, "bl" just item 1, and "bw -1" just
    // item 2, while a plain "bw" stops at item 0. Many expected indexes below rest on this order.
    void SetUp() override {
        FBox.SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDownList);
        for (const char* item : {"BW -6", "BL -6", "BW -12"}) FBox.Add(QString::fromLatin1(item));
    }

    // Sends one key press per character with an unknown key code, so the box can go by the
    // character's text alone.
    void Type(const QString& text) {
        for (const QChar c : text) Press(Qt::Key_unknown, QString(c));
    }
    // sendEvent delivers directly and returns once the box has handled the key, so the box needs
    // neither a window nor the focus and results can be checked at once.
    void Press(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&FBox, &event);
    }
    void Backspace() { Press(Qt::Key_Backspace, QStringLiteral("\b")); }
    // The delta is in Qt's angle units, where 120 is one notch. A negative delta turns down,
    // towards higher indexes.
    void Wheel(int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&FBox, &event);
    }
    int Beeps() const { return FBeeper.FBeeps; }

    // The order of these members matters: the override refers to the counter and must be built
    // after it, and the box comes last so that it lives wholly within the override. Destruction
    // runs the other way round.
    TBeepCounter FBeeper;
    TSystemServicesOverride FServices{FBeeper};
    TTestComboBox FBox;
};

// ---- incremental search of the list styles

TEST_F(PbComboBoxFixture, SearchNarrowsRejectsAndForgetsAfterTheResetInterval) {
    Type(QStringLiteral("b"));
    EXPECT_EQ(FBox.ItemIndex(), 0);
    Type(QStringLiteral("l"));
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("bl"));
    EXPECT_EQ(Beeps(), 0);

    // No item starts with "blx", so the key is refused with one beep, and both the selection and
    // the search text stay as "bl" left them. The timer keeps running after the refusal.
    Type(QStringLiteral("x"));
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("bl"));
    EXPECT_TRUE(FBox.SearchTimer().isActive());
    EXPECT_EQ(FBox.SearchTimer().interval(), 1500);

    FBox.RunOutSearchTimer();
    EXPECT_TRUE(FBox.SearchString().isEmpty());
    EXPECT_FALSE(FBox.SearchTimer().isActive());
    // With the old text forgotten this "b" starts a new search and finds item 0. Had "bl" been
    // kept, the search would have been for "blb" and would have found nothing.
    Type(QStringLiteral("b"));
    EXPECT_EQ(FBox.ItemIndex(), 0);
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("b"));
}

TEST_F(PbComboBoxFixture, EachFoundCharacterReportsClickThenChange) {
    // Starting at item 2 makes the first "b" a real move to item 0, which gives the click and the
    // change. The "x" is refused and adds no event.
    FBox.SetItemIndex(2);
    Type(QStringLiteral("bx"));
    EXPECT_EQ(FBox.FEvents, (std::vector<std::string>{"click", "change"}));
    // A key that finds the item already selected clicks but changes nothing.
    FBox.RunOutSearchTimer();
    FBox.FEvents.clear();
    // The search text was emptied first, because "b" added to the "b" left from above would look
    // for "bb" and be refused. Item 0 is already selected, hence a click without a change.
    Type(QStringLiteral("b"));
    EXPECT_EQ(FBox.FEvents, (std::vector<std::string>{"click"}));
}

TEST_F(PbComboBoxFixture, BackspaceStepsTheSearchBackToTheFirstItem) {
    Type(QStringLiteral("bl"));
    FBox.FEvents.clear();
    // The shorter text "b" is searched from the top of the list, so the selection goes from item 1
    // to item 0, the first match.
    Backspace();
    EXPECT_EQ(FBox.ItemIndex(), 0);
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("b"));
    // Selecting by code leaves the search text "b" alone. The next Backspace empties it and
    // returns to the first item, this time from item 2, which makes the second of the two changes
    // counted below.
    FBox.SetItemIndex(2);
    Backspace();
    EXPECT_EQ(FBox.ItemIndex(), 0);
    EXPECT_TRUE(FBox.SearchString().isEmpty());
    EXPECT_EQ(FBox.Changes(), 2);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PbComboBoxFixture, BackspaceWithoutSearchTextSignalsTwiceAndChangesNothing) {
    FBox.SetItemIndex(2);
    Backspace();
    // One refused Backspace gives two beeps, unlike a refused letter, which gives one.
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(FBox.ItemIndex(), 2);
    EXPECT_TRUE(FBox.FEvents.empty());
}

TEST_F(PbComboBoxFixture, SilentWhenBeepOnInvalidKeyIsOff) {
    FBox.SetBeepOnInvalidKey(false);
    Type(QStringLiteral("q"));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PbComboBoxFixture, NavigationKeysClearTheSearchText) {
    Type(QStringLiteral("bl"));
    Press(Qt::Key_Home);
    EXPECT_TRUE(FBox.SearchString().isEmpty());
}

TEST_F(PbComboBoxFixture, CharactersBeyondLatin1AreNotSearched) {
    // The item is really in the list, so the empty search text shows that the character was passed
    // over and not merely unmatched. Passing over is silent, too.
    FBox.Add(QStringLiteral("\u4e2d"));
    Type(QStringLiteral("\u4e2d"));
    EXPECT_TRUE(FBox.SearchString().isEmpty());
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PbComboBoxFixture, ReadOnlySwallowsKeysAndWheel) {
    // Each of the following inputs would move the selection off item 1 in a writable box: "b" to
    // item 0, and the arrow and the wheel to item 2.
    FBox.SetItemIndex(1);
    FBox.SetReadOnly(true);
    Type(QStringLiteral("b"));
    Press(Qt::Key_Down);
    Wheel(-120);
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_TRUE(FBox.FEvents.empty());
}

// ---- change events come from the user only

TEST_F(PbComboBoxFixture, CodeChangesRaiseNoEvents) {
    FBox.SetItemIndex(2);
    // Text that names an item selects it, here item 1, and still reports nothing because it comes
    // from code. The same holds for the values, the lookup and the clearing that follow.
    FBox.SetText(QStringLiteral("BL -6"));
    EXPECT_EQ(FBox.ItemIndex(), 1);
    FBox.SetValues({QStringLiteral("a"), QStringLiteral("b")});
    FBox.SetValue(QStringLiteral("a"));
    FBox.FindItem(QStringLiteral("bw -12"));
    EXPECT_EQ(FBox.ItemIndex(), 2);
    FBox.ClearItems();
    EXPECT_TRUE(FBox.FEvents.empty());
}

TEST_F(PbComboBoxFixture, IndexOutsideTheListSelectsNothing) {
    for (const int index : {3, -2, 100}) {
        // Selecting item 1 first makes each round start from a valid selection, so -1 afterwards
        // is the effect of the bad index. With three items, 3 is the first index past the end.
        FBox.SetItemIndex(1);
        FBox.SetItemIndex(index);
        EXPECT_EQ(FBox.ItemIndex(), -1) << index;
    }
}

TEST_F(PbComboBoxFixture, ClearItemsLeavesTheBoxReadyForNewItemsAndKeepsValues) {
    FBox.SetValues({QStringLiteral("1"), QStringLiteral("2")});
    FBox.SetItemIndex(2);
    // Follows a caller that refills a list and restores the old position: index 2 was "BW -12" and
    // must now be "PEQ". Values stays at its two entries although the list now has five items.
    const int saved = FBox.ItemIndex();
    FBox.ClearItems();
    EXPECT_EQ(FBox.ItemIndex(), -1);
    for (const char* item : {"LP", "HP", "PEQ", "LS", "HS"}) FBox.Add(QString::fromLatin1(item));
    FBox.SetItemIndex(saved);
    EXPECT_EQ(FBox.Text(), QStringLiteral("PEQ"));
    EXPECT_EQ(FBox.Values(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// An item added or inserted leaves the selection as it was: none in an empty
// list (Qt would select the first item), the same item after an insert
// before it, and the edit part's text; nothing is reported.
TEST(PbComboBoxItems, AddingAnItemLeavesTheSelectionAsItWas) {
    using TStyle = TPbCustomComboBox::TComboBoxStyle;
    struct TCase {
        const char* name;
        TStyle style;
        // The way of adding is passed in as a function, so every row goes through the same checks.
        // The object rows pass the box itself as the item's pointer.
        std::function<void(TPbComboBox&)> add;
    };
    const TCase cases[] = {
        {"Add, list", TStyle::csDropDownList, [](TPbComboBox& box) { box.Add(QStringLiteral("LP")); }},
        {"AddObject, list", TStyle::csDropDownList,
         [](TPbComboBox& box) { box.AddObject(QStringLiteral("LP"), &box); }},
        {"Insert, list", TStyle::csDropDownList, [](TPbComboBox& box) { box.Insert(0, QStringLiteral("LP")); }},
        {"InsertObject, list", TStyle::csDropDownList,
         [](TPbComboBox& box) { box.InsertObject(0, QStringLiteral("LP"), &box); }},
        {"Add, editable", TStyle::csDropDown, [](TPbComboBox& box) { box.Add(QStringLiteral("LP")); }},
        {"Insert, editable", TStyle::csDropDown, [](TPbComboBox& box) { box.Insert(0, QStringLiteral("LP")); }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        TTestComboBox box;
        box.SetStyle(test.style);
        // The editable style begins with a text that belongs to no item, which shows whether the
        // first item added overwrites it.
        if (test.style == TStyle::csDropDown) box.SetText(QStringLiteral("typed"));
        test.add(box);
        EXPECT_EQ(box.Count(), 1);
        EXPECT_EQ(box.ItemIndex(), -1);
        EXPECT_EQ(box.Text(), test.style == TStyle::csDropDown ? QStringLiteral("typed") : QString());

        // Now the list holds two items named "LP" and the second is selected. Inserting before it
        // must move the index from 1 to 2, because the selection stays with the item and not with
        // the position.
        test.add(box);
        box.SetItemIndex(1);
        box.Insert(0, QStringLiteral("HP"));
        EXPECT_EQ(box.ItemIndex(), 2);
        EXPECT_EQ(box.Text(), QStringLiteral("LP"));
        EXPECT_TRUE(box.FEvents.empty());
    }
}

// Deleting the selected item, by any of the ways an item leaves the list,
// leaves no item selected (Qt would select the next one), with the edit
// part's text in the editable styles and none in the list styles; deleting
// another item keeps the selection on the same item. Nothing is reported.
// Qt's removal of the only item is the list's clearing, which takes the
// item's text with it.
TEST(PbComboBoxItems, DeletingTheSelectedItemLeavesNoneSelected) {
    using TStyle = TPbCustomComboBox::TComboBoxStyle;
    struct TDeletion {
        const char* name;
        std::function<void(TPbComboBox&, int)> remove;
        // Tells apart the ways of removal when the last remaining item goes: the box's own methods
        // keep its text in the edit part, while Qt's removal counts as clearing the list and
        // empties it.
        bool keepsTheOnlyItemsText;
    };
    const TDeletion deletions[] = {
        {"Delete", [](TPbComboBox& box, int index) { box.Delete(index); }, true},
        {"DeleteItemValue", [](TPbComboBox& box, int index) { box.DeleteItemValue(index); }, true},
        {"removeItem", [](TPbComboBox& box, int index) { box.removeItem(index); }, false},
        {"model removeRows", [](TPbComboBox& box, int index) { box.model()->removeRows(index, 1); }, false},
    };
    for (const TStyle style : {TStyle::csDropDown, TStyle::csSimple, TStyle::csDropDownList, TStyle::csOwnerDrawFixed,
                               TStyle::csOwnerDrawVariable}) {
        const bool editable = style == TStyle::csDropDown || style == TStyle::csSimple;
        for (const TDeletion& deletion : deletions) {
            SCOPED_TRACE(std::string(deletion.name) + ", style " + std::to_string(static_cast<int>(style)));
            TTestComboBox box;
            box.SetStyle(style);
            for (const char* item : {"BW -6", "BL -6", "BW -12", "LK -24"}) box.Add(QString::fromLatin1(item));
            // Item 1 has an empty value, so the removal by value index runs over a list where
            // values and plain items are mixed.
            box.SetValues({QStringLiteral("10"), QString(), QStringLiteral("30"), QStringLiteral("40")});

            // From four items with index 2 selected, removing item 0 shifts the selection to 1,
            // and removing the item now at 2 leaves it there. Two items remain, and removing index
            // 1 takes the selected one, so a single item is left for the last step.
            box.SetItemIndex(2);
            deletion.remove(box, 0);
            EXPECT_EQ(box.ItemIndex(), 1) << "an item before the selection";
            EXPECT_EQ(box.Text(), QStringLiteral("BW -12"));
            deletion.remove(box, 2);
            EXPECT_EQ(box.ItemIndex(), 1) << "an item after the selection";
            EXPECT_EQ(box.Text(), QStringLiteral("BW -12"));

            deletion.remove(box, 1);
            EXPECT_EQ(box.Count(), 1);
            EXPECT_EQ(box.ItemIndex(), -1) << "the selected item";
            EXPECT_EQ(box.Text(), editable ? QStringLiteral("BW -12") : QString());
            // The previous deletion left nothing selected, so the remaining "BL -6" is selected
            // before it is removed too.
            box.SetItemIndex(0);
            deletion.remove(box, 0);
            EXPECT_EQ(box.ItemIndex(), -1) << "the selected last item";
            EXPECT_EQ(box.Text(), editable && deletion.keepsTheOnlyItemsText ? QStringLiteral("BL -6") : QString());

            // Clearing the list takes the selected item's text with it.
            box.Add(QStringLiteral("LP"));
            box.SetItemIndex(0);
            box.ClearItems();
            EXPECT_EQ(box.ItemIndex(), -1);
            EXPECT_EQ(box.Text(), QString());
            EXPECT_TRUE(box.FEvents.empty());
        }
    }
}

TEST_F(PbComboBoxFixture, ArrowKeyPickOfAnotherItemReportsOnce) {
    FBox.SetItemIndex(0);
    Press(Qt::Key_Down);
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.FEvents, (std::vector<std::string>{"click", "change"}));
    FBox.FEvents.clear();
    // Back to the first item by code, which logs nothing. Up has nowhere to go from here, and a
    // key that moves nothing reports not even a click.
    FBox.SetItemIndex(0);
    Press(Qt::Key_Up);
    EXPECT_EQ(FBox.ItemIndex(), 0);
    EXPECT_TRUE(FBox.FEvents.empty());
}

TEST_F(PbComboBoxFixture, OnSelectTakesThePlaceOfOnChangeForAPick) {
    int selects = 0;
    // Once OnSelect has a handler, a pick calls it and OnChange stays silent. A program that sets
    // both must not expect both for a pick.
    FBox.SetOnSelect([&](QObject*) { ++selects; });
    FBox.SetItemIndex(0);
    Press(Qt::Key_Down);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(FBox.Changes(), 0);
}

// ---- wheel

struct TWheelCase {
    // Becomes the last part of the test's name, which is why it holds letters only.
    const char* Name;
    int StartIndex;
    int Delta;
    int ExpectedIndex;
    int ExpectedChanges;
};

class PbComboBoxWheel : public PbComboBoxFixture, public testing::WithParamInterface<TWheelCase> {};

// Checks the count of changes next to the index, so a turn against the end of the list must not be
// reported, and a turn of several notches is reported once for each step.
TEST_P(PbComboBoxWheel, StepsWithinTheListAndReportsOnlyRealSteps) {
    const TWheelCase& c = GetParam();
    FBox.SetItemIndex(c.StartIndex);
    Wheel(c.Delta);
    EXPECT_EQ(FBox.ItemIndex(), c.ExpectedIndex);
    EXPECT_EQ(FBox.Changes(), c.ExpectedChanges);
}

// A delta of -240 is two notches and gives two changes, while -60 is half a notch and moves
// nothing yet. With nothing selected, a notch in either direction selects item 0, and that counts
// as a change.
INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxWheel,
                         testing::Values(TWheelCase{"DownToTheNextItem", 0, -120, 1, 1},
                                         TWheelCase{"DownAtTheLastItem", 2, -120, 2, 0},
                                         TWheelCase{"DownFromNothing", -1, -120, 0, 1},
                                         TWheelCase{"UpToThePreviousItem", 2, 120, 1, 1},
                                         TWheelCase{"UpAtTheFirstItem", 0, 120, 0, 0},
                                         // up from nothing is a real selection
                                         TWheelCase{"UpFromNothing", -1, 120, 0, 1},
                                         TWheelCase{"TwoNotchesTwoSteps", 0, -240, 2, 2},
                                         TWheelCase{"HalfANotchWaits", 0, -60, 0, 0}),
                         [](const testing::TestParamInfo<TWheelCase>& param) { return param.param.Name; });

TEST_F(PbComboBoxFixture, HalfNotchesAddUpToAStep) {
    FBox.SetItemIndex(0);
    // The box keeps the part of a notch it has not used: -60 and -60 make -120, a full step from
    // item 0 to item 1.
    Wheel(-60);
    Wheel(-60);
    EXPECT_EQ(FBox.ItemIndex(), 1);
}

// Deltas as large as an int holds, alone or after part of a notch, step the
// selection through the list, a notch at a time, to its end.
TEST_F(PbComboBoxFixture, HugeTurnsStepToTheListsEndWithoutOverflow) {
    struct THugeTurn {
        const char* Name;
        int StartIndex;
        std::vector<int> Deltas;
        int ExpectedIndex;
    };
    // Adding 60 to the largest int, or -60 to the smallest, goes past the range of an int, and the
    // smallest int has no positive counterpart. The remainder of a notch therefore has to be added
    // and measured in a way that avoids both.
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    const THugeTurn turns[] = {{"half a notch up, then the largest delta up", 2, {60, kMost}, 0},
                               {"half a notch down, then the largest delta down", 0, {-60, -kMost}, 2},
                               {"the smallest delta", 0, {kLeast}, 2},
                               {"the smallest delta after half a notch down", 0, {-60, kLeast}, 2},
                               {"the largest delta", 2, {kMost}, 0}};
    for (const THugeTurn& turn : turns) {
        SCOPED_TRACE(turn.Name);
        FBox.SetItemIndex(turn.StartIndex);
        FBox.FEvents.clear();
        for (const int delta : turn.Deltas) Wheel(delta);
        EXPECT_EQ(FBox.ItemIndex(), turn.ExpectedIndex);
        // Each turn crosses the whole list of three items, which is two steps. The huge rest of
        // the delta must neither report further changes nor wrap round.
        EXPECT_EQ(FBox.Changes(), 2);
    }
}

// The handler sees the delta as it came, and by setting handled it stops the box from taking the
// step. From item 1 a notch down would otherwise go to item 2.
TEST_F(PbComboBoxFixture, WheelHandlerThatHandlesKeepsTheSelection) {
    int delta = 0;
    FBox.SetOnMouseWheel([&](QObject*, TShiftState, int wheelDelta, QPoint, bool& handled) {
        delta = wheelDelta;
        handled = true;
    });
    FBox.SetItemIndex(1);
    Wheel(-120);
    EXPECT_EQ(delta, -120);
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_TRUE(FBox.FEvents.empty());
}

TEST_F(PbComboBoxFixture, WheelOnAnEmptyListDoesNothing) {
    FBox.ClearItems();
    Wheel(120);
    Wheel(-120);
    EXPECT_EQ(FBox.ItemIndex(), -1);
    EXPECT_TRUE(FBox.FEvents.empty());
}

// ---- item values

class PbComboBoxValues : public PbComboBoxFixture {
protected:
    // The empty entry in the middle gives item 1 no value of its own, so its text "BL -6" serves
    // as its value. Items 0 and 2 answer to "10" and "30".
    void SetUp() override {
        PbComboBoxFixture::SetUp();
        FBox.SetValues({QStringLiteral("10"), QString(), QStringLiteral("30")});
    }
};

TEST_F(PbComboBoxValues, ValueSelectsByItemValueOrOwnText) {
    FBox.SetValue(QStringLiteral("BL -6"));
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.Value(), QStringLiteral("BL -6"));
    FBox.SetValue(QStringLiteral("30"));
    EXPECT_EQ(FBox.ItemIndex(), 2);
    // Neither a value nor an item's text matches, so the selection is dropped and the value reads
    // back empty, not as the string that was written.
    FBox.SetValue(QStringLiteral("nothing"));
    EXPECT_EQ(FBox.ItemIndex(), -1);
    EXPECT_EQ(FBox.Value(), QString());
}

TEST_F(PbComboBoxValues, UserSelectionMakesTheValueFollow) {
    FBox.SetItemIndex(1);
    // One notch up moves from item 1 to item 0, and Value reads "10" without any call to SetValue.
    Wheel(120);
    EXPECT_EQ(FBox.ItemIndex(), 0);
    EXPECT_EQ(FBox.Value(), QStringLiteral("10"));
    // The value is the selected item's, however it was selected: writing it
    // again changes nothing, and writing another value selects its item.
    FBox.SetItemIndex(2);
    FBox.SetValue(QStringLiteral("30"));
    EXPECT_EQ(FBox.ItemIndex(), 2);
    FBox.SetValue(QStringLiteral("10"));
    EXPECT_EQ(FBox.ItemIndex(), 0);
}

// New values keep a typed text that names no item, and its selection.
TEST_F(PbComboBoxValues, NewValuesKeepATypedTextNamingNoItem) {
    FBox.SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDown);
    FBox.SetItemIndex(0);
    FBox.ForceText(QStringLiteral("typed"));
    // The index is remembered instead of being spelled out, since the test is about it not moving.
    // The new list gives "10" to item 2, so a box that followed the old value would jump there and
    // lose the typed text.
    const int selected = FBox.ItemIndex();
    FBox.SetValues({QStringLiteral("30"), QString(), QStringLiteral("10")});
    EXPECT_EQ(FBox.Text(), QStringLiteral("typed"));
    EXPECT_EQ(FBox.ItemIndex(), selected);
}

TEST_F(PbComboBoxValues, ItemValuesAreReadOnlyInsideTheList) {
    EXPECT_EQ(FBox.GetItemValue(0), QStringLiteral("10"));
    EXPECT_EQ(FBox.GetItemValue(1), QStringLiteral("BL -6"));
    // With three items 3 is one past the end. It and -1 give an empty string, so a caller cannot
    // tell them from a missing value by the result alone.
    EXPECT_EQ(FBox.GetItemValue(3), QString());
    EXPECT_EQ(FBox.GetItemValue(-1), QString());
}

TEST_F(PbComboBoxValues, NewValuesMoveTheSelectionToTheSameValue) {
    FBox.SetValue(QStringLiteral("30"));
    // The selected value "30" now belongs to items 0 and 2. The first one wins, so the selection
    // moves from 2 to 0.
    FBox.SetValues({QStringLiteral("30"), QString(), QStringLiteral("30")});
    EXPECT_EQ(FBox.ItemIndex(), 0);
}

TEST_F(PbComboBoxValues, ItemValuePairsStayAligned) {
    // Text and value go in at the same place, pushing "10" to index 1, and the deletion takes both
    // out again. ClearItemsValues empties both lists, whereas ClearItems leaves the values.
    FBox.InsertItemValue(0, QStringLiteral("Off"), QStringLiteral("0"));
    EXPECT_EQ(FBox.GetItemValue(0), QStringLiteral("0"));
    EXPECT_EQ(FBox.GetItemValue(1), QStringLiteral("10"));
    FBox.DeleteItemValue(0);
    EXPECT_EQ(FBox.GetItemValue(0), QStringLiteral("10"));
    FBox.ClearItemsValues();
    EXPECT_EQ(FBox.Count(), 0);
    EXPECT_TRUE(FBox.Values().isEmpty());
}

// ---- item shortcuts

TEST_F(PbComboBoxFixture, LookupsIgnoreCaseAndEmptyTextMatchesNothing) {
    // IndexOf wants the whole text, so "BW" finds nothing, while FindClosest accepts a beginning
    // and returns the first match. An empty text would begin every item but counts as no match.
    EXPECT_EQ(FBox.IndexOf(QStringLiteral("bw -12")), 2);
    EXPECT_EQ(FBox.IndexOf(QStringLiteral("BW")), -1);
    EXPECT_EQ(FBox.FindClosest(QStringLiteral("bw")), 0);
    EXPECT_EQ(FBox.FindClosest(QStringLiteral("bw -1")), 2);
    EXPECT_EQ(FBox.FindClosest(QString()), -1);
    EXPECT_TRUE(FBox.FindClosestItem(QStringLiteral("bL")));
    EXPECT_EQ(FBox.ItemIndex(), 1);
    // A failed lookup leaves the selection at item 1, where the successful one before it had put
    // it.
    EXPECT_FALSE(FBox.FindItem(QStringLiteral("zz")));
    EXPECT_EQ(FBox.ItemIndex(), 1);
}

TEST_F(PbComboBoxFixture, DeletingAnItemWithDataReportsItsPointer) {
    int data = 0;
    std::vector<void*> deleted;
    FBox.SetOnDeleteItem([&](QObject*, void* item) { deleted.push_back(item); });
    // The item with data is added as number 3. Deleting item 0, which has no data, reports
    // nothing; clearing the list then reports the one pointer once. The pointer is to a local
    // variable, so the box may hand it back but must not free it.
    FBox.AddObject(QStringLiteral("with data"), &data);
    FBox.Delete(0);
    FBox.ClearItems();
    EXPECT_EQ(deleted, (std::vector<void*>{&data}));
}

// ---- auto-complete of the editable styles

class PbComboBoxAutoComplete : public PbComboBoxFixture {
protected:
    // The base setup comes first because it fills the list and picks a list style. The selection
    // and the log are then reset, so that each test begins with an empty search in an editable
    // box.
    void SetUp() override {
        PbComboBoxFixture::SetUp();
        FBox.SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDown);
        FBox.SetItemIndex(-1);
        FBox.FEvents.clear();
    }
    QString Selected() { return FBox.lineEdit()->selectedText(); }
};

TEST_F(PbComboBoxAutoComplete, TypingCompletesAndSelectsTheTail) {
    // "b" is completed to the first item that begins with it, in the item's own letter case. The
    // added tail "W -6" is selected, so the next key replaces it and continues the search as "bl".
    Type(QStringLiteral("b"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -6"));
    EXPECT_EQ(Selected(), QStringLiteral("W -6"));
    EXPECT_EQ(FBox.ItemIndex(), 0);
    Type(QStringLiteral("l"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("BL -6"));
    EXPECT_EQ(Selected(), QStringLiteral(" -6"));
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(std::count(FBox.FEvents.begin(), FBox.FEvents.end(), "match"), 2);
}

TEST_F(PbComboBoxAutoComplete, UnmatchedCharacterIsTypedWhenEditingIsAllowed) {
    Type(QStringLiteral("blx"));
    // Without a match the completion is dropped and the field shows the letters as they were
    // typed, "blx", not "BLx". No beep sounds, since the key was accepted.
    EXPECT_EQ(FBox.Text(), QStringLiteral("blx"));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PbComboBoxAutoComplete, UnmatchedCharacterIsRejectedWithoutEditing) {
    FBox.SetAllowEdit(false);
    // The "x" is refused, so the field keeps the completed item and the search text keeps the two
    // letters that matched.
    Type(QStringLiteral("blx"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("BL -6"));
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("bl"));
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(PbComboBoxAutoComplete, BackspaceCompletesTheShorterText) {
    Type(QStringLiteral("bl"));
    // Backspace shortens the search text to "b" and does not merely delete the selected tail. The
    // shorter text is then completed anew, which leads to item 0.
    Backspace();
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -6"));
    EXPECT_EQ(Selected(), QStringLiteral("W -6"));
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("b"));
}

TEST_F(PbComboBoxAutoComplete, KeepSearchCaseKeepsTheTypedLetters) {
    FBox.SetKeepSearchCase(true);
    Type(QStringLiteral("bl"));
    // The field is made of the typed "bl" and the item's tail " -6". By default the item's own
    // "BL" would replace the typed letters.
    EXPECT_EQ(FBox.Text(), QStringLiteral("bl -6"));
    EXPECT_EQ(Selected(), QStringLiteral(" -6"));
}

TEST_F(PbComboBoxAutoComplete, ForceTextSetsTheTextAsGiven) {
    // "b" would be completed to "BW -6" if it were typed. ForceText bypasses the completion for
    // this one call and leaves AutoComplete as it found it, whether on or off.
    FBox.ForceText(QStringLiteral("b"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("b"));
    EXPECT_TRUE(FBox.AutoComplete());
    FBox.SetAutoComplete(false);
    FBox.ForceText(QStringLiteral("bl"));
    EXPECT_FALSE(FBox.AutoComplete());
    FBox.SetAutoComplete(true);
    // SetText, unlike ForceText, does complete: "bw -1" fits only item 2. It is still a change by
    // code and raises no event.
    FBox.SetText(QStringLiteral("bw -1"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -12"));
    EXPECT_EQ(FBox.ItemIndex(), 2);
    EXPECT_TRUE(FBox.FEvents.empty());
}

TEST_F(PbComboBoxAutoComplete, LeavingWithATextThatIsNoItemReportsIt) {
    int notInList = 0;
    FBox.SetOnNotInList([&](QObject*) { ++notInList; });
    Type(QStringLiteral("blx"));
    // The box is not shown, so the focus change is imitated with events. Focus must come in first,
    // so that there is a focus to lose.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&FBox, &in);
    EXPECT_TRUE(FBox.Focused());
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&FBox, &out);
    QCoreApplication::processEvents();  // reported once the focus change is over
    EXPECT_FALSE(FBox.Focused());
    EXPECT_EQ(notInList, 1);
    EXPECT_TRUE(FBox.SearchString().isEmpty());
}

// Typing in the edit part as a person does, through the window.
class PbComboBoxTyping : public testing::Test {
protected:
    // Brings up a real window and waits for each stage, exposed, active and focused, before going
    // on. Keys sent earlier could miss the box. The window owns the box as its child.
    void SetUp() override {
        FWindow.resize(200, 60);
        FBox = new TPbComboBox(&FWindow);
        FBox->setGeometry(10, 10, 150, 22);
        for (const char* item : {"Alpha", "Beta", "Gamma"}) FBox->Add(QString::fromLatin1(item));
        // Stores the text at the moment of each change, so tests can compare the whole sequence
        // and not just the final text.
        FBox->SetOnChange([this](QObject*) { FTexts.push_back(FBox->Text()); });
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        FWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return FWindow.isActiveWindow(); }));
        FBox->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FBox->hasFocus(); }));
    }
    void Type(const char* text) {
        // Keys go to the native window and Qt passes them to the widget with the focus, the way
        // real typing travels. Sending them to the box itself would skip that route.
        for (const char* c = text; *c != 0; ++c) QTest::keyClick(FWindow.windowHandle(), *c);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(FWindow.windowHandle(), key, modifiers);
    }

    QWidget FWindow;
    TPbComboBox* FBox = nullptr;
    std::vector<QString> FTexts;
};

TEST_F(PbComboBoxTyping, EditsTheTextAtTheCaretAndDropsTheIndexWhileNoItemMatches) {
    FBox->SetItemIndex(0);
    // End puts the caret behind "Alpha", so the letters are appended to it. The first one already
    // makes a text that names no item, so the index drops to -1, and each letter reports one
    // change.
    Key(Qt::Key_End);
    Type("xyz");
    EXPECT_EQ(FBox->Text(), QStringLiteral("Alphaxyz"));
    EXPECT_EQ(FBox->ItemIndex(), -1);
    EXPECT_EQ(FTexts, (std::vector<QString>{"Alphax", "Alphaxy", "Alphaxyz"}));

    FTexts.clear();
    // Selecting all and deleting is one change, to an empty text. "B" is then completed to "Beta"
    // with the tail selected, so "x" replaces the tail and leaves "Bx".
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(FBox->Text(), QString());
    Type("B");
    EXPECT_EQ(FBox->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(FBox->ItemIndex(), 1);
    Type("x");
    EXPECT_EQ(FBox->Text(), QStringLiteral("Bx"));
    EXPECT_EQ(FBox->ItemIndex(), -1);
    EXPECT_EQ(FTexts, (std::vector<QString>{"", "Beta", "Bx"}));

    // Typing in the middle goes in at the caret.
    Key(Qt::Key_Home);
    // The text does not grow at the end to "Bxa", so the letter was placed by the caret and not
    // added to the search text.
    Type("a");
    EXPECT_EQ(FBox->Text(), QStringLiteral("aBx"));
}

TEST_F(PbComboBoxTyping, TextSetByCodeIsWhereTheSearchGoesOn) {
    // The simple style matches no text set by code, so nothing else
    // renews the search.
    FBox->SetStyle(TPbCustomComboBox::TComboBoxStyle::csSimple);
    FBox->SetItemIndex(-1);
    FBox->setFocus(Qt::OtherFocusReason);
    Type("B");
    ASSERT_EQ(FBox->Text(), QStringLiteral("Beta"));
    // "Gam" stays as given and becomes the search text. The next "m" makes "Gamm", which only
    // "Gamma" fits. Had the search still stood at the earlier "B", it would have looked for "Bm"
    // and found nothing.
    FBox->SetText(QStringLiteral("Gam"));
    EXPECT_EQ(FBox->SearchString(), QStringLiteral("Gam"));
    Type("m");
    EXPECT_EQ(FBox->Text(), QStringLiteral("Gamma"));
    EXPECT_EQ(FBox->ItemIndex(), 2);
}

// ---- cut, paste and delete in the edit part

struct TClipboardKeyCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Modifiers;
};

// Runs each key against the editable box of the completion tests, where a paste could alter the
// text and a cut could alter both the text and the clipboard.
class PbComboBoxClipboardKeys : public PbComboBoxAutoComplete,
                                public testing::WithParamInterface<TClipboardKeyCase> {};

TEST_P(PbComboBoxClipboardKeys, AreRefusedWithoutEditing) {
    const TClipboardKeyCase& c = GetParam();
    FBox.SetAllowEdit(false);
    // The completion leaves " -6" selected, so there is something to cut or to paste over. The
    // clipboard holds "bw", which differs from that tail, so an unwanted cut would show there.
    Type(QStringLiteral("bl"));
    QApplication::clipboard()->setText(QStringLiteral("bw"));
    Press(c.Key, QString(), c.Modifiers);
    EXPECT_EQ(FBox.Text(), QStringLiteral("BL -6")) << c.Name;
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bw")) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxClipboardKeys,
                         testing::Values(TClipboardKeyCase{"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
                                         TClipboardKeyCase{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
                                         TClipboardKeyCase{"Ctrl+X", Qt::Key_X, Qt::ControlModifier}),
                         [](const testing::TestParamInfo<TClipboardKeyCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so "Ctrl+V" becomes "CtrlV".
                             return QString::fromLatin1(param.param.Name).remove(QLatin1Char('+')).toStdString();
                         });

TEST_F(PbComboBoxAutoComplete, PastedTextIsCompletedLikeTypedText) {
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier},
                                         std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        // Emptying the field keeps the second round from starting with the result of the first.
        // The pasted text is completed with "2" selected, and the search text keeps the lower case
        // that was pasted.
        FBox.ForceText(QString());
        QApplication::clipboard()->setText(QStringLiteral("bw -1"));
        Press(key, QString(), modifiers);
        EXPECT_EQ(FBox.Text(), QStringLiteral("BW -12"));
        EXPECT_EQ(Selected(), QStringLiteral("2"));
        EXPECT_EQ(FBox.SearchString(), QStringLiteral("bw -1"));
        EXPECT_EQ(FBox.ItemIndex(), 2);
    }
}

TEST_F(PbComboBoxAutoComplete, CutAndPasteCommandsFollowTheKeys) {
    Type(QStringLiteral("bl"));
    QApplication::clipboard()->setText(QStringLiteral("bw"));
    FBox.SetAllowEdit(false);
    // Called on the box directly, the commands obey the same lock as the keys: the selected tail
    // stays in the field and the clipboard keeps "bw".
    FBox.Cut();
    FBox.Paste();
    EXPECT_EQ(FBox.Text(), QStringLiteral("BL -6"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bw"));

    FBox.SetAllowEdit(true);
    // The completed tail goes to the clipboard, and what is left is completed
    // again.
    FBox.Cut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" -6"));
    // The search text is now taken from what the cut left in the field, so it has the item's
    // capitals and is no longer the typed "bl".
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("BL"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("BL -6"));
    EXPECT_EQ(Selected(), QStringLiteral(" -6"));

    FBox.ForceText(QString());
    QApplication::clipboard()->setText(QStringLiteral("bw -1"));
    FBox.Paste();
    EXPECT_EQ(FBox.Text(), QStringLiteral("BW -12"));
    EXPECT_EQ(Selected(), QStringLiteral("2"));
}

TEST_F(PbComboBoxAutoComplete, ContextMenuCutAndPasteGoThroughTheControl) {
    FBox.SetAllowEdit(false);
    Type(QStringLiteral("bl"));
    QApplication::clipboard()->setText(QStringLiteral("bw"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&FBox, &event);
    QMenu* menu = nullptr;
    // The box does not hand out its menu, so it is looked up among the visible top-level widgets.
    // The assertion that follows stops the test if none was opened.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QMenu*>(widget); found != nullptr && found->isVisible()) menu = found;
    ASSERT_NE(menu, nullptr);
    // Both commands, even where the menu would show them disabled.
    int commands = 0;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String("Cu&t")) || action->text().startsWith(QLatin1String("&Paste"))) {
            // Qt ignores trigger() on an action that is disabled, so without this the lock itself
            // would go untested.
            action->setEnabled(true);
            action->trigger();
            ++commands;
        }
    // The commands reach the box once the menu has handled its click.
    QCoreApplication::processEvents();
    menu->close();
    // Makes sure that both commands were found by their texts. Otherwise the checks below would
    // pass without anything having been tried.
    EXPECT_EQ(commands, 2);
    EXPECT_EQ(FBox.Text(), QStringLiteral("BL -6"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bw"));
}

struct TDeleteCase {
    const char* Name;
    bool AllowEdit;
    bool SelectAll;
    // Kept apart from the text because a locked box shortens the search text while the field goes
    // on showing the item.
    QString ExpectedSearch;
    QString ExpectedText;
};

class PbComboBoxDelete : public PbComboBoxAutoComplete, public testing::WithParamInterface<TDeleteCase> {};

// "b" completes to "BW -6"; Home then puts the caret before the first letter.
TEST_P(PbComboBoxDelete, SearchTextLosesWhatTheKeyDeletes) {
    const TDeleteCase& c = GetParam();
    FBox.SetAllowEdit(c.AllowEdit);
    Type(QStringLiteral("b"));
    Press(Qt::Key_Home);
    // Moving the caret takes the whole completed text as the search text, "BW -6" in place of "b".
    // Delete then removes the "B" and leaves "W -6".
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("BW -6"));
    if (c.SelectAll) FBox.lineEdit()->selectAll();
    Press(Qt::Key_Delete);
    EXPECT_EQ(FBox.SearchString(), c.ExpectedSearch) << c.Name;
    EXPECT_EQ(FBox.Text(), c.ExpectedText) << c.Name;
}

// Without editing, "W -6" fits no item, so the field keeps "BW -6" although the search text has
// lost its letter. With everything selected nothing is left to search for, and even the locked
// field is emptied.
INSTANTIATE_TEST_SUITE_P(
    PbComboBox, PbComboBoxDelete,
    testing::Values(TDeleteCase{"Editing", true, false, QStringLiteral("W -6"), QStringLiteral("W -6")},
                    TDeleteCase{"Locked", false, false, QStringLiteral("W -6"), QStringLiteral("BW -6")},
                    TDeleteCase{"LockedAllSelected", false, true, QString(), QString()}),
    [](const testing::TestParamInfo<TDeleteCase>& param) { return param.param.Name; });

TEST_F(PbComboBoxAutoComplete, DeleteTakesASurrogatePairWhole) {
    // The character between the letters takes two UTF-16 units. Home and Right put the caret right
    // before it, and Delete must remove both units, or half a character would stay in the field.
    FBox.ForceText(QStringLiteral("a\U0001F600b"));
    Press(Qt::Key_Home);
    Press(Qt::Key_Right);
    Press(Qt::Key_Delete);
    EXPECT_EQ(FBox.SearchString(), QStringLiteral("ab"));
    EXPECT_EQ(FBox.Text(), QStringLiteral("ab"));
}

// ---- size

// The closed box keeps the height of its field, as the classic drop-down
// boxes do; a taller height given to it would overflow the rows it sits in.
TEST(PbComboBoxSize, ClosedBoxKeepsItsFieldHeightWhateverHeightItIsGiven) {
    TPbComboBox box;
    box.SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDownList);
    TFont small;
    small.SetName(QStringLiteral("Tahoma"));
    small.SetSize(8);
    box.setFont(ToQFont(small));
    const int field = box.FieldHeight();
    // The field is the height of the font's text plus 8 pixels. The heights tried below are 7, 26
    // and 49; each time position and width are taken over and the height is replaced by the
    // field's.
    EXPECT_EQ(field, TextMetricsOf(small).Height + 8);
    for (const int given : {7, 26, 49}) {
        box.setGeometry(10, 20, 84, given);
        EXPECT_EQ(box.geometry(), QRect(10, 20, 84, field)) << given;
    }
    TFont large = small;
    large.SetSize(16);
    // No geometry is set after this, so the box has to grow by itself when its font does.
    box.setFont(ToQFont(large));
    EXPECT_GT(box.height(), field);
    EXPECT_EQ(box.height(), box.FieldHeight());
    box.SetStyle(TPbCustomComboBox::TComboBoxStyle::csDropDown);
    EXPECT_EQ(box.height(), box.FieldHeight());
}

TEST(PbComboBoxSize, OwnerDrawnFieldIsAnItemHighAndTheSimpleStyleTakesTheHeightGiven) {
    TPbComboBox box;
    box.SetStyle(TPbCustomComboBox::TComboBoxStyle::csOwnerDrawFixed);
    // The height follows the item and not the font here: 30 for the item and 6 around it make 36.
    // The simple style is then the exception that accepts the given height of 120.
    box.SetItemHeight(30);
    EXPECT_EQ(box.height(), 36);
    box.SetStyle(TPbCustomComboBox::TComboBoxStyle::csSimple);
    box.setGeometry(0, 0, 80, 120);
    EXPECT_EQ(box.height(), 120);
}

// A box made in a style is the box made and then given that style.
TEST(PbComboBoxStyleAtCreation, IsTheBoxGivenTheStyleAfterwards) {
    using Style = TPbCustomComboBox::TComboBoxStyle;
    for (const Style style : {Style::csDropDown, Style::csSimple, Style::csDropDownList, Style::csOwnerDrawFixed,
                              Style::csOwnerDrawVariable}) {
        // One box gets the style from its constructor, the other starts with the default style and
        // is changed. The two are compared with each other, so the test needs no table of what
        // each style looks like.
        TPbComboBox made(nullptr, style);
        TPbComboBox restyled;
        restyled.SetStyle(style);
        const int row = static_cast<int>(style);
        EXPECT_EQ(made.Style(), style) << row;
        EXPECT_EQ(made.isEditable(), restyled.isEditable()) << row;
        EXPECT_EQ(made.lineEdit() == nullptr, restyled.lineEdit() == nullptr) << row;
        EXPECT_EQ(made.height(), restyled.height()) << row;
        // Each box settles its list's delegate once Qt has built the list.
        made.view();
        restyled.view();
        QCoreApplication::processEvents();
        EXPECT_STREQ(made.itemDelegate()->metaObject()->className(), restyled.itemDelegate()->metaObject()->className())
            << row;
        made.Add(QStringLiteral("Peak"));
        made.Add(QStringLiteral("Low Shelf"));
        made.SetItemIndex(1);
        EXPECT_EQ(made.Text(), QStringLiteral("Low Shelf")) << row;
    }
}

}  // namespace
}  // namespace qv8
