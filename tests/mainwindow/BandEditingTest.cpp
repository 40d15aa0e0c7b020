// Editing equaliser bands from the band buttons, the band sliders, the keys
// of the frequency read-out and the panels, the whole-channel bypass, the
// show-all lamps and the reset of a channel, on the main window with its
// sends recorded.
#include "BandEditSupport.h"

#include <QMouseEvent>

#include <array>
#include <cmath>

#include "protocol/Scales.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

using test::BandEditFixture;
using test::SentFrame;
using test::TickCounter;

constexpr int kPeak = 0;
constexpr int kLowShelf = 1;

class BandEditing : public BandEditFixture {
protected:
    // Puts a whole row as a program would: the panel's change event stores it.
    void SetRow(int page, int row, int freqIndex, int qPosition, int gainIndex, int type, bool bypass = false) {
        Panel(page).SetNowIndex(row);
        // Gain index to dB: 120 is 0 dB and one step is 0.1 dB, so 180 gives (180 - 120) / 10 = +6
        // dB and 60 gives -6 dB. Frequency is converted to Hz, while Q goes in as a slider
        // position.
        Panel(page).SetEqParamValue(row, FreqIndexToHz(freqIndex), qPosition, (gainIndex - 120) / 10.0, type, bypass);
    }
    BandSlot Stored(int page, int row) { return main.UnitControl().GetPeqBand(page, row); }
    std::vector<SentFrame> PeqSent() { return main.Sent(Code::Peq); }
    // Moves a slider to position through another value, so its change event fires.
    void SlideTo(TrackBar& slider, int position) {
        // The detour is Min, or Max when the target is Min itself, so it differs from the target
        // either way. Settling in between applies the detour on its own; otherwise both moves
        // would fall into one timer run.
        slider.SetPosition(position == slider.Min() ? slider.Max() : slider.Min());
        Settle();
        slider.SetPosition(position);
    }
};

// ---- Read-outs ----

struct ReadoutCase {
    const char* slider;
    const char* kind;
    int position;
    const char* text;
};

TEST_F(BandEditing, EverySliderShowsItsReadOutAndStoresTheSelectedBand) {
    const ReadoutCase cases[] = {
        {"isEqFreq", "Freq", 170, "1.00KHz"}, {"isEqFreq", "Freq", 0, " 19.7Hz"}, {"isEqFreq", "Freq", 300, "20.16KHz"},
        {"isEqGain", "Gain", 120, "+0.0dB"},  {"isEqGain", "Gain", 0, "-12.0dB"}, {"isEqGain", "Gain", 119, "-0.1dB"},
        {"isEqBw", "Bw", 16, "1.00"},         {"isEqBw", "Bw", 35, "3.00"},       {"isEqBw", "Bw", 100, "128.00"},
    };
    for (int page : {0, 5}) {  // boxes, and the effect page's labels
        SetRow(page, 1, 150, 20, 130, kPeak);
        ClickBand(page, 1);
        for (const ReadoutCase& c : cases) {
            SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.position) + " page " + std::to_string(page));
            SlideTo(Slider(c.slider, page), c.position);
            // Checked before the timer runs: this text comes from the slider move itself. The same
            // check after Settle covers the text once the band has been stored.
            EXPECT_EQ(ReadoutText(c.kind, page), QString::fromLatin1(c.text));
            Settle();
            const BandSlot band = Stored(page, 1);
            // The first letter of the kind picks the stored field: F is freq, G is gain, and what
            // remains (Bw) is q. All three are stored as slider positions, so they compare
            // directly with c.position.
            const int stored = c.kind[0] == 'F' ? band.freq : c.kind[0] == 'G' ? band.gain : band.q;
            EXPECT_EQ(stored, c.position);
            EXPECT_EQ(ReadoutText(c.kind, page), QString::fromLatin1(c.text)) << "the band is shown again";
        }
    }
}

TEST_F(BandEditing, EveryGainPositionReachesTheModelUnchanged) {
    SetRow(3, 0, 170, 16, 120, kPeak);
    ClickBand(3, 0);
    TrackBar& gain = Slider("isEqGain", 3);
    // Covers the 241 steps from -12.0 to +12.0 dB. The row starts at 120 and the loop at 0, so
    // each set differs from the position before it and fires a change. A step lost to rounding on
    // the way to the model or back would show up as a neighbouring position.
    for (int position = 0; position <= 240; ++position) {
        gain.SetPosition(position);
        Settle();
        ASSERT_EQ(Stored(3, 0).gain, position);
        ASSERT_EQ(gain.Position(), position);
    }
}

TEST_F(BandEditing, TenFrequencyChangesInOnePassSendOneFrameWithTheTenth) {
    SetRow(0, 2, 150, 16, 120, kPeak);
    ClickBand(0, 2);
    TickCounter ticks(Timer("tmEqCurve"));
    main.sent.clear();
    // The event loop does not run between these moves to 101, 102 and so on up to 110, so the
    // timer has no chance to fire. Settle then finds one pending edit, which holds the last
    // position.
    for (int i = 1; i <= 10; ++i) Slider("isEqFreq", 0).SetPosition(100 + i);
    EXPECT_TRUE(PeqSent().empty()) << "the sliders only show; the timer applies";
    EXPECT_EQ(ReadoutText("Freq", 0), PageParts::FrequencyText(110));
    Settle();
    EXPECT_EQ(ticks.ticks, 1);
    const auto frames = PeqSent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Stored(0, 2).freq, 110);
    EXPECT_EQ(Panel(0).GetFreqValue(2), FreqIndexToHz(110));
}

TEST_F(BandEditing, ALeftOverKindOnlyDisarmsTheSliderTimer) {
    SetRow(0, 0, 150, 16, 120, kPeak);
    const BandSlot before = Stored(0, 0);
    main.sent.clear();
    EqSliderEdit stray;
    stray.kind = 3;
    // The handler is called directly with a kind that none of the sliders' edits should match. The
    // band must stay as copied above and no frame may go out.
    main.tmEqCurveTimer(stray);
    EXPECT_EQ(Stored(0, 0), before);
    EXPECT_TRUE(PeqSent().empty());
}

// ---- The Q rule ----

TEST_F(BandEditing, AShelfsQSliderStopsAtThreeWhileAPeakReaches128) {
    SetRow(1, 0, 150, 16, 120, kLowShelf);
    ClickBand(1, 0);
    // Position 80 is pulled back to 35 during the call: slider and read-out already show the limit
    // before Settle lets the timer store it.
    Slider("isEqBw", 1).SetPosition(80);
    EXPECT_EQ(Slider("isEqBw", 1).Position(), 35);
    EXPECT_EQ(ReadoutText("Bw", 1), QStringLiteral("3.00"));
    Settle();
    EXPECT_EQ(Stored(1, 0).q, 35);

    // The same band as a peak has no stop at 35, so position 100 goes through to the model.
    SetRow(1, 0, 150, 16, 120, kPeak);
    ClickBand(1, 0);
    Slider("isEqBw", 1).SetPosition(100);
    EXPECT_EQ(ReadoutText("Bw", 1), QStringLiteral("128.00"));
    Settle();
    EXPECT_EQ(Stored(1, 0).q, 100);
}

TEST_F(BandEditing, TypeChangesSetTheShelfQAndRestoreTheFactoryQ) {
    const int page = 0;
    const int row = 3;
    SetRow(page, row, 150, 60, 120, kPeak);
    ASSERT_EQ(Stored(page, row).q, 60);

    // The change to a shelf replaces the Q instead of clamping it: 60 would clamp to 35, but the
    // stored position becomes 10.
    Panel(page).SetTypeValue(row, kLowShelf);
    EXPECT_EQ(Stored(page, row).q, 10) << "Q 0.71";
    EXPECT_EQ(Stored(page, row).type, kLowShelf);
    EXPECT_DOUBLE_EQ(Panel(page).GetQValue(row), 0.71);

    // SetQValue takes a position while GetQValue returns the Q itself. Position 50 is above the
    // shelf limit, so 35 is stored and reads back as 3.0.
    Panel(page).SetQValue(row, 50);  // typed Q 5 into a shelf that keeps its type
    EXPECT_EQ(Stored(page, row).q, 35);
    EXPECT_DOUBLE_EQ(Panel(page).GetQValue(row), 3.0);

    // Going back to a peak brings back neither the 60 from the start nor the shelf's 35, but the
    // default of this page and row.
    Panel(page).SetTypeValue(row, kPeak);
    EXPECT_EQ(Stored(page, row).q, LUnitControl::GetDefaultPeqBand(page, row).q);
    EXPECT_EQ(Stored(page, row).type, kPeak);
}

TEST_F(BandEditing, ABypassClickIsNeverMergedAndDrawsTheBandFlatWithItsHandleAtItsGain) {
    const int page = 4;
    SetRow(page, 2, 170, 16, 180, kPeak);  // +6 dB at 1 kHz
    main.sent.clear();
    Panel(page).SetBypassValue(2, true);
    auto frames = PeqSent();
    // Stops the test here when nothing was sent, since back() on an empty vector is undefined.
    // Just the last frame is examined, so earlier frames from the same click do not matter.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().noMerge, kNoMerge);
    EXPECT_EQ(main.UnitControl().GetPeqBypass(page, 2), 1);
    const PlotFilter& filter = *main.PlotAt(page).Filter(2);
    for (double value : filter.Response) ASSERT_EQ(value, 0.0);
    // The curve is flat at 0 dB, yet the handle must sit on the row of +6 dB, which is gain index
    // 180. The handle position therefore follows the stored gain and not the drawn response.
    EXPECT_EQ(View(page).GetBlockPos(2).y(), static_cast<int>(View(page).ScreenY(6.0)));

    main.sent.clear();
    Panel(page).SetGainValue(2, 3.0);
    frames = PeqSent();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().noMerge, 0) << "an ordinary edit may be merged";
}

TEST_F(BandEditing, WithTheNoSendFlagARowIsStoredButNeitherSentNorDrawn) {
    const int page = 3;
    SetRow(page, 1, 170, 16, 120, kPeak);
    // Held by value, because the comparison at the end needs the curve as it was before the edit.
    const auto before = main.PlotAt(page).Filter(1)->Response;
    main.sent.clear();
    // The flag is up for this one edit. The recorder notes a command before passing it on, so an
    // empty list means the edit stopped before SendCommand was reached, not somewhere inside the
    // send path. The model still takes the value: 6.0 dB is 120 + 60 = 180.
    main.SetNoSend(true);
    Panel(page).SetNowIndex(1);
    Panel(page).SetGainValue(1, 6.0);
    main.SetNoSend(false);
    EXPECT_EQ(Stored(page, 1).gain, 180);
    EXPECT_TRUE(main.sent.empty());
    EXPECT_EQ(main.PlotAt(page).Filter(1)->Response, before);
}

// ---- Selecting bands ----

struct ButtonCase {
    int page;
    int band;
};

TEST_F(BandEditing, ABandButtonSelectsItsOwnPagesRow) {
    const ButtonCase cases[] = {{0, 8}, {0, 7}, {1, 4}, {2, 3}, {3, 1}, {5, 2}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.page * 100 + c.band);
        // The values are derived from the band number, so a slider loaded from a different row
        // shows up. Band 8 gets frequency 108, Q 28 and gain 108.
        SetRow(c.page, c.band, 100 + c.band, 20 + c.band, 100 + c.band, kPeak);
        // None of the cases uses band 0, so starting from row 0 means the click has to move the
        // selection.
        Panel(c.page).SetNowIndex(0);
        main.sent.clear();
        ClickBand(c.page, c.band);
        EXPECT_EQ(Panel(c.page).GetNowIndex(), c.band);
        EXPECT_EQ(Slider("isEqFreq", c.page).Position(), 100 + c.band);
        EXPECT_EQ(Slider("isEqBw", c.page).Position(), 20 + c.band);
        EXPECT_EQ(Slider("isEqGain", c.page).Position(), 100 + c.band);
        EXPECT_EQ(ReadoutText("Gain", c.page), PageParts::GainText(100 + c.band));
        // Visibility is asked relative to the group, so the result does not depend on the main
        // window being on screen.
        EXPECT_TRUE(OnPage<TLabel>("lbFftParam", c.page)->isVisibleTo(OnPage<QWidget>("grpFft", c.page)));
        // An edit started by loading the sliders would be sent from a timer, so the timers must
        // run out before the empty list means anything.
        Settle();
        EXPECT_TRUE(main.sent.empty()) << "selecting sends nothing";
    }
}

TEST_F(BandEditing, AMouseDownInARowsEditSelectsTheRowAndPutsItsButtonDown) {
    SetRow(0, 6, 123, 45, 99, kPeak);
    // Row 0 is selected and its button is down first, so both the selection and the lowered button
    // have to move to row 6.
    Panel(0).SetNowIndex(0);
    ClickBand(0, 0);
    TEdit* edit = Panel(0).FrequencyEdit(6);
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the checks below need no event loop.
    QCoreApplication::sendEvent(edit, &press);
    EXPECT_EQ(Panel(0).GetNowIndex(), 6);
    EXPECT_TRUE(BandButton(0, 6).Down());
    EXPECT_FALSE(BandButton(0, 0).Down());
    EXPECT_EQ(Slider("isEqFreq", 0).Position(), 123);
    EXPECT_EQ(Slider("isEqBw", 0).Position(), 45);
}

struct KeyCase {
    int key;
    const char* slider;
    int start;
    int expected;
};

TEST_F(BandEditing, KeysOnTheFrequencyReadOutStepTheSelectedBand) {
    // Codes 187 and 189 must step the Q just as VK_ADD and VK_SUBTRACT do. VK_RIGHT at 300 is the
    // clamped case: the slider is at its top and stays there.
    const KeyCase cases[] = {
        {VK_LEFT, "isEqFreq", 150, 149}, {VK_RIGHT, "isEqFreq", 150, 151}, {VK_RIGHT, "isEqFreq", 300, 300},
        {VK_ADD, "isEqBw", 20, 21},       {187, "isEqBw", 20, 21},           {VK_SUBTRACT, "isEqBw", 20, 19},
        {189, "isEqBw", 20, 19},          {VK_UP, "isEqGain", 130, 131},     {VK_DOWN, "isEqGain", 130, 129},
    };
    auto* box = OnPage<ValueBox>("cvdEqFreq", 3);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + c.slider);
        // The fifth letter of the slider name (F, B or G) decides which value takes c.start. The
        // other two keep 150, 20 or 130, so each case starts from a known row.
        SetRow(3, 0, c.slider[4] == 'F' ? c.start : 150, c.slider[4] == 'B' ? c.start : 20,
               c.slider[4] == 'G' ? c.start : 130, kPeak);
        ClickBand(3, 0);
        main.sent.clear();
        // The handler takes the key by reference and sets it to 0 once used, so it needs a
        // writable copy of the const case.
        int key = c.key;
        box->OnKeyDown(box, key, {});
        EXPECT_EQ(key, 0) << "a key that steps is taken: it goes no further, so it never scrolls the page";
        EXPECT_EQ(Slider(c.slider, 3).Position(), c.expected);
        Settle();
        EXPECT_EQ(PeqSent().size(), 1u) << "stored and sent as a drag of the slider, even when clamped";
    }
    int other = VK_A;
    main.sent.clear();
    box->OnKeyDown(box, other, {});
    // Without this wait a wrongly started edit would still be pending and the empty list would
    // prove nothing.
    Settle();
    EXPECT_TRUE(main.sent.empty());
    EXPECT_EQ(other, VK_A) << "any other key goes on";
}

// ---- Whole-channel bypass ----

TEST_F(BandEditing, TheChannelBypassSendsItsStateAndShowsBypass) {
    auto* button = OnPage<TPxDemoButton>("vrbEqBypass", 0);
    main.sent.clear();
    // OnClick() returns the stored handler, which is then called with the button as its sender.
    button->OnClick()(button);
    EXPECT_EQ(View(0).Text(), QStringLiteral("BYPASS"));
    EXPECT_EQ(main.UnitControl().GetEqBypassMask() & 1U, 1U);
    button->OnClick()(button);
    EXPECT_EQ(View(0).Text(), QString());
    EXPECT_EQ(main.UnitControl().GetEqBypassMask() & 1U, 0U);
    const auto frames = main.Sent(Code::EqBypass);
    ASSERT_EQ(frames.size(), 2u);
    // The payload is the channel followed by the new state: {0, 1} switches the bypass of channel
    // 0 on and {0, 0} switches it off.
    EXPECT_EQ(frames[0].payload, (Bytes{0, 1}));
    EXPECT_EQ(frames[1].payload, (Bytes{0, 0}));
    EXPECT_EQ(frames[0].noMerge, 0);

    auto* centre = OnPage<TPxDemoButton>("vrbEqBypass", 3);
    centre->OnClick()(centre);
    EXPECT_EQ(main.Sent(Code::EqBypass).back().payload, (Bytes{3, 1}));
    // Bit n of the mask stands for page n. The whole mask is compared here, so page 0's bit must
    // be clear again after its second click.
    EXPECT_EQ(main.UnitControl().GetEqBypassMask(), 1U << 3);
}

// ---- Wheel guards, show-all lamps ----

TEST_F(BandEditing, TheWheelIsHeldOverTypeBoxesAndFourSlopeBoxes) {
    for (const char* name : {"cmbLowCutSlopInA", "cmbLowCutSlopInB", "cmbLowCutSlopOut2", "cmbHighCutSlopOut2"}) {
        auto* box = Find<TPbComboBox>(QString::fromLatin1(name));
        // Calling an empty handler would break the test run, so its presence is asserted first.
        ASSERT_TRUE(box->OnMouseWheel()) << name;
        bool handled = false;
        box->OnMouseWheel()(box, {}, -120, {}, handled);
        EXPECT_TRUE(handled) << name;
    }
    // These two boxes have no wheel handler at all, as opposed to one that leaves handled false.
    EXPECT_FALSE(Find<TPbComboBox>(QStringLiteral("cmbLowCutSlopOut3"))->OnMouseWheel());
    EXPECT_FALSE(Find<TPbComboBox>(QStringLiteral("cmbHighCutSlopOut3"))->OnMouseWheel());
}

TEST_F(BandEditing, AShowAllLampTurnsItsOwnViewsParameterDisplayOnAndOff) {
    auto* lamp = OnPage<TPxPowerButton>("vrbEqShowAll", 1);
    // The lamp's state is set before the handler runs, since the same handler serves both
    // directions: active turns the display on, inactive turns it off.
    lamp->SetActive(true);
    lamp->OnClick()(lamp);
    EXPECT_TRUE(View(1).ParameterDisplay());
    EXPECT_FALSE(View(0).ParameterDisplay());
    lamp->SetActive(false);
    lamp->OnClick()(lamp);
    EXPECT_FALSE(View(1).ParameterDisplay());
}

// ---- Reset ----

TEST_F(BandEditing, ResettingTheMainOutputResetsItsFourBands) {
    // Row 1 also starts bypassed, so the reset has to clear the bypass as well as restore the
    // values.
    for (int row = 0; row < 4; ++row) SetRow(2, row, 40 + row, 70, 200, kLowShelf, row == 1);
    main.sent.clear();
    main.ResetChannelPeq(2);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const BandSlot factory = LUnitControl::GetDefaultPeqBand(2, row);
        EXPECT_EQ(Stored(2, row), factory);
        EXPECT_EQ(main.UnitControl().GetPeqBypass(2, row), 0);
        EXPECT_EQ(Panel(2).GetFreqValue(row), FreqIndexToHz(factory.freq));
        EXPECT_FALSE(Panel(2).GetBypassValue(row));
    }
    EXPECT_EQ(Panel(2).GetNowIndex(), 0);
    std::size_t urgent = 0;
    // Counts just the frames marked kNoMerge; mergeable frames sent by the same reset are left
    // out.
    for (const SentFrame& frame : PeqSent()) urgent += frame.noMerge == kNoMerge ? 1 : 0;
    EXPECT_EQ(urgent, 4u) << "each band once more, never merged";
}

TEST_F(BandEditing, AResetSendsEachBandOnlyWithItsFactoryValues) {
    for (int row = 0; row < 9; ++row) SetRow(0, row, 250, 60, 60, kLowShelf, row == 4);
    main.sent.clear();
    main.ResetChannelPeq(0);
    const auto frames = PeqSent();
    std::array<int, 9> perBand{};
    for (const SentFrame& frame : frames) {
        // These asserts guard what follows: the payload needs two bytes before channel and band
        // are read, and the band must be below 9 before it indexes perBand.
        ASSERT_GE(frame.payload.size(), 2u);
        ASSERT_EQ(frame.payload[0], 0);
        const int band = frame.payload[1];
        ASSERT_LT(band, 9);
        ++perBand[static_cast<std::size_t>(band)];
        const BandSlot factory = LUnitControl::GetDefaultPeqBand(0, band);
        // The expected bytes come from the command class itself. Its arguments run gain,
        // frequency, Q, type, unlike SetRow, which starts with the frequency. A frame that still
        // carried an old value of the row, such as frequency 250, would fail here.
        EXPECT_EQ(frame.payload,
                  CM_MCS_PEQ(0, 0, static_cast<std::uint8_t>(band), factory.gain, factory.freq, factory.q, factory.type)
                      .Payload())
            << "band " << band;
    }
    for (int count : perBand) EXPECT_GE(count, 2) << "once mergeable, once never merged";
    EXPECT_EQ(Panel(0).GetNowIndex(), 0);
    EXPECT_TRUE(BandButton(0, 0).Down());
}

}  // namespace
}  // namespace qv8
