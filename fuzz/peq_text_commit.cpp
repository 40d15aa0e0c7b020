// Typed equaliser values: any text gives either no value or one in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/PeqTextCommit.h"

// Runs the whole input as one text through the frequency, gain and Q commits, once for each value
// of the rules flag, and aborts on the first result outside its limits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const qv8::TPeqTextRules rules : {qv8::TPeqTextRules{true}, qv8::TPeqTextRules{false}}) {
        // An empty result short-circuits the test, so refused text passes; 0 and 300 themselves
        // are allowed.
        if (const auto step = qv8::CommitFrequencyText(text, rules); step && (*step < 0 || *step > 300)) std::abort();
        // The limit is 12 times the second argument: 120 for 10 here, 24 for 2 below.
        if (const auto gain = qv8::CommitGainText(text, 10, rules); gain && (*gain < -120 || *gain > 120)) std::abort();
        if (const auto gain = qv8::CommitGainText(text, 2, rules); gain && (*gain < -24 || *gain > 24)) std::abort();
        if (const auto q = qv8::CommitQText(text, rules); q && (*q < 0 || *q > 100)) std::abort();
    }
    return 0;
}
