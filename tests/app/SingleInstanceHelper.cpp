// A stand-in for the editor in the single-copy tests, run as a process of its
// own:
//   single_instance_helper copy <folder>      acts as the editor does at start:
//       prints "first" and waits to be asked to raise its window (then prints
//       "raised" and ends), or prints "second" and ends with code 0.
//   single_instance_helper lookalike <folder> shows a window whose title
//       contains the editor's, takes no lock, prints "shown" and waits.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "app/SingleInstance.h"

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);

    QWidget window;
    if (mode == QLatin1String("lookalike")) {
        window.setWindowTitle(QStringLiteral("Notes - MORVELA QV-8 Digital Karaoke Editor V1.0 - draft.txt"));
        window.show();
        Say("shown");
        return application.exec();
    }
    if (mode != QLatin1String("copy")) return 2;

    qv8::SingleInstance instance(QStringLiteral("qv8-editor"), folder);
    if (!instance.Acquire()) {
        Say("second");
        return 0;
    }
    window.setWindowTitle(QStringLiteral("MORVELA QV-8 Digital Karaoke Editor V1.0"));
    window.showMinimized();
    instance.OnRaiseRequest = [&] {
        qv8::RaiseWindow(window);
        Say(window.isMinimized() ? "still minimised" : "raised");
        QTimer::singleShot(0, &application, &QApplication::quit);
    };
    Say("first");
    return application.exec();
}
