#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LUnitControl.h"

namespace qv8 {
namespace {

class ConfirmWindows : public ::testing::Test {
protected:
    TfmMain main;
    EditorWindows windows{main};
};

TEST_F(ConfirmWindows, PeqResetOkResetsOnlyTheEqualiserOfThePageThatAsked) {
    LUnitControl& model = main.UnitControl();
    const BandSlot changed{10, 200, 30, 0};
    model.SetPeqBand(0, 2, changed, false);  // microphone
    model.SetPeqBand(1, 2, changed, false);  // music

    windows.ShowPeqResetWindow(1);
    ASSERT_TRUE(windows.PeqReset().isVisible());
    EXPECT_EQ(windows.PeqReset().windowTitle(), main.GetText(QStringLiteral("SID_PEQRST")));
    EXPECT_EQ(windows.PeqReset().Question(), main.GetText(QStringLiteral("SID_PEQRST_RESET")));
    windows.PeqReset().PressOk();

    EXPECT_FALSE(windows.PeqReset().isVisible());
    EXPECT_EQ(model.GetPeqBand(1, 2), LUnitControl::GetDefaultPeqBand(1, 2)) << "the music equaliser is reset";
    EXPECT_EQ(model.GetPeqBand(0, 2), changed) << "the microphone's is not";
}

TEST_F(ConfirmWindows, PeqResetCancelChangesNothing) {
    LUnitControl& model = main.UnitControl();
    const BandSlot changed{10, 200, 30, 0};
    model.SetPeqBand(1, 0, changed, false);
    windows.ShowPeqResetWindow(1);
    windows.PeqReset().PressCancel();
    EXPECT_FALSE(windows.PeqReset().isVisible());
    EXPECT_EQ(model.GetPeqBand(1, 0), changed);
}

TEST_F(ConfirmWindows, MessageListStartsWithItsLineAndClears) {
    EXPECT_EQ(windows.Memo().windowTitle(), QStringLiteral("Message List"));
    EXPECT_EQ(windows.Memo().Text(), QStringLiteral("Memo"));
    windows.Memo().ClearClick();
    EXPECT_TRUE(windows.Memo().Text().isEmpty());
    EXPECT_FALSE(windows.Memo().isVisible()) << "nothing in the program shows it";
}

}  // namespace
}  // namespace qv8
