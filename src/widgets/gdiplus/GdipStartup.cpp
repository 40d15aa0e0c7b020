/*
 * Starts and stops the drawing library through nested counters, and loads a table of theme
 * functions through a replaceable binding. InitializeGdiplusLibrary runs the drawing start-up and
 * then both loaders on its first call, and FinalizeGdiplusLibrary undoes these in reverse on the
 * matching last call. Each loader keeps its own counter and library handle, so it can also be
 * driven alone.
 */
#include "qv8/widgets/gdiplus/GdipStartup.h"

#include <QImageReader>

#include "qv8/widgets/gdiplus/GDIPFill.h"

namespace qv8::gdiplus {

namespace {

// StartCount also counts direct calls of GdiplusStartup, while LibraryCount counts only the
// library-wide pair. Neither has a lock, so these calls belong on one thread.
int StartCount = 0;
int LibraryCount = 0;

const QString kThemeLibrary = QStringLiteral("UXTHEME.DLL");

TThemeLibraryLoader& SmoothThemeLoader() {
    // Built at the first call and kept until the program exits, so both the start and the end of
    // the library reach the same loader.
    static TThemeLibraryLoader loader(QStringLiteral("GpSmoothTheme"), false);
    return loader;
}

TThemeLibraryLoader& ToolbarThemeLoader() {
    static TThemeLibraryLoader loader(QStringLiteral("GpTBXPVS"), true);
    return loader;
}

}  // namespace

Status GdiplusStartup() {
    if (StartCount++ == 0) QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
    return Ok;
}

Status GdiplusShutdown() {
    // Stopping at zero matters: at -1 the next start-up would not see 0 and would skip setting the
    // limit. The limit itself is left in place.
    if (StartCount > 0) --StartCount;
    return Ok;
}

bool GdiplusStarted() { return StartCount > 0; }

void InitializeGdiplusLibrary() {
    if (LibraryCount++ > 0) return;
    GdiplusStartup();
    FillClipboardFormat();
    SmoothThemeLoader().Initialize();
    ToolbarThemeLoader().Initialize();
}

void FinalizeGdiplusLibrary() {
    // The zero test comes first, so an unmatched call changes nothing. After two initialisations
    // the first call here takes 2 to 1 and returns, and the second does the work.
    if (LibraryCount == 0 || --LibraryCount > 0) return;
    ToolbarThemeLoader().Finalize();
    SmoothThemeLoader().Finalize();
    GdiplusShutdown();
}

// The position is the key to Functions(), so reordering names changes what each index means. Raise
// the array size with each added name; a size larger than the list would leave null names at the
// end.
const std::array<const char*, 45> kThemeFunctionNames = {
    "OpenThemeData", "CloseThemeData", "DrawThemeBackground", "DrawThemeText", "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent", "GetThemeTextExtent", "GetThemeTextMetrics", "GetThemeBackgroundRegion",
    "HitTestThemeBackground", "DrawThemeEdge", "DrawThemeIcon", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "GetThemeColor", "GetThemeMetric", "GetThemeString", "GetThemeBool",
    "GetThemeInt", "GetThemeEnumValue", "GetThemePosition", "GetThemeFont", "GetThemeRect", "GetThemeMargins",
    "GetThemeIntList", "SetWindowTheme", "GetThemeFilename", "GetThemeSysColor", "GetThemeSysColorBrush",
    "GetThemeSysBool", "GetThemeSysSize", "GetThemeSysFont", "GetThemeSysString", "GetThemeSysInt", "IsThemeActive",
    "IsAppThemed", "GetWindowTheme", "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled",
    "GetThemeAppProperties", "SetThemeAppProperties", "GetCurrentThemeName", "GetThemeDocumentationProperty",
    "DrawThemeParentBackground", "EnableTheming",
};

TLibraryBinding AbsentLibraryBinding() {
    return {[](const QString&) -> void* { return nullptr; }, [](void*, const char*) -> void* { return nullptr; },
            [](void*) {}};
}

TThemeLibraryLoader::TThemeLibraryLoader(QString unitName, bool guarded, TLibraryBinding binding)
    : FUnitName(std::move(unitName)), FGuarded(guarded), FBinding(std::move(binding)) {}

TThemeLibraryLoader::~TThemeLibraryLoader() {
    // Covers a loader destroyed without its last Finalize, whatever the counters say.
    if (FLoaded && FLibrary != nullptr && FBinding.Close) FBinding.Close(FLibrary);
}

void TThemeLibraryLoader::Initialize() {
    if (FInitCount++ > 0) return;
    Load();
}

void TThemeLibraryLoader::Finalize() {
    if (FInitCount == 0 || --FInitCount > 0) return;
    if (!FGuarded) {
        ReleaseOnce();
        return;
    }
    // Runs at least once, even when the library never opened and the count is 0. ReleaseOnce takes
    // the lock itself on each pass, so it must not be held here.
    do ReleaseOnce();
    while (FUseCount > 0);
}

void TThemeLibraryLoader::Load() {
    if (FLoaded) return;
    // Created unlocked; only a guarded loader takes the mutex, and it is released even if a lookup
    // throws.
    std::unique_lock<std::mutex> guard(FLock, std::defer_lock);
    if (FGuarded) guard.lock();
    FLibrary = FBinding.Open ? FBinding.Open(kThemeLibrary) : nullptr;
    if (FLibrary == nullptr) return;
    // Set before the lookups, so that after a missing name has thrown, Finalize or the destructor
    // still closes the library.
    FLoaded = true;
    if (FGuarded) ++FUseCount;
    FFunctions.clear();
    for (std::size_t i = 0; i < kThemeFunctionNames.size(); ++i) {
        // Lookup is called without a test, unlike Open and Close, so a binding that can open a
        // library must supply it.
        void* function = FBinding.Lookup(FLibrary, kThemeFunctionNames[i]);
        if (function == nullptr)
            throw EAssertionFailed(QStringLiteral("Assertion failure (%1, looking up %2)")
                                       .arg(FUnitName, QString::fromLatin1(kThemeFunctionNames[i])));
        FFunctions.push_back(function);
    }
}

void TThemeLibraryLoader::ReleaseOnce() {
    std::unique_lock<std::mutex> guard(FLock, std::defer_lock);
    if (FGuarded) guard.lock();
    // Counted down before the early return below; otherwise the loop in Finalize would never end
    // once the library is closed with uses left.
    if (FUseCount > 0) --FUseCount;
    if (!FLoaded) return;
    if (FBinding.Close) FBinding.Close(FLibrary);
    FLibrary = nullptr;
    FLoaded = false;
    FFunctions.clear();
}

}  // namespace qv8::gdiplus
