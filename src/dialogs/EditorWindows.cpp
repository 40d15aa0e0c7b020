/*
 * Creates the secondary windows as children of the main window, connects menu actions and buttons
 * to them, and then registers itself with the main window. After that, control arrives two ways:
 * from the user through the connected actions, and from the main window through the overridden
 * methods, which mostly forward to one window. The windows are reused, so whatever a showing
 * depends on, such as a channel, is set just before show(). The preset names are the one piece of
 * data held here and shared between windows.
 */
#include "dialogs/EditorWindows.h"

#include <QAction>

#include "dialogs/MessageWindows.h"
#include "dialogs/PresetWindows.h"
#include "dialogs/StayOnTopFollower.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmGate.h"
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmIpAddress.h"
#include "dialogs/TfmLockWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmTestSignal.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/ModalFocus.h"
#include "qv8/platform/WindowPlace.h"
#include "qv8/platform/sys/AnsiCodePage.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

// A window shown again comes back where it was, and within the screen: the
// fit runs after the place is restored (filters run last installed first).
void KeepPlaceAndScreen(QWidget& window) {
    KeepWithinScreen(window);
    KeepPlaceWhenShownAgain(window);
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here.
// FNames is built before the three preset windows that take it, and FStoreName before the two
// lists that receive it dereferenced.
EditorWindows::EditorWindows(TfmMain& main)
    : FMain(main),
      FScan(new TfmNetwork(main, &main)),
      FProcess(new TfmProcess(main, &main)),
      FInformation(new TfmInformation(main, &main)),
      FUnlock(new TfmLockPassWord(main, &main)),
      FLockSetup(new TfmLockSetup(main, &main)),
      FTraffic(new TfmHidData(&main)),
      FStoreName(new TfmStoreName(main, FNames, &main)),
      FStoreList(new TfmPresetList(main, FNames, TfmPresetList::Mode::Store, *FStoreName, &main)),
      FRecallList(new TfmPresetList(main, FNames, TfmPresetList::Mode::Recall, *FStoreName, &main)),
      FExit(new TfmExit(main, &main)),
      FFactory(new TfmFactory(main, &main)),
      FAbout(new TfmAbout(main, &main)),
      FPeqReset(new TfmPeqRst(main, &main)),
      FMemo(new TfmMemo(&main)),
      FConnectAddress(new TfmIpAddress(main, AddressWindow::ConnectAddress, &main)),
      FChangeAddress(new TfmIpAddress(main, AddressWindow::ChangeDeviceAddress, &main)),
      FTest(new TfmTest(main, &main)),
      FGate(new TfmGate(main, &main)),
      FComp(new TfmComp(main, &main)) {
    // Both editions of each document are built up front. The enumerator's value is the row, so the
    // three kinds must have the values 0 to 2.
    for (DocumentKind kind : {DocumentKind::InfraredCode, DocumentKind::Rs232Code, DocumentKind::WorkingStatus}) {
        for (bool english : {false, true}) {
            FDocuments[static_cast<std::size_t>(kind)][english ? 1 : 0] =
                new TfmDocument(main, DocumentSpecOf(kind, english), &main);
        }
    }
    // For windows that need no preparation before showing. The window is the connection's context
    // object, so the connection ends when the window is destroyed.
    auto showModal = [this](const char* action, QDialog* window) {
        QObject::connect(FMain.ControlAs<QAction>(QString::fromLatin1(action)), &QAction::triggered, window,
                         [window] {
                             window->setWindowModality(Qt::ApplicationModal);
                             window->show();
                         });
    };
    QObject::connect(FMain.ControlAs<QAction>(QStringLiteral("Exit")), &QAction::triggered, FExit,
                     [this] { AskExit(Qt::ApplicationModal); });
    showModal("About", FAbout);
    // The address the editor connects to cannot change under a link.
    QObject::connect(FMain.ControlAs<QAction>(QStringLiteral("LinkIpAddrSetting")), &QAction::triggered,
                     FConnectAddress, [this] {
                         // Read at every opening, since the link may have come up or gone down
                         // since the last one.
                         FConnectAddress->SetFieldsEnabled(!FMain.IsLinked());
                         FConnectAddress->setWindowModality(Qt::ApplicationModal);
                         FConnectAddress->show();
                     });
    showModal("UnitIpAddrChange", FChangeAddress);
    FMain.ControlAs<TPbBmpButton>(QStringLiteral("bStore"))->SetOnClick([this](QObject*) { FStoreList->ShowModal(); });
    FMain.ControlAs<TPbBmpButton>(QStringLiteral("bRecall"))->SetOnClick([this](QObject*) { FRecallList->ShowModal(); });
    QObject::connect(FMain.ControlAs<QAction>(QStringLiteral("LockSetup")), &QAction::triggered, FLockSetup, [this] {
        FLockSetup->setWindowModality(Qt::ApplicationModal);
        FLockSetup->show();
    });
    QObject::connect(FMain.ControlAs<QAction>(QStringLiteral("HidData")), &QAction::triggered, FTraffic,
                     [this] { FTraffic->show(); });
    showModal("Tone", FTest);
    struct DocumentItem {
        const char* action;
        DocumentKind kind;
    };
    for (const DocumentItem& item : {DocumentItem{"InfraredCode", DocumentKind::InfraredCode},
                                     DocumentItem{"Rs232Code", DocumentKind::Rs232Code},
                                     DocumentItem{"WorkingStatusHelp", DocumentKind::WorkingStatus}}) {
        // The Chinese edition serves only as the context object that bounds the connection's life.
        // The edition to show is chosen in ShowDocument at the moment of the click, so a language
        // change needs no reconnecting.
        QObject::connect(FMain.ControlAs<QAction>(QString::fromLatin1(item.action)), &QAction::triggered,
                         &Document(item.kind, false), [this, kind = item.kind] { ShowDocument(kind); });
    }
    // The gate window edits the microphone input's gate.
    QObject::connect(FMain.ControlAs<QAction>(QStringLiteral("MicGate")), &QAction::triggered, FGate, [this] {
        // The channel comes first because showing the window runs its FormShow, which can then
        // rely on it.
        FGate->SetChannel(0);
        FGate->ShowModal();
    });
    // A window added to this class has to be added to this list as well, or it will not keep its
    // place or be fitted to the screen.
    for (QWidget* window : std::initializer_list<QWidget*>{
             FScan, FProcess, FInformation, FUnlock, FLockSetup, FTraffic, FStoreName, FStoreList, FRecallList,
             FExit, FFactory, FAbout, FPeqReset, FMemo, FConnectAddress, FChangeAddress, FTest, FGate, FComp})
        KeepPlaceAndScreen(*window);
    for (const auto& editions : FDocuments)
        for (TfmDocument* document : editions) KeepPlaceAndScreen(*document);
    new ModalFocusKeeper(&main);
    new StayOnTopFollower(&main);
    // Registration comes last, so the main window cannot reach a window through this object before
    // all of them exist.
    FMain.SetCompressorWindow(FComp);
    FMain.SetSecondaryWindows(this);
}

// Takes back both pointers the constructor handed out, so the main window does not call into a
// destroyed object. The windows are not deleted here, as their parent does that.
EditorWindows::~EditorWindows() {
    FMain.SetSecondaryWindows(nullptr);
    FMain.SetCompressorWindow(nullptr);
}

// Starts a scan and shows its window, whereas ShowScanWindow only resets the progress and shows
// the window, without starting a scan from here.
void EditorWindows::StartConnect() {
    FScan->StartScan();
    FScan->ShowModal();
}

bool EditorWindows::IsScanWindowVisible() const { return FScan->isVisible(); }

void EditorWindows::ShowScanWindow() {
    FScan->ResetProgress();
    FScan->ShowModal();
}

void EditorWindows::HideScanWindow() { FScan->hide(); }
void EditorWindows::SetScanFound(bool found) { FScan->SetFound(found); }
void EditorWindows::ScanLinkFailed() { FScan->LinkFailed(); }

void EditorWindows::ShowUnlockWindow() {
    FUnlock->setWindowModality(Qt::ApplicationModal);
    FUnlock->show();
}

void EditorWindows::SetUnlockResult(std::uint8_t result) { FUnlock->SetResult(result); }

bool EditorWindows::IsTrafficMonitorVisible() const { return FTraffic->IsShowing(); }
void EditorWindows::AddTrafficLine(const QString& line) { FTraffic->AddLine(line); }

void EditorWindows::ShowProgress(const QString& status, int position, int maximum, bool modal) {
    FProcess->Start(status, position, maximum, modal);
}

void EditorWindows::SetProgressPosition(int position) { FProcess->SetPosition(position); }

// Moves the bar to its maximum before finishing, whatever position was last reported.
// CloseProgress and HideProgress leave the position alone.
void EditorWindows::FinishProgress() {
    FProcess->SetPosition(FProcess->Maximum());
    FProcess->Finish();
}

void EditorWindows::CloseProgress() { FProcess->Finish(); }
void EditorWindows::HideProgress() { FProcess->Finish(); }
void EditorWindows::KeepProgressWindowEnabled() { FProcess->setEnabled(true); }

// The title bar's close button asks without blocking: the main window goes
// on working while the question is up, and only its OK ends the program.
void EditorWindows::ShowExitWindow() { AskExit(Qt::NonModal); }

// A question already up is raised as it is, unless File > Exit asks for it
// modally: a window's modality takes effect only as it is shown, so it is
// shown again, modal.
void EditorWindows::AskExit(Qt::WindowModality modality) {
    if (FExit->isVisible()) {
        // Only a visible non-modal question that is now wanted modal gets past this test. One that
        // is already modal stays modal even when the title bar asks for a non-modal one.
        if (modality == Qt::NonModal || FExit->isModal()) {
            FExit->raise();
            FExit->activateWindow();
            return;
        }
        // Hiding runs neither OkClick nor CancelClick, so the exit confirmation flag keeps its
        // value while the question is shown again.
        FExit->hide();
    }
    FExit->setWindowModality(modality);
    FExit->show();
}

void EditorWindows::ShowFactoryWindow() {
    FFactory->setWindowModality(Qt::ApplicationModal);
    FFactory->show();
}

// The second index is 1 for English and 0 for Chinese. The kind is not range checked.
TfmDocument& EditorWindows::Document(DocumentKind kind, bool english) {
    return *FDocuments[static_cast<std::size_t>(kind)][english ? 1 : 0];
}

void EditorWindows::ShowDocument(DocumentKind kind) {
    TfmDocument& window = Document(kind, FMain.Language() == QStringLiteral("English"));
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

void EditorWindows::ShowPeqResetWindow(int channel) {
    // The window reads Channel only when OK is clicked, so it has to hold the channel of the
    // current question by then.
    FPeqReset->Channel = channel;
    FPeqReset->setWindowModality(Qt::ApplicationModal);
    FPeqReset->show();
}

void EditorWindows::ShowInformation(const QString& message) { FInformation->ShowMessage(message); }

// The callback is moved into the information window, which runs it once when the message is
// closed, whether by OK or by the close button. This call itself does not wait for that.
void EditorWindows::ShowInformationThen(const QString& message, std::function<void()> onClosed) {
    FInformation->ShowMessage(message, std::move(onClosed));
}

// The name goes from QString to UTF-8 and then through ToAnsi before it is stored. Reload has to
// follow the store, or the list would be refreshed from the old name. SetStoreName does the same
// for the store list.
void EditorWindows::SetRecallName(int row, const QString& name) {
    FNames.SetRecallName(row, ToAnsi(name.toStdString()));
    FRecallList->Reload();
}

void EditorWindows::SetStoreName(int row, const QString& name) {
    FNames.SetStoreName(row, ToAnsi(name.toStdString()));
    FStoreList->Reload();
}

}  // namespace qv8
