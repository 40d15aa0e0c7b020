/*
 * Paints a combo box's flat look from a state snapshot alone, keeping nothing between calls.
 * DrawComboFrame runs four passes over the same canvas, and each decides from the state whether it
 * has anything to draw. The passes share the geometry of ComboButtonRect, from which the edit area
 * and the gap strip are derived. ComboStateColor stands apart from the painting and only picks a
 * colour.
 */
#include "qv8/widgets/panels/PbComboFrame.h"

namespace qv8 {
namespace {

void FillWith(TCanvas& canvas, const TRect& rect, TColor color) {
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(rect);
}

TRect ClientRect(const TPbComboFrameState& state) { return Rect(0, 0, state.Width, state.Height); }

// The client area without the button, one pixel in.
TRect EditRect(const TPbComboFrameState& state) {
    // Themed, left to right, 100 by 21 with a 17 pixel scroll bar: the button is (82, 1, 99, 20),
    // the rest of the client (0, 0, 82, 21), and the result (1, 1, 81, 20).
    const TRect button = ComboButtonRect(state);
    TRect edit = ClientRect(state);
    if (state.RightToLeft)
        edit.Left = button.Right;
    else
        edit.Right = button.Left;
    return edit.Inflated(-1, -1);
}

bool VistaThemed(const TPbComboFrameState& state) {
    return state.Themed && IsWindowsVersionOrLater(TWindowsVersion::wvWinVista);
}

void DrawBorder(TCanvas& canvas, const TPbComboFrameState& state) {
    // True where DrawFrame will draw its own frame and the theme is not Vista's or later: the
    // style's border is then painted over in the box's colour first.
    const bool customFrame = state.FrameVisible && !state.UseThemes && !VistaThemed(state);
    if (!customFrame) {
        // The colour is resolved to RGB before the comparison, so a system colour that is
        // currently white counts as white and gets no rings.
        if (state.Themed && ColorToRGB(state.Color) != clWhite)
            DrawBevelRings(canvas, EditRect(state), state.Color, state.Color, 2, TSides::All());
        return;
    }
    if (state.Themed) {
        DrawRectOutline(canvas, ClientRect(state), state.Color);
        DrawBevelRings(canvas, EditRect(state), state.Color, state.Color, 2, TSides::All());
    } else {
        DrawBevelRings(canvas, ClientRect(state), state.Color, state.Color, 2, TSides::All());
    }
}

// The two columns beside the button that some themed systems leave unpainted.
void FillGapStrip(TCanvas& canvas, const TPbComboFrameState& state) {
    if (!state.Themed || state.SimpleStyle) return;
    // Both tests are for that exact version, unlike the one in VistaThemed, so later systems get
    // no strip.
    const bool gapped = IsWindowsVersion(TWindowsVersion::wvWinXP) ||
                        (IsWindowsVersion(TWindowsVersion::wvWinVista) && state.DropDownStyle);
    if (!gapped) return;
    const TRect button = ComboButtonRect(state);
    // With a button from 82 to 99 the strip covers columns 80 and 81; mirrored, with the button
    // from 1 to 18, it covers 18 and 19.
    const TRect strip = state.RightToLeft ? Rect(button.Right, button.Top, button.Right + 2, button.Bottom)
                                          : Rect(button.Left - 2, button.Top, button.Left, button.Bottom);
    FillWith(canvas, strip, state.Color);
}

void DrawHotClassicButton(TCanvas& canvas, const TPbComboFrameState& state, const TRect& button) {
    canvas.Brush().SetColor(state.FlatButtonColor);
    TRect inside;
    // The plain button face takes the system's highlight and shadow, swapped while the list is
    // open so that the button looks pressed. Another colour gets edges tinted from itself. Either
    // way the returned inner rectangle keeps the fill off the edges.
    if (state.FlatButtonColor == clBtnFace) {
        inside = state.DroppedDown ? DrawBevelRings(canvas, button, clBtnShadow, clBtnHighlight, 1, TSides::All())
                                   : DrawBevelRings(canvas, button, clBtnHighlight, clBtnShadow, 1, TSides::All());
    } else {
        inside = DrawTintedFrameStyle(canvas, button, state.FlatButtonColor,
                                      state.DroppedDown ? TFrameStyleEx::fsStatus : TFrameStyleEx::fsPopup);
    }
    FillWith(canvas, inside, state.FlatButtonColor);
    DrawDropDownArrow(canvas, inside, 0, state.Enabled);
}

void DrawButton(TCanvas& canvas, const TPbComboFrameState& state) {
    const TRect button = ComboButtonRect(state);
    // In these cases the style's button stays, except that read-only covers it, even with
    // FlatButtons off.
    if (!state.FlatButtons || VistaThemed(state) || state.ReadOnly) {
        // A read-only combo box shows no button.
        if (state.ReadOnly) FillWith(canvas, button, state.Color);
        return;
    }
    if (!state.InControl && !state.OverControl) {
        FillWith(canvas, button, state.Color);
        DrawDropDownArrow(canvas, button, state.Themed ? 1 : 0, state.Enabled);
        return;
    }
    // There are no visual-style elements to draw a themed hot button with;
    // the style's own button stays.
    if (state.Themed) return;
    DrawHotClassicButton(canvas, state, button);
}

void DrawFrame(TCanvas& canvas, const TPbComboFrameState& state) {
    if (!state.FrameVisible || state.UseThemes) return;
    const bool hot = state.FrameHotTrack && (state.InControl || state.OverControl);
    const TFrameStyle style = hot ? state.FrameHotStyle : state.FrameStyle;
    const TColor color = hot ? state.FrameHotColor : state.FrameColor;
    const TRect client = ClientRect(state);
    // Only the two flat styles use the chosen frame colour; the others take their edges from the
    // style, tinted from the box's colour unless that is clWindow.
    if (style == TFrameStyle::fsFlat)
        DrawSideLines(canvas, client, color, color, state.FrameSides);
    else if (style == TFrameStyle::fsFlatBold)
        DrawBevelRings(canvas, client, color, color, 2, state.FrameSides);
    else if (state.Color == clWindow)
        DrawFrameStyleSides(canvas, client, style, state.FrameSides);
    else
        DrawTintedFrameStyleSides(canvas, client, state.Color, style, state.FrameSides);
}

}  // namespace

TRect ComboButtonRect(const TPbComboFrameState& state) {
    const int b = state.Themed ? 1 : 2;
    if (state.RightToLeft) return Rect(b, b, b + state.ScrollBarWidth, state.Height - b);
    return Rect(state.Width - state.ScrollBarWidth - b, b, state.Width - b, state.Height - b);
}

void DrawComboFrame(TCanvas& canvas, const TPbComboFrameState& state) {
    // The border goes first because its rings cover the client's edge, where DrawFrame draws last;
    // in the reverse order they would erase the frame.
    DrawBorder(canvas, state);
    FillGapStrip(canvas, state);
    DrawButton(canvas, state);
    DrawFrame(canvas, state);
}

TColor ComboStateColor(const TPbComboStateColors& colors, bool enabled, bool focused, bool readOnly) {
    if (!enabled) return colors.Disabled;
    // Focus outranks read-only unless ReadOnlyColorOnFocus is set, so by default a focused
    // read-only box shows the Focus colour.
    if (focused) return readOnly && colors.ReadOnlyColorOnFocus ? colors.ReadOnly : colors.Focus;
    return readOnly ? colors.ReadOnly : colors.Normal;
}

}  // namespace qv8
