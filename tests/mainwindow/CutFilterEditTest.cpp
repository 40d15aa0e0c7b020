// The cut filters' sliders, slope boxes and bypass buttons: what each stores
// and sends, and when the cut curve is drawn.
#include "BandEditSupport.h"

#include "mainwindow/CutCurve.h"
#include "protocol/Scales.h"

namespace qv8 {
namespace {

using test::BandEditFixture;
using test::SentFrame;

struct CutFilter {
    const char* kind;  // "Low" or "High"
    int page;
    std::uint8_t code;  // high-pass for the low cut, low-pass for the high cut
    int slot;
};

// The order matters: two tests pick an entry by position, [0] for the low cut of page 0 and [2]
// for the low cut of page 3.
const CutFilter kFilters[] = {
    {"Low", 0, Code::HighPass, Plot::kLowCutSlot},  {"Low", 1, Code::HighPass, Plot::kLowCutSlot},
    {"Low", 3, Code::HighPass, Plot::kLowCutSlot},  {"Low", 4, Code::HighPass, Plot::kLowCutSlot},
    {"High", 3, Code::LowPass, Plot::kHighCutSlot}, {"High", 4, Code::LowPass, Plot::kHighCutSlot},
};

class CutFilterEdit : public BandEditFixture {
protected:
    // Builds the control's name from prefix, kind, part and page suffix: "is", "Low", "CutFreq"
    // and "Out1" would give isLowCutFreqOut1. The result is dereferenced at once, so the control
    // must exist.
    template <typename T>
    T& Cut(const CutFilter& f, const char* prefix, const char* part) {
        return *Find<T>(QString::fromLatin1(prefix) + QString::fromLatin1(f.kind) + QString::fromLatin1(part) +
                        PageParts::Suffix(f.page));
    }
    TrackBar& CutSlider(const CutFilter& f) { return Cut<TrackBar>(f, "is", "CutFreq"); }
    TPbComboBox& SlopeBox(const CutFilter& f) { return Cut<TPbComboBox>(f, "cmb", "CutSlop"); }
    TPbBmpButton& Bypass(const CutFilter& f) { return Cut<TPbBmpButton>(f, "bmb", "CutBypass"); }
    BandSlot Record(const CutFilter& f) {
        return f.code == Code::HighPass ? main.UnitControl().GetHighPass(f.page) : main.UnitControl().GetLowPass(f.page);
    }
    // A user's choice in the slope box: the item, then its change event.
    void ChooseSlope(const CutFilter& f, int item) {
        SlopeBox(f).SetItemIndex(item);
        SlopeBox(f).OnChange()(&SlopeBox(f));
    }
    // A user's click on the bypass button: Down flips, then its click event.
    void ClickBypass(const CutFilter& f) {
        Bypass(f).SetDown(!Bypass(f).Down());
        Bypass(f).Click();
    }
    // Compared with exactly 0.0, so one point off the zero line is enough to call the curve not
    // flat.
    bool Flat(const CutFilter& f) {
        for (double value : main.PlotAt(f.page).Filter(f.slot)->Response)
            if (value != 0.0) return false;
        return true;
    }
};

TEST_F(CutFilterEdit, ASliderSendsAtOnceAndTheTimerDrawsTheCurve) {
    for (const CutFilter& f : kFilters) {
        SCOPED_TRACE(std::string(f.kind) + std::to_string(f.page));
        if (Bypass(f).Down()) ClickBypass(f);
        ChooseSlope(f, 2);  // "BW -12"
        Settle();
        main.sent.clear();
        // Picks a position other than the present one, so that setting it is a real change and
        // sends a frame.
        const int position = CutSlider(f).Position() == 120 ? 121 : 120;
        CutSlider(f).SetPosition(position);
        const auto frames = main.Sent(f.code);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].noMerge, 0);
        EXPECT_EQ(Record(f).freq, position);
        // Item 2 of the slope box is stored as 3, because 0 is kept for bypass.
        EXPECT_EQ(Record(f).type, 3);
        EXPECT_EQ(Record(f).gain, 0);
        EXPECT_EQ(Record(f).q, 0);
        EXPECT_EQ(Cut<ValueBox>(f, "cvd", "CutFreq").Text(), PageParts::FrequencyText(position));
        // The record and the value box are already up to date here, while the plot still has the
        // old corner; Settle lets the timer catch up.
        EXPECT_NE(main.PlotAt(f.page).Filter(f.slot)->Freq, FreqIndexToHz(position)) << "drawn later";
        Settle();
        EXPECT_DOUBLE_EQ(main.PlotAt(f.page).Filter(f.slot)->Freq, static_cast<float>(FreqIndexToHz(position)));
        EXPECT_FALSE(Flat(f));
    }
}

TEST_F(CutFilterEdit, ABypassSendsSlopeZeroAndDrawsFlatAtOnce) {
    for (const CutFilter& f : kFilters) {
        SCOPED_TRACE(std::string(f.kind) + std::to_string(f.page));
        if (Bypass(f).Down()) ClickBypass(f);
        ChooseSlope(f, 7);  // "BW -24"
        // A curve that is not flat beforehand makes the flat one after the click a result of the
        // bypass.
        ASSERT_FALSE(Flat(f));
        main.sent.clear();
        ClickBypass(f);
        ASSERT_TRUE(Bypass(f).Down());
        auto frames = main.Sent(f.code);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Record(f).type, 0);
        // The low cut's bypass is never merged; the high cut's may be.
        EXPECT_EQ(frames[0].noMerge, f.code == Code::HighPass ? kNoMerge : 0);
        EXPECT_TRUE(Flat(f));

        // Item 4 is remembered by the box but not stored yet. It appears as type 5 once the bypass
        // is released at the end of the pass.
        ChooseSlope(f, 4);
        EXPECT_EQ(Record(f).type, 0) << "a slope chosen while bypassed stays bypassed";
        EXPECT_TRUE(Flat(f));
        main.sent.clear();
        CutSlider(f).SetPosition(CutSlider(f).Position() == 90 ? 91 : 90);
        // The slope is the last byte of the payload, so a frame sent by the slider would otherwise
        // bring a bypassed cut back.
        EXPECT_EQ(main.Sent(f.code).back().payload.back(), 0) << "the slider sends slope 0 too";
        Settle();
        EXPECT_TRUE(Flat(f));

        ClickBypass(f);
        EXPECT_EQ(Record(f).type, 5) << "released: the box's item + 1";
        EXPECT_FALSE(Flat(f));
    }
}

TEST_F(CutFilterEdit, ASlopeChoiceIsStoredSentAndDrawnAtOnce) {
    const CutFilter& f = kFilters[2];
    if (Bypass(f).Down()) ClickBypass(f);
    // The ten items give the stored slopes 1 to 10.
    for (int item = 0; item < 10; ++item) {
        main.sent.clear();
        ChooseSlope(f, item);
        EXPECT_EQ(Record(f).type, item + 1);
        ASSERT_EQ(main.Sent(f.code).size(), 1u);
        EXPECT_EQ(main.Sent(f.code)[0].noMerge, 0);
        // Read without Settle: a slope choice draws within its own change event, unlike a slider
        // move.
        EXPECT_EQ(main.PlotAt(f.page).Filter(f.slot)->Freq,
                  static_cast<float>(FreqIndexToHz(CutSlider(f).Position())));
    }
}

TEST_F(CutFilterEdit, ASliderMovedWhileControlsAreFilledChangesNothing) {
    const CutFilter& f = kFilters[0];
    const BandSlot before = Record(f);
    const auto curve = main.PlotAt(f.page).Filter(f.slot)->Response;
    main.sent.clear();
    // Stands for the time when the program itself fills the controls; a change event then must not
    // be taken for a user's edit.
    main.SetNoSend(true);
    CutSlider(f).SetPosition(before.freq == 200 ? 201 : 200);
    main.SetNoSend(false);
    // A timer left running would draw the curve later, so it is not enough that the curve is
    // unchanged now.
    EXPECT_FALSE(Timer("tmHpLpCurve").Enabled());
    EXPECT_EQ(Record(f), before);
    EXPECT_TRUE(main.sent.empty());
    EXPECT_EQ(main.PlotAt(f.page).Filter(f.slot)->Response, curve);
}

TEST_F(CutFilterEdit, TheMainOutputsHiddenCutControlsAreNotBound) {
    auto* slider = Find<TrackBar>(QStringLiteral("isLowCutFreqOut1"));
    // The control exists under this name, but its handler is empty, so moving it calls nothing.
    EXPECT_FALSE(slider->OnChange);
}

}  // namespace
}  // namespace qv8
