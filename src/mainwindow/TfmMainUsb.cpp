// The USB device events: the QV-8 is taken when a change pass finds it and
// the connect starts; its input reports go to the USB link; read errors are
// told once per episode; unplugging it drops the link 300 ms later.
#include <QMetaObject>

#include "links/hid/HidBackend.h"
#include "links/hid/THidDevice.h"
#include "links/hid/THidDeviceController.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMainLinkParts.h"

namespace qv8 {

namespace {

const QString kDetectHid = QStringLiteral("Detect HID");
const QString kOffLine = QStringLiteral("OffLine");

}  // namespace

TfmMain::LinkParts::LinkParts(TfmMain& window)
    : connect(*window.FUnitControl, *window.FPresets, watchdog, window, window),
      dispatcher(connect, *window.FPresets, watchdog, *window.FUnitControl, window, window),
      connector(window.FSendPath, window, window.FGui, timers, ports),
      socket(window.FSendPath) {}

TfmMain::LinkParts::~LinkParts() {
    hidWatch.reset();
    if (hid) {
        hid->SetOnDeviceChange(nullptr);
        hid->SetOnDeviceData(nullptr);
        hid->SetOnDeviceDataError(nullptr);
        hid->SetOnDeviceUnplug(nullptr);
        hid->OnEnumerate = nullptr;
        hid.reset();
    }
}

void TfmMain::UseHidBackend(std::unique_ptr<HidBackend> backend) {
    LinkParts& parts = *FLinkParts;
    parts.hidWatch.reset();
    parts.hid = std::make_unique<THidDeviceController>(std::move(backend), FGui);
    parts.holder = std::make_unique<Qv8DeviceHolder>(*parts.hid);
    THidDeviceController& hid = *parts.hid;
    hid.SetOnDeviceChange([this](THidDeviceController& sender) {
        sender.Enumerate();
        ReportHidOpenFailures();
    });
    hid.OnEnumerate = [this](THidDevice& hidDev, int idx) { return FLinkParts->holder->Enumerate(hidDev, idx); };
    hid.SetOnDeviceData([this](THidDevice&, std::uint8_t reportId, const std::uint8_t* bytes, std::uint16_t size) {
        HidInputReport(reportId, bytes, size);
    });
    hid.SetOnDeviceDataError([this](THidDevice&, std::uint32_t error) { HidReadError(error); });
    hid.SetOnDeviceUnplug([this](THidDevice& hidDev) { HidUnplugged(hidDev); });
    parts.holder->OnTaken = [this](THidDevice& hidDev) { HidTaken(hidDev); };
    // The USB link has no room for more reports: its reader waits.
    FSendPath.SetUsbInputHoldHandler([this](bool hold) {
        THidDevice* held = HidDevice();
        if (held == nullptr) return;
        if (hold) {
            held->HoldReading();
        } else {
            held->ReleaseReading();
        }
    });
    parts.hidWatch = std::make_unique<HidChangeWatch>(hid);
}

THidDeviceController* TfmMain::HidController() const { return FLinkParts->hid.get(); }

void TfmMain::HidDeviceChange() {
    if (FLinkParts->hid) FLinkParts->hid->DeviceChange();
}

THidDevice* TfmMain::HidDevice() const {
    return FLinkParts->holder ? FLinkParts->holder->Device() : nullptr;
}

bool TfmMain::UsbHeld() const { return HidDevice() != nullptr; }

// A QV-8 that was found but cannot be opened (no permission, say) is told in
// plain words, once per device; the search goes on with serial and TCP.
void TfmMain::ReportHidOpenFailures() {
    for (const HidOpenFailure& failure : FLinkParts->hid->OpenFailures()) {
        if (failure.productId != kQv8ProductId) continue;
        if (!FLinkParts->toldOpenFailures.insert(failure.path).second) continue;
        const QString text = QString::fromStdString(DescribeOpenFailure(failure));
        QMetaObject::invokeMethod(
            this, [this, text] { if (FWindows != nullptr) FWindows->ShowInformation(text); }, Qt::QueuedConnection);
    }
}

void TfmMain::HidTaken(THidDevice& hidDev) {
    THidDevice* held = &hidDev;
    hidDev.ReleaseReading();  // a hold for an earlier link is over
    FSendPath.SetHidOutput(HidOutput{hidDev.Caps().OutputReportByteLength, [held](const Bytes& report) {
                                         std::size_t written = 0;
                                         held->WriteFile(report.data(), report.size(), written);
                                     }});
    // The USB link's reply time-outs see a reply read but not yet taken in
    // here: this thread held up is not the device being silent.
    FSendPath.SetUsbSourceCheck(hidDev.ReportWaitingCheck());
    FLinkParts->readErrors.OnReadSucceeded();
    Control(QStringLiteral("lbStatus"))->setProperty("Caption", kDetectHid);
    if (FWindows != nullptr && FWindows->IsScanWindowVisible()) FWindows->HideScanWindow();
    Control(QStringLiteral("tmStartConnect"))->setProperty("Enabled", true);
}

// Only the frame the report carries goes on; a report before the USB link
// exists goes nowhere.
void TfmMain::HidInputReport(std::uint8_t reportId, const std::uint8_t* bytes, std::uint16_t size) {
    FLinkParts->readErrors.OnReadSucceeded();
    LUsbProc* usb = FSendPath.UsbProc();
    const auto frame = FrameInInputReport(bytes, size);
    if (usb == nullptr || !frame) return;
    Bytes report{reportId};
    report.insert(report.end(), frame->begin(), frame->end());
    FSendPath.TraceUsbRead(report.data(), report.size());
    FSendPath.UsbReceive(frame->data(), frame->size());
}

// Told through a queued call, once per episode of failing reads.
void TfmMain::HidReadError(std::uint32_t error) {
    const auto message = FLinkParts->readErrors.OnReadError(static_cast<int>(error));
    if (!message || FWindows == nullptr) return;
    const QString text = QString::fromStdString(*message);
    QMetaObject::invokeMethod(
        this, [this, text] { if (FWindows != nullptr) FWindows->ShowInformation(text); }, Qt::QueuedConnection);
}

void TfmMain::HidUnplugged(THidDevice& hidDev) {
    LinkParts& parts = *FLinkParts;
    // No write may reach the device once it has been checked in.
    if (&hidDev == parts.holder->Device()) {
        FSendPath.SetHidOutput(std::nullopt);
        FSendPath.SetUsbSourceCheck(nullptr);
    }
    if (!parts.holder->Unplug(hidDev)) return;
    // The window's controls are reached by name: this file holds the HID layer's names.
    QObject* status = Control(QStringLiteral("lbStatus"));
    if (isVisible() && status->property("Caption").toString() == kDetectHid) status->setProperty("Caption", kOffLine);
    if (FSendPath.UsbProc() != nullptr) Control(QStringLiteral("tmLinkBroken"))->setProperty("Enabled", true);
}

}  // namespace qv8
