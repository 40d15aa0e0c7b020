/*
 * Drives the test-signal window by mouse clicks and list choices and checks the commands that
 * reach a recording sink. The fixture empties the sink once the window is shown, so each test sees
 * only what its own steps send. Checks look either at the raw mode and frequency payload or at
 * whole frames rebuilt from what was recorded.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "../support/RecordingSink.h"
#include "dialogs/TfmTestSignal.h"
#include "protocol/LCmd.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

// The test-signal window over a recording sink (device address 1).
class TestSignalWindow : public ::testing::Test {
protected:
    // Clearing comes after the show, so anything sent while the window opens is left out of the
    // counts.
    void SetUp() override {
        window.show();
        sink.Clear();
    }

    void ClickMode(int mode) { QTest::mouseClick(window.ModeButton(mode), Qt::LeftButton); }
    // As the user picks an item of the list.
    void ChooseFrequency(int index) {
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand. The index is set first, so a handler that reads the list finds the new item.
        window.FrequencyList()->setCurrentIndex(index);
        emit window.FrequencyList()->activated(index);
    }
    std::vector<Bytes> Frames() const {
        std::vector<Bytes> frames;
        for (const auto& sent : sink.sent) {
            EXPECT_EQ(sent.noMerge, kNoMerge);
            // The length byte counts the code and the payload: a payload of 3 and 17 gives 3. The
            // check byte is added last because it covers the whole frame before it.
            Bytes frame{0x10, 0x02, 0x00, sent.address, static_cast<std::uint8_t>(sent.payload.size() + 1), sent.code};
            frame.insert(frame.end(), sent.payload.begin(), sent.payload.end());
            frame.insert(frame.end(), {0x10, 0x03});
            frame.push_back(FrameCheck(frame.data(), frame.size()));
            frames.push_back(frame);
        }
        return frames;
    }

    // Declared before the window, which is built on it and must be destroyed first.
    test::RecordingSink sink;
    TfmTest window{sink};
};

TEST_F(TestSignalWindow, StartsOnTheAnalogInputWithTheThirtyOneFrequencies) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Input Signal Select"));
    EXPECT_TRUE(window.ModeButton(TfmTest::AnalogIn)->isChecked());
    EXPECT_EQ(window.FrequencyList()->count(), 31);
    EXPECT_EQ(window.FrequencyList()->itemText(17), QStringLiteral("1KHz"));
    EXPECT_EQ(window.FrequencyList()->itemText(30), QStringLiteral("20KHz"));
    EXPECT_EQ(window.FrequencyList()->ItemIndex(), 0);
    // The Tag of each button is its mode number, the first payload byte in the tests below.
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(window.ModeButton(mode)->property("Tag").toInt(), mode);
}

TEST_F(TestSignalWindow, ChoosingAFrequencySelectsTheSineAndSendsItsMode) {
    ChooseFrequency(17);
    // Length 3, code 0x39 (57), mode 3, frequency index 0x11 (17), then the closing pair. The
    // final 0x28 is the exclusive or of the ten bytes before it.
    const Bytes sine1k{0x10, 0x02, 0x00, 0x01, 0x03, 0x39, 0x03, 0x11, 0x10, 0x03, 0x28};
    EXPECT_EQ(Frames(), (std::vector<Bytes>{sine1k, sine1k})) << "once as the sine button is selected, once from the list";
    EXPECT_TRUE(window.ModeButton(TfmTest::SineWave)->isChecked());
    EXPECT_FALSE(window.ModeButton(TfmTest::AnalogIn)->isChecked());

    sink.Clear();
    ChooseFrequency(20);
    ASSERT_EQ(sink.sent.size(), 1u) << "the sine button is selected already";
    EXPECT_EQ(sink.sent[0].code, 57);
    EXPECT_EQ(sink.sent[0].payload, (Bytes{3, 20}));
}

TEST_F(TestSignalWindow, AModeButtonSendsItsModeWithTheChosenFrequency) {
    ChooseFrequency(17);
    sink.Clear();
    ClickMode(TfmTest::PinkNoise);
    ASSERT_EQ(sink.sent.size(), 1u);
    // The frequency index goes out with a noise mode as well, so 17 stays in the payload after the
    // sine is left.
    EXPECT_EQ(sink.sent[0].payload, (Bytes{1, 17}));
    EXPECT_TRUE(window.ModeButton(TfmTest::PinkNoise)->isChecked());
    ClickMode(TfmTest::AnalogIn);
    EXPECT_EQ(sink.sent.back().payload, (Bytes{0, 17}));
}

TEST_F(TestSignalWindow, ShowingAndClosingSendNothingAndKeepTheChoice) {
    ClickMode(TfmTest::WhiteNoise);
    sink.Clear();
    window.findChild<TPbBmpButton*>(QStringLiteral("bnExit"))->Click();
    EXPECT_FALSE(window.isVisible());
    window.show();
    // Checked after both the close and the second show, so a command from either one fails the
    // test.
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(window.ModeButton(TfmTest::WhiteNoise)->isChecked());
}

// A picture of the window for a person to look at.
TEST_F(TestSignalWindow, Screenshot) {
    ChooseFrequency(17);
    // Saving returns false when the picture cannot be written, for example when the folder is
    // missing, and the test then fails.
    EXPECT_TRUE(window.grab().save(QStringLiteral(QV8_SCREENSHOT_DIR) + QStringLiteral("/test-signal-window.png")));
}

}  // namespace
}  // namespace qv8
