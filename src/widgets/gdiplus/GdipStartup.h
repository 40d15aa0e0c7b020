#pragma once

#include "widgets/gdiplus/GdipTypes.h"

namespace qv8::gdiplus {

// Starts the library's drawing for the program: sets the allocation limit
// of picture decoding (kDecodeLimitMegabytes) before any decode. Counted:
// only the first start-up and the last shut-down act, and both are harmless
// to repeat; each answers Ok.
constexpr int kDecodeLimitMegabytes = 256;
Status GdiplusStartup();
Status GdiplusShutdown();
bool GdiplusStarted();

// The visual-styles library of the classic desktop has no counterpart here:
// the loaders keep their counting and answer that the library is absent, so
// no function is ever looked up. The desktop's menu-animation switch is not
// touched either.
class TVisualStylesLoader {
public:
    // Loads once per first call; answers whether the library is there
    // (never, on this platform).
    bool Load();
    void Release();
    bool Loaded() const { return FLoaded; }
    int UseCount() const { return FUseCount; }

private:
    bool FLoaded = false;
    int FUseCount = 0;
};

}  // namespace qv8::gdiplus
