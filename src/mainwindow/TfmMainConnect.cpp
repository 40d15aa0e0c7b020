// The connect path: the link button, each try of the scan window's search,
// the link state's captions, the progress and unlock windows of a connect,
// and dropping the link.
#include <QAction>
#include <QCloseEvent>
#include <QMetaObject>
#include <QTimer>

#include <memory>

#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMainLinkParts.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/PresetSequencer.h"
#include "qv8/platform/PressEnd.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QString ProgramCaption() { return Latin1(kProgramTitle) + QLatin1Char(' ') + Latin1(kProgramVersion); }

}  // namespace

void TfmMain::BuildLinkParts() {
    FLinkParts = std::make_unique<LinkParts>(*this);
    BuildMeterReadouts();
    BuildLinkTimers();
    auto* link = ControlAs<TPbBmpButton>(QStringLiteral("bmbMenuLink"));
    link->SetOnClick([this](QObject*) { LinkButtonClick(); });
    connect(ControlAs<QAction>(QStringLiteral("Connect")), &QAction::triggered, this, [this] { LinkButtonClick(); });
}

void TfmMain::SetPortLister(const SerialPortLister* ports) { FLinkParts->ports.Choose(ports); }
const SerialPortLister& TfmMain::PortLister() const { return FLinkParts->ports; }
ConnectSequence& TfmMain::Connection() { return FLinkParts->connect; }
ReplyDispatcher& TfmMain::Replies() { return FLinkParts->dispatcher; }
bool TfmMain::IsScanning() const { return FLinkParts->connect.Scanning(); }
LanAddress TfmMain::GetLanAddress() const { return FLinkParts->lanAddress; }
void TfmMain::SetLanAddress(LanAddress address) { FLinkParts->lanAddress = address; }
int TfmMain::GetLanAuto() const { return FLinkParts->lanAuto; }
void TfmMain::SetLanAuto(int automatic) { FLinkParts->lanAuto = automatic; }

TTimer* TfmMain::LinkTimer(const char* name) const { return ControlAs<TTimer>(QString::fromLatin1(name)); }

// The link state the rest of the window and the model read.
void TfmMain::SyncLinkFields() {
    const ConnectSequence& connection = FLinkParts->connect;
    FDeviceId = connection.DeviceId();
    FLinked = connection.Linked() ? 1 : 0;
    FConnected = connection.Connected() ? 1 : 0;
    FWatchdogCount = FLinkParts->watchdog.Count();
}

void TfmMain::LinkButtonClick() {
    auto* link = ControlAs<TPbBmpButton>(QStringLiteral("bmbMenuLink"));
    link->setEnabled(false);
    ControlAs<QAction>(QStringLiteral("Connect"))->setEnabled(false);
    link->SetDown(false);
    if (FConnected != 0) {
        FLinkParts->connect.ReleaseDevice();
        LinkTimer("tmDisconnect")->SetEnabled(true);
        return;
    }
    FLinkParts->deviceAnswered = false;
    FLinkParts->connect.StartSearch();
    SyncLinkFields();
    if (FWindows != nullptr) FWindows->StartConnect();
}

void TfmMain::ConnectLan() {
    if (FLinkParts->lanAuto == 0) {
        ActivateClientSocket();
    } else {
        FLinkParts->lanAddress = 0;
    }
}

bool TfmMain::ActivateClientSocket() {
    if (FLinkParts->lanAddress == 0) return false;
    return FLinkParts->socket.Activate(AddressText(FLinkParts->lanAddress));
}

// Each try starts with the normal watchdog limit: the long one belongs to
// an operation, and one a lost link cut off, or a store or recall chosen
// with no device linked, must not give the next connection's silent device
// up to 16 seconds instead of 6.
bool TfmMain::ConnectTry(const ScanTry& attempt) {
    if (attempt.kind == TransportKind::Serial) FPortName = QString::fromStdString(attempt.portName);
    SetLinkWatchdogLimit(LinkWatchdog::kNormalLimit);
    FLinkParts->connect.BeginTry(attempt.kind);
    const bool opened = FLinkParts->connector.Open(attempt, DeviceId());
    if (opened) FLinkParts->connect.TryOpened(attempt.kind);
    SyncLinkFields();
    return opened;
}

// Every transport goes (a connection never has two), the link state is
// always cleared, the meters stop and no progress window stays open: no
// operation, read or preset file waits on a link that does not exist. A
// press held on a control ends too, so nothing pages or steps on into the
// next link. The link's captions and buttons are reset once a device had
// answered; during a search they stay as the search set them.
void TfmMain::Disconnect() {
    EndPresses(*this);
    FLinkParts->connector.DropAll();
    FLinkParts->socket.Deactivate();
    FLinkParts->connect.OnDisconnected();
    FLinkParts->dispatcher.SetPresetFileMark(0);
    SyncLinkFields();
    LinkTimer("tmProcessShow")->SetEnabled(false);
    LinkTimer("tmPts")->SetEnabled(false);
    CloseProgress();
    StopMeterTimers();
    ResetLevelMeters();
    if (!FLinkParts->deviceAnswered) return;
    FLinkParts->deviceAnswered = false;
    ShowLinkDisconnected();
}

void TfmMain::ShowLinkDisconnected() {
    ControlAs<QAction>(QStringLiteral("UnitIpAddrChange"))->setVisible(false);
    auto* connectItem = ControlAs<QAction>(QStringLiteral("Connect"));
    connectItem->setText(GetText(QStringLiteral("SID_CONNECT")));
    auto* link = ControlAs<TPbBmpButton>(QStringLiteral("bmbMenuLink"));
    link->SetCaption(GetText(QStringLiteral("SID_UNLINK")));
    setWindowTitle(ProgramCaption());
    link->setEnabled(true);
    connectItem->setEnabled(true);
    link->SetDown(false);
    UpdateMainWindowEnabled();
}

// A linked device was lost: the scan window comes back so the user can search
// again or go on without a device. A wait on the device that the loss cut
// off is named as its step watch would name it, however the link was lost
// (the watchdog, the link's own resends, a port that went), on top of the
// scan window: "Link Broken" alone would not tell the user that a store,
// a reset or a preset file may have reached the device only in part. A
// disconnect the user chose names nothing.
void TfmMain::LinkLost() {
    const std::string_view cutOff = CutOffWaitMessage();
    Disconnect();
    if (FWindows == nullptr) return;
    FWindows->ScanLinkFailed();
    FWindows->ShowScanWindow();
    if (!cutOff.empty()) ShowInformationAfterDelivery(cutOff);
}

// In the order the step watch's end looks for them; at most one waits at a
// time. A wait already given up is no longer under way here.
std::string_view TfmMain::CutOffWaitMessage() const {
    if (FLinkParts->dispatcher.PresetFileMark() == ReplyDispatcher::kPresetFileMark) return kPresetFileFailedKey;
    if (FPresets->Operation() != PresetOperation::None) return FPresets->FailureMessageKey();
    if (FLinkParts->connect.ReadAwaitsDevice()) return kReadFailedKey;
    return {};
}

// The transport is never deleted while one of its deliveries is on the stack.
void TfmMain::LinkLostAfterDelivery() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FSendPath.AnyTransport()) LinkLost();
        },
        Qt::QueuedConnection);
}

// --- ConnectHost

TransportKind TfmMain::ActiveTransport() const { return LinkConnector::Active(FSendPath); }
void TfmMain::SetLinkResends(int n) { FSendPath.SetLinkResends(n); }
void TfmMain::SetLinkFlag(std::uint8_t hold) { FSendPath.SetLinkFlag(hold); }

void TfmMain::ResetModelToDefaults() {
    *FUnitControl = LUnitControl(this);
    FUnitControl->SetNameLists(this);
}

// Opened through a queued call: no window opens inside a frame's delivery.
void TfmMain::IdentityRefused(std::string_view key) {
    const QString message = GetText(Latin1(key));
    SyncLinkFields();
    if (FWindows == nullptr) {
        LinkTimer("tmDisconnect")->SetEnabled(true);
        return;
    }
    FWindows->HideScanWindow();
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            FWindows->ShowInformationThen(message, [this] { LinkTimer("tmDisconnect")->SetEnabled(true); });
        },
        Qt::QueuedConnection);
}

void TfmMain::ShowConnected(TransportKind kind) {
    auto* link = ControlAs<TPbBmpButton>(QStringLiteral("bmbMenuLink"));
    link->SetCaption(GetText(QStringLiteral("SID_LINK")));
    ControlAs<QAction>(QStringLiteral("Connect"))->setText(GetText(QStringLiteral("SID_DISCONNECT")));
    link->SetDown(true);
    const std::string port = ConnectedPortText(kind, FPortName.toStdString(), FLinkParts->lanAddress);
    setWindowTitle(ProgramCaption() + QStringLiteral("    Connected Port => ") + QString::fromStdString(port));
}

void TfmMain::StartUnlockTimer(int delayMs) {
    TTimer* timer = LinkTimer("tmPts");
    timer->SetInterval(delayMs);
    timer->SetEnabled(true);
}

void TfmMain::ShowProgress(std::string_view statusKey, int position, int maximum) {
    FLinkParts->progressStatus = GetText(Latin1(statusKey));
    FLinkParts->progressPosition = position;
    FLinkParts->progressMaximum = maximum;
    LinkTimer("tmProcessShow")->SetEnabled(true);
}

// tmProcessShow: only while the read still runs, so a read that ended (or a
// link that dropped) before the timer fired leaves no window open.
void TfmMain::ShowPendingProgress() {
    LinkTimer("tmProcessShow")->SetEnabled(false);
    if (!FLinkParts->connect.ParameterReadRunning() || FWindows == nullptr) return;
    FWindows->ShowProgress(FLinkParts->progressStatus, FLinkParts->progressPosition, FLinkParts->progressMaximum,
                           true);
}

void TfmMain::ReadFailed() { GiveUpWait(kReadFailedKey); }

// A wait on the device given up while the link lives ends as a silent
// device's link ends: the link is dropped, the scan window comes back, and
// the next connect reads the device whole, so the window never goes on
// showing what the device may no longer hold. The message names what
// failed; it opens after the scan window, on top of it. No other read runs
// while a preset operation does: a read under way is the one a recall or a
// factory reset started, and it is given up at once.
void TfmMain::GiveUpWait(std::string_view messageKey) {
    FLinkParts->connect.GiveUpRead();
    LinkTimer("tmProcessShow")->SetEnabled(false);
    LinkLostAfterDelivery();
    ShowInformationAfterDelivery(messageKey);
}

void TfmMain::ShowInformationAfterDelivery(std::string_view key) {
    QMetaObject::invokeMethod(
        this, [this, text = std::string(key)] { ShowInformation(text); }, Qt::QueuedConnection);
}

void TfmMain::ParametersRead() {
    LinkTimer("tmProcessShow")->SetEnabled(false);
    FNoSend = 1;
    RefreshAllControls();
    FNoSend = 0;
    StartMeterTimers();
    auto* link = ControlAs<TPbBmpButton>(QStringLiteral("bmbMenuLink"));
    link->setEnabled(true);
    link->SetDown(false);
    link->SetDown(true);
    ControlAs<QAction>(QStringLiteral("Connect"))->setEnabled(true);
    LinkTimer("tmPolling")->SetEnabled(true);
    CloseProgress();
}

}  // namespace qv8

namespace qv8 {

void TfmMain::FactoryReset() { FPresets->FactoryReset(); }

void TfmMain::RequestPresetFlags() { FLinkParts->connect.RequestPresetFlags(); }

// The change of the device's address went to the link that is open now; on
// the network link the socket is closed only once that frame was written, so
// the device hears it over the connection it has (at most one second later).
void TfmMain::RepointClientSocket(const std::string& ipv4) {
    auto repoint = [this, ipv4] {
        FLinkParts->socket.Deactivate();
        FLinkParts->socket.Activate(ipv4);
    };
    if (FSendPath.NetProc() == nullptr) {
        repoint();
        return;
    }
    auto* wait = new QTimer(this);
    auto waited = std::make_shared<int>(0);
    connect(wait, &QTimer::timeout, this, [this, wait, waited, repoint] {
        const Bytes frame = FSendPath.LastNetFrame();
        const bool written = frame.size() > 5 && frame[5] == Code::SetNetworkAddress;
        if (!written && ++*waited < 100) return;
        wait->deleteLater();
        repoint();
    });
    wait->start(10);
}

// The main window closes only after the exit window's OK; then every
// transport goes, writing first the edits still queued behind a reply the
// device has not given yet, so that the last change the user made reaches it.
// A disabled main window cannot be closed at all: the title bar's button and
// the window manager's close reach a disabled window all the same, and ending
// the program under a download would leave the device reset and partly
// written, with nobody told.
void TfmMain::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    if (FExitConfirmed != 1 && FWindows != nullptr) {
        FWindows->ShowExitWindow();
        event->ignore();
        return;
    }
    event->accept();
    FSendPath.DropAllAfterSending();
}

}  // namespace qv8
