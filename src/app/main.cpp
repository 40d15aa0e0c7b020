// qv8-editor: the MORVELA QV-8 editor. It reads no options and no settings.
#include "app/EditorSplash.h"
#include "app/EditorStartup.h"
#include "mainwindow/TfmMain.h"

int main(int argc, char** argv) {
    qv8::EditorApplication application(argc, argv);
    qv8::EditorStartup startup(application);
    qv8::EditorSplash splash;
    const bool started = startup.Start([&](qv8::TfmMain& window) { splash.CloseWhenShown(window); },
                                       [&] { splash.Show(); });
    if (!started) return 0;  // another copy runs and raises its window
    return startup.Run();
}
