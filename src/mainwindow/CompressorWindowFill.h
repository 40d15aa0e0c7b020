#pragma once

#include "protocol/LUnitControl.h"

namespace qv8 {

// What the full refresh asks of the compressor window (which does not exist
// yet): the channel it edits, its filling flag, and its four sliders set
// from a compressor record. The window implements it and the start-up hands
// it to the main window with TfmMain::SetCompressorWindow; until then the
// refresh skips the window.
class CompressorWindowFill {
public:
    virtual ~CompressorWindowFill() = default;

    virtual int GetChannel() const = 0;
    // While set, the window's slider handlers redraw the window but pass
    // nothing back to the main window.
    virtual void SetFilling(int filling) = 0;
    // Sets, in this order, the threshold slider to the threshold word plus
    // that slider's minimum, then attack, release and ratio to their words.
    virtual void ShowCompressor(const CompressorWords& words) = 0;
};

}  // namespace qv8
