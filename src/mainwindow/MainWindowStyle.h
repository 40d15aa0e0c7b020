#pragma once

#include "qv8/platform/Color.h"

namespace qv8::MainWindowStyle {

// The main window's colours (0x00BBGGRR): a dark console with light texts.
inline constexpr TColor kWindow = 0x2E2A26;        // behind everything
inline constexpr TColor kHeader = 0x3A3430;        // the function bar
inline constexpr TColor kCurveGroup = 0x403A35;    // curve groups
inline constexpr TColor kParamGroup = 0x48413B;    // parameter groups
inline constexpr TColor kSection = 0x554C45;       // framed sections inside a page
inline constexpr TColor kText = 0xECE8E4;          // captions
inline constexpr TColor kDimText = 0xB8B0A8;       // scale labels and units
inline constexpr TColor kLime = 0x00FF00;          // the active page's button text
inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kAccent = 0xFFA040;        // section titles

// Fonts: the face names the platform maps onto installed fonts.
inline constexpr const char* kFace = "Tahoma";
inline constexpr int kFontSize = 9;
inline constexpr int kSmallFontSize = 8;

}  // namespace qv8::MainWindowStyle
