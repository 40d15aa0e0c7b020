#include "mainwindow/TfmMain.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QScrollArea>
#include <QShowEvent>

#include "controls/Plot.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMainLinkParts.h"
#include "protocol/Constants.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/platform/WindowPlace.h"
#include "qv8/platform/sys/AnsiCodePage.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace {

struct TimerSpec {
    const char* name;
    int interval;
    bool enabled;
};

// The window's timers: their handlers belong to the parts that use them.
constexpr TimerSpec kTimers[] = {
    {"tmStartConnect", 2000, false}, {"tmCheckLink", 1000, true},  {"tmInLevelDet", 300, false},
    {"tmPolling", 1, false},         {"tmComScan", 1, false},      {"tmDisconnect", 300, false},
    {"tmLinkBroken", 300, false},    {"tmProcessShow", 100, false}, {"tmPts", 100, false},
    {"tmCheckSn", 3000, false},      {"tmUpload", 300, false},     {"tmLimitUp", 200, false},
    {"tmLimitDown", 200, false},     {"tmEqCurve", 1, false},      {"tmMouseEqCurve", 1, false},
    {"tmHpLpCurve", 1, false},       {"tmStepWatch", PresetSequencer::kStepTimeoutMs, false},
};

}  // namespace

TfmMain::TfmMain(QWidget* owner) : TfmMain(kDeviceTcpPort, owner) {}

TfmMain::TfmMain(std::uint16_t tcpPort, QWidget* owner) : QMainWindow(owner), FSendPath(FGui, *this, tcpPort) {
    setObjectName(QStringLiteral("fmMain"));
    FPortName.clear();
    FLanguage.clear();
    FLastCmd = LCmd();
    BuildWindow();
    FormCreate();
    // On a screen smaller than the design size the window opens at the
    // screen's available size, and its page area scrolls.
    KeepWithinScreen(*this);
}

TfmMain::~TfmMain() {
    // The drag-end watch goes first: the window hides as it is destroyed,
    // and the watch would end a drag on the part already gone.
    delete findChild<QObject*>(QStringLiteral("CurveDragEndWatch"), Qt::FindDirectChildrenOnly);
    // The transports go first, while the window they report to still exists.
    FSendPath.DropCommProc();
    FSendPath.DropUsbProc();
    FSendPath.DropNetProc();
    // The pages go while the window's fields still stand: a control that
    // loses the focus as it goes runs its handler, which reads them.
    if (FScroller != nullptr) FScroller->removeEventFilter(this);
    delete takeCentralWidget();
    FScroller = nullptr;
    FClient = nullptr;
}

void TfmMain::BuildWindow() {
    BuildMenu();
    FScroller = new QScrollArea(this);
    FScroller->setObjectName(QStringLiteral("ClientArea"));
    FScroller->setFrameShape(QFrame::NoFrame);
    FScroller->setWidgetResizable(false);
    FClient = new QWidget;
    FClient->setObjectName(QStringLiteral("Client"));
    FClient->setAutoFillBackground(true);
    QPalette palette = FClient->palette();
    palette.setColor(QPalette::Window, ToQColor(MainWindowStyle::kWindow));
    FClient->setPalette(palette);
    FScroller->setWidget(FClient);
    setCentralWidget(FScroller);
    FScroller->installEventFilter(this);

    BuildTimers();
    BuildFunctionBar(FClient);
    BuildMainArea(FClient);
    IndexControls();
    SetupCurveViews();
    WireBandEditing();
    WireSwitches();
    WirePageButtons();
    WireLanguageMenu();
    BindCompressorControls();
}

void TfmMain::BuildTimers() {
    for (const TimerSpec& spec : kTimers) {
        auto* timer = new TTimer(this);
        timer->setObjectName(QString::fromLatin1(spec.name));
        timer->SetInterval(spec.interval);
        timer->SetEnabled(spec.enabled);
    }
}

void TfmMain::IndexControls() {
    FControls.clear();
    const auto children = findChildren<QObject*>();
    for (QObject* child : children) {
        const QString name = child->objectName();
        if (name.isEmpty()) continue;
        const QString key = name.toLower();
        if (!FControls.contains(key)) FControls.insert(key, child);
    }
}

QString TfmMain::PageControlName(const char* prefix, int page, bool twin) {
    return QString::fromLatin1(prefix) + (twin ? QStringLiteral("Backup") : QString()) + PageParts::Suffix(page);
}

QObject* TfmMain::Control(const QString& name) const {
    const auto it = FControls.constFind(name.toLower());
    return it == FControls.constEnd() ? nullptr : it->data();
}

// The creation handler: caption, start page, size, calculators, model,
// language, the first fill of the controls without sending, and the timer
// that leads to the first connect attempt.
void TfmMain::FormCreate() {
    const QString programTitle = QString::fromLatin1(kProgramTitle.data(), qsizetype(kProgramTitle.size()));
    setWindowTitle(programTitle + QLatin1Char(' ') + QString::fromLatin1(kProgramVersion.data(), qsizetype(kProgramVersion.size())));
    // The hint text is kept but never shown.
    setProperty("Hint", programTitle);

    // The single-copy rule is the program's start-up's (a lock, not a search
    // of other windows' titles), so the window never mistakes another
    // program's window for a running copy.
    SetLinkWatchdogLimit(5);
    FDeviceId = 0;
    FDragHandle = -1;
    FPage = kVolumePage;

    ControlAs<QWidget>(QStringLiteral("grpFftGain"))->setVisible(true);
    ControlAs<QWidget>(QStringLiteral("grpParamGain"))->setVisible(true);

    resize(kDesignWidth, kDesignHeight);
    ControlAs<QWidget>(QStringLiteral("grpPreset"))->move(ControlAs<QWidget>(QStringLiteral("grpPreset"))->x(), 558);

    CreatePlots();
    FUnitControl = std::make_unique<LUnitControl>(this);
    FUnitControl->SetNameLists(this);
    FPresets = std::make_unique<PresetSequencer>(*FUnitControl, *this, *this);
    BuildLinkParts();
    BuildMenuHandlers();
    BindLevelHandlers();

    FLanguage = LanguageKey(Language::ChineseGB);
    FTexts.SetLanguage(Language::ChineseGB);
    ControlAs<QAction>(QStringLiteral("ChineseSimplified"))->setChecked(true);
    ControlAs<QAction>(QStringLiteral("ChineseTraditional"))->setChecked(false);
    ControlAs<QAction>(QStringLiteral("English"))->setChecked(false);

    FNoSend = 1;
    for (int channel = 0; channel <= 5; ++channel) ResetChannelPeq(channel);
    RefreshAllControls();
    FNoSend = 0;

    ControlAs<QWidget>(QStringLiteral("grpFftGain"))->raise();
    ControlAs<QWidget>(QStringLiteral("grpParamGain"))->raise();

    StartConnectTimer();

    ControlAs<QMenu>(QStringLiteral("NetworkSetup"))->menuAction()->setVisible(false);
    ControlAs<QAction>(QStringLiteral("FactoryDefault"))->setVisible(true);
}

void TfmMain::StartConnectTimer() {
    auto* timer = ControlAs<TTimer>(QStringLiteral("tmStartConnect"));
    timer->SetOnTimer([this](QObject*) {
        ControlAs<TTimer>(QStringLiteral("tmStartConnect"))->SetEnabled(false);
        if (FLinked == 0) LinkButtonClick();
    });
    timer->SetEnabled(true);
}

void TfmMain::FormShow() { ApplyLanguage(); }

void TfmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

std::string TfmMain::WideToAnsi(const QString& text) { return ToAnsi(text.toStdString()); }

std::string TfmMain::NativeFileName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace qv8
