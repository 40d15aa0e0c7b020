#pragma once

#include <QApplication>

#include <functional>
#include <memory>

namespace qv8 {

class EditorWindows;
class TfmMain;
class SingleInstance;

// The application object's title.
inline constexpr const char* kApplicationTitle = "QV-8 Digital Karaoke Editor V1.0";

// The editor's application object: an exception that reaches the event loop
// from a handler is shown in a message box and the loop goes on.
class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // How an exception is shown (a message box by default; tests record).
    std::function<void(const QString& message)> ShowException;
};

// The splash screen's hooks: the first is called before the main window is
// built, the second with the main window once it exists and before it is
// shown.
using SplashShowHook = std::function<void()>;
using SplashHook = std::function<void(TfmMain& mainWindow)>;

// The program's start in its order: the application's title, the single
// running copy (a later copy asks the first to raise its window and ends with
// 0), the main window, the splash screen, then the event loop until the main
// window closes.
class EditorStartup {
public:
    explicit EditorStartup(QApplication& application);
    ~EditorStartup();

    // False when another copy runs: it has been asked to raise its window.
    bool Start(const SplashHook& splash = {}, const SplashShowHook& showSplash = {});
    // Runs the event loop; the program's exit code.
    int Run();

    TfmMain* MainWindow() const { return FMainWindow.get(); }

private:
    QApplication& FApplication;
    std::unique_ptr<SingleInstance> FInstance;
    std::unique_ptr<TfmMain> FMainWindow;
    std::unique_ptr<EditorWindows> FWindows;
};

}  // namespace qv8
