#pragma once

#include <optional>
#include <string_view>

namespace qv8 {

// What the equaliser panels make of a value the user typed into a row's
// frequency, gain or Q edit. Pure functions of the text: no widget, no
// locale (a "," is never a decimal point: the number read stops there, so
// "1,5" reads 1). An empty result means the text is invalid and the row
// keeps its value.
struct TPeqTextRules {
    // The double-precision panel accepts "," among the typed characters; the
    // single-precision one does not.
    bool AllowComma = true;
};

// A frequency in Hz, or in kHz after "k"/"K"; a trailing "Hz" in any case is
// removed first. The result is the step index 0 .. 300 (1/30 octave, 170 is
// 1 kHz), the index rounding up only above half a step, held in range. Zero
// (as "0", "0.0" or "00") is invalid: it has no step.
std::optional<int> CommitFrequencyText(std::string_view text, TPeqTextRules rules = {});

// A gain in dB, a trailing "dB" in any case removed, cut to one decimal and
// held within -12 .. 12 dB. The result is the gain in steps of 1 / stepsPerDb
// dB (10 for the 0.1 dB panel, 2 for the 0.5 dB one), the product taken in
// single precision and truncated toward zero, so "2.3" gives 23 steps.
std::optional<int> CommitGainText(std::string_view text, int stepsPerDb = 10, TPeqTextRules rules = {});

// A Q, held within 0.4 .. 128 (zero takes the 0.4 limit), as its Q position
// 0 .. 100.
std::optional<int> CommitQText(std::string_view text, TPeqTextRules rules = {});

}  // namespace qv8
