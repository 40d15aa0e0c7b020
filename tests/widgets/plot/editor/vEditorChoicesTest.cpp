/*
 * Checks how the editor's check box and radio group report changes, keeping writes from code apart
 * from user clicks. The fixtures log the handlers in FEvents, and a click entry carries the form's
 * UserChanges at that moment, which shows whether the form was told before or after. The two
 * widgets differ: a code write runs the check box's OnChange but not the radio group's, and the
 * check box tells the form before OnClick, the radio group after it.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "EditorFormSpy.h"
#include "qv8/widgets/plot/editor/vEditorChoices.h"

namespace qv8::plot {
namespace {

class vEditorCheckBoxTest : public ::testing::Test {
protected:
    vEditorCheckBoxTest() {
        FBox.SetOnChange([this](QObject*) { FEvents.push_back("change"); });
        FBox.SetOnClick([this](QObject*) { FEvents.push_back("click:" + QString::number(FForm.UserChanges)); });
        FForm.resize(200, 100);
        FForm.show();
        FBox.move(10, 10);
    }
    // Declared before the box, so the box is destroyed first and the form never tries to delete a
    // child that is a member.
    EditorFormSpy FForm;
    TvComponentEditorCheckBox FBox{&FForm};
    std::vector<QString> FEvents;
};

TEST_F(vEditorCheckBoxTest, CodeWritesRunTheChangeButNeitherClickNorFormHook) {
    for (bool value : {true, true, false}) {
        FBox.SetAsBoolean(value);
        EXPECT_EQ(FBox.AsBoolean(), value);
    }
    // Three writes give two entries: the first true changes the unchecked box, the second changes
    // nothing, and false changes it back.
    EXPECT_EQ(FEvents, (std::vector<QString>{"change", "change"}));
    EXPECT_EQ(FForm.UserChanges, 0);
    EXPECT_FALSE(FBox.BlockingEvents());
}

TEST_F(vEditorCheckBoxTest, AUserClickTellsTheFormThenFiresOnClickOnce) {
    QTest::mouseClick(&FBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(FBox.AsBoolean());
    EXPECT_EQ(FEvents, (std::vector<QString>{"change", "click:1"}));
    EXPECT_EQ(FForm.UserChanges, 1);
}

TEST_F(vEditorCheckBoxTest, DisableUnchecksSilentlyAndEnableLeavesItUnchecked) {
    FBox.SetAsBoolean(true);
    FEvents.clear();
    FBox.Disable();
    EXPECT_FALSE(FBox.isEnabled());
    EXPECT_FALSE(FBox.AsBoolean());
    FBox.Enable();
    EXPECT_TRUE(FBox.isEnabled());
    EXPECT_FALSE(FBox.AsBoolean());
    EXPECT_EQ(FEvents, std::vector<QString>{"change"}) << "the unchecking still runs the change processing";
    EXPECT_EQ(FForm.UserChanges, 0);
}

class vEditorRadioGroupTest : public ::testing::Test {
protected:
    vEditorRadioGroupTest() {
        FGroup.SetItems({"a", "b", "c"});
        FGroup.resize(200, 120);
        FGroup.SetOnChange([this](QObject*) { FEvents.push_back("change"); });
        FGroup.SetOnClick([this](QObject*) { FEvents.push_back("click:" + QString::number(FForm.UserChanges)); });
        FForm.resize(300, 200);
        FForm.show();
    }
    EditorFormSpy FForm;
    TvComponentEditorRadioGroup FGroup{&FForm};
    std::vector<QString> FEvents;
};

TEST_F(vEditorRadioGroupTest, CodeWritesAndDisableAreSilent) {
    for (int index : {1, 2, 7, -1}) {
        SCOPED_TRACE(index);
        FGroup.SetAsInteger(index);
        // An index past the end lands on the last entry, so 7 reads back as 2, while -1 stays as
        // no selection.
        EXPECT_EQ(FGroup.AsInteger(), index > 2 ? 2 : index);
    }
    FGroup.SetAsInteger(1);
    FGroup.Disable();
    EXPECT_FALSE(FGroup.isEnabled());
    // Disabling drops the selection, and enabling does not bring entry 1 back.
    EXPECT_EQ(FGroup.AsInteger(), -1);
    FGroup.Enable();
    EXPECT_EQ(FGroup.AsInteger(), -1);
    EXPECT_TRUE(FEvents.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

TEST_F(vEditorRadioGroupTest, AUserClickFiresChangeAndClickThenTellsTheForm) {
    FGroup.PaintedImage();
    QTest::mouseClick(&FGroup, Qt::LeftButton, {}, FGroup.ItemCenter(1));
    EXPECT_EQ(FGroup.AsInteger(), 1);
    EXPECT_EQ(FEvents, (std::vector<QString>{"change", "click:0"}));
    EXPECT_EQ(FForm.UserChanges, 1);
}

}  // namespace
}  // namespace qv8::plot
