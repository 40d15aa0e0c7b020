// qv8-editor: the MORVELA QV-8 editor. It reads no options and no settings.
#include "app/EditorStartup.h"

int main(int argc, char** argv) {
    qv8::EditorApplication application(argc, argv);
    qv8::EditorStartup startup(application);
    if (!startup.Start()) return 0;  // another copy runs and raises its window
    return startup.Run();
}
