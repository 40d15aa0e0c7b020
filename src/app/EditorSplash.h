#pragma once

#include <QObject>

#include <memory>

#include "qv8/widgets/gdiplus/SplashScreen.h"

class QWidget;

namespace qv8 {

// The start-up splash screen: shown while the main window is built, closed
// after its 100 ms or as soon as the main window shows, whichever is first.
class EditorSplash {
public:
    EditorSplash();
    ~EditorSplash();

    // Before the main window is built.
    void Show();
    // Once the main window exists and before it is shown.
    void CloseWhenShown(QWidget& mainWindow);

    gdiplus::TGpSmoothSplashScreen& Screen() { return *FScreen; }

private:
    class ShownForm;
    std::unique_ptr<ShownForm> FForm;
    std::unique_ptr<gdiplus::TGpSmoothSplashScreen> FScreen;
};

}  // namespace qv8
