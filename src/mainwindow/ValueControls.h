#pragma once

#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/RoundControls.h"

namespace qv8 {

// The slider and value box classes of the main window's pages.
using TrackBar = gdiplus::TGpTrackBar;
using ValueBox = gdiplus::TRoundEdit;

inline void SetTrackBarVertical(TrackBar& bar, bool vertical) {
    bar.SetOrientation(vertical ? gdiplus::TrackBarEnums::TTrackBarOrientation::trVertical
                             : gdiplus::TrackBarEnums::TTrackBarOrientation::trHorizontal);
}

inline void SetValueBoxFontColor(ValueBox& box, TColor colour) {
    TFont font = box.Font();
    font.SetColor(colour);
    box.SetFont(font);
}

}  // namespace qv8
