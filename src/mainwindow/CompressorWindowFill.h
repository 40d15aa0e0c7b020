#pragma once

#include "protocol/LUnitControl.h"

namespace qv8 {

// What the main window asks of the compressor window: the channel it edits,
// its filling flag, its four sliders set from a compressor record, its
// activity lamp, and showing it. The window implements it and the start-up
// hands it to the main window with TfmMain::SetCompressorWindow; until then
// the refresh, the settings buttons and the level meters do without it.
class CompressorWindowFill {
public:
    virtual ~CompressorWindowFill() = default;

    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    // While set, the window's slider handlers redraw the window but pass
    // nothing back to the main window.
    virtual void SetFilling(int filling) = 0;
    // Sets, in this order, the threshold slider to the threshold word plus
    // that slider's minimum, then attack, release and ratio to their words.
    virtual void ShowCompressor(const CompressorWords& words) = 0;
    // The window's compressor activity lamp.
    virtual void SetLed(bool lit) = 0;
    // Shows the window modally; it returns at once, the window stays open
    // until the user closes it.
    virtual void ShowModal() = 0;
};

}  // namespace qv8
