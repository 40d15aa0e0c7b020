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

}  // namespace qv8
