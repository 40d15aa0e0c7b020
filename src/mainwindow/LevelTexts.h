#pragma once

#include <QString>

namespace qv8::LevelTexts {

// The read-out texts of the level, delay, echo and reverb sliders.

// A delay slider step is 1/48 ms (one sample at 48 kHz): "5.00ms" and the
// distance sound travels in that time, "1.72M".
QString DelayMs(int position);
QString DelayMetres(int position);
// "%4d ms": echo delays and the reverb pre-delay.
QString Milliseconds(int value);
// "%4d%": a percentage in a field of four ("  48%").
QString Percent(int value);
// The reverb time of slider position p: (p + 1)² tenths of a millisecond,
// "0.9ms", "883ms", "4.00s".
QString ReverbTime(int position);
// The reverb filters' frequency of an index: "2.00K" from 1 kHz up, "19.7" below.
QString ReverbCut(int index);
// "%3d": a value right-aligned in three places (limits, echo level, pre-gains).
QString Padded3(int value);

}  // namespace qv8::LevelTexts
