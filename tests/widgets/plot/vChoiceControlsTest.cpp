/*
 * Drives a check box and a radio group with simulated mouse and keyboard input, and samples pixels
 * of their painted images. The fixtures record the change handler and the user change handler
 * separately, which shows whether a change came from the user or from the program. Further tests
 * cover the binding of a property to an OPC item, the parent's face showing through a control, and
 * the radio group's item positions, which exist only after a paint.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <vector>

#include "FakeOPCLibrary.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/controls/vRadioGroup.h"
#include "qv8/widgets/plot/opc/vOPCItems.h"

namespace qv8::plot {
namespace {

// Both handlers write into one list, so a test can check their order as well as how often they
// ran.
class vCheckBoxTest : public ::testing::Test {
protected:
    vCheckBoxTest() {
        FBox.SetOnChange([this](QObject*) { FEvents.push_back("change"); });
        FBox.SetOnChangeUser([this](QObject*) { FEvents.push_back("user"); });
        FForm.resize(200, 100);
        FForm.show();
        FBox.move(10, 10);
    }
    // The form is declared before the box, so the box is destroyed first and takes itself off its
    // parent. In the other order the form would try to delete a member.
    QWidget FForm;
    TvCheckBox FBox{&FForm};
    std::vector<QString> FEvents;
};

// The press arms the box, but the release lies outside it, so the state is dropped without a
// toggle and neither handler runs.
TEST_F(vCheckBoxTest, PressMoveOutAndReleaseDoesNotToggle) {
    QTest::mousePress(&FBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(FBox.MouseIsDown());
    QTest::mouseMove(&FBox, QPoint(500, 5));
    QTest::mouseRelease(&FBox, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_FALSE(FBox.Checked());
    EXPECT_FALSE(FBox.MouseIsDown());
    EXPECT_TRUE(FEvents.empty());
}

// One click runs both handlers, the general one first.
TEST_F(vCheckBoxTest, AClickTogglesAsAUserChange) {
    QTest::mouseClick(&FBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(FBox.Checked());
    EXPECT_EQ(FEvents, (std::vector<QString>{"change", "user"}));
}

// Pressing Space only arms the box and the release toggles it. The second release has no press
// before it, so it must not toggle back.
TEST_F(vCheckBoxTest, SpaceDownAndUpTogglesOnce) {
    QTest::keyPress(&FBox, Qt::Key_Space);
    EXPECT_TRUE(FBox.KeyIsDown());
    EXPECT_FALSE(FBox.Checked());
    QTest::keyRelease(&FBox, Qt::Key_Space);
    EXPECT_TRUE(FBox.Checked());
    QTest::keyRelease(&FBox, Qt::Key_Space);
    EXPECT_TRUE(FBox.Checked());
    EXPECT_EQ(FEvents, (std::vector<QString>{"change", "user"}));
}

// A change made by the program runs the general handler alone, and while loading neither handler
// runs.
TEST_F(vCheckBoxTest, ProgramChangesAreNotUserChangesAndLoadingIsSilent) {
    FBox.SetChecked(true);
    EXPECT_EQ(FEvents, std::vector<QString>{"change"});
    FBox.SetLoading(true);
    // The state does change here, only without an event. The refused edit below depends on it,
    // since the box must be unchecked for that check to mean anything.
    FBox.SetChecked(false);
    EXPECT_EQ(FEvents.size(), 1u);
    FBox.SetLoading(false);
    // The handler refuses by clearing the flag it gets by reference. This also stops changes made
    // by the program.
    FBox.SetOnRequestEdit([](QObject*, const QString&, bool& canEdit) { canEdit = false; });
    FBox.SetChecked(true);
    EXPECT_FALSE(FBox.Checked());
}

// With left justification a longer caption grows the box to the left, so x falls as the width
// rises. With right justification x stays and the right edge moves.
TEST_F(vCheckBoxTest, AutoSizeKeepsTheRightEdgeOfALeftJustifiedBox) {
    FBox.SetAlignment(taLeftJustify);
    FBox.SetCaption("A");
    const int right = FBox.x() + FBox.width();
    FBox.SetCaption("A much longer caption");
    EXPECT_EQ(FBox.x() + FBox.width(), right);
    EXPECT_GT(FBox.width(), 40);
    FBox.SetAlignment(taRightJustify);
    const int left = FBox.x();
    FBox.SetCaption("B");
    EXPECT_EQ(FBox.x(), left);
}

// The item is tied to the property by name and gets its signal handle on activation. A local
// change is sent out once. A value delivered by the server changes the box but is not sent back,
// which would otherwise echo between the two.
TEST_F(vCheckBoxTest, CheckedGoesToABoundItemButNotBackWhenItCameFromOPC) {
    testing::TFakeOPCScope scope;
    TvOPCItem* item = FBox.OPCItems().Item(FBox.OPCItems().Add());
    item->SetPropertyName("Checked");
    item->SetServerName("Server");
    item->SetItemName("Lamp");
    item->Activate();
    // This is a reference into the fake library, so later checks see what has been sent since.
    const auto& sent = scope.Library().Signals.at(item->SignalHandle()).Sent;
    FBox.SetChecked(true);
    EXPECT_EQ(sent, std::vector<QVariant>{true});
    scope.Library().Deliver(item->SignalHandle(), false);
    EXPECT_FALSE(FBox.Checked());
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(vCheckBoxTest, TheCheckMarkIsDrawn) {
    // Automatic sizing is turned off first so that the 17 pixel height stays. Its half, 8, is the
    // centre line, and the tested pixel is (0 + 5, 8 + 2) = (5, 10).
    FBox.SetAutoSize(false);
    FBox.resize(97, 17);
    FBox.SetChecked(true);
    const QImage face = FBox.PaintedImage();
    // The mark's middle line runs through (L + 5, hc + 2) with L = 0, hc = 8.
    EXPECT_EQ(face.pixel(5, 10) & 0xFFFFFF, 0u);
    FBox.SetChecked(false);
    // The mask drops the alpha byte. The same pixel is white without the mark, so the black above
    // came from the mark.
    EXPECT_EQ(FBox.PaintedImage().pixel(5, 10) & 0xFFFFFF, 0xFFFFFFu);
}

// The sampled point lies near the right end of the 120 pixel wide box, well away from the mark. It
// is blue from the box's own colour before the form is shown, and red from the form afterwards,
// when the pending capture has been made.
TEST(vTransparencyTest, TheParentShowsThroughOnceTheControlCanBeSeen) {
    QWidget form;
    form.resize(200, 100);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::red);
    form.setPalette(palette);
    form.setAutoFillBackground(true);
    TvCheckBox box(&form);
    box.SetAutoSize(false);
    box.setGeometry(10, 10, 120, 30);
    box.SetBackGroundColor(clBlue);
    // Not yet shown: the background colour stands in, the capture waits.
    EXPECT_EQ(box.PaintedImage().pixel(110, 25) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(box.TransparentCapturePending());
    form.show();
    EXPECT_EQ(box.PaintedImage().pixel(110, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(box.TransparentCapturePending());
}

// A parent that paints its own face (as a page control paints its page)
// under a row that only holds the controls and paints nothing.
class TPaintedPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 200, 0)); }
};

// Check boxes and radio groups in a row of a page show the page's face, not
// the row's unpainted window colour.
TEST(vTransparencyTest, WhatTheAncestorsPaintShowsThroughARowThatPaintsNothing) {
    // The widgets are nested window, page, row, control, and are destroyed in the reverse order,
    // so each child goes before its parent. The row sits between the controls and the page, so a
    // capture of the direct parent alone would not show the page's green.
    QWidget window;
    window.resize(300, 160);
    TPaintedPage page(&window);
    page.setGeometry(10, 10, 280, 140);
    QWidget row(&page);
    row.setGeometry(5, 5, 260, 120);
    TvCheckBox box(&row);
    box.SetAutoSize(false);
    box.setGeometry(4, 4, 120, 30);
    TvRadioGroup group(&row);
    group.setGeometry(4, 40, 200, 70);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Right of the box's caption and inside the group's frame below its
    // items: no text there.
    EXPECT_EQ(box.PaintedImage().pixel(115, 25) & 0xFFFFFF, 0x00C800u);
    // Green 200 is C8 in hexadecimal, so the expected pixel is 00C800.
    EXPECT_EQ(group.PaintedImage().pixel(190, 60) & 0xFFFFFF, 0x00C800u);
}

// Counts all changes and the user's changes apart. The counters start at zero, but setting an
// index in a test counts too, so some tests reset them first.
class vRadioGroupTest : public ::testing::Test {
protected:
    vRadioGroupTest() {
        FGroup.resize(200, 120);
        FGroup.SetOnChange([this](QObject*) { ++FChanges; });
        FGroup.SetOnChangeUser([this](QObject*) { ++FUserChanges; });
        FForm.resize(300, 200);
        FForm.show();
    }
    // Painting is what lays out the items. ItemCenter and ItemAt need it after the items, the
    // columns or the size change, and the image itself is not used.
    void Paint() { FGroup.PaintedImage(); }
    QWidget FForm;
    TvRadioGroup FGroup{&FForm};
    int FChanges = 0;
    int FUserChanges = 0;
};

// Columns are filled from top to bottom. Five items in two columns need three rows, so items 0 to
// 2 stand in the first column and items 3 and 4 in the second, with item 3 level with item 0.
TEST_F(vRadioGroupTest, FiveItemsInTwoColumnsLayOutThreeAndTwo) {
    FGroup.SetItems({"a", "b", "c", "d", "e"});
    FGroup.SetColumns(2);
    Paint();
    const QPoint first = FGroup.ItemCenter(0);
    EXPECT_EQ(FGroup.ItemCenter(2).x(), first.x());
    EXPECT_EQ(FGroup.ItemCenter(3).x(), FGroup.ItemCenter(4).x());
    EXPECT_GT(FGroup.ItemCenter(3).x(), first.x());
    EXPECT_EQ(FGroup.ItemCenter(3).y(), first.y());
    // Finding an item at its own centre ties the two position functions together.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FGroup.ItemAt(FGroup.ItemCenter(i).x(), FGroup.ItemCenter(i).y()), i);
}

// A miss is -1. It is returned when there is no layout yet, and also when a height of 5 leaves no
// room for the items.
TEST_F(vRadioGroupTest, NoItemIsHitBeforeTheFirstPaintOrWhenTooShort) {
    FGroup.SetItems({"a", "b"});
    EXPECT_EQ(FGroup.ItemAt(20, 30), -1);
    FGroup.resize(200, 5);
    Paint();
    EXPECT_EQ(FGroup.ItemAt(20, 3), -1);
}

// From index 2 of three items, Right wraps to 0, Left wraps back to 2 and Down wraps to 0 again,
// which makes three changes. With nothing selected an arrow key selects nothing.
TEST_F(vRadioGroupTest, ArrowsWrapAndAreNotUserChanges) {
    FGroup.SetItems({"a", "b", "c"});
    FGroup.SetItemIndex(2);
    FChanges = 0;
    QTest::keyClick(&FGroup, Qt::Key_Right);
    EXPECT_EQ(FGroup.ItemIndex(), 0);
    QTest::keyClick(&FGroup, Qt::Key_Left);
    EXPECT_EQ(FGroup.ItemIndex(), 2);
    QTest::keyClick(&FGroup, Qt::Key_Down);
    EXPECT_EQ(FGroup.ItemIndex(), 0);
    EXPECT_EQ(FChanges, 3);
    EXPECT_EQ(FUserChanges, 0);
    FGroup.SetItemIndex(-1);
    QTest::keyClick(&FGroup, Qt::Key_Up);
    EXPECT_EQ(FGroup.ItemIndex(), -1);
}

TEST_F(vRadioGroupTest, AClickOnAnItemSelectsItAsTheUser) {
    FGroup.SetItems({"a", "b", "c"});
    Paint();
    const QPoint second = FGroup.ItemCenter(1);
    QTest::mouseClick(&FGroup, Qt::LeftButton, {}, second);
    EXPECT_EQ(FGroup.ItemIndex(), 1);
    EXPECT_EQ(FUserChanges, 1);
    // Pressed on one item and released on another: nothing.
    QTest::mousePress(&FGroup, Qt::LeftButton, {}, FGroup.ItemCenter(2));
    // The item under the release point is the one selected, so the index goes from 1 to 0 and not
    // to the pressed item 2.
    QTest::mouseMove(&FGroup, FGroup.ItemCenter(0));
    QTest::mouseRelease(&FGroup, Qt::LeftButton, {}, FGroup.ItemCenter(0) + QPoint(0, 0));
    EXPECT_EQ(FGroup.ItemIndex(), 0);
}

// With one item left, index 2 becomes 0, the last valid one, and with no items it becomes -1. The
// change handler runs in neither case.
TEST_F(vRadioGroupTest, ShrinkingTheItemsClampsTheIndexSilently) {
    FGroup.SetItems({"a", "b", "c"});
    FGroup.SetItemIndex(2);
    FChanges = 0;
    FGroup.SetItems({"a"});
    EXPECT_EQ(FGroup.ItemIndex(), 0);
    FGroup.SetItems({});
    EXPECT_EQ(FGroup.ItemIndex(), -1);
    EXPECT_EQ(FChanges, 0);
    // Column counts below 1 do not take effect, so the group keeps at least one column.
    FGroup.SetColumns(0);
    FGroup.SetColumns(-2);
    EXPECT_EQ(FGroup.Columns(), 1);
}

}  // namespace
}  // namespace qv8::plot
