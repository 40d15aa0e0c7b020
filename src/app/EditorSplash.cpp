#include "app/EditorSplash.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "qv8/widgets/gdiplus/StartupSplash.h"

namespace qv8 {

// The main window as the splash screen sees it: the window itself knows
// nothing of the splash, so its show is noticed from outside.
class EditorSplash::ShownForm : public QObject, public gdiplus::ISplashMainForm {
public:
    explicit ShownForm(QWidget& window) : FWindow(&window) { window.installEventFilter(this); }
    ~ShownForm() override {
        if (FWindow) FWindow->removeEventFilter(this);
    }

    QWidget* FormWidget() override { return FWindow; }
    gdiplus::TShowHandler& OnShow() override { return FOnShow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::Show && FOnShow) {
            // A copy: the handler may hand itself back while it runs.
            const gdiplus::TShowHandler handler = FOnShow;
            handler(FWindow);
        }
        return false;
    }

private:
    // The window may end before the splash screen does.
    QPointer<QWidget> FWindow;
    gdiplus::TShowHandler FOnShow;
};

EditorSplash::EditorSplash() : FScreen(std::make_unique<gdiplus::TGpSmoothSplashScreen>()) {
    gdiplus::ConfigureStartupSplash(*FScreen);
}

EditorSplash::~EditorSplash() {
    // The form's own handler goes back before either of them ends.
    FScreen->SetMainForm(nullptr);
    FScreen.reset();
}

void EditorSplash::Show() { FScreen->Loaded(); }

void EditorSplash::CloseWhenShown(QWidget& mainWindow) {
    FScreen->SetMainForm(nullptr);
    FForm = std::make_unique<ShownForm>(mainWindow);
    FScreen->SetMainForm(FForm.get());
}

}  // namespace qv8
