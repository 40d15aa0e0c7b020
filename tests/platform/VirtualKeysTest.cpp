/*
 * Checks the translation of Qt input into virtual key numbers and shift states. A table pairs a Qt
 * key and its modifiers with the number expected, and one loop runs through it; keys outside the
 * mapping must give zero. The shift state is built separately from keyboard modifiers, mouse
 * buttons and a double-click flag, and input it has no item for must leave it empty.
 */
#include <gtest/gtest.h>

#include "qv8/platform/VirtualKeys.h"

namespace qv8 {
namespace {

TEST(VirtualKeys, QtKeysMapToTheVirtualKeyNumbers) {
    // The modifiers are part of the input because the same Qt key can stand for different physical
    // keys. Key_Asterisk is 106 with the keypad modifier but '8' with Shift, and Key_0 is 96 on
    // the keypad but 48 in the digit row. Shifted symbols are expected to give the key they are
    // typed with on a US layout, so Key_ParenRight gives '0'. Ranges are checked at their ends: F1
    // is 112, so F24 is 112 + 23 = 135.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int virtualKey;
    } cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, 8},     {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},    {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},    {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Control, Qt::NoModifier, 17},      {Qt::Key_Alt, Qt::NoModifier, 18},
        {Qt::Key_Escape, Qt::NoModifier, 27},       {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_PageUp, Qt::NoModifier, 33},       {Qt::Key_PageDown, Qt::NoModifier, 34},
        {Qt::Key_End, Qt::NoModifier, 35},          {Qt::Key_Home, Qt::NoModifier, 36},
        {Qt::Key_Left, Qt::NoModifier, 37},         {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},        {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Home, Qt::KeypadModifier, 36},     {Qt::Key_Insert, Qt::NoModifier, 45},
        {Qt::Key_Delete, Qt::NoModifier, 46},       {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_9, Qt::NoModifier, 57},            {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::ControlModifier, 90},       {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_9, Qt::KeypadModifier, 105},       {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},    {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Period, Qt::KeypadModifier, 110},  {Qt::Key_Slash, Qt::KeypadModifier, 111},
        {Qt::Key_F1, Qt::NoModifier, 112},          {Qt::Key_F4, Qt::AltModifier, 115},
        {Qt::Key_F12, Qt::NoModifier, 123},         {Qt::Key_F24, Qt::NoModifier, 135},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},   {Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'}, {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS}, {Qt::Key_Question, Qt::ShiftModifier, VK_OEM_2},
        {Qt::Key_Meta, Qt::NoModifier, VK_LWIN},    {Qt::Key_NumLock, Qt::NoModifier, 0x90},
    };
    // The failing row is named by its Qt key in hexadecimal, the form in which Qt's key codes are
    // usually written.
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.modifiers), c.virtualKey) << std::hex << c.qtKey;
}

TEST(VirtualKeys, KeysWithoutAVirtualKeyGiveZero) {
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_unknown), 0);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_VolumeUp), 0);
    // This letter's Qt code is 0xC4, which would fit in a byte, so passing small codes straight
    // through would fail here.
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Adiaeresis), 0);
}

TEST(VirtualKeys, ShiftStateComesFromModifiersButtonsAndDoubleClicks) {
    using enum TShiftStateItem;
    EXPECT_TRUE(ShiftStateFrom(Qt::NoModifier).IsEmpty());
    EXPECT_EQ(ShiftStateFrom(Qt::ShiftModifier | Qt::ControlModifier), ssShift | ssCtrl);
    // The keypad modifier adds nothing to the set. A single item has to be wrapped in TShiftState
    // to compare, while the operator | in the other lines already yields a set.
    EXPECT_EQ(ShiftStateFrom(Qt::AltModifier | Qt::KeypadModifier), TShiftState(ssAlt));
    EXPECT_EQ(ShiftStateFrom(Qt::NoModifier, Qt::LeftButton | Qt::MiddleButton), ssLeft | ssMiddle);
    EXPECT_EQ(ShiftStateFrom(Qt::ControlModifier, Qt::RightButton, true), ssCtrl | ssRight | ssDouble);
    EXPECT_FALSE(ShiftStateFrom(Qt::MetaModifier, Qt::BackButton).Contains(ssAlt));
    // Stronger than the line before: neither Meta nor the back button may add any item at all.
    EXPECT_TRUE(ShiftStateFrom(Qt::MetaModifier, Qt::BackButton).IsEmpty());
}

}  // namespace
}  // namespace qv8
