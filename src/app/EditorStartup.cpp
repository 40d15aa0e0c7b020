/*
 * Brings the editor up in a fixed order and keeps its event loop going when a handler throws. The
 * single-copy check comes before the main window is built, so a later copy ends without
 * constructing one. The raise request and the splash hook are tied to the main window just before
 * it is shown.
 */
#include "app/EditorStartup.h"

#include <QMessageBox>
#include <QTimer>

#include <exception>

#include "app/SingleInstance.h"
#include "dialogs/EditorWindows.h"
#include "links/hid/UdevHidBackend.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/Registry.h"

namespace qv8 {

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    ShowException = [](const QString& message) {
        // Queued, so the box never opens inside the event being delivered.
        QTimer::singleShot(0, [message] {
            QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
        });
    };
}

// Qt delivers events through this call, so a handler's exception is stopped here before it can
// unwind into the event loop; the event then counts as not handled.
bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

EditorStartup::EditorStartup(QApplication& application) : FApplication(application) {}

// Members end in reverse order: the windows before the main window they were built on, and the
// instance with its lock last.
EditorStartup::~EditorStartup() = default;

bool EditorStartup::Start(const SplashHook& splash, const SplashShowHook& showSplash) {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // The title is no folder name: the editor's settings keep their own.
    TRegistry::SetProgramFolder(QStringLiteral("qv8-editor"));
    FInstance = std::make_unique<SingleInstance>();
    if (!FInstance->Acquire()) return false;
    if (showSplash) showSplash();
    FMainWindow = std::make_unique<TfmMain>();
    FWindows = std::make_unique<EditorWindows>(*FMainWindow);
    FMainWindow->UseHidBackend(std::make_unique<UdevHidBackend>());
    FInstance->OnRaiseRequest = [this] { RaiseWindow(*FMainWindow); };
    if (splash) splash(*FMainWindow);
    FMainWindow->show();
    return true;
}

int EditorStartup::Run() {
    FApplication.setQuitOnLastWindowClosed(true);
    FApplication.exec();
    return 0;
}

}  // namespace qv8
