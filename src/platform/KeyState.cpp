/*
 * Answers whether a modifier key or mouse button is held, by mapping virtual-key numbers to Qt's
 * modifier and button flags. Callers reach it through KeyState(), which prefers the override in
 * force to a shared desktop object.
 */
#include "qv8/platform/KeyState.h"

#include <QGuiApplication>

#include "qv8/platform/VirtualKeys.h"

namespace qv8 {
namespace {

const TKeyState* gKeyState = nullptr;

constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

}  // namespace

bool TKeyState::IsKeyDown(int virtualKey) const {
    // Qt's flags do not tell left from right, so holding the right Shift also answers true for
    // VK_LSHIFT.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (virtualKey) {
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT: return modifiers.testFlag(Qt::ShiftModifier);
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL: return modifiers.testFlag(Qt::ControlModifier);
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU: return modifiers.testFlag(Qt::AltModifier);
        case VK_LBUTTON: return buttons.testFlag(Qt::LeftButton);
        case VK_RBUTTON: return buttons.testFlag(Qt::RightButton);
        case VK_MBUTTON: return buttons.testFlag(Qt::MiddleButton);
        default: return false;
    }
}

const TKeyState& KeyState() {
    static const TKeyState desktop;
    return gKeyState ? *gKeyState : desktop;
}

// Only the address is kept, so the state must outlive the override; nested overrides must end in
// reverse order.
TKeyStateOverride::TKeyStateOverride(const TKeyState& state) : FPrevious(gKeyState) { gKeyState = &state; }

TKeyStateOverride::~TKeyStateOverride() { gKeyState = FPrevious; }

}  // namespace qv8
