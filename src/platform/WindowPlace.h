#pragma once

class QWidget;

namespace qv8 {

// Makes a window shown again appear where it was when it was hidden (where
// it first appeared, or where the user moved it). Without this, a window
// manager that frames the window would place it, from its second showing
// on, a title bar lower: the position a hidden window keeps is its frame's,
// which the window system then takes for the inside's. The inside's own
// position is restored instead.
void KeepPlaceWhenShownAgain(QWidget& window);

// Makes a window larger than the available area of the screen it opens on
// (the screen less its panels) open within that area: each time the window
// is shown, a side that does not fit, frame included, is cut to the area and
// the window is moved into it; a window that fits keeps its size and place.
// A window manager adds its frame only once the window is mapped, so the
// fit runs again when the window is first exposed after showing, with the
// frame known.
void KeepWithinScreen(QWidget& window);

}  // namespace qv8
