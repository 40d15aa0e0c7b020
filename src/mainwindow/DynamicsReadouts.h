#pragma once

#include <QString>

namespace qv8::DynamicsReadouts {

// The read-outs of the compressor and gate sliders, shared by the main
// window's compressor groups and the compressor and gate windows. The
// numbers always use '.' as the decimal separator, whatever the locale.

// A threshold slider's read-out: " %+5.1fdB" of position × 0.5, so position
// 0 reads "  +0.0dB" and −80 reads " -40.0dB".
QString ThresholdText(int position);

// An attack, release or hold slider's read-out: "%3dms" of position + 1
// (the words are milliseconds minus one).
QString MillisecondsText(int position);

// The compressor ratio slider's read-out: "Limit" at the slider's maximum,
// else "1:" and the ratio name of the index ("1:3.0" at index 7). An index
// outside the ratio table reads as an empty text.
QString RatioText(int index, int maxIndex);

}  // namespace qv8::DynamicsReadouts
