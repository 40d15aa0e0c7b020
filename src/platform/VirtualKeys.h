#pragma once

#include <Qt>

#include <cstdint>

namespace qv8 {

// The virtual-key numbers key handlers compare against, independent of the
// keyboard layout: letters and digits are their upper-case ASCII codes.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_PRINT = 0x2A;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
constexpr int VK_0 = 0x30;  // '0' .. '9' are 0x30 .. 0x39
constexpr int VK_A = 0x41;  // 'A' .. 'Z' are 0x41 .. 0x5A
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;  // VK_NUMPAD0 .. VK_NUMPAD9 are 0x60 .. 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;  // VK_F1 .. VK_F24 are 0x70 .. 0x87
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"

// The virtual key of a Qt key. Keys of the numeric keypad (the keypad
// modifier set) give the VK_NUMPAD and operator keys; a shifted symbol gives
// the key it lies on (Shift+1 is '1'), on the US layout. 0 for a key that has
// no virtual-key number.
int VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

enum class TShiftStateItem : std::uint8_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};

// The keys and mouse buttons held during an input event.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateItem item) : FBits(static_cast<std::uint8_t>(item)) {}
    constexpr bool Contains(TShiftStateItem item) const { return (FBits & static_cast<std::uint8_t>(item)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr TShiftState operator|(TShiftState other) const { return FromBits(FBits | other.FBits); }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TShiftState&) const = default;
    static constexpr TShiftState FromBits(int bits) {
        TShiftState state;
        state.FBits = static_cast<std::uint8_t>(bits & 0x7F);
        return state;
    }

private:
    std::uint8_t FBits = 0;
};

constexpr TShiftState operator|(TShiftStateItem a, TShiftStateItem b) { return TShiftState(a) | TShiftState(b); }

// The shift state of an input event: Shift, Alt and Ctrl from the keyboard
// modifiers, Left, Right and Middle from the mouse buttons held, Double for
// the press of a double click.
TShiftState ShiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                           bool doubleClick = false);

}  // namespace qv8
