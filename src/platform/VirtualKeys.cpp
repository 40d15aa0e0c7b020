/*
 * Translates Qt key codes, modifiers and mouse buttons into virtual-key codes and shift states. A
 * key goes through up to three stages: the keypad table when Qt marks it as a keypad key, then the
 * ranges that need only arithmetic, then a table of named keys. The first stage that knows the key
 * decides, and 0 means that none did. Shift states are built separately, flag by flag, and nothing
 * is kept between calls but the constant table.
 */
#include "qv8/platform/VirtualKeys.h"

#include <unordered_map>

namespace qv8 {
namespace {

// Returns 0 for a key without a keypad code of its own, such as Enter or Home, so that the caller
// goes on to the general rules. Digits run in step: Key_5 gives VK_NUMPAD0 + 5.
int KeypadVirtualKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: return 0;
    }
}

const std::unordered_map<int, int>& NamedKeys() {
    // Built once, at the first call, and shared by reference afterwards.
    static const std::unordered_map<int, int> keys = {
        {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},        {Qt::Key_Select, VK_SELECT},   {Qt::Key_Printer, VK_PRINT},
        {Qt::Key_Execute, VK_EXECUTE},  {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},       {Qt::Key_Meta, VK_LWIN},
        {Qt::Key_Super_L, VK_LWIN},     {Qt::Key_Super_R, VK_RWIN},    {Qt::Key_Menu, VK_APPS},
        {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL},
        // Shifted digits of the US layout lie on the digit keys.
        {Qt::Key_Exclam, '1'},          {Qt::Key_At, '2'},             {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},          {Qt::Key_Percent, '5'},        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},       {Qt::Key_Asterisk, '8'},       {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        // The punctuation keys, plain and shifted.
        {Qt::Key_Semicolon, VK_OEM_1},  {Qt::Key_Colon, VK_OEM_1},     {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},      {Qt::Key_Question, VK_OEM_2},  {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},  {Qt::Key_Bar, VK_OEM_5},       {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    };
    return keys;
}

}  // namespace

int VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // This must come before the general rules, which would take a keypad 5 for the digit key
        // and a keypad "*" for the '8' key.
        if (const int key = KeypadVirtualKey(qtKey); key != 0) return key;
    }
    // Qt's codes for these keys are their ASCII values, letters in upper case, and virtual keys
    // use the same numbers, so the code passes unchanged.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
    // Both sets number the function keys in sequence: F3 gives VK_F1 + 2. Qt's keys past F24 fall
    // through to the table and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
    const auto& keys = NamedKeys();
    const auto found = keys.find(qtKey);
    return found == keys.end() ? 0 : found->second;
}

// The flags add up independently: Ctrl with a left double click gives ssCtrl, ssLeft and ssDouble.
// The double click is its own argument because Qt's modifiers and buttons do not carry it; other
// modifiers, such as Meta, and other buttons are dropped.
TShiftState ShiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick) {
    TShiftState state;
    if (modifiers.testFlag(Qt::ShiftModifier)) state = state | TShiftStateItem::ssShift;
    if (modifiers.testFlag(Qt::AltModifier)) state = state | TShiftStateItem::ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier)) state = state | TShiftStateItem::ssCtrl;
    if (buttons.testFlag(Qt::LeftButton)) state = state | TShiftStateItem::ssLeft;
    if (buttons.testFlag(Qt::RightButton)) state = state | TShiftStateItem::ssRight;
    if (buttons.testFlag(Qt::MiddleButton)) state = state | TShiftStateItem::ssMiddle;
    if (doubleClick) state = state | TShiftStateItem::ssDouble;
    return state;
}

}  // namespace qv8
