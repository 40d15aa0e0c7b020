#include "widgets/gdiplus/GdipStartup.h"

#include <QImageReader>

namespace qv8::gdiplus {

namespace {
int StartCount = 0;
}  // namespace

Status GdiplusStartup() {
    if (StartCount++ == 0) QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
    return Ok;
}

Status GdiplusShutdown() {
    if (StartCount > 0) --StartCount;
    return Ok;
}

bool GdiplusStarted() { return StartCount > 0; }

bool TVisualStylesLoader::Load() {
    ++FUseCount;
    // There is no visual-styles library to load: nothing is looked up.
    FLoaded = false;
    return FLoaded;
}

void TVisualStylesLoader::Release() {
    if (FUseCount > 0) --FUseCount;
    FLoaded = false;
}

}  // namespace qv8::gdiplus
