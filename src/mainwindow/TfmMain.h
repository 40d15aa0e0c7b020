#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "links/ConnectSequence.h"
#include "links/LinkOwner.h"
#include "links/LinkSendPath.h"
#include "links/ReplyDispatcher.h"
#include "mainwindow/CurveRedrawTimers.h"
#include "mainwindow/FileDialogRunner.h"
#include "mainwindow/QtGuiThread.h"
#include "protocol/CommandSink.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"
#include "qv8/platform/VirtualKeys.h"
#include "texts/TextTables.h"

class QAction;
class QMenu;
class QScrollArea;

namespace qv8 {

class ButtonHoldWatch;
class HidBackend;
class CompressorWindowFill;
class LMyFFTDraw;
class Plot;
class THidDevice;
class THidDeviceController;
class SecondaryWindows;
class SliderHold;
class TTimer;
enum class TMouseButton : std::uint8_t;
class TUpDown;
namespace gdiplus {
class TRoundEdit;
}  // namespace gdiplus

// The editor's main window, the hub that the model, the links and the
// secondary windows call. It builds its seven pages in code (the volume page
// shown at start), keeps the layout fitted to its size (FormResize), owns the
// parameter model and the nine curve calculators for the whole run, and
// carries the device side's interfaces: the model's send operation, the
// transports' owner, the traffic monitor's sink, the preset operations' host
// and the preset name lists.
//
// Its code is split by topic: creation (TfmMain.cpp), the frame of menu,
// function bar, curve groups and preset bar (TfmMainFrame.cpp), the pages
// (TfmMainInputPages.cpp, TfmMainOutputPages.cpp, TfmMainEffectPage.cpp,
// TfmMainVolumePage.cpp), the layout (TfmMainResize.cpp), the curves
// (TfmMainCurves.cpp), the texts (TfmMainTexts.cpp), the send path and links
// (TfmMainLinks.cpp), the preset operations (TfmMainPresets.cpp), the main
// menu's handlers (TfmMainMenu.cpp) and the preset and unit files
// (TfmMainFiles.cpp).
//
// Window sizes are client sizes: the 1125 x 725 design size is the area below
// the title bar, menu bar included.
class TfmMain : public QMainWindow,
                public CommandSink,
                public LinkOwner,
                public TraceSink,
                public PresetOperationsHost,
                public PresetNameLists,
                public ConnectHost,
                public ReplyHost,
                public MeterDisplay {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 1125;
    static constexpr int kDesignHeight = 725;
    static constexpr int kPlotCount = 9;
    static constexpr int kVolumePage = 6;

    // Builds the window and runs FormCreate; nothing is shown yet.
    explicit TfmMain(QWidget* owner = nullptr);
    // The same, with the device's TCP port (tests use their own).
    TfmMain(std::uint16_t tcpPort, QWidget* owner);
    ~TfmMain() override;
    TfmMain(const TfmMain&) = delete;
    TfmMain& operator=(const TfmMain&) = delete;

    // The secondary windows, once the start-up has made them (may be null).
    void SetSecondaryWindows(SecondaryWindows* windows) { FWindows = windows; }

    // --- Start-up and layout
    void FormCreate();
    void FormShow();
    void FormResize();
    bool AutoScroll() const { return FAutoScroll; }
    // The control named name (case ignored) of this window, or null.
    QObject* Control(const QString& name) const;
    template <typename T>
    T* ControlAs(const QString& name) const {
        return qobject_cast<T*>(Control(name));
    }
    // A page's control by the shared naming: prefix + the page's suffix
    // ("bmbMuteL" on page 2 is "bmbMuteLOut1"); its volume-page twin has
    // "Backup" before the suffix ("bmbMuteLBackupOut1"). Handlers shared by
    // several pages find their sender's siblings this way, with the page taken
    // from the sender's tag (TagOf).
    static QString PageControlName(const char* prefix, int page, bool twin = false);
    template <typename T>
    T* PageControl(const char* prefix, int page, bool twin = false) const {
        return ControlAs<T>(PageControlName(prefix, page, twin));
    }

    // --- Texts
    QString GetText(const QString& key) const;
    // The input gate button's caption for its state.
    QString GateCaption(bool on) const;
    const QString& Language() const { return FLanguage; }
    void ApplyLanguage();
    // Every key ApplyLanguage looks up.
    static QStringList TextKeys();

    // --- The model and curves
    LUnitControl& UnitControl() { return *FUnitControl; }
    Plot& PlotAt(int index) { return *FPlots.at(static_cast<std::size_t>(index)); }
    // The curve view of each calculator, in the calculators' order.
    const std::array<LMyFFTDraw*, kPlotCount>& CurveViews() const { return FCurveViews; }
    // Puts channel c's bands (0..5) back to the model's defaults: model,
    // panel row, curve slot and handle; each band is queued on an open link.
    void ResetChannelPeq(int channel);
    // Shows the whole model in every control of every page without sending
    // anything, then redraws the curves (TfmMainRefresh.cpp).
    void RefreshAllControls();
    // Shows the effect channel of the model (after an effect template) and
    // redraws the effect curves; sends nothing and leaves no-send clear.
    void RefreshEffectControls();
    // The compressor window the full refresh fills (null: none yet).
    void SetCompressorWindow(CompressorWindowFill* window) { FCompWindow = window; }

    // --- Curves (TfmMainCurves.cpp)
    // Kind 1 low cut, 0 high cut; slope 0 bypassed, 1..10 the slope item + 1.
    void ComputeCutCurve(int kind, int slope, double hz, int base, int page);
    void DrawLowCutCurve(QObject* view);
    void DrawHighCutCurve(QObject* view);
    void DrawPeqCurve(QObject* view);
    void SelectFirstBands();
    void ResetEqSelection();
    void ShowEqBandParams(int page, double q, double gainDb, double hz);
    QObject* FindEqFreqEdit(int page) const;

    // --- Band and cut-filter editing: the band buttons, sliders, typed
    // frequency, panels and channel bypass (TfmMainBands.cpp), the cut
    // filters (TfmMainCutFilters.cpp), dragging on the curve views
    // (TfmMainCurveDrag.cpp), reset and show-all (TfmMainPeqReset.cpp). The
    // redraws go through the three 1 ms one-shot timers tmEqCurve,
    // tmHpLpCurve and tmMouseEqCurve.
    void bmbEq1InAClick(QObject* sender);
    void peqPeqInAEditMouseDown(QObject* sender);
    void peqPeqInAChange(QObject* sender);
    void isEqFreqInAChange(QObject* sender);
    void isEqBwInAChange(QObject* sender);
    void isEqGainInAChange(QObject* sender);
    void cvdEqFreqInAKeyDown(QObject* sender, int& key);
    void vrbEqBypassOut1Click(QObject* sender);
    void isLowCutFreqInAChange(QObject* sender);
    void isHighCutFreqOut3Change(QObject* sender);
    void cmbLowCutSlopInAChange(QObject* sender);
    void cmbHighCutSlopOut3Change(QObject* sender);
    void bmbLowCutBypassInAClick(QObject* sender);
    void bmbHighCutBypassOut3Click(QObject* sender);
    void vrbEqResetInAClick(QObject* sender);
    void vrbEqShowAllInAClick(QObject* sender);
    void fftDrawInAMouseDown(QObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void fftDrawInAMouseMove(QObject* sender, TShiftState shift, int x, int y);
    void fftDrawInAMouseUp(QObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    // Ends a drag on a curve view (release, focus or grab lost).
    void EndCurveDrag();
    void tmEqCurveTimer(const EqSliderEdit& edit);
    void tmHpLpCurveTimer(const CutCurveEdit& edit);
    void tmMouseEqCurveTimer(const BandDragEdit& edit);

    // --- Compressor and gate windows' edits (TfmMainComp.cpp)
    // selector: 0 threshold, 1 attack, 2 release, 3 ratio.
    void SetCompParam(int channel, int selector, int value);
    // Sends the gate's four words (the model keeps no copy of them).
    void SetGateParam(int channel, int hold, int attack, int release, int threshold);

    // --- Compressor groups of the output pages and their volume-page twins
    // (TfmMainCompControls.cpp): the threshold sliders and the settings
    // buttons that open the compressor window.
    void isCompThresholdOut1Change(QObject* sender);
    void isCompThresholdBackupOut1Change(QObject* sender);
    void bmbCompOut1Click(QObject* sender);
    void bmbCompBackupOut1Click(QObject* sender);

    // --- Channel switches (TfmMainSwitches.cpp): the OnClick handlers of the
    // pages' on/off switches and of their volume-page twins. Each reads the
    // sender's Down after the click toggled it; a sender of another class,
    // or a twin that cannot be found, changes nothing.
    void bmbInvInAClick(QObject* sender);
    // The output phase family: a page's button mirrors onto its twin on the
    // volume page and back (Out3 shares the Out2 handlers).
    void bmbPhaseLOut1Click(QObject* sender);
    void bmbPhaseROut1Click(QObject* sender);
    void bmbPhaseOut2Click(QObject* sender);
    void bmbPhaseLBackupOut1Click(QObject* sender);
    void bmbPhaseRBackupOut1Click(QObject* sender);
    void bmbPhaseBackupOut2Click(QObject* sender);
    void bmbMuteLOut1Click(QObject* sender);
    void bmbMuteROut1Click(QObject* sender);
    void bmbMuteLBackupOut1Click(QObject* sender);
    void bmbMuteRBackupOut1Click(QObject* sender);
    void bmbMuteOut2Click(QObject* sender);
    void bmbMuteBackupOut2Click(QObject* sender);
    void bmbAllMuteClick(QObject* sender);
    void bmbMute1InAClick(QObject* sender);
    void bmbFbtLevel0InAClick(QObject* sender);
    void bmbIn0Click(QObject* sender);
    void bmbBackupIn0Click(QObject* sender);
    void bmbGateInAClick(QObject* sender);
    void vrbMonoOut1Click(QObject* sender);

    // --- Page switching (TfmMainPageSwitch.cpp): the seven page buttons.
    void bmbMenuInAClick(QObject* sender);

    // --- Language (TfmMainTexts.cpp): the three items of the language menu.
    void ChineseSimplifiedClick(QObject* sender);

    // --- Level editing: delays (TfmMainDelays.cpp), echo and reverb
    // (TfmMainEcho.cpp), gains (TfmMainGains.cpp), limiters
    // (TfmMainLimiters.cpp). Bound to their controls at creation; the
    // refresh runs the slider handlers with sending held back.
    // Every output page's delay slider, and every one of the volume page.
    void isLDelayOut1Change(QObject* sender);
    void isLDelayBackupOut1Change(QObject* sender);
    void isEchoGainChange(QObject* sender);
    void isEchoDelayChange(QObject* sender);
    void isRvbPreDelayChange(QObject* sender);
    void isRvbStereoChange(QObject* sender);
    void isRvbHighCutChange(QObject* sender);
    void bmbEchoStereoClick(QObject* sender);
    void bmbEchoInvClick(QObject* sender);
    // The echo's mono or stereo layout and texts.
    void ShowEchoLayout(bool stereo);
    // The master volumes: each serves its three sliders.
    void isMicVolBackupChange(QObject* sender);
    void isGainInBChange(QObject* sender);
    void isGainOut4Change(QObject* sender);
    // The output gains; isGainOut2Change serves the centre and the woofer.
    void isGainLOut1Change(QObject* sender);
    void isGainROut1Change(QObject* sender);
    void isGainOut2Change(QObject* sender);
    void isGainLBackupOut1Change(QObject* sender);
    void isGainRBackupOut1Change(QObject* sender);
    void isGainBackupOut2Change(QObject* sender);
    void isGain1InAChange(QObject* sender);
    void isDvdGainChange(QObject* sender);
    // The limiters' "+" and "-" buttons of every channel and page, their
    // hold to repeat, and the typed limit (on leaving the box or Enter).
    void shpLimitAddInBClick(QObject* sender);
    void shpLimitSubInBClick(QObject* sender);
    void bmbMicLimitAddBackupMouseDown(QObject* sender);
    void bmbMicLimitSubBackupMouseDown(QObject* sender);
    void tmLimitUpTimer();
    void tmLimitDownTimer();
    void cvdLimitBackupInBExit(QObject* sender);
    void cvdLimitBackupInBKeyDown(QObject* sender, int key);
    // The key-held and mouse-held flags of the sliders that send when let go.
    const SliderHold& SliderHolds() const { return *FSliderHold; }

    // --- Fields other parts read
    int Page() const { return FPage; }
    int DragHandle() const { return FDragHandle; }
    int PresetNo() const { return FPresets->PresetNo(); }
    int StepState() const { return FPresets->StepState(); }
    int WatchdogLimit() const { return FWatchdogLimit; }
    int WatchdogCount() const { return FWatchdogCount; }
    void SetLinkWatchdogLimit(int ticks) override { FWatchdogLimit = ticks; }
    bool IsConnected() const { return FLinked != 0; }
    const LCmd& LastCmd() const { return FLastCmd; }
    LinkSendPath& SendPath() { return FSendPath; }
    PresetSequencer& Presets() { return *FPresets; }

    // Converts a text into the device's code page (GBK), for passwords and
    // preset names. File names never go through it: they stay native paths
    // (NativeFileName).
    static std::string WideToAnsi(const QString& text);
    static std::string NativeFileName(const QString& path);

    // --- CommandSink
    bool NoSend() const override { return FNoSend != 0; }
    std::uint8_t DeviceId() const override { return static_cast<std::uint8_t>(FDeviceId); }
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override;
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override;
    void SetNoSend(bool noSend) { FNoSend = noSend ? 1 : 0; }

    // --- LinkOwner
    void OnLinkFrame(LinkId link, const Bytes& frame, std::uint32_t roundTripMs) override;
    void OnLinkError(const LinkError& error) override;
    void UsbWriteReport(const std::uint8_t* bytes, std::size_t length) override;
    void NetWrite(const std::uint8_t* bytes, std::size_t length) override;
    void TraceComWrite(const std::uint8_t* bytes, std::size_t length) override;
    void TraceComRead(const std::uint8_t* bytes, std::size_t length) override;

    // --- TraceSink
    bool IsVisible() const override;
    void AddLine(const std::string& line) override;

    // --- PresetOperationsHost
    bool IsLinked() const override { return FLinked != 0; }
    void SetLinkTimeout(int ms) override;
    void StopMeterTimers() override;
    void StartMeterTimers() override;
    void ResetLevelMeters() override;
    void RestartPolling() override;
    void StartUploadTimer() override;
    void StartDisconnectTimer() override;
    void ShowProgress(std::string_view statusKey, int position, int maximum, bool modal) override;
    void SetProgressPosition(int position) override;
    void FinishProgress() override;
    void CloseProgress() override;
    void HideProgress() override;
    void ShowInformation(std::string_view key) override;
    void ShowStoredPreset(int slot, std::span<const std::uint8_t, kNameLength> name) override;
    void ShowWorkingStatus(int status) override;
    // The one place that decides whether the main window takes input: it
    // does unless a preset operation disables it (a download runs).
    void UpdateMainWindowEnabled() override;
    void SaveUnitFile(std::span<const std::uint8_t> bytes) override;
    void OperationFailed(std::string_view messageKey) override;
    // The step watch (tmStepWatch), of the connect sequence's read as of
    // the preset operations and a preset file's settling.
    void StartStepWatch() override;
    void StopStepWatch() override;

    // --- PresetNameLists
    void SetRecallName(int row, const std::string& name) override;
    void SetStoreName(int row, const std::string& name) override;

    // --- Connect path and reply dispatch (TfmMainConnect.cpp, TfmMainDispatch.cpp)
    // The serial ports the search tries; null: the system's.
    void SetPortLister(const SerialPortLister* ports);
    const SerialPortLister& PortLister() const;
    ConnectSequence& Connection();
    ReplyDispatcher& Replies();
    bool IsScanning() const;
    // A USB device is held: the search tries USB first.
    bool UsbHeld() const;
    LanAddress GetLanAddress() const;
    void SetLanAddress(LanAddress address);
    int GetLanAuto() const;
    void SetLanAuto(int automatic);
    const QString& PortName() const { return FPortName; }
    // The link button (and the Connect item): release the device when
    // connected, else start a search in the scan window.
    void LinkButtonClick();
    // A new search: the TCP client socket is activated unless the address is automatic.
    void ConnectLan();
    // Activates the TCP client socket at the network address.
    bool ActivateClientSocket();
    // One try of the search: drops every transport, makes the try's and sends
    // the scan. False when it did not open (then no transport exists).
    bool ConnectTry(const ScanTry& attempt);
    // Drops the transport and clears the link state.
    void Disconnect();
    // The USB device events (TfmMainUsb.cpp): the HID controller over the
    // backend given (the system's, or a test's); without one no USB device is found.
    void UseHidBackend(std::unique_ptr<HidBackend> backend);
    THidDeviceController* HidController() const;
    // The device monitor reported a change: the controller looks again.
    void HidDeviceChange();
    THidDevice* HidDevice() const;
    // The exit window's OK; the close handler lets the window close only then.
    void SetExitConfirmed(std::uint8_t confirmed) { FExitConfirmed = confirmed; }
    bool ExitConfirmed() const { return FExitConfirmed != 0; }
    // The factory-default window's OK.
    void FactoryReset();
    // The unlock window, once the device took the password: asks for the
    // preset flags, whose reply starts the read of the device.
    void RequestPresetFlags();
    // The change-address window: re-points the TCP client socket once the
    // frame handed to the link before has gone out.
    void RepointClientSocket(const std::string& ipv4);

    // --- The main menu (TfmMainMenu.cpp) and the files (TfmMainFiles.cpp)
    // The file dialogs' runner (null: Qt's own, over this window).
    void SetFileDialogRunner(FileDialogRunner* runner) { FFileDialogs = runner; }
    // Open: asks for a preset file, loads and sends it and refreshes the
    // pages; opened runs once a sound file was taken.
    void OpenPresetFile(std::function<void()> opened = {});
    void SavePresetFile();
    void UploadUnit();
    void DownloadUnit();

    // --- ConnectHost
    TransportKind ActiveTransport() const override;
    void SetLinkResends(int n) override;
    void SetLinkFlag(std::uint8_t hold) override;
    void ResetModelToDefaults() override;
    void IdentityRefused(std::string_view key) override;
    void ShowConnected(TransportKind kind) override;
    void StartUnlockTimer(int delayMs) override;
    void ShowProgress(std::string_view statusKey, int position, int maximum) override;
    void ParametersRead() override;
    void ReadFailed() override;

    // --- ReplyHost
    void OnForeignSender() override;
    void SetScanFound(bool found) override;
    void SetUnlockResult(std::uint8_t result) override;
    void PresetFileSettled() override;
    void PresetFileFailed() override;

    // --- MeterDisplay
    void SetMeter(int index, int position, const std::string& dbText) override;
    void SetCompressorLamp(int output, bool lit) override;
    void SetInputColours(const InputSourceColours& colours) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Refits the page area whenever the scroll area holding it changes size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page area's size from the scroll area's own height (TfmMainResize.cpp).
    void FitPageArea();
    // Creation (TfmMain.cpp and the page files).
    void BuildWindow();
    void BuildMenu();
    void BuildTimers();
    void BuildFunctionBar(QWidget* client);
    void BuildMainArea(QWidget* client);
    void BuildCurveGroups(QWidget* grpMain);
    void BuildCurveGroup(QWidget* grpMain, int page);
    void BuildVolumeCurveGroup(QWidget* grpMain);
    void BuildPresetBar(QWidget* grpMain);
    void BuildMicrophonePage(QWidget* grpMain);
    void BuildMusicPage(QWidget* grpMain);
    void BuildMainOutputPage(QWidget* grpMain);
    void BuildOutputPage(QWidget* grpMain, int page);
    void BuildEffectPage(QWidget* grpMain);
    void BuildVolumePage(QWidget* grpMain);
    void IndexControls();
    void SetupCurveViews();
    void CreatePlots();
    void StartConnectTimer();
    void SetPresetReadout();
    void DrawPageCurves();
    // Copies a view's curve page to the screen, except while its drawing is
    // held (a refresh): the hold's end draws it whole.
    static void ShowCurvePage(LMyFFTDraw& view);
    // The connect path (TfmMainConnect.cpp, TfmMainDispatch.cpp).
    struct LinkParts;
    void BuildLinkParts();
    void BuildLinkTimers();
    void BuildMeterReadouts();
    void SyncLinkFields();
    void LinkLost();
    // The key of the message naming the wait on the device that a lost link
    // cuts off; empty when nothing waits.
    std::string_view CutOffWaitMessage() const;
    // LinkLost once the frame being delivered has been handled.
    void LinkLostAfterDelivery();
    // A wait on the device was given up: drop the link and say what failed.
    void GiveUpWait(std::string_view messageKey);
    // The information window with the key's text, once the frame being
    // delivered has been handled.
    void ShowInformationAfterDelivery(std::string_view key);
    void ShowLinkDisconnected();
    void ShowPendingProgress();
    void HidTaken(THidDevice& hidDev);
    void HidInputReport(std::uint8_t reportId, const std::uint8_t* bytes, std::uint16_t size);
    void HidReadError(std::uint32_t error);
    void HidUnplugged(THidDevice& hidDev);
    void ReportHidOpenFailures();
    TTimer* LinkTimer(const char* name) const;
    void DrawVolumeCurves();
    // The handlers of switches, page buttons and language items put on their controls.
    void WireSwitches();
    void WirePageButtons();
    void WireLanguageMenu();
    // A serial link may resend once without counting it and the link
    // watchdog starts counting afresh (after steps that can hold the GUI
    // thread up: a page switch, a resize).
    void ForgiveSerialDelay();
    void RefreshCompressorWindow();
    // Band and cut-filter editing.
    void WireBandEditing();
    void WireCutFilters();
    void WireCurveDragEnd();
    void SelectBand(int page, int band);
    void BandSliderChange(QObject* sender, int kind);
    void CutSliderChange(QObject* sender, int kind);
    void CutSlopeOrBypassChange(int kind, int page, bool urgent);
    void DragBand(int page, int band, double levelDb, float hz);
    void DragCut(int page, int slot, float hz);
    // The main menu's handlers (TfmMainMenu.cpp).
    void BuildMenuHandlers();
    void WorkingStatusClick(QAction* item);
    void FactoryDefaultClick();
    void RepaintPageCurveViews();
    FileDialogRunner& FileDialogs();
    void ShowMessageText(const QString& text);
    void WriteChosenFile(const QString& chosen, const char* extension, const Bytes& bytes);
    void BindCompressorControls();
    void CompThresholdChange(QObject* sender, bool twin);
    void CompSettingsClick(QObject* sender);
    // Level editing.
    void BindLevelHandlers();
    void BindDelayHandlers();
    void BindEchoHandlers();
    void BindGainHandlers();
    void BindLimitHandlers();
    void DelayChange(QObject* sender, bool onVolumePage);
    void SendEcho(bool secondCommand);
    void VolumeChange(int groupIndex, QObject* sender);
    void OutputGainChange(const char* side, QObject* sender, bool onVolumePage);
    bool FindLimitGroup(int channel, bool onVolumePage, TUpDown*& upDown, gdiplus::TRoundEdit*& readout) const;
    void LimitStep(QObject* sender, int step);
    void ShowLimit(int channel, int value, TUpDown& first, TUpDown& second, gdiplus::TRoundEdit& firstBox,
                   gdiplus::TRoundEdit& secondBox);
    void ApplyLimitText(gdiplus::TRoundEdit& edit);
    void StartLimitRepeat(QObject* sender, bool up);
    void StopLimitRepeat();
    void LimitRepeatTick(bool up);

    // --- Fields the other parts share
    QString FPortName;
    QString FLanguage;
    LCmd FLastCmd;
    std::uint8_t FNoSend = 0;
    int FDeviceId = 0;
    int FPage = 0;
    int FDragHandle = -1;
    int FWatchdogLimit = 0;
    int FWatchdogCount = 0;
    std::uint8_t FLinked = 0;
    std::uint8_t FConnected = 0;
    std::uint8_t FExitConfirmed = 0;
    bool FAutoScroll = false;

    TextTables FTexts;
    std::unique_ptr<LUnitControl> FUnitControl;
    std::array<std::unique_ptr<Plot>, kPlotCount> FPlots;
    std::array<LMyFFTDraw*, kPlotCount> FCurveViews{};
    QtGuiThread FGui;
    LinkSendPath FSendPath;
    std::unique_ptr<PresetSequencer> FPresets;
    SecondaryWindows* FWindows = nullptr;
    CompressorWindowFill* FCompWindow = nullptr;
    FileDialogRunner* FFileDialogs = nullptr;
    std::unique_ptr<FileDialogRunner> FQtFileDialogs;

    CurveRedraws FRedraws;
    int FLastCurvePointerX = 0;  // the curve views' last pointer position
    int FLastCurvePointerY = 0;

    QScrollArea* FScroller = nullptr;
    QWidget* FClient = nullptr;
    QHash<QString, QPointer<QObject>> FControls;
    std::unique_ptr<LinkParts> FLinkParts;
    // Level editing.
    SliderHold* FSliderHold = nullptr;       // owned by the window
    ButtonHoldWatch* FLimitHold = nullptr;   // owned by the window
    int FLimitRepeatChannel = 0;             // the tag of the step button pressed last
};

}  // namespace qv8
