/*
 * Checks the equaliser panel, whose rows each hold a number label, edits for frequency, Q and
 * gain, a type box and a bypass button. The tests drive it both through its setters and through
 * key, mouse and wheel events, then compare the texts, geometry and colours shown with the values
 * read back. Most use the MicPanel fixture, which shows nine rows and counts OnChange calls.
 * Values snap to fixed steps, so the expected numbers are often not the ones put in.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <utility>
#include <vector>

#include "controls/TMyPEQGain.h"
#include "protocol/Constants.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbLabel.h"

namespace qv8 {
namespace {

// The microphone page's panel: 452 x 266, nine rows.
class MicPanel : public ::testing::Test {
protected:
    MicPanel() {
        // The row count is set before the handler is attached, because changing it raises OnChange
        // too. Each test therefore starts with FChanges at zero.
        FPanel.SetChannelNumber(9);
        FPanel.SetOnChange([this](QObject* sender) {
            EXPECT_EQ(sender, &FPanel);
            ++FChanges;
        });
        FPanel.resize(452, 266);
        FPanel.RePaint();
    }

    // Setting the text alone does not commit it; the Return key makes the panel read the edit.
    void Commit(TEdit* edit, const QString& text) {
        edit->SetText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TMyPEQGain FPanel;
    int FChanges = 0;
};

TEST_F(MicPanel, LaysRowsOutInColumnsAndHidesTheRest) {
    for (int r = 0; r < 9; ++r) {
        // Rows are 26 pixels apart, so the ninth starts at 23 + 26 * 8 = 231. The columns follow
        // with gaps of 8 pixels, for example 40 + 76 + 8 = 124, except for the 6 pixels before the
        // bypass button.
        const int top = 23 + 26 * r;
        EXPECT_EQ(FPanel.NumberLabel(r)->geometry(), QRect(12, top, 20, FPanel.NumberLabel(r)->height())) << r;
        EXPECT_EQ(FPanel.FrequencyEdit(r)->geometry().topLeft(), QPoint(40, top - 1));
        EXPECT_EQ(FPanel.QEdit(r)->geometry().left(), 124);
        EXPECT_EQ(FPanel.GainEdit(r)->geometry().left(), 208);
        EXPECT_EQ(FPanel.GainEdit(r)->width(), 76);
        EXPECT_EQ(FPanel.TypeBox(r)->geometry(), QRect(292, top - 1, 84, FPanel.TypeBox(r)->FieldHeight()));
        EXPECT_EQ(FPanel.BypassButton(r)->geometry().left(), 382);
        EXPECT_EQ(FPanel.BypassButton(r)->width(), 62);
        EXPECT_EQ(FPanel.TypeBox(r)->Count(), 5);
    }
    EXPECT_TRUE(FPanel.FrequencyEdit(9)->isHidden());
    // The type box of an unused row is also moved far below the panel's visible area.
    EXPECT_EQ(FPanel.TypeBox(9)->y(), 10000);
    EXPECT_TRUE(FPanel.NumberLabel(49)->isHidden());
}

TEST_F(MicPanel, SetEqParamValueShowsTheRowAndReadsBack) {
    // The third argument is a step, not a Q: step 20 reads back as 1.26 and step 100 as 128.
    FPanel.SetEqParamValue(0, 1000.0, 20, 0.0, 0, false);
    EXPECT_EQ(FPanel.FrequencyEdit(0)->Text(), "1.00KHz");
    EXPECT_EQ(FPanel.QEdit(0)->Text(), "1.26");
    EXPECT_EQ(FPanel.GainEdit(0)->Text(), "0dB");
    EXPECT_EQ(FPanel.TypeBox(0)->Text(), " Peak       ");
    EXPECT_EQ(FPanel.BypassButton(0)->Color(), FPanel.BypassBackColor());
    EXPECT_DOUBLE_EQ(FPanel.GetFreqValue(0), 1000.0);
    EXPECT_DOUBLE_EQ(FPanel.GetQValue(0), 1.26);
    EXPECT_EQ(FChanges, 1);

    FPanel.SetEqParamValue(1, 1000.0, 100, 1.25, 2, true);
    EXPECT_EQ(FPanel.GainEdit(1)->Text(), "1.25dB");
    // The edit shows the gain as given, but the row stores it in tenths: 1.25 becomes 12.5 steps,
    // which rounds down to 12, and reads back as 1.2.
    EXPECT_DOUBLE_EQ(FPanel.GetGainValue(1), 1.2);
    EXPECT_EQ(FPanel.QEdit(1)->Text(), "128.00");
    FPanel.SetFreqValue(1, 20159.0);
    EXPECT_EQ(FPanel.FrequencyEdit(1)->Text(), "20.16KHz");
    EXPECT_EQ(FPanel.BypassButton(1)->Color(), TMyPEQGain::kBypassedColor);
}

TEST(TMyPEQGainSnapping, SetFreqValueRoundsToThreeDigitsThenAwayFromZeroAboveFive) {
    // Position k stands for 1000 * 2^(k / 30) Hz. 1010 Hz lies 0.43 steps above 1000 and stays at
    // 0, while 1015 Hz lies at 0.64 and goes to 1. 1012 Hz, at 0.52, still stays at 0, so this is
    // not plain rounding to the nearest step.
    EXPECT_EQ(TMyPEQGain::SnapFrequencyPosition(1010.0), 0);
    EXPECT_EQ(TMyPEQGain::SnapFrequencyPosition(1015.0), 1);
    EXPECT_EQ(TMyPEQGain::SnapFrequencyPosition(1012.0), 0);
    EXPECT_EQ(TMyPEQGain::SnapFrequencyPosition(980.0), -1);
    // Each exact step must map back to itself, or a value read from the panel and set again would
    // drift. The ends, -170 and 130, are about 19.7 Hz and 20.16 kHz.
    for (int k = -170; k <= 130; ++k)
        EXPECT_EQ(TMyPEQGain::SnapFrequencyPosition(1000.0 * std::pow(2.0, k / 30.0)), k) << k;
    // Zero has no logarithm, so it gets a position far outside the range of steps.
    EXPECT_EQ(TMyPEQGain::SnapFrequencyPosition(0.0), -999);
}

TEST(TMyPEQGainSnapping, SetGainValueTruncatesWhileSetEqParamValueRounds) {
    TMyPEQGain panel;
    panel.SetGainValue(0, 2.37);
    // SetGainValue cuts towards zero: 2.37 is 23.7 steps and becomes 23, and -2.37 becomes -23.
    // RoundGainPosition instead takes 12.6 steps to 13, though exactly 12.5 still goes to 12.
    EXPECT_DOUBLE_EQ(panel.GetGainValue(0), 2.3);
    panel.SetGainValue(0, -2.37);
    EXPECT_DOUBLE_EQ(panel.GetGainValue(0), -2.3);
    EXPECT_EQ(TMyPEQGain::RoundGainPosition(1.25), 12);
    EXPECT_EQ(TMyPEQGain::RoundGainPosition(1.26), 13);
    EXPECT_EQ(TMyPEQGain::RoundGainPosition(-1.26), -13);
}

TEST(TMyPEQGainDisplay, FormatsFrequenciesGainsAndQs) {
    // One step above 1000 Hz is 1023.4 Hz and is shown in KHz with two decimals; one step below is
    // 977.2 Hz and is shown in Hz with one.
    EXPECT_EQ(TMyPEQGain::FrequencyText(1000 * std::pow(2.0, 1 / 30.0)), "1.02KHz");
    EXPECT_EQ(TMyPEQGain::FrequencyText(1000 * std::pow(2.0, -1 / 30.0)), "977.2Hz");
    EXPECT_EQ(TMyPEQGain::FrequencyText(1000 * std::pow(2.0, -170 / 30.0)), "19.7Hz");
    EXPECT_EQ(TMyPEQGain::FrequencyText(1000 * std::pow(2.0, 130 / 30.0)), "20.16KHz");
    EXPECT_EQ(TMyPEQGain::GainText(2.3), "2.3dB");
    EXPECT_EQ(TMyPEQGain::GainText(-12), "-12dB");
    EXPECT_EQ(TMyPEQGain::QText(0.4), "0.40");
    EXPECT_EQ(TMyPEQGain::QText(12.7), "12.70");
}

TEST_F(MicPanel, TypedValuesSnapToTheRowsStepsAndInvalidTextsShowTheValueAgain) {
    struct Case {
        QString Typed;
        QString Shown;
    };
    // The order of this table matters. The rejected texts after "2.5kHz" must bring back its
    // snapped value, 2.52KHz, and not the text typed. 100 Hz lies 99.7 steps below 1000 Hz, so it
    // goes to step -100, which is 99.2 Hz.
    const Case frequencies[] = {{"1k", "1.00KHz"}, {"1kHz", "1.00KHz"}, {"1000", "1.00KHz"}, {"100", "99.2Hz"},
                                {"2.5kHz", "2.52KHz"}, {"abc", "2.52KHz"}, {"1.2.3", "2.52KHz"}, {"0", "2.52KHz"},
                                {"1K5", "2.52KHz"}, {"0.0", "2.52KHz"}};
    for (const Case& c : frequencies) {
        Commit(FPanel.FrequencyEdit(2), c.Typed);
        EXPECT_EQ(FPanel.FrequencyEdit(2)->Text(), c.Shown) << c.Typed.toStdString();
    }
    // The caret ends up behind the seven characters of "2.52KHz".
    EXPECT_EQ(FPanel.FrequencyEdit(2)->SelStart(), 7);
    EXPECT_NEAR(FPanel.GetFreqValue(2), 2519.8, 0.1);

    // 3.45 is cut to 3.4 and -20 is held at the lower limit of -12. In "1,5" the comma ends the
    // number, which leaves 1.
    const Case gains[] = {{"3.45dB", "3.4dB"}, {"-20", "-12dB"}, {"1,5", "1dB"}, {"1.", "1dB"}};
    for (const Case& c : gains) {
        Commit(FPanel.GainEdit(2), c.Typed);
        EXPECT_EQ(FPanel.GainEdit(2)->Text(), c.Shown) << c.Typed.toStdString();
    }
    const Case qs[] = {{"1", "1.00"}, {"200", "128.00"}, {"0.1", "0.40"}, {"x", "0.40"}};
    for (const Case& c : qs) {
        Commit(FPanel.QEdit(2), c.Typed);
        EXPECT_EQ(FPanel.QEdit(2)->Text(), c.Shown) << c.Typed.toStdString();
    }
    EXPECT_EQ(FPanel.GetNowIndex(), 2);
    // Each commit raises one change, including those whose text is rejected: 10 + 4 + 4 = 18.
    EXPECT_EQ(FChanges, 18);
}

TEST_F(MicPanel, EnterThenLeavingTheEditRaisesOnChangeTwice) {
    Commit(FPanel.FrequencyEdit(3), "500");
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(FPanel.FrequencyEdit(3), &focusOut);
    QCoreApplication::processEvents();  // the edit's exit runs once the focus change is over
    // Return raises the first change and leaving the edit the second, even though the text was not
    // altered in between.
    EXPECT_EQ(FChanges, 2);
    EXPECT_EQ(FPanel.GetNowIndex(), 3);
}

TEST_F(MicPanel, MousePressInARowMakesItCurrentAndReportsThePanel) {
    QObject* sender = nullptr;
    FPanel.SetOnEditMouseDown([&](QObject* s, TMouseButton, TShiftState, int, int) { sender = s; });
    QTest::mousePress(FPanel.GainEdit(4), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(FPanel.GetNowIndex(), 4);
    // The handler gets the panel as sender, not the edit that was pressed. Selecting a row this
    // way is no change of value, so the counter stays at zero.
    EXPECT_EQ(sender, &FPanel);
    EXPECT_EQ(FChanges, 0);
}

TEST_F(MicPanel, AWheelThatIsHandledChangesNoType) {
    // Type 2 of the five has a neighbour on either side, so a wheel step that got through would be
    // visible in either direction.
    FPanel.SetTypeValue(5, 2);
    QObject* sender = nullptr;
    FPanel.SetOnPeqTypeMouseWheel([&](QObject* s, TShiftState, int, QPoint, bool& handled) {
        sender = s;
        handled = true;
    });
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(FPanel.TypeBox(5), &wheel);
    // Here the sender is the type box itself, unlike the mouse handler, which receives the panel.
    EXPECT_EQ(sender, FPanel.TypeBox(5));
    EXPECT_EQ(FPanel.GetTypeValue(5), 2);
}

TEST_F(MicPanel, BypassClickTogglesTheRowAndColoursItsButton) {
    // A click also makes its row current and raises one change, so two clicks leave the flag clear
    // and the counter at 2.
    FPanel.BypassButton(6)->Click();
    EXPECT_TRUE(FPanel.GetBypassValue(6));
    EXPECT_EQ(FPanel.BypassButton(6)->Color(), TMyPEQGain::kBypassedColor);
    EXPECT_EQ(FPanel.GetNowIndex(), 6);
    FPanel.BypassButton(6)->Click();
    EXPECT_FALSE(FPanel.GetBypassValue(6));
    EXPECT_EQ(FPanel.BypassButton(6)->Color(), FPanel.BypassBackColor());
    EXPECT_EQ(FChanges, 2);
}

TEST_F(MicPanel, ALaterLayoutKeepsEachRowsType) {
    FPanel.SetEqParamValue(0, 1000.0, 20, 0.0, 2, false);
    FPanel.SetTypeValue(1, 4);
    FPanel.resize(460, 266);
    // Laying the panel out again must not reset the type boxes; row 2 was never set and stays at
    // type 0.
    FPanel.RePaint();
    EXPECT_EQ(FPanel.GetTypeValue(0), 2);
    EXPECT_EQ(FPanel.GetTypeValue(1), 4);
    EXPECT_EQ(FPanel.GetTypeValue(2), 0);
}

TEST_F(MicPanel, HighlightFollowsTheCurrentRow) {
    FPanel.SetNowIndex(3);
    EXPECT_EQ(FPanel.GainEdit(3)->FontColor(), TMyPEQGain::kHighlightColor);
    // A negative index takes the highlight away but does not become the current row, so
    // GetNowIndex still answers 3.
    FPanel.SetNowIndex(-1);
    EXPECT_NE(FPanel.GainEdit(3)->FontColor(), TMyPEQGain::kHighlightColor);
    EXPECT_EQ(FPanel.GetNowIndex(), 3);
    // Index 9 is the tenth row, one past the nine in use, so the colour is not applied.
    FPanel.SetColor(9, 0x123456);
    EXPECT_NE(FPanel.GainEdit(9)->FontColor(), 0x123456u);
}

TEST(TMyPEQGain, ChannelNumberIsHeldAtFiftyAndBelowOneShowsNoRow) {
    TMyPEQGain panel;
    int changes = 0;
    panel.SetOnChange([&](QObject*) { ++changes; });
    // The limit applies before the value is stored, so 60 reads back as 50. Each of the three
    // calls raises one change, including the one with 0.
    panel.SetChannelNumber(60);
    EXPECT_EQ(panel.GetChannelNumber(), 50);
    EXPECT_EQ(changes, 1);
    panel.SetChannelNumber(0);
    EXPECT_EQ(changes, 2);
    panel.resize(452, 266);
    panel.RePaint();
    for (int r = 0; r < TMyPEQGain::kMaxRows; ++r) EXPECT_TRUE(panel.FrequencyEdit(r)->isHidden()) << r;
    panel.SetChannelNumber(60);
    EXPECT_EQ(panel.GetChannelNumber(), 50);
    EXPECT_EQ(changes, 3);
}

TEST(TMyPEQGain, OutOfRangeBytesAndRowsAreHeldAtTheirLimits) {
    TMyPEQGain panel;
    // Steps above 100 are held at 100, which is a Q of 128.
    panel.SetQValue(0, 200);
    EXPECT_DOUBLE_EQ(panel.GetQValue(0), 128.0);
    EXPECT_EQ(panel.QEdit(0)->Text(), "128.00");
    panel.SetTypeValue(0, 9);
    // Only types 0 to 4 exist; any other leaves the row without a selection, which reads as -1.
    EXPECT_EQ(panel.GetTypeValue(0), -1);
    // Valid rows are 0 to 49. The setters must do nothing for rows outside, and the getter answers
    // -1.
    panel.SetFreqValue(50, 1000.0);
    panel.SetEqParamValue(-1, 1000.0, 0, 0, 0, false);
    EXPECT_EQ(panel.GetTypeValue(50), -1);
    // Rows past the colour table continue its cycle.
    EXPECT_EQ(panel.NumberLabel(42)->Font().Color(), kBandColours[0]);
    // With the colours repeating after 42 rows, row 49 takes entry 49 - 42 = 7.
    EXPECT_EQ(panel.NumberLabel(49)->Font().Color(), kBandColours[7]);
}

TEST(TMyPEQGain, BypassWithoutOnChangeStoresTheFlagOnly) {
    TMyPEQGain panel;
    const TColor before = panel.BypassButton(0)->Color();
    panel.SetBypassValue(0, true);
    EXPECT_TRUE(panel.GetBypassValue(0));
    // The setter leaves the button's colour alone when no OnChange is attached, so the flag and
    // the colour can differ in that state.
    EXPECT_EQ(panel.BypassButton(0)->Color(), before);
}

TEST(TMyPEQGain, ChangeLanguageRenamesTheTypesAndKeepsTheSelection) {
    TMyPEQGain panel;
    panel.SetChannelNumber(2);
    panel.SetTypeValue(1, 3);
    panel.SetEqTypeString("Spitze", 0);
    panel.SetEqTypeString("Tiefpass", 3);
    panel.SetBypassString("AUS");
    panel.ChangeLanguage();
    // The selection is kept as an index: type 3 stays selected and only its text changes to the
    // new name.
    EXPECT_EQ(panel.TypeBox(1)->Text(), "Tiefpass");
    EXPECT_EQ(panel.GetTypeValue(1), 3);
    EXPECT_EQ(panel.BypassButton(0)->Caption(), "AUS");
}

// A row's edits, type box and bypass button are as tall as the panel's font
// makes them, whatever the row height, and so stay inside their row.
TEST_F(MicPanel, RowControlsTakeThePanelsFontAndFitTheirRow) {
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetSize(8);
    FPanel.SetFont(font);
    // A control is the text height plus 8 pixels tall. The check that follows ensures that this
    // fits the 26-pixel row distance; otherwise neighbouring rows would overlap.
    const int fieldHeight = TextMetricsOf(font).Height + 8;
    ASSERT_LE(fieldHeight, 26);
    for (int r = 0; r < 9; ++r) {
        const int top = 23 + 26 * r;
        EXPECT_EQ(FPanel.FrequencyEdit(r)->geometry(), QRect(40, top - 1, 76, fieldHeight)) << r;
        EXPECT_EQ(FPanel.QEdit(r)->geometry(), QRect(124, top - 1, 76, fieldHeight));
        EXPECT_EQ(FPanel.GainEdit(r)->geometry(), QRect(208, top - 1, 76, fieldHeight));
        EXPECT_EQ(FPanel.TypeBox(r)->geometry(), QRect(292, top - 1, 84, fieldHeight));
        EXPECT_EQ(FPanel.BypassButton(r)->geometry(), QRect(382, top - 1, 62, fieldHeight));
        EXPECT_EQ(FPanel.TypeBox(r)->font(), ToQFont(font));
        EXPECT_EQ(FPanel.GainEdit(r)->font(), ToQFont(font));
    }

    // The band number, in its own larger font, is as tall as its text.
    const int numberHeight = FPanel.NumberLabel(0)->height();
    EXPECT_EQ(numberHeight, TextMetricsOf(FPanel.NumberLabel(0)->Font()).Height);
    // The label and the edit differ in height and their centres fall on whole pixels, so a
    // difference of up to 2 is accepted.
    EXPECT_NEAR(FPanel.NumberLabel(0)->geometry().center().y(), FPanel.GainEdit(0)->geometry().center().y(), 2);

    // A larger font makes the controls taller where they stand.
    font.SetSize(12);
    // No RePaint follows: setting the font must itself resize the controls. Their top edges and
    // columns stay where they were.
    FPanel.SetFont(font);
    const int largerHeight = TextMetricsOf(font).Height + 8;
    EXPECT_GT(largerHeight, fieldHeight);
    EXPECT_EQ(FPanel.FrequencyEdit(4)->geometry(), QRect(40, 23 + 26 * 4 - 1, 76, largerHeight));
    EXPECT_EQ(FPanel.TypeBox(4)->geometry(), QRect(292, 23 + 26 * 4 - 1, 84, largerHeight));
    EXPECT_EQ(FPanel.BypassButton(4)->height(), largerHeight);
}

// Rows are made when first used; one first used late must look exactly as
// if the panel had made it with itself.
TEST(TMyPEQGain, ARowFirstUsedLateIsTheRowThePanelWouldHaveMade) {
    TMyPEQGain early;
    TMyPEQGain late;
    early.NumberLabel(TMyPEQGain::kMaxRows - 1);  // every row made at once
    // Both panels go through the same calls in the same order, so a difference found later can
    // only come from when a row was made.
    auto history = [](TMyPEQGain& panel) {
        TFont font = panel.Font();
        font.SetHeight(-13);
        panel.SetFont(font);
        panel.SetChannelNumber(5);
        panel.SetEditBackColor(clWhite);
        panel.resize(452, 266);
        panel.RePaint();
        panel.SetEqTypeString(QStringLiteral("Peaking"), 0);
        panel.SetBypassString(QStringLiteral("OFF"));
        panel.ChangeLanguage();
        // Both panels have to be shown, because isVisible is false for any child of a hidden
        // parent and would then say nothing about a row.
        panel.show();
    };
    history(early);
    history(late);
    auto expectSameRow = [&](int row, const char* when) {
        // The accessors in this list are what makes a missing row, so in late some rows come into
        // being here, after the whole history.
        const std::vector<std::pair<QWidget*, QWidget*>> controls = {
            {early.NumberLabel(row), late.NumberLabel(row)}, {early.FrequencyEdit(row), late.FrequencyEdit(row)},
            {early.QEdit(row), late.QEdit(row)},             {early.GainEdit(row), late.GainEdit(row)},
            {early.TypeBox(row), late.TypeBox(row)},         {early.BypassButton(row), late.BypassButton(row)}};
        for (const auto& [a, b] : controls) {
            // The class name tells which of the six controls differs.
            EXPECT_EQ(a->geometry(), b->geometry()) << when << " row " << row << " " << a->metaObject()->className();
            EXPECT_EQ(a->isHidden(), b->isHidden()) << when << " row " << row << " " << a->metaObject()->className();
            EXPECT_EQ(a->isVisible(), b->isVisible()) << when << " row " << row;
            EXPECT_EQ(a->font(), b->font()) << when << " row " << row << " " << a->metaObject()->className();
        }
        EXPECT_EQ(early.FrequencyEdit(row)->Text(), late.FrequencyEdit(row)->Text()) << when << " row " << row;
        EXPECT_EQ(early.TypeBox(row)->Items(), late.TypeBox(row)->Items()) << when << " row " << row;
        EXPECT_EQ(early.GetTypeValue(row), late.GetTypeValue(row)) << when << " row " << row;
        EXPECT_EQ(early.BypassButton(row)->Caption(), late.BypassButton(row)->Caption()) << when << " row " << row;
        EXPECT_EQ(early.NumberLabel(row)->Font(), late.NumberLabel(row)->Font()) << when << " row " << row;
    };
    // Rows 0 and 4 are shown, 5 is the first one hidden. Row 49 comes last because asking for it
    // makes every row, which would leave none to be made late.
    for (const int row : {0, 4, 5, 20, 49}) expectSameRow(row, "shown five");
    // By now all rows exist in both panels, so this round checks that they follow later changes
    // alike. Row 29 is the last one shown and row 30 the first one hidden, while row 5 has changed
    // from hidden to shown.
    early.SetChannelNumber(30);
    late.SetChannelNumber(30);
    early.resize(600, 700);
    late.resize(600, 700);
    early.RePaint();
    late.RePaint();
    for (const int row : {4, 5, 29, 30, 49}) expectSameRow(row, "shown thirty");
}

}  // namespace
}  // namespace qv8
