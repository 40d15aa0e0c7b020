#pragma once

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

// The classic three-dimensional edge. An edge is one or two rings of lines,
// each with a top-left and a bottom-right colour from the desktop scheme.
constexpr unsigned BDR_RAISEDOUTER = 0x0001;
constexpr unsigned BDR_SUNKENOUTER = 0x0002;
constexpr unsigned BDR_RAISEDINNER = 0x0004;
constexpr unsigned BDR_SUNKENINNER = 0x0008;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

// Which sides are drawn, and how.
constexpr unsigned BF_LEFT = 0x0001;
constexpr unsigned BF_TOP = 0x0002;
constexpr unsigned BF_RIGHT = 0x0004;
constexpr unsigned BF_BOTTOM = 0x0008;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_MIDDLE = 0x0800;  // fill the inside with the face colour
constexpr unsigned BF_ADJUST = 0x2000;  // shrink rect to what lies inside the edge
constexpr unsigned BF_FLAT = 0x4000;    // one shadow-coloured ring instead of the bevel
constexpr unsigned BF_MONO = 0x8000;    // one window-frame-coloured ring

// Draws the edge along the chosen sides of rect: the outer ring on the
// rectangle's outermost pixels, the inner ring one pixel in; each ring's
// top-left colour first (left, then top), its bottom-right colour over it
// (right, then bottom), so the top-right and bottom-left corners take the
// bottom-right colour. Answers the rectangle inside the drawn rings, and
// with BF_ADJUST also stores it in rect. The canvas's pen is left as it was.
// Diagonal edges and the soft variant of the classic call are not offered.
TRect DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags);

}  // namespace qv8
