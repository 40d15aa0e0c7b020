/*
 * Checks the colour picker's dialog, layout and painting. TColorAnswer takes the dialog's place
 * through TvDialogRunnerOverride: it records the colour offered and returns Answer, where an empty
 * optional stands for a cancelled dialog. The change handler stores the form's UserChanges, so an
 * entry of 1 in FChanges shows that OnChange ran and that the form had been told before it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <optional>
#include <vector>

#include "EditorFormSpy.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"

namespace qv8::plot {
namespace {

// Answers the colour dialog with what the test put in.
class TColorAnswer : public TvDialogRunner {
public:
    std::optional<TColor> Answer;
    TColor Offered = 0;
    int Runs = 0;
    std::optional<TColor> RunColor(QWidget*, TColor initial) override {
        ++Runs;
        Offered = initial;
        return Answer;
    }
};

class vEditorColorPickerTest : public ::testing::Test {
protected:
    vEditorColorPickerTest() { FPicker.SetOnChange([this](QObject*) { FChanges.push_back(FForm.UserChanges); }); }
    // Has to be declared before FOverride, which is built from it and must also end first.
    TColorAnswer FRunner;
    TvDialogRunnerOverride FOverride{FRunner};
    EditorFormSpy FForm;
    TvComponentEditorColorPicker FPicker{&FForm};
    std::vector<int> FChanges;
};

TEST_F(vEditorColorPickerTest, AConfirmedColourTellsTheFormThenFiresOnChange) {
    FPicker.SetColor(0x123456);
    FRunner.Answer = 0x00FF00;
    QTest::mouseClick(&FPicker.Button(), Qt::LeftButton);
    EXPECT_EQ(FRunner.Offered, 0x123456u);
    EXPECT_EQ(FPicker.Color(), 0x00FF00u);
    EXPECT_EQ(FChanges, std::vector<int>{1}) << "the form hears first";
}

TEST_F(vEditorColorPickerTest, ACancelledDialogOrACodeWriteChangesNothingElse) {
    FRunner.Answer.reset();
    QTest::mouseDClick(&FPicker, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(FRunner.Runs, 1) << "a double-click on the swatch runs the dialog";
    // No colour has been set yet, so 255 is the one a new picker starts with, and the cancelled
    // dialog has left it alone.
    EXPECT_EQ(FPicker.Color(), 255u);
    FPicker.SetColor(0x00FF00);
    EXPECT_TRUE(FChanges.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

TEST_F(vEditorColorPickerTest, TheButtonKeepsToTheRightEdgeAtFullHeight) {
    FForm.show();
    EXPECT_EQ(FPicker.size(), QSize(47, 21));
    // The button is 21 wide, so its left edge is 47 - 21 = 26 here and 100 - 21 = 79 after the
    // resize, where its height follows to 30.
    EXPECT_EQ(FPicker.Button().geometry(), QRect(26, 0, 21, 21));
    FPicker.resize(100, 30);
    EXPECT_EQ(FPicker.Button().geometry(), QRect(79, 0, 21, 30));
}

TEST_F(vEditorColorPickerTest, TheSwatchShowsTheColourOnlyWhileEnabled) {
    FPicker.SetColor(0x0000FF);
    QImage picture = FPicker.grab().toImage();
    // TColor keeps red in its low byte while qRgb takes red first, so 0x0000FF must come out as
    // full red.
    EXPECT_EQ(picture.pixel(10, 10), qRgb(0xFF, 0, 0));
    EXPECT_EQ(picture.pixel(0, 10), qRgb(0, 0, 0)) << "the black outline";
    FPicker.Disable();
    EXPECT_FALSE(FPicker.Button().isEnabled());
    picture = FPicker.grab().toImage();
    EXPECT_EQ(picture.pixel(10, 10), ToQColor(clBtnFace).rgb());
    FPicker.Enable();
    EXPECT_TRUE(FPicker.Button().isEnabled());
}

}  // namespace
}  // namespace qv8::plot
