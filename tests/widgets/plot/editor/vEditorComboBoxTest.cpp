/*
 * Checks the editor's combo box with three entries: selection from code by text or index, a pick
 * by the user, and the disabled look. The change handler logs the selected index in FChanges and
 * the form counts user changes, so a silent operation must leave both untouched. Disabling drops
 * the selection for good; enabling brings back only the colour.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include "EditorFormSpy.h"
#include "PaletteChangeCounter.h"
#include "qv8/platform/Color.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"

namespace qv8::plot {
namespace {

class vEditorComboBoxTest : public ::testing::Test {
protected:
    vEditorComboBoxTest() {
        FBox.SetItems({"Linear", "Log", "Time"});
        FBox.SetOnChange([this](QObject*) { FChanges.push_back(FBox.AsInteger()); });
    }
    EditorFormSpy FForm;
    TvComponentEditorComboBox FBox{&FForm};
    std::vector<int> FChanges;
};

struct WriteCase {
    QString text;
    int index;
};

TEST_F(vEditorComboBoxTest, CodeWritesSelectSilently) {
    // The match is exact and minds the case, so "log" does not find "Log". "Missing" comes right
    // after "Time" to show that an unknown text clears the selection instead of keeping the old
    // one.
    const std::vector<WriteCase> textCases{{"Log", 1}, {"Time", 2}, {"Missing", -1}, {"", -1}, {"log", -1}};
    for (const WriteCase& c : textCases) {
        SCOPED_TRACE(c.text.toStdString());
        FBox.SetAsString(c.text);
        EXPECT_EQ(FBox.AsInteger(), c.index);
    }
    for (int index : {0, 2, 3, -1, -5}) {
        SCOPED_TRACE(index);
        FBox.SetAsInteger(index);
        // Only 0 to 2 are entries. Unlike the radio group, the box does not fall back to the last
        // entry: 3 gives -1, as -5 does.
        EXPECT_EQ(FBox.AsInteger(), index >= 0 && index < 3 ? index : -1);
    }
    EXPECT_TRUE(FChanges.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
    EXPECT_FALSE(FBox.BlockingEvents());
}

TEST_F(vEditorComboBoxTest, AUserPickTellsTheFormAndFiresOnChange) {
    FBox.SetAsInteger(0);
    QTest::keyClick(&FBox, Qt::Key_Down);
    EXPECT_EQ(FBox.AsString(), "Log");
    EXPECT_EQ(FChanges, std::vector<int>{1});
    EXPECT_EQ(FForm.UserChanges, 1);
}

TEST_F(vEditorComboBoxTest, DisableClearsAndGreysSilentlyAndEnableKeepsNoSelection) {
    FBox.SetAsInteger(2);
    FBox.Disable();
    EXPECT_FALSE(FBox.isEnabled());
    EXPECT_EQ(FBox.AsInteger(), -1);
    EXPECT_EQ(FBox.AsString(), "");
    EXPECT_EQ(FBox.Color(), clBtnFace);
    FBox.Enable();
    EXPECT_TRUE(FBox.isEnabled());
    EXPECT_EQ(FBox.AsInteger(), -1);
    EXPECT_EQ(FBox.Color(), clWindow);
    EXPECT_TRUE(FChanges.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

// An editor's refresh enables and disables every box of a page: the two
// faces come from the palette the box already has, not from a new one.
TEST_F(vEditorComboBoxTest, DisabledBoxesShowTheButtonFaceWithoutANewPalette) {
    FBox.SetEditableText(true);
    FBox.resize(120, 24);
    PaletteChangeCounter paletteChanges;
    FBox.installEventFilter(&paletteChanges);
    // The line edit is a widget of its own, and a filter on the box does not see its palette
    // events.
    FBox.lineEdit()->installEventFilter(&paletteChanges);

    // Reads a rendered pixel, because Color() alone would not prove what is painted.
    const auto face = [&] { return FBox.grab().toImage().pixelColor(8, FBox.height() / 2); };
    FBox.Disable();
    EXPECT_EQ(face(), ToQColor(clBtnFace));
    FBox.Enable();
    EXPECT_EQ(face(), ToQColor(clWindow));
    // Disabling again after an enable shows that going back and forth does not touch the palette
    // either.
    FBox.Disable();
    EXPECT_EQ(face(), ToQColor(clBtnFace));
    EXPECT_EQ(paletteChanges.Count, 0);
}

}  // namespace
}  // namespace qv8::plot
