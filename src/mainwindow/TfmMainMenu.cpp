// The main menu's own handlers: the file items, factory default, the working
// status, the effect templates and the language items. The items that only
// show a secondary window (Exit, LockSetup, the reference windows, About and
// the hidden diagnostic items) are wired by the windows (EditorWindows);
// Connect is the link button's (TfmMainConnect.cpp); the language items call
// the language switch (TfmMainLanguageItems.cpp).
#include <QAction>
#include <QWidget>

#include "mainwindow/PageParts.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/StdTimer.h"

namespace qv8 {

namespace {

QString MenuLatin(const char* text) { return QString::fromLatin1(text); }

constexpr const char* kWorkingStatusItems[] = {"Memorize", "Forget", "U01"};
constexpr int kPageViewCount = 6;

}  // namespace

void TfmMain::BuildMenuHandlers() {
    auto item = [this](const char* name) { return ControlAs<QAction>(MenuLatin(name)); };
    connect(item("Open"), &QAction::triggered, this, [this] { OpenPresetFile([this] { RepaintPageCurveViews(); }); });
    connect(item("Save"), &QAction::triggered, this, [this] { SavePresetFile(); });
    connect(item("Upload"), &QAction::triggered, this, [this] { UploadUnit(); });
    connect(item("Download"), &QAction::triggered, this, [this] { DownloadUnit(); });
    connect(item("FactoryDefault"), &QAction::triggered, this, [this] { FactoryDefaultClick(); });
    for (const char* name : kWorkingStatusItems) {
        QAction* status = item(name);
        connect(status, &QAction::triggered, this, [this, status] { WorkingStatusClick(status); });
    }
    for (int n = 0; n < LUnitControl::kEffectTemplateCount; ++n) {
        QAction* effect = ControlAs<QAction>(QStringLiteral("Effect%1").arg(n));
        connect(effect, &QAction::triggered, this, [this, effect] {
            FUnitControl->ApplyEffectPreset(effect->data().toInt());
            RefreshEffectControls();
        });
    }
    // The unit file of a finished upload is saved once the progress window has gone.
    auto* upload = ControlAs<TTimer>(QStringLiteral("tmUpload"));
    upload->SetOnTimer([this, upload](QObject*) {
        upload->SetEnabled(false);
        FPresets->OnUploadTimer();
    });
}

void TfmMain::FactoryDefaultClick() {
    if (FLinked == 0) {
        ShowInformation("SID_INFO_CON_FIRST");
        return;
    }
    if (FWindows != nullptr) FWindows->ShowFactoryWindow();
}

// The item chosen is checked even when it was checked already, and the
// status is sent again then.
void TfmMain::WorkingStatusClick(QAction* item) {
    const int status = item->data().toInt();
    for (const char* name : kWorkingStatusItems) ControlAs<QAction>(MenuLatin(name))->setChecked(false);
    item->setChecked(true);
    FPresets->SetWorkingStatus(status);
}

void TfmMain::RepaintPageCurveViews() {
    for (int page = 0; page < kPageViewCount; ++page) {
        if (auto* view = PageControl<QWidget>("fftDraw", page)) view->update();
    }
}

}  // namespace qv8
