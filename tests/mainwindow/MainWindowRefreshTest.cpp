// The refresh of every control from the model, the curves it draws, and the
// compressor bridge. A recorder stands in for the send operation the model
// reaches: nothing may be sent while controls are filled.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/CompressorWindowFill.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

// Records every command the model hands to the main window's send path,
// with the window's own no-send flag.
class SendRecorder : public CommandSink {
public:
    // Keeps a reference to the window, which must therefore outlive the recorder.
    explicit SendRecorder(const TfmMain& window) : FWindow(window) {}
    // Passes on the window's real flag, so the model decides about sending just as it does with
    // the window itself as its sink.
    bool NoSend() const override { return FWindow.NoSend(); }
    std::uint8_t DeviceId() const override { return 0; }
    // Both send operations write to the same list. An empty list thus proves that neither was
    // used, and a filled one keeps the order of the calls.
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t) override { Sent.push_back(cmd); }
    void SendMute(const LCmd& cmd, std::uint8_t, std::uint8_t) override { Sent.push_back(cmd); }
    std::vector<LCmd> Sent;

private:
    const TfmMain& FWindow;
};

class CompressorWindowRecorder : public CompressorWindowFill {
public:
    // Names the channel whose words the refresh is to show; the compressor test stores its words
    // in channel 3 to match.
    int GetChannel() const override { return 3; }
    void SetChannel(int) override {}
    void SetLed(bool) override {}
    void ShowModal() override {}
    void SetFilling(int filling) override { Filling.push_back(filling); }
    void ShowCompressor(const CompressorWords& words) override {
        Shown.push_back(words);
        // Notes the state at the moment of the call, which the finished list of flags could not
        // tell. The check for an empty list comes first because back() on an empty vector is
        // undefined.
        FilledWhileShown = !Filling.empty() && Filling.back() == 1;
    }
    std::vector<int> Filling;
    std::vector<CompressorWords> Shown;
    bool FilledWhileShown = false;
};

class Refresh : public ::testing::Test {
protected:
    // Replaces the window as the receiver of the model's commands. The destructor puts the window
    // back, because the recorder is destroyed before the window and the model would otherwise be
    // left with a pointer to it.
    Refresh() : FRecorder(FWindow) { Model().SetCommandSink(&FRecorder); }
    ~Refresh() override { Model().SetCommandSink(&FWindow); }

    LUnitControl& Model() { return FWindow.UnitControl(); }
    // Changes the model without anything reaching the recorder.
    template <typename F>
    void Craft(F&& change) {
        // The model's setters may send, so the flag is up while they run. Clearing the list
        // afterwards also drops records from earlier steps, and each check starts from nothing.
        FWindow.SetNoSend(true);
        change(Model());
        FWindow.SetNoSend(false);
        FRecorder.Sent.clear();
    }
    // The callers' frame around the refresh.
    void RefreshAll() {
        // The flag must be up before the first control is filled. The refresh takes it down
        // itself, as a test below shows, so the last line only repeats the state that is already
        // reached.
        FWindow.SetNoSend(true);
        FWindow.RefreshAllControls();
        FWindow.SetNoSend(false);
    }
    // Throws when the name or the class does not fit. GoogleTest's ASSERT macros need a function
    // that returns void, and the exception ends the test with the control's name instead of a null
    // dereference.
    template <typename T>
    T& Get(const char* name) {
        T* control = FWindow.ControlAs<T>(QString::fromLatin1(name));
        if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }
    QString Text(const char* name) { return Get<ValueBox>(name).Text(); }
    int Position(const char* name) { return Get<TrackBar>(name).Position(); }
    bool Down(const char* name) { return Get<TPbBmpButton>(name).Down(); }

    // The order matters: members are constructed from top to bottom, and the recorder is handed a
    // window that already exists.
    TfmMain FWindow;
    SendRecorder FRecorder;
};

TEST_F(Refresh, ACraftedModelShowsInEveryPageWithNothingSent) {
    Craft([](LUnitControl& m) {
        m.SetHighPass(0, BandSlot{0, 169, 0, 10});  // microphone low cut: 977.2 Hz, LK -24
        m.SetHighPass(3, BandSlot{0, 261, 0, 0});   // centre low cut: 8.19 kHz, bypassed
        m.SetLowPass(4, BandSlot{0, 0, 0, 3});      // subwoofer high cut: 19.7 Hz, BW -12
        m.SetGain(3, 90, 0);                        // centre gain word 90: position 0
        m.SetComp(2, CompressorWords{1, 2, 3, 80});
        m.SetWorkingStatus(3);
        // One bit per channel: 0x21 has bits 0 and 5 set, so the microphone and effect views below
        // read BYPASS and the other four stay empty.
        m.SetEqBypassMask(0x21);
        // Any value but 0 has to count as stereo, so a number other than 1 is used. The button
        // bmbEchoMono is down in stereo and up in mono.
        m.SetEchoStereo(5);
        m.SetGain(0, 42, 0);
        m.SetMicGain(2, 55);
        m.SetMicMute(3, 1);
        m.SetLimit(1, 7);
        m.SetPolarity(2, 1, 0);  // main output, left
        m.SetPeqBand(2, 3, BandSlot{150, 200, 50, 1}, false);
    });
    FWindow.Presets().SetPresetNo(16);
    // Puts the box on an entry the model does not hold. A bypassed filter has type 0 and so no
    // slope to show; the refresh must leave the box alone, and it is still on 4 afterwards.
    Get<TPbComboBox>("cmbLowCutSlopOut2").SetItemIndex(4);
    RefreshAll();
    EXPECT_TRUE(FRecorder.Sent.empty());
    EXPECT_FALSE(FWindow.NoSend());

    EXPECT_EQ(Get<TLabel>("lbPstNum").Caption(), QStringLiteral("U16"));
    EXPECT_EQ(Text("cvdLowCutFreqInA"), QStringLiteral(" 977.2Hz"));
    EXPECT_EQ(Get<TPbComboBox>("cmbLowCutSlopInA").Text(), QStringLiteral("LK -24"));
    EXPECT_FALSE(Down("bmbLowCutBypassInA"));
    EXPECT_EQ(Text("cvdLowCutFreqOut2"), QStringLiteral("8.19KHz"));
    EXPECT_TRUE(Down("bmbLowCutBypassOut2"));
    EXPECT_EQ(Get<TPbComboBox>("cmbLowCutSlopOut2").ItemIndex(), 4);
    EXPECT_EQ(Text("cvdHighCutFreqOut3"), QStringLiteral(" 19.7Hz"));
    // The slope list has no entry for type 0, so an entry is one less than its type: type 3 is
    // entry 2.
    EXPECT_EQ(Get<TPbComboBox>("cmbHighCutSlopOut3").ItemIndex(), 2);
    EXPECT_EQ(Position("isGainOut2"), 0);
    EXPECT_EQ(Position("isGainBackupOut2"), 0);
    // The slider runs from -80 to 40 and the stored word from 0 upwards, so the position is the
    // word less 80: word 80 gives 0 and the text +0.0dB.
    EXPECT_EQ(Position("isCompThresholdOut1"), 0);
    EXPECT_EQ(Position("isCompThresholdBackupOut1"), 0);
    EXPECT_EQ(Text("cvdCompThresholdOut1"), QStringLiteral("  +0.0dB"));
    EXPECT_EQ(Text("cvdCompThresholdBackupOut1"), QStringLiteral("  +0.0dB"));
    EXPECT_TRUE(Get<TLabel>("lbWorkingStatus").Caption().endsWith(QStringLiteral(" : ")));
    // Status 3 belongs to none of these three menu items, so all must be unchecked and the status
    // caption ends after its colon.
    for (const char* item : {"Memorize", "Forget", "U01"}) EXPECT_FALSE(Get<QAction>(item).isChecked()) << item;

    const char* const views[6] = {"fftDrawInA", "fftDrawInB", "fftDrawOut1", "fftDrawOut2", "fftDrawOut3", "fftDrawOut4"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Get<LMyFFTDraw>(views[c]).Text(), c == 0 || c == 5 ? QStringLiteral("BYPASS") : QString()) << c;

    EXPECT_TRUE(Down("bmbEchoMono"));
    // Stereo: repeat, delay, second repeat, second delay side by side.
    const char* const stereoOrder[] = {"grpEchoGain", "grpEchoRepeat", "grpEchoDelay", "grpEchoRepeat2",
                                       "grpEchoDelay2", "grpEchoDouble"};
    // Each group must end before the next one begins. Comparing neighbours is enough to fix the
    // order of all six.
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(Get<QWidget>(stereoOrder[i - 1]).geometry().right(), Get<QWidget>(stereoOrder[i]).x())
            << stereoOrder[i];
    EXPECT_FALSE(Get<QWidget>("grpEchoRepeat2").isHidden());
    EXPECT_FALSE(Get<QWidget>("grpEchoDelay2").isHidden());

    // The microphone volume is shown as stored, without the offset of 90 that the centre gain has,
    // and on more than one page.
    EXPECT_EQ(Position("isMicVol"), 42);
    EXPECT_EQ(Position("isMicVolExtra"), 42);
    EXPECT_EQ(Position("isGain3InA"), 55);
    EXPECT_TRUE(Down("bmbMute4InA"));
    EXPECT_EQ(Get<TUpDown>("udLimitInB").Position(), 7);
    EXPECT_EQ(Text("cvdLimitInB"), QStringLiteral("  7"));
    EXPECT_EQ(Text("cvdLimitBackupInB"), QStringLiteral("  7"));
    EXPECT_TRUE(Down("bmbPhaseLOut1"));
    EXPECT_TRUE(Down("bmbPhaseLBackupOut1"));
    EXPECT_EQ(Get<TPbBmpButton>("bmbPhaseLBackupOut1").Caption(), Get<TPbBmpButton>("bmbPhaseLOut1").Caption());
    EXPECT_EQ(Get<TPbBmpButton>("bmbPhaseLOut1").Caption(), FWindow.GetText(QStringLiteral("SID_OUT1_INV_ON")));

    // The main output's rows come from the model like every channel's.
    auto& out1 = Get<TMyPEQGain>("peqPeqOut1");
    // Frequency words count thirtieths of an octave around 170, which is 1 kHz: word 200 is 30
    // steps higher, one octave, so 2 kHz. Gain words count tenths of a decibel around 120, so 150
    // is +3.0 dB.
    EXPECT_NEAR(out1.GetFreqValue(3), 1000 * std::pow(2.0, 30 / 30.0), 0.5);
    EXPECT_NEAR(out1.GetGainValue(3), 3.0, 1e-9);
    EXPECT_EQ(out1.GetTypeValue(3), 1);
}

TEST_F(Refresh, PresetSlotZeroShowsTheFactorySlot) {
    FWindow.Presets().SetPresetNo(0);
    RefreshAll();
    EXPECT_EQ(Get<TLabel>("lbPstNum").Caption(), QStringLiteral("F01"));
}

TEST_F(Refresh, TheRefreshClearsTheNoSendFlagItsCallerSet) {
    FWindow.SetNoSend(true);
    // Called without RefreshAll, which would lower the flag itself and hide what is being tested.
    FWindow.RefreshAllControls();
    EXPECT_FALSE(FWindow.NoSend());
    FWindow.SetNoSend(true);
    FWindow.RefreshEffectControls();
    EXPECT_FALSE(FWindow.NoSend());
}

TEST_F(Refresh, AnFbtLevelOrInputWithoutAButtonSkipsOnlyThatControl) {
    Craft([](LUnitControl& m) {
        // Neither value has a button to look up. The other words are chosen because their controls
        // are filled later, so they show that the refresh passes over the gap and carries on.
        m.SetFbt(0, 7);
        m.SetInputSelect(9);
        m.SetMicGain(3, 66);   // after the FBT buttons
        m.SetPreGain(1, 33);   // after the input buttons
        m.SetGain(4, 80, 0);   // on a later page
        m.SetWorkingStatus(1);
    });
    RefreshAll();
    EXPECT_EQ(Position("isGain4InA"), 66);
    EXPECT_EQ(Position("isBgmGain"), 33);
    // Gain word 80 less the offset of 90.
    EXPECT_EQ(Position("isGainOut3"), -10);
    EXPECT_TRUE(Get<QAction>("Forget").isChecked());
    EXPECT_FALSE(FWindow.NoSend());
    EXPECT_TRUE(FRecorder.Sent.empty());
}

TEST_F(Refresh, TheVolumeCurvesEqualTheSumsOfMicrophoneMusicAndEffect) {
    Craft([](LUnitControl& m) {
        m.SetPeqBand(0, 2, BandSlot{200, 150, 40, 0}, false);
        m.SetPeqBand(1, 0, BandSlot{60, 100, 30, 1}, false);
        m.SetPeqBand(5, 4, BandSlot{180, 260, 70, 2}, false);
        m.SetHighPass(0, BandSlot{0, 120, 0, 8});
    });
    RefreshAll();
    // Plots 6 to 8 belong to the volume page and carry in their first slot the sums of plots 0, 1
    // and 5. The comparison is exact, sample by sample, so the sum has to be taken over as it is
    // and not computed in another way.
    EXPECT_EQ(FWindow.PlotAt(6).Filter(0)->Response, FWindow.PlotAt(0).Filter(Plot::kSumSlot)->Response);
    EXPECT_EQ(FWindow.PlotAt(7).Filter(0)->Response, FWindow.PlotAt(1).Filter(Plot::kSumSlot)->Response);
    EXPECT_EQ(FWindow.PlotAt(8).Filter(0)->Response, FWindow.PlotAt(5).Filter(Plot::kSumSlot)->Response);
    // The microphone's sum holds its BW -24 low cut: far below at 20 Hz.
    EXPECT_LT(FWindow.PlotAt(0).Filter(Plot::kSumSlot)->Response[static_cast<std::size_t>(std::lround(GridPosition(20)))],
              -60);
}

TEST_F(Refresh, TheCentreOutputsHighCutIsDrawnFromTheModelLikeTheSubwoofers) {
    Craft([](LUnitControl& m) {
        m.SetLowPass(3, BandSlot{0, 150, 0, 8});  // 500 Hz, BW -24
        m.SetLowPass(4, BandSlot{0, 200, 0, 3});
    });
    RefreshAll();
    // GridPosition turns a frequency into a place on the curve's grid, which may fall between two
    // samples; rounding picks the nearest one as the index.
    const std::size_t at4k = static_cast<std::size_t>(std::lround(GridPosition(4000)));
    EXPECT_LT(FWindow.PlotAt(3).Filter(Plot::kHighCutSlot)->Response[at4k], -60);
    EXPECT_LT(FWindow.PlotAt(3).Filter(Plot::kSumSlot)->Response[at4k], -60);
    // Word 200 is 2 kHz, so 4 kHz is one octave above the corner. A BW -12 filter is down by about
    // 12 dB there, well past the limit of -3.
    EXPECT_LT(FWindow.PlotAt(4).Filter(Plot::kHighCutSlot)->Response[at4k], -3);
}

TEST_F(Refresh, ABypassedBandIsFlatWithItsHandleAtItsGain) {
    const BandSlot boost{180, 170, 35, 0};  // +6 dB at 1 kHz
    Craft([&](LUnitControl& m) { m.SetPeqBand(0, 0, boost, false); });
    RefreshAll();
    // Remembers where the handle stands while the band is active; the same band, now bypassed,
    // must put it at the same point.
    const QPoint active = Get<LMyFFTDraw>("fftDrawInA").GetBlockPos(0);
    EXPECT_GT(FWindow.PlotAt(0).Filter(0)->Response[2625], 5.9);
    Craft([&](LUnitControl& m) { m.SetPeqBand(0, 0, boost, true); });
    RefreshAll();
    // Compares with exactly 0.0: a bypassed band adds nothing at all, not merely something small.
    for (double v : FWindow.PlotAt(0).Filter(0)->Response) ASSERT_EQ(v, 0.0);
    EXPECT_EQ(Get<LMyFFTDraw>("fftDrawInA").GetBlockPos(0), active);
}

TEST_F(Refresh, OutOfRangeWordsAreClampedAndDrawNoInfiniteCurves) {
    Craft([](LUnitControl& m) {
        m.SetPeqBand(3, 0, BandSlot{0xFFFF, 0xFFFF, 0xFF, 0xFF}, false);
        m.SetHighPass(3, BandSlot{0, 0xFFFF, 0, 0x7F});
        m.SetLowPass(3, BandSlot{0, 400, 0, 0xF0});
    });
    RefreshAll();
    // The word 0xFFFF is held at 300, the top of the range: 130 steps above 1 kHz, or 1000 *
    // 2^(130/30), about 20.16 kHz.
    EXPECT_EQ(Text("cvdLowCutFreqOut2"), QStringLiteral("20.16KHz"));
    // Type 0x7F matches no slope, so the box shows no entry. It is not 0 either, so the filter
    // does not count as bypassed.
    EXPECT_EQ(Get<TPbComboBox>("cmbLowCutSlopOut2").ItemIndex(), -1);
    EXPECT_FALSE(Down("bmbLowCutBypassOut2"));
    for (int slot : {0, Plot::kLowCutSlot, Plot::kHighCutSlot, Plot::kSumSlot})
        for (double v : FWindow.PlotAt(3).Filter(slot)->Response) ASSERT_TRUE(std::isfinite(v)) << slot;
    auto& panel = Get<TMyPEQGain>("peqPeqOut2");
    // The gain word is held at 240, which is (240 - 120) / 10 = +12 dB.
    EXPECT_NEAR(panel.GetGainValue(0), 12.0, 1e-9);
}

TEST_F(Refresh, TheEffectRefreshShowsTheEffectChannelAndItsVolumeCurve) {
    Craft([](LUnitControl& m) {
        m.SetEchoStereo(1);
        m.SetPeqBand(0, 0, BandSlot{200, 150, 40, 0}, false);
    });
    RefreshAll();
    // Taken after a full refresh, as the state the effect refresh must not touch. The microphone
    // band is then changed in the model too, so a refresh that reached too far would alter this
    // curve.
    const auto micSum = FWindow.PlotAt(6).Filter(0)->Response;
    Craft([](LUnitControl& m) {
        m.SetEchoStereo(0);
        m.SetEchoDouble(33);
        m.SetEchoDelay(120);
        m.SetPolarity(5, 1, 0);
        m.SetGain(5, 64, 0);
        m.SetPeqBand(5, 1, BandSlot{60, 200, 50, 0}, false);
        m.SetPeqBand(0, 0, BandSlot{120, 150, 40, 0}, false);  // not the effect page's
    });
    // Called with the no-send flag down, unlike the full refresh, and still nothing may reach the
    // recorder.
    FWindow.RefreshEffectControls();
    EXPECT_TRUE(FRecorder.Sent.empty());
    EXPECT_FALSE(FWindow.NoSend());
    EXPECT_FALSE(Down("bmbEchoMono"));
    // Mono: the one pair spread over the places of both.
    EXPECT_LT(Get<QWidget>("grpEchoGain").geometry().right(), Get<QWidget>("grpEchoRepeat").x());
    EXPECT_LT(Get<QWidget>("grpEchoRepeat").geometry().right(), Get<QWidget>("grpEchoDelay").x());
    EXPECT_LT(Get<QWidget>("grpEchoDelay").geometry().right(), Get<QWidget>("grpEchoDouble").x());
    EXPECT_GT(Get<QWidget>("grpEchoDelay").x(), Get<QWidget>("grpEchoRepeat2").x())
        << "the delay moves into the second pair's place";
    EXPECT_TRUE(Get<QWidget>("grpEchoRepeat2").isHidden());
    EXPECT_EQ(Position("isEchoDouble"), 33);
    EXPECT_EQ(Position("isEchoDelay"), 120);
    EXPECT_EQ(Get<TPbBmpButton>("bmbEchoInv").Caption(), FWindow.GetText(QStringLiteral("SID_MIC_INV_ON")));
    EXPECT_EQ(Position("isGainExtraOut4"), 64);
    EXPECT_NEAR(Get<TMyPEQGain>("peqPeqOut4").GetGainValue(1), -6.0, 1e-9);
    EXPECT_EQ(FWindow.PlotAt(8).Filter(0)->Response, FWindow.PlotAt(5).Filter(Plot::kSumSlot)->Response);
    EXPECT_EQ(FWindow.PlotAt(6).Filter(0)->Response, micSum);
}

TEST_F(Refresh, TheCompressorWindowIsFilledWhileItsFillingFlagIsSet) {
    CompressorWindowRecorder window;
    Craft([](LUnitControl& m) { m.SetComp(3, CompressorWords{4, 5, 6, 70}); });
    FWindow.SetCompressorWindow(&window);
    RefreshAll();
    // The recorder is a local object, so the main window must let go of its pointer before the
    // test ends.
    FWindow.SetCompressorWindow(nullptr);
    ASSERT_EQ(window.Shown.size(), 1U);
    EXPECT_EQ(window.Shown[0], (CompressorWords{4, 5, 6, 70}));
    EXPECT_TRUE(window.FilledWhileShown);
    // Exactly one pair: the flag goes up before the words are shown and comes down after them.
    EXPECT_EQ(window.Filling, (std::vector<int>{1, 0}));
}

TEST_F(Refresh, ShowEqBandParamsWritesTheBandTexts) {
    struct Case {
        double q, gain, hz;
        const char *freqText, *gainText, *qText;
    };
    const Case cases[] = {
        {0.4, 0, 1000, "1.00KHz", "+0.0dB", "0.40"},
        {1.26, -0.1, 999, " 999.0Hz", "-0.1dB", "1.26"},
        {0.4, 12, 19.7, " 19.7Hz", "+12.0dB", "0.40"},
    };
    // The cases lie on both sides of 1000 Hz, where the text changes from hertz with one decimal
    // to kilohertz with two. Gains carry their sign, zero included.
    for (const Case& c : cases) {
        FWindow.ShowEqBandParams(0, c.q, c.gain, c.hz);
        EXPECT_EQ(Text("cvdEqFreqInA"), QString::fromLatin1(c.freqText));
        EXPECT_EQ(Text("cvdEqGainInA"), QString::fromLatin1(c.gainText));
        EXPECT_EQ(Text("cvdEqBwInA"), QString::fromLatin1(c.qText));
        // The effect page shows its band texts in labels instead of value boxes, so channel 5
        // takes a path of its own.
        FWindow.ShowEqBandParams(5, c.q, c.gain, c.hz);
        EXPECT_EQ(Get<TLabel>("lbEqFreqOut4").Caption(), QString::fromLatin1(c.freqText));
    }
    EXPECT_FALSE(FWindow.NoSend());
    EXPECT_EQ(FWindow.FindEqFreqEdit(2), FWindow.Control(QStringLiteral("cvdEqFreqOut1")));
}

TEST_F(Refresh, BandSelectionIsClearedThenTheFirstBandSelected) {
    RefreshAll();
    EXPECT_TRUE(Down("bmbEq1InA"));
    EXPECT_EQ(Get<TMyPEQGain>("peqPeqInA").GetNowIndex(), 0);
    FWindow.ResetEqSelection();
    EXPECT_FALSE(Down("bmbEq1InA"));
    EXPECT_FALSE(Down("bmbEq1Out4"));
    // Clearing leaves the read-out at the bottom of the frequency range: word 0 is 170 steps below
    // 1 kHz, about 19.7 Hz.
    EXPECT_EQ(Text("cvdEqFreqOut2"), QStringLiteral(" 19.7Hz"));
}

TEST_F(Refresh, SetCompParamThresholdMovesBothSlidersAndSendsOneFullRecord) {
    Craft([](LUnitControl& m) { m.SetComp(2, CompressorWords{7, 8, 9, 50}); });
    // Parameter 0 is the threshold and comes as a slider position: -80 + 80 gives the word 0,
    // stored last in the record. The other three words must survive, because the command carries
    // all four.
    FWindow.SetCompParam(2, 0, -80);
    EXPECT_EQ(Model().GetComp(2), (CompressorWords{7, 8, 9, 0}));
    EXPECT_EQ(Position("isCompThresholdOut1"), -80);
    EXPECT_EQ(Position("isCompThresholdBackupOut1"), -80);
    ASSERT_EQ(FRecorder.Sent.size(), 1U);
    const LCmd expected = CM_MCS_COMP(0, 2, 7, 8, 9, 0);
    EXPECT_EQ(FRecorder.Sent[0].Command(), expected.Command());
    EXPECT_EQ(FRecorder.Sent[0].Payload(), expected.Payload());
    EXPECT_FALSE(FWindow.NoSend());

    FRecorder.Sent.clear();
    FWindow.SetCompParam(2, 2, 33);
    // Parameter 9 names no word, so the record stays as it was, yet it is still sent; that makes
    // two commands after the clear.
    FWindow.SetCompParam(2, 9, 1);
    EXPECT_EQ(Model().GetComp(2), (CompressorWords{7, 8, 33, 0}));
    EXPECT_EQ(FRecorder.Sent.size(), 2U);
    EXPECT_EQ(Position("isCompThresholdOut1"), -80);
}

// 1,000 seeded random images in eight runs of 125, each run short enough
// for a sanitizer build.
class RandomImages : public Refresh, public ::testing::WithParamInterface<int> {};

TEST_P(RandomImages, RefreshWithoutASendAndReachTheLastPage) {
    // A fixed seed for each parameter, 19 to 26, makes a failing image come back on the next run.
    std::mt19937 random(static_cast<unsigned>(19 + GetParam()));
    // The standard does not allow an 8-bit type for this distribution, hence int and the cast when
    // the byte is stored.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int run = 0; run < 125; ++run) {
        Image image{};
        for (auto& b : image) b = static_cast<std::uint8_t>(byte(random));
        Model().SetImage(image);
        // Runs through the preset numbers 0 to 16, so slot zero comes up among the user slots.
        FWindow.Presets().SetPresetNo(run % 17);
        RefreshAll();
        // Fatal checks stop at the first bad image, and the run number together with the seed
        // identifies it.
        ASSERT_TRUE(FRecorder.Sent.empty()) << run;
        ASSERT_FALSE(FWindow.NoSend()) << run;
        ASSERT_EQ(Down("bmbAllMute"), Model().GetMute(9)) << run;
        const int status = Model().GetWorkingStatus();
        ASSERT_EQ(Get<QAction>("Memorize").isChecked(), status == 0) << run;
        for (int plot = 0; plot < TfmMain::kPlotCount; ++plot)
            for (double v : FWindow.PlotAt(plot).Filter(Plot::kSumSlot)->Response) ASSERT_TRUE(std::isfinite(v)) << run;
    }
}

INSTANTIATE_TEST_SUITE_P(EightSeeds, RandomImages, ::testing::Range(0, 8),
                         [](const auto& tested) { return "Seed" + std::to_string(tested.param); });

// A view shows what a full redraw of it would.
bool ShowsItsCurrentCurves(LMyFFTDraw& view) {
    // A deep copy, since Redraw() paints the view anew and the earlier pixels would be lost. The
    // view is up to date after this function whatever it returns, so a second call on the same
    // view proves nothing.
    const QImage shown = view.Screen().copy();
    view.Redraw();
    return shown == view.Screen();
}

TEST_F(Refresh, ViewsOnScreenAreDrawnAtOnceAndTheOthersWhenTheirPageComesUp) {
    FWindow.show();
    QApplication::processEvents();
    Craft([](LUnitControl& m) {
        m.SetPeqBand(0, 0, BandSlot{200, 120, 40, 0}, false);
        m.SetHighPass(0, BandSlot{0, 60, 0, 8});
    });
    RefreshAll();
    for (LMyFFTDraw* view : FWindow.CurveViews()) EXPECT_TRUE(view->AutoRedraw()) << view->objectName().toStdString();
    // Must come before the click below, while the volume page is still the one on screen.
    EXPECT_TRUE(ShowsItsCurrentCurves(Get<LMyFFTDraw>("fftGainInA"))) << "the volume page is on screen";
    Get<TPbBmpButton>("bmbMenuInA").Click();
    QApplication::processEvents();
    EXPECT_TRUE(ShowsItsCurrentCurves(Get<LMyFFTDraw>("fftDrawInA"))) << "the microphone page came up";
}

TEST_F(Refresh, ScreenshotOfTheSubwooferPageAfterRefreshingAChangedModel) {
    Craft([](LUnitControl& m) {
        m.SetPeqBand(4, 0, BandSlot{200, 120, 40, 0}, false);
        m.SetPeqBand(4, 1, BandSlot{60, 200, 60, 0}, false);
        m.SetPeqBand(4, 2, BandSlot{160, 250, 30, 2}, true);
        m.SetHighPass(4, BandSlot{0, 60, 0, 8});
        m.SetLowPass(4, BandSlot{0, 220, 0, 10});
        m.SetGain(4, 80, 0);
        m.SetComp(4, CompressorWords{1, 2, 3, 100});
        // Bit 4 is the subwoofer's channel, so the picture includes the bypass mark.
        m.SetEqBypassMask(0x10);
    });
    RefreshAll();
    FWindow.show();
    for (const char* s : {"Gain", "InA", "InB", "Out1", "Out2", "Out3", "Out4"}) {
        const bool shown = QString::fromLatin1(s) == QStringLiteral("Out3");
        // Switches the groups directly instead of using the page buttons. The joined string lives
        // until the end of the statement, long enough for its c_str() to be used in the lookup.
        Get<QWidget>((std::string("grpFft") + s).c_str()).setVisible(shown);
        Get<QWidget>((std::string("grpParam") + s).c_str()).setVisible(shown);
    }
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("main-window-screenshots"));
    QDir().mkpath(folder);
    EXPECT_TRUE(FWindow.grab().save(folder + QStringLiteral("/main-window-refreshed-subwoofer.png")));
}

}  // namespace
}  // namespace qv8
