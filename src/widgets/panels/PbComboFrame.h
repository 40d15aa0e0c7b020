#pragma once

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/widgets/panels/PbCommon.h"

namespace qv8 {

// Everything the flat combo box's overlay depends on, taken from the control
// at paint time so the drawing itself is a plain function.
struct TPbComboFrameState {
    int Width = 0;
    int Height = 0;
    int ScrollBarWidth = 17;
    bool Themed = false;     // the theme services report themes enabled
    bool UseThemes = false;  // themes enabled and the control prefers them
    bool RightToLeft = false;
    bool SimpleStyle = false;
    bool DropDownStyle = false;
    bool Enabled = true;
    bool ReadOnly = false;
    bool DroppedDown = false;
    bool InControl = false;
    bool OverControl = false;
    TColor Color = clWindow;
    bool FlatButtons = false;
    TColor FlatButtonColor = clBtnFace;
    bool FrameVisible = false;
    bool FrameHotTrack = false;
    TFrameStyle FrameStyle = TFrameStyle::fsFlat;
    TFrameStyle FrameHotStyle = TFrameStyle::fsFlatBold;
    TColor FrameColor = clBtnShadow;
    TColor FrameHotColor = clBtnShadow;
    TSides FrameSides = TSides::All();
};

// The drop-down button's rectangle, on the right (or, right to left, on the
// left) edge.
TRect ComboButtonRect(const TPbComboFrameState& state);

// Draws the border, the flat drop-down button and the frame over a combo box
// the widget style has already painted.
void DrawComboFrame(TCanvas& canvas, const TPbComboFrameState& state);

// The colours of the control's states.
struct TPbComboStateColors {
    TColor Normal = clWindow;
    TColor Focus = clWindow;
    TColor Disabled = clBtnFace;
    TColor ReadOnly = clInfoBk;
    bool ReadOnlyColorOnFocus = false;
};

// The colour the control shows: disabled before focused before read-only
// before normal.
TColor ComboStateColor(const TPbComboStateColors& colors, bool enabled, bool focused, bool readOnly);

}  // namespace qv8
