/*
 * Drives a fifteen-row equaliser panel that is never shown, through typed text, setters and spin
 * buttons, and compares the displayed text, the value kept and the number of change notifications.
 * The fixture is built afresh for each test, so that number starts at zero. The frequency cases
 * rest on a grid that fits thirty steps to the octave around 1 kHz.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/TMyPEQ.h"
#include "protocol/Constants.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdUpDown.h"

namespace qv8 {
namespace {

class SinglePrecisionPanel : public ::testing::Test {
protected:
    SinglePrecisionPanel() {
        FPanel.SetOnChange([this](QObject* sender) {
            EXPECT_EQ(sender, &FPanel);
            ++FChanges;
        });
    }

    void Commit(TEdit* edit, const QString& text) {
        edit->SetText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TMyPEQ FPanel;
    int FChanges = 0;
};

TEST_F(SinglePrecisionPanel, FifteenRowsOnTheConstructedSizeUnderTheirTitles) {
    // 490 x 220: column width 81, row height 10.
    EXPECT_EQ(FPanel.Title(0)->geometry(), QRect(8, 15, 20, 10));
    EXPECT_EQ(FPanel.Title(1)->geometry(), QRect(45, 15, 81, 10));
    EXPECT_EQ(FPanel.Title(4)->geometry().left(), 12 * 4 + 3 * 81 + 33);
    EXPECT_EQ(FPanel.Title(2)->Caption(), "Q");
    for (int r = 0; r < TMyPEQ::kMaxRows; ++r) {
        // Rows are 12 apart, 10 for the row and 2 for the gap: row 0 starts at 27 and row 14 at
        // 195, within the height of 220.
        const int top = 10 * (r + 1) + 2 * r + 17;
        EXPECT_EQ(FPanel.NumberLabel(r)->geometry(), QRect(8, top, 20, 8)) << r;
        EXPECT_EQ(FPanel.FrequencyEdit(r)->geometry(), QRect(40, top, 81, 10));
        // Column n starts at 28 + 81n + 12(n + 1), which gives 40, 133, 226, 319 and 412 for
        // frequency, Q, gain, type and bypass.
        EXPECT_EQ(FPanel.QEdit(r)->geometry(), QRect(28 + 81 + 24, top - 1, 81, 10));
        EXPECT_EQ(FPanel.GainEdit(r)->geometry().left(), 28 + 162 + 36);
        EXPECT_EQ(FPanel.FrequencySpin(r)->geometry(), QRect(40 + 81 - 22, top + 2, 20, 9));
        EXPECT_EQ(FPanel.TypeBox(r)->geometry().left(), 28 + 243 + 48);
        EXPECT_EQ(FPanel.BypassBox(r)->geometry(), QRect(28 + 324 + 60, top - 1, 61, 10));
    }
    EXPECT_EQ(FPanel.FrequencyEdit(0)->Text(), "1.00KHz");
    EXPECT_EQ(FPanel.QEdit(0)->Text(), "1.26");
    EXPECT_FLOAT_EQ(FPanel.GetQValue(0), 1.26f);
    EXPECT_EQ(FPanel.TypeBox(0)->Items(), (QStringList{"Peak", "Low Shelf", "High Shelf"}));
    // Ten number colours, repeated.
    EXPECT_EQ(FPanel.NumberLabel(12)->Color(), kBandColours[2]);
}

TEST_F(SinglePrecisionPanel, GainStepsByHalfADecibel) {
    // 3.7 is 7.4 half-decibel steps and becomes 7, which is 3.5. The negative entry mirrors it;
    // rounding downwards would give -4.0.
    Commit(FPanel.GainEdit(1), "3.7");
    EXPECT_EQ(FPanel.GainEdit(1)->Text(), "3.5dB");
    EXPECT_FLOAT_EQ(FPanel.GetGainValue(1), 3.5f);
    Commit(FPanel.GainEdit(1), "-3.7");
    EXPECT_EQ(FPanel.GainEdit(1)->Text(), "-3.5dB");
    // The setter keeps the snapped 3.0 but shows the 3.2 it was given, so here text and value
    // differ.
    FPanel.SetGainValue(1, 3.2f);
    EXPECT_FLOAT_EQ(FPanel.GetGainValue(1), 3.0f);
    EXPECT_EQ(FPanel.GainEdit(1)->Text(), "3.2dB");
    EXPECT_EQ(FChanges, 3);
}

TEST_F(SinglePrecisionPanel, ACommaIsInvalidAndAZeroQTakesTheLowerLimit) {
    FPanel.SetQValue(2, 40);
    EXPECT_EQ(FChanges, 0);
    Commit(FPanel.QEdit(2), "1,5");
    EXPECT_EQ(FPanel.QEdit(2)->Text(), "4.00");
    Commit(FPanel.QEdit(2), "0.0");
    EXPECT_EQ(FPanel.QEdit(2)->Text(), "0.40");
    Commit(FPanel.FrequencyEdit(2), "1,5k");
    EXPECT_EQ(FPanel.FrequencyEdit(2)->Text(), "1.00KHz");
    // 2.5 kHz lies 30 x log2(2.5) = 39.66 steps above 1 kHz, and step 40 is 2.52 kHz.
    Commit(FPanel.FrequencyEdit(2), "2.5k");
    EXPECT_EQ(FPanel.FrequencyEdit(2)->Text(), "2.52KHz");
}

TEST_F(SinglePrecisionPanel, ChannelNumberIsHeldAtFifteenWithoutOnChange) {
    FPanel.SetChannelNumber(20);
    EXPECT_EQ(FPanel.GetChannelNumber(), 15);
    FPanel.SetChannelNumber(4);
    FPanel.resize(490, 200);
    FPanel.RePaint();
    EXPECT_EQ(FChanges, 0);
    // Asks isHidden because isVisible is false for every child of a panel that is not shown. Index
    // 4 is the first row beyond a count of four.
    EXPECT_TRUE(FPanel.FrequencyEdit(4)->isHidden());
    EXPECT_EQ(FPanel.NumberLabel(0)->height(), 18);

    FPanel.SetChannelNumber(0);
    FPanel.resize(490, 210);
    FPanel.RePaint();
    EXPECT_TRUE(FPanel.FrequencyEdit(0)->isHidden());
}

TEST_F(SinglePrecisionPanel, SettingTheBypassToAnotherStateRaisesOnChangeTwice) {
    FPanel.SetBypassValue(3, true);
    EXPECT_TRUE(FPanel.GetBypassValue(3));
    EXPECT_EQ(FChanges, 2);
    FPanel.SetBypassValue(3, true);
    EXPECT_EQ(FChanges, 3);
}

TEST_F(SinglePrecisionPanel, SpinButtonsStepWithinTheirRanges) {
    FPanel.GainSpin(0)->SetPosition(24);
    FPanel.GainSpin(0)->Click(TUDBtnType::btNext);
    EXPECT_EQ(FPanel.GainEdit(0)->Text(), "12dB");
    // One step below 1 kHz is 1000 / 2^(1/30) = 977.2.
    FPanel.FrequencySpin(0)->Click(TUDBtnType::btPrev);
    EXPECT_EQ(FPanel.FrequencyEdit(0)->Text(), "977.2Hz");
    EXPECT_EQ(FChanges, 2);
}

TEST(TMyPEQSnap, WritesTheStepDistanceInFullBeforeLookingAtItsFirstDecimal) {
    // 1010 Hz is 0.43 steps above 1 kHz and goes to 0, 1015 Hz is 0.64 steps and goes to 1, and an
    // octave is 30 steps.
    EXPECT_EQ(TMyPEQ::SnapFrequencyPosition(1010.0f), 0);
    EXPECT_EQ(TMyPEQ::SnapFrequencyPosition(1015.0f), 1);
    EXPECT_EQ(TMyPEQ::SnapFrequencyPosition(2000.0f), 30);
}

}  // namespace
}  // namespace qv8
