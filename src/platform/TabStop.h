#pragma once

#include <Qt>

namespace qv8 {

// TabStop only decides whether Tab reaches a control: a control that takes
// the focus when clicked still does so without it.
constexpr Qt::FocusPolicy FocusPolicyForTabStop(bool tabStop) {
    return tabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

constexpr bool TabStopOf(Qt::FocusPolicy policy) { return (policy & Qt::TabFocus) != 0; }

}  // namespace qv8
