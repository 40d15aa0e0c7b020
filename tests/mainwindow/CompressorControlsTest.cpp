// The compressor groups of the output pages and their volume-page twins: the
// threshold sliders and read-outs, and the settings buttons that load the
// compressor window. A recorder stands in for the compressor window.
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/WindowSendRecorder.h"
#include "mainwindow/CompressorWindowFill.h"
#include "mainwindow/DynamicsReadouts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

using test::SentCommand;

// Records what the main window asks of the compressor window, in order, with
// the filling flag at the time the sliders were set.
class CompressorWindowLog : public CompressorWindowFill {
public:
    int GetChannel() const override { return Channel; }
    void SetChannel(int channel) override {
        Channel = channel;
        Calls.push_back("channel " + std::to_string(channel));
    }
    void SetFilling(int filling) override {
        Filling = filling;
        Calls.push_back("filling " + std::to_string(filling));
    }
    void ShowCompressor(const CompressorWords& words) override {
        Shown.push_back(words);
        // Looks at the flag at the moment of the call, so the log itself shows whether the sliders
        // were loaded with filling switched on.
        Calls.push_back(Filling != 0 ? "show while filling" : "show");
    }
    void SetLed(bool lit) override { Calls.push_back(lit ? "led on" : "led off"); }
    void ShowModal() override { Calls.push_back("modal"); }

    int Channel = 2;
    int Filling = 0;
    std::vector<CompressorWords> Shown;
    std::vector<std::string> Calls;
};

class CompressorControls : public ::testing::Test {
protected:
    CompressorControls() { FWindow.SetCompressorWindow(&FCompWindow); }
    // Members are destroyed in reverse order, so FCompWindow goes before FWindow. Detaching it
    // here keeps the main window from holding a dangling pointer while it is torn down.
    ~CompressorControls() override { FWindow.SetCompressorWindow(nullptr); }

    template <typename T>
    T& Get(const QString& name) {
        T* control = FWindow.ControlAs<T>(name);
        // A missing control cannot be returned as a reference. The exception ends the test and
        // names the control.
        if (control == nullptr) throw std::runtime_error("no control " + name.toStdString());
        return *control;
    }
    TrackBar& Slider(const QString& name) { return Get<TrackBar>(name); }
    QString Text(const QString& name) { return Get<ValueBox>(name).Text(); }
    // Changes the model without anything being recorded.
    void Store(int channel, const CompressorWords& words) {
        // The flag ends up off whatever it was before, so calling Store within a no-send stretch
        // would end that stretch.
        FWindow.SetNoSend(true);
        FWindow.UnitControl().SetComp(channel, words);
        FWindow.SetNoSend(false);
    }
    static SentCommand CompFrame(int channel, const CompressorWords& w) {
        // Built with the command class itself: the tests check which channel and words are sent,
        // not the byte layout.
        const CM_MCS_COMP cmd(0, static_cast<std::uint8_t>(channel), w.ratio, w.attack, w.release, w.threshold);
        return {0, cmd.Command(), cmd.Payload()};
    }
    static void ExpectFrames(const std::vector<SentCommand>& sent, const std::vector<SentCommand>& expected) {
        // The size check protects the indexing below. A failed ASSERT leaves this helper, not the
        // calling test.
        ASSERT_EQ(sent.size(), expected.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].code, expected[i].code) << "frame " << i;
            EXPECT_EQ(sent[i].payload, expected[i].payload) << "frame " << i;
        }
    }

    TfmMain FWindow;
    test::WindowSendRecorder FSent{FWindow};
    CompressorWindowLog FCompWindow;
};

TEST(DynamicsReadouts, ReadOutTextsOfTheSlidersAreLocaleFree) {
    // Taken with a locale whose decimal separator is a comma, where present.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // One slider step is half a dB, so -80 reads -40.0 and -1 reads -0.5. The text is padded on
    // the left to eight characters.
    EXPECT_EQ(DynamicsReadouts::ThresholdText(-80), QStringLiteral(" -40.0dB"));
    EXPECT_EQ(DynamicsReadouts::ThresholdText(0), QStringLiteral("  +0.0dB"));
    EXPECT_EQ(DynamicsReadouts::ThresholdText(-1), QStringLiteral("  -0.5dB"));
    EXPECT_EQ(DynamicsReadouts::ThresholdText(40), QStringLiteral(" +20.0dB"));
    EXPECT_EQ(DynamicsReadouts::ThresholdText(-180), QStringLiteral(" -90.0dB"));
    // The locale belongs to the whole process, so it is set back before the remaining checks.
    std::setlocale(LC_ALL, "C");
    // Positions start at zero but times at 1 ms: position 49 reads 50ms and 998 reads 999ms.
    EXPECT_EQ(DynamicsReadouts::MillisecondsText(0), QStringLiteral("  1ms"));
    EXPECT_EQ(DynamicsReadouts::MillisecondsText(49), QStringLiteral(" 50ms"));
    EXPECT_EQ(DynamicsReadouts::MillisecondsText(998), QStringLiteral("999ms"));
    EXPECT_EQ(DynamicsReadouts::RatioText(0, 15), QStringLiteral("1:1.0"));
    EXPECT_EQ(DynamicsReadouts::RatioText(7, 15), QStringLiteral("1:3.0"));
    EXPECT_EQ(DynamicsReadouts::RatioText(14, 15), QStringLiteral("1:20.0"));
    // A position equal to the second argument reads "Limit" instead of a ratio. With 20 as that
    // argument, position 16 is not the limit and has no table entry, so the text is empty.
    EXPECT_EQ(DynamicsReadouts::RatioText(15, 15), QStringLiteral("Limit"));
    EXPECT_EQ(DynamicsReadouts::RatioText(16, 20), QString()) << "past the ratio table";
}

TEST_F(CompressorControls, AThresholdMoveShowsOnBothPagesStoresTheWordAndSendsOnce) {
    struct Case {
        int position;
        const char* text;
        std::uint16_t word;
    };
    // The stored word is the slider position plus 80, which keeps it from going negative: -80
    // gives 0, -1 gives 79 and 40 gives 120.
    const Case cases[] = {{-80, " -40.0dB", 0}, {40, " +20.0dB", 120}, {0, "  +0.0dB", 80}, {-1, "  -0.5dB", 79}};
    Store(2, CompressorWords{3, 4, 5, 80});
    for (const Case& c : cases) {
        FSent.Clear();
        // Output 1 is channel 2 in the model, so a control's number plus one gives its channel.
        Slider(QStringLiteral("isCompThresholdOut1")).SetPosition(c.position);
        EXPECT_EQ(Slider(QStringLiteral("isCompThresholdBackupOut1")).Position(), c.position);
        EXPECT_EQ(Text(QStringLiteral("cvdCompThresholdOut1")), QString::fromLatin1(c.text));
        EXPECT_EQ(Text(QStringLiteral("cvdCompThresholdBackupOut1")), QString::fromLatin1(c.text));
        EXPECT_EQ(FWindow.UnitControl().GetComp(2), (CompressorWords{3, 4, 5, c.word}));
        // Exactly one frame is expected although two sliders moved, so the twin following along
        // must not send a second one. The first three words must come through unchanged.
        ExpectFrames(FSent.sent, {CompFrame(2, CompressorWords{3, 4, 5, c.word})});
        // A no-send flag left on by the move would silence the next edits.
        EXPECT_FALSE(FWindow.NoSend());
    }
}

TEST_F(CompressorControls, TheVolumePageTwinMovesTheCentrePageSlider) {
    Store(3, CompressorWords{1, 2, 3, 80});
    const int mainOutput = Slider(QStringLiteral("isCompThresholdOut1")).Position();
    Slider(QStringLiteral("isCompThresholdBackupOut2")).SetPosition(-20);
    EXPECT_EQ(Slider(QStringLiteral("isCompThresholdOut2")).Position(), -20);
    EXPECT_EQ(Text(QStringLiteral("cvdCompThresholdOut2")), QStringLiteral(" -10.0dB"));
    EXPECT_EQ(Text(QStringLiteral("cvdCompThresholdBackupOut2")), QStringLiteral(" -10.0dB"));
    // Position -20 gives the word -20 + 80 = 60, and output 2 is channel 3.
    ExpectFrames(FSent.sent, {CompFrame(3, CompressorWords{1, 2, 3, 60})});
    EXPECT_EQ(Slider(QStringLiteral("isCompThresholdOut1")).Position(), mainOutput) << "other outputs stay";
}

TEST_F(CompressorControls, AMoveWhileTheWindowFillsOnlyRefreshesItsReadOut) {
    Store(4, CompressorWords{1, 2, 3, 80});
    const int twin = Slider(QStringLiteral("isCompThresholdBackupOut3")).Position();
    FWindow.SetNoSend(true);
    // Position 13 reads as 6.5 dB, but the flag stops the rest: the twin keeps its position and
    // the model keeps 80 instead of taking 93.
    Slider(QStringLiteral("isCompThresholdOut3")).SetPosition(13);
    FWindow.SetNoSend(false);
    EXPECT_EQ(Text(QStringLiteral("cvdCompThresholdOut3")), QStringLiteral("  +6.5dB"));
    EXPECT_EQ(Slider(QStringLiteral("isCompThresholdBackupOut3")).Position(), twin);
    EXPECT_EQ(FWindow.UnitControl().GetComp(4).threshold, 80);
    EXPECT_TRUE(FSent.sent.empty());
}

TEST_F(CompressorControls, ASenderOfAnotherClassChangesNothing) {
    const QString before = Text(QStringLiteral("cvdCompThresholdOut1"));
    // The handlers are called directly, with a read-out for a slider, a slider for a button, and
    // then null. Each call must return without touching the text, the compressor window or the
    // link.
    FWindow.isCompThresholdOut1Change(&Get<ValueBox>(QStringLiteral("cvdCompThresholdOut1")));
    FWindow.bmbCompOut1Click(&Slider(QStringLiteral("isCompThresholdOut1")));
    FWindow.isCompThresholdOut1Change(nullptr);
    EXPECT_EQ(Text(QStringLiteral("cvdCompThresholdOut1")), before);
    EXPECT_TRUE(FCompWindow.Calls.empty());
    EXPECT_TRUE(FSent.sent.empty());
}

TEST_F(CompressorControls, TheSettingsButtonsLoadTheChannelIntoTheWindowAndShowIt) {
    Store(4, CompressorWords{9, 10, 11, 40});
    Get<TPbBmpButton>(QStringLiteral("bmbCompOut3")).Click();
    ASSERT_EQ(FCompWindow.Shown.size(), 1U);
    EXPECT_EQ(FCompWindow.Shown[0], (CompressorWords{9, 10, 11, 40}));
    // The order matters. Filling is on just while the words are loaded, then channel and lamp are
    // set, and the modal call comes last because a modal dialog returns only once it is closed.
    EXPECT_EQ(FCompWindow.Calls, (std::vector<std::string>{"filling 1", "show while filling", "filling 0",
                                                           "channel 4", "led off", "modal"}));

    FCompWindow.Calls.clear();
    Store(3, CompressorWords{1, 2, 3, 4});
    Get<TPbBmpButton>(QStringLiteral("bmbCompBackupOut2")).Click();
    // Calls was cleared but Shown was not, so the words of this second click are the last entry.
    EXPECT_EQ(FCompWindow.Shown.back(), (CompressorWords{1, 2, 3, 4}));
    EXPECT_EQ(FCompWindow.Channel, 3);
    EXPECT_TRUE(FSent.sent.empty()) << "opening sends nothing";
}

TEST_F(CompressorControls, TheLevelMetersLightTheWindowsLampOnlyForItsChannel) {
    // Lamp indexes count outputs from 0 and channel 4 is the third output, so index 2 matches (2 +
    // 2 = 4). Indexes 0 and 1 mean channels 2 and 3 and must leave the window alone.
    FCompWindow.Channel = 4;
    FWindow.SetCompressorLamp(0, true);
    FWindow.SetCompressorLamp(1, true);
    EXPECT_TRUE(FCompWindow.Calls.empty());
    FWindow.SetCompressorLamp(2, true);
    FWindow.SetCompressorLamp(2, false);
    EXPECT_EQ(FCompWindow.Calls, (std::vector<std::string>{"led on", "led off"}));
}

}  // namespace
}  // namespace qv8
