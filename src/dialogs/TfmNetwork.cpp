/*
 * Runs the device search as a chain of timers, with FSearch holding the current try and its
 * result. StartScan builds the plan, and StartTry shows the try, starts its time limit in
 * tmWatchDog and arms a connect timer that calls RunTry. A result reported through SetFound, or
 * the time limit running out, arms tmConnect, which calls EndTry. EndTry hides the window when a
 * device was found, and otherwise starts the next try or gives the buttons back.
 */
#include "dialogs/TfmNetwork.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>

#include "dialogs/FixedDialogFrame.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Text(const TfmMain& main, std::string_view key) {
    return main.GetText(QString::fromLatin1(key.data(), qsizetype(key.size())));
}

}  // namespace

TfmNetwork::TfmNetwork(TfmMain& main, QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint), FMain(main) {
    setObjectName(QStringLiteral("fmNetwork"));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::None);
    setFixedSize(kClientWidth, kClientHeight);
    FScan = new QLabel(this);
    FScan->setObjectName(QStringLiteral("lblScan"));
    FScan->setGeometry(16, 14, 327, 20);
    FDeviceId = new QLabel(this);
    FDeviceId->setObjectName(QStringLiteral("lblDeviceID"));
    FDeviceId->setGeometry(16, 38, 327, 20);
    FDeviceId->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("pbScan"));
    FProgress->setGeometry(16, 64, 327, 18);
    FProgress->setTextVisible(false);
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry(56, 100, 110, 32);
    ButtonFaces::Apply(*FOk);
    FOk->SetOnClick([this](QObject*) {
        FMain.ConnectLan();
        StartScan();
    });
    FExit = new TPbBmpButton(this);
    FExit->setObjectName(QStringLiteral("btnExit"));
    FExit->setGeometry(193, 100, 110, 32);
    ButtonFaces::Apply(*FExit);
    FExit->SetOnClick([this](QObject*) { Demo(); });

    struct Spec {
        const char* name;
        int interval;
    };
    // The timers are found by these names later on. The watchdog interval given here is only a
    // starting value, since StartTry sets the limit of each try.
    for (const Spec& spec : {Spec{"tmConnect", 100}, Spec{"tmWatchDog", ScanTry::kSerialLimitMs},
                             Spec{"tmLinkBroken", 100}, Spec{"tmRunUsbConnect", 100}, Spec{"tmRunNetConnect", 100},
                             Spec{"tmRunComConnect", 100}}) {
        auto* timer = new TTimer(this);
        timer->setObjectName(QString::fromLatin1(spec.name));
        timer->SetInterval(spec.interval);
        timer->SetEnabled(false);
    }
    Timer("tmConnect")->SetOnTimer([this](QObject*) { EndTry(); });
    // Running out of time does not touch the found flag. It takes the same route through tmConnect
    // as an answer, and EndTry decides by that flag.
    Timer("tmWatchDog")->SetOnTimer([this](QObject*) {
        Timer("tmWatchDog")->SetEnabled(false);
        Timer("tmConnect")->SetEnabled(true);
    });
    // Only the buttons and labels change here. The watchdog keeps running, and that is what ends a
    // serial try whose port did not open.
    Timer("tmLinkBroken")->SetOnTimer([this](QObject*) {
        Timer("tmLinkBroken")->SetEnabled(false);
        SetButtonsEnabled(true);
        FScan->setText(Text(FMain, kLinkBrokenKey));
        FDeviceId->clear();
    });
    // The three timers share one handler, as RunTry learns the kind of try from FSearch. Capturing
    // the name pointer is fine because it points to a string literal.
    for (const char* name : {"tmRunUsbConnect", "tmRunNetConnect", "tmRunComConnect"}) {
        Timer(name)->SetOnTimer([this, name](QObject*) {
            Timer(name)->SetEnabled(false);
            RunTry();
        });
    }
}

TTimer* TfmNetwork::Timer(const char* name) const { return findChild<TTimer*>(QString::fromLatin1(name)); }

QString TfmNetwork::ScanText() const { return FScan->text(); }
QString TfmNetwork::TryCounterText() const { return FDeviceId->text(); }

void TfmNetwork::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(FMain.GetText(QStringLiteral("SID_CONNECT")));
    FOk->SetCaption(FMain.GetText(QStringLiteral("SID_START_SCAN")));
    FExit->SetCaption(FMain.GetText(QStringLiteral("SID_DEMO")));
}

// Esc and the window manager's close count as Demo once the search is over;
// during a try they are ignored.
void TfmNetwork::reject() {
    if (FExit->isEnabled()) Demo();
}

void TfmNetwork::ShowModal() {
    // Modality takes effect when a window is shown, so it is set before show(). Unlike exec(),
    // this returns to the caller at once.
    setWindowModality(Qt::ApplicationModal);
    if (!isVisible()) show();
}

void TfmNetwork::ResetProgress() { FProgress->setValue(0); }

// The exit button's enabled state is also what reject() tests, so turning the buttons off blocks
// Esc as well.
void TfmNetwork::SetButtonsEnabled(bool enabled) {
    FOk->setEnabled(enabled);
    FExit->setEnabled(enabled);
}

void TfmNetwork::StartScan() {
    SetButtonsEnabled(false);
    ListPortsAndStart();
}

void TfmNetwork::ListPortsAndStart() {
    const ScanTryPlan plan(FMain.UsbHeld(), FMain.GetLanAddress(), FMain.PortLister().ListPorts());
    if (FSearch.Start(plan)) {
        StartTry();
        return;
    }
    // A maximum of 1 makes the bar look full; with a range of 0 to 0 it would show a busy
    // animation instead.
    FProgress->setMaximum(1);
    FProgress->setValue(FProgress->maximum());
    FScan->setText(Text(FMain, kNoDeviceKey));
    FDeviceId->clear();
    // StartScan turned the buttons off and this path does not turn them on itself; it goes through
    // EndTry, just as a finished try does.
    Timer("tmConnect")->SetEnabled(true);
}

// The try's labels, its time limit (restarted: a try that ended early leaves
// none of its time to the next), and its connect 100 ms later.
void TfmNetwork::StartTry() {
    const ScanTry& attempt = FSearch.Current();
    FDeviceId->setText(QString::fromStdString(attempt.Counter()));
    // The maximum goes first because the bar ignores values outside its range: with the maximum
    // still at 1 from a search without tries, a value of 2 would be dropped.
    FProgress->setMaximum(attempt.total);
    FProgress->setValue(attempt.index);
    FScan->setText(QString::fromStdString(attempt.Label(Text(FMain, attempt.LabelKey()).toStdString())));
    TTimer* watchDog = Timer("tmWatchDog");
    watchDog->SetEnabled(false);
    watchDog->SetInterval(attempt.TimeLimitMs());
    watchDog->SetEnabled(true);
    switch (attempt.kind) {
        case TransportKind::Usb:
            Timer("tmRunUsbConnect")->SetEnabled(true);
            break;
        case TransportKind::Network:
            // Activated before the 100 ms wait, so the socket is already at work when RunTry calls
            // ConnectTry.
            FMain.ActivateClientSocket();
            Timer("tmRunNetConnect")->SetEnabled(true);
            break;
        default:
            Timer("tmRunComConnect")->SetEnabled(true);
            break;
    }
}

// A try's connect: a serial port that does not open shows "Link Broken" and
// the search goes on when the try's time is up; USB and network end the try
// at once, and so does a port that has gone since the search began.
void TfmNetwork::RunTry() {
    // Taken as a copy, so the checks below keep to this try even if a call in between changes
    // FSearch.
    const ScanTry attempt = FSearch.Current();
    if (!TryPortListed(attempt, FMain.PortLister().ListPorts())) {
        SetFound(false);
        return;
    }
    // A successful start is not yet a found device: the try stays open until SetFound is called or
    // its time runs out.
    if (FMain.ConnectTry(attempt)) return;
    if (attempt.kind == TransportKind::Serial) {
        LinkFailed();
    } else {
        SetFound(false);
    }
}

void TfmNetwork::SetFound(bool found) {
    FSearch.SetFound(found);
    // Arming the timer instead of calling EndTry lets the caller return before the window is
    // hidden or another try begins.
    Timer("tmConnect")->SetEnabled(true);
}

void TfmNetwork::LinkFailed() {
    FSearch.LinkFailed();
    Timer("tmLinkBroken")->SetEnabled(true);
    FMain.CloseProgress();
}

void TfmNetwork::EndTry() {
    Timer("tmConnect")->SetEnabled(false);
    // Tested before Disconnect, since a found device must keep its link.
    if (FSearch.Found()) {
        Timer("tmWatchDog")->SetEnabled(false);
        hide();
        return;
    }
    FMain.Disconnect();
    switch (FSearch.EndTry()) {
        case ScanSearch::Outcome::NextTry:
            StartTry();
            break;
        case ScanSearch::Outcome::Exhausted:
        case ScanSearch::Outcome::Found:
            // A try that failed early still has its watchdog running. Left on, it would arm
            // tmConnect and run EndTry again after the search was over.
            Timer("tmWatchDog")->SetEnabled(false);
            SetButtonsEnabled(true);
            FProgress->setValue(FProgress->maximum());
            FScan->setText(Text(FMain, kNoDeviceKey));
            FDeviceId->clear();
            break;
    }
}

// Demo: the editor goes on without a device.
void TfmNetwork::Demo() {
    // Both controls are looked up by object name in the main window, so renaming either one there
    // must be matched here.
    FMain.ControlAs<QWidget>(QStringLiteral("bmbMenuLink"))->setEnabled(true);
    FMain.ControlAs<QAction>(QStringLiteral("Connect"))->setEnabled(true);
    hide();
}

}  // namespace qv8
