#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Runs GUI tests inside an application object, on the offscreen platform
// unless the environment asks for another. The offscreen platform's own
// screen (800 x 800) is smaller than the editor's main window, which opens
// within its screen; plain "offscreen" therefore gets the screen of a 4K
// desktop (3840 x 2160), where the windows fit at a pixel ratio of 2 too. A
// platform named with options keeps them.
int main(int argc, char** argv) {
    QTemporaryDir screens;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && screens.isValid()) {
        QFile file(screens.filePath(QStringLiteral("desktop.json")));
        if (file.open(QIODevice::WriteOnly) &&
            file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 3840, "height": 2160,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") > 0) {
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
