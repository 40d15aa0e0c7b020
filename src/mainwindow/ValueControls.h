#pragma once

#include "mainwindow/ValueControlStandIns.h"

namespace qv8 {

// The slider and value box classes of the main window's pages.
using TrackBar = standin::TGpTrackBar;
using ValueBox = standin::TRoundEdit;

inline void SetTrackBarVertical(TrackBar& bar, bool vertical) { bar.SetVertical(vertical); }
inline void SetValueBoxFontColor(ValueBox& box, TColor colour) { box.SetFontColor(colour); }

}  // namespace qv8
