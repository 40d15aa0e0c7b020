#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "controls/CurveView.h"
#include "controls/PlotFilter.h"

namespace qv8 {

// The filter-response calculator of one curve view: 49 filter slots and the
// drawing of their curves, handles and sum into the view (which it does not
// own). Slots 0 to 31 are equaliser bands, 32 the low cut ("HPF"), 33 the
// high cut ("LPF"), 34 the sum, 35 to 39 scratch sections of the cut
// filters, 40 to 48 unused.
class Plot {
public:
    static constexpr int kSlotCount = 49;
    static constexpr int kLowCutSlot = 32;
    static constexpr int kHighCutSlot = 33;
    static constexpr int kSumSlot = 34;

    // Every slot starts as a 0 dB high shelf at 1 kHz, Q 0.4: flat.
    explicit Plot(ICurveView& view);
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    std::int32_t Count = kSlotCount;
    ICurveView& View;

    // Slot n, or none for an index outside 0 to 48.
    PlotFilter* Filter(int n);
    const PlotFilter* Filter(int n) const;

    // Places the handle of slot n at its frequency and the caller's y (dB).
    void DrawHandle(int n, float y, int kind);
    // Slot 34 becomes the sum of slots 0 to 33 (never the scratch slots) and
    // is drawn as plot 34 in the curve colour of colourIndex.
    void DrawSum(int colourIndex);
    // Draws slot n's own curve as plot n.
    void DrawCurve(int n, std::uint32_t colour);
    // Shows (or with show false hides) the read-out and fill of slot n in
    // read-out kind mode; a negative n is slot 0.
    void ShowSelectedBand(int mode, int n, float gain, float q, bool show);

private:
    std::array<std::unique_ptr<PlotFilter>, kSlotCount> FFilters;
};

}  // namespace qv8
