#pragma once

#include <QString>

#include <array>
#include <functional>
#include <mutex>
#include <vector>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/gdiplus/GdipTypes.h"

namespace qv8::gdiplus {

// Starts the library's drawing for the program: sets the allocation limit
// of picture decoding (kDecodeLimitMegabytes) before any decode. Counted:
// only the first start-up and the last shut-down act, and both are harmless
// to repeat; each answers Ok.
constexpr int kDecodeLimitMegabytes = 64;
Status GdiplusStartup();
Status GdiplusShutdown();
bool GdiplusStarted();

// The library's start-up and exit effects, counted like GdiplusStartup:
// drawing is started, the fill's clipboard format registered and the two
// visual-style loaders run. The classic start-up also registered two window
// messages that nothing handles, initialised OLE, looked up the layered-
// window entry points and switched the desktop's menu animation off until
// exit; none of these has a counterpart here, and no desktop setting is
// ever touched.
void InitializeGdiplusLibrary();
void FinalizeGdiplusLibrary();

// The themed-drawing functions the visual-style loaders look up, in order.
extern const std::array<const char*, 45> kThemeFunctionNames;

// How a loader reaches a library: open it by name (none when it is absent),
// look a function up by name, close it.
struct TLibraryBinding {
    std::function<void*(const QString& name)> Open;
    std::function<void*(void* library, const char* name)> Lookup;
    std::function<void(void* library)> Close;
};

// The visual-styles library does not exist on this platform: the binding
// opens nothing, so no function is ever looked up.
TLibraryBinding AbsentLibraryBinding();

// Raised when a loaded library lacks one of the names.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// Loads the visual-styles library ("UXTHEME.DLL") once per run and looks up
// the 45 names; a missing name raises EAssertionFailed naming the loader,
// and the names after it are not looked up. A library that cannot be
// opened is passed over silently. Initialize and Finalize are counted: only
// the first and the last act. A guarded loader also counts its uses and
// serialises loading and releasing.
class TThemeLibraryLoader {
public:
    TThemeLibraryLoader(QString unitName, bool guarded, TLibraryBinding binding = AbsentLibraryBinding());
    ~TThemeLibraryLoader();
    TThemeLibraryLoader(const TThemeLibraryLoader&) = delete;
    TThemeLibraryLoader& operator=(const TThemeLibraryLoader&) = delete;

    void Initialize();
    void Finalize();
    bool Loaded() const { return FLoaded; }
    int UseCount() const { return FUseCount; }
    // The looked-up functions, in the order of kThemeFunctionNames.
    const std::vector<void*>& Functions() const { return FFunctions; }

private:
    void Load();
    void ReleaseOnce();

    QString FUnitName;
    bool FGuarded;
    TLibraryBinding FBinding;
    std::mutex FLock;
    void* FLibrary = nullptr;
    bool FLoaded = false;
    int FUseCount = 0;
    int FInitCount = 0;
    std::vector<void*> FFunctions;
};

}  // namespace qv8::gdiplus
