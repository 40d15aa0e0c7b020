#pragma once

#include "qv8/widgets/gdiplus/SplashScreen.h"

namespace qv8::gdiplus {

// Gives a splash screen the settings of the editor's start-up splash: the
// program's own 620 x 350 picture with alpha, at opacity 249, the program
// name and version in white, the "Loading Program...." list line, closing
// after 100 ms or when the main window shows, without fading.
void ConfigureStartupSplash(TGpSmoothSplashScreen& splash);

}  // namespace qv8::gdiplus
