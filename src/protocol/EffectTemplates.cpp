// The six built-in effect settings of the Template menu.
#include "LUnitControl.h"

namespace qv8 {

namespace {

constexpr std::size_t kEffectWordCount = 17;    // echo delay .. effect limiter
constexpr std::size_t kTemplateWordCount = 32;  // the layout of image bytes 348..411
constexpr std::size_t kBandWordCount = kTemplateWordCount - kEffectWordCount;

using EffectWordList = std::array<std::uint16_t, kEffectWordCount>;
using EffectTemplate = std::array<std::uint16_t, kTemplateWordCount>;

// The five effect bands, the same in every template, as image words: gain,
// frequency, then the Q position in the low byte and the type in the high byte.
constexpr std::array<std::uint16_t, kBandWordCount> kTemplateBands = {
    150, 100, 0,   //
    100, 155, 28,  //
    120, 170, 10,  //
    100, 210, 28,  //
    120, 281, (FilterType::HighCut << 8) | 10,
};

constexpr EffectTemplate MakeTemplate(const EffectWordList& words) {
    EffectTemplate entry{};
    for (std::size_t i = 0; i < kBandWordCount; ++i) entry[i] = kTemplateBands[i];
    for (std::size_t i = 0; i < kEffectWordCount; ++i) entry[kBandWordCount + i] = words[i];
    return entry;
}

// Words in image order: echo delay, second echo delay, echo repeat, second
// echo repeat, echo gain, echo double, echo polarity, echo stereo flag,
// reverb pre-delay, reverb stereo, reverb high cut, reverb low cut, reverb
// gain, reverb time, reverb polarity, effect level, effect limiter.
constexpr std::array<EffectTemplate, LUnitControl::kEffectTemplateCount> kEffectTemplates = {
    MakeTemplate({200, 189, 52, 56, 75, 0, 0, 0, 48, 0, 300, 131, 18, 141, 0, 45, 100}),  // factory effect
    MakeTemplate({190, 205, 56, 50, 80, 0, 0, 1, 38, 0, 300, 79, 0, 125, 0, 45, 100}),    // stereo echo
    MakeTemplate({200, 189, 55, 56, 80, 0, 0, 0, 38, 0, 300, 79, 0, 125, 0, 45, 100}),    // mono echo
    MakeTemplate({200, 189, 55, 56, 0, 0, 0, 0, 7, 0, 300, 84, 28, 130, 0, 45, 100}),     // room reverb
    MakeTemplate({195, 205, 52, 40, 70, 0, 0, 1, 97, 0, 300, 131, 15, 133, 0, 45, 100}),  // stereo echo, short reverb
    MakeTemplate({205, 189, 42, 56, 35, 0, 0, 0, 98, 0, 295, 96, 20, 156, 0, 45, 100}),   // long reverb, mono echo
};


}  // namespace

void LUnitControl::ApplyEffectPreset(int n) {
    if (n < 0 || n >= kEffectTemplateCount) return;
    const EffectTemplate& entry = kEffectTemplates[static_cast<std::size_t>(n)];
    for (std::size_t i = 0; i < kTemplateWordCount; ++i) SetWord(ImageOffset::EffectBands + 2 * i, entry[i]);

    // A bypassed band keeps its flag and goes out flat, so the device keeps
    // matching what the effect page shows.
    const std::uint8_t addr = Address();
    for (int band = 0; band < 5; ++band) SendBandAlways(Channel::Effect, band);
    SendAlways(CM_MCS_VOL_PERCENT(addr, Channel::Effect, LowByte(Word(ImageOffset::EffectLevel))));
    SendAlways(CM_MCS_LIMIT(addr, Channel::Effect, LowByte(Word(ImageOffset::EffectLimit))));
    const EchoWords echo = GetEchoWords();
    // The echo stereo flag reaches the device as the last byte of CM_MCS_ECHO2.
    SendAlways(CM_MCS_ECHO2(addr, echo));
    SendAlways(CM_MCS_ECHO(addr, echo));
    SendAlways(CM_MCS_RVB_PREDLY(addr, LowByte(Word(ImageOffset::RvbPreDelay))));
    SendAlways(CM_MCS_RVB_TIME(addr, LowByte(Word(ImageOffset::RvbTime))));
    SendAlways(CM_MCS_RVB(addr, LowByte(Word(ImageOffset::RvbGain))));
    SendAlways(CM_MCS_RVB_HP(addr, Word(ImageOffset::RvbLowCut)));
    SendAlways(CM_MCS_RVB_LP(addr, Word(ImageOffset::RvbHighCut)));
    SendAlways(CM_MCS_POLARITY(addr, Channel::Reverb, Word(ImageOffset::RvbPolarity) != 0 ? 1 : 0, 0));
    SendAlways(CM_MCS_RVB_STEREO(addr, LowByte(Word(ImageOffset::RvbStereo))));
}

}  // namespace qv8
