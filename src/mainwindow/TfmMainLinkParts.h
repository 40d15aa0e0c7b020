#pragma once

#include <QString>

#include <set>
#include <string>
#include <string_view>

#include "links/ConnectSequence.h"
#include "links/HidReadErrorReport.h"
#include "links/LinkConnector.h"
#include "links/LinkWatchdog.h"
#include "links/ReplyDispatcher.h"
#include "links/hid/Qv8HidDevice.h"
#include "mainwindow/ClientSocketWatch.h"
#include "mainwindow/HidChangeWatch.h"
#include "mainwindow/QtTimerFactory.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/sys/SerialPort.h"

namespace qv8 {

// The serial ports the search lists: the system's and the extra ones named
// in the environment, unless a test put its own lister in.
class SelectablePortLister : public SerialPortLister {
public:
    std::vector<SerialPortEntry> ListPorts() const override {
        return FChosen != nullptr ? FChosen->ListPorts() : FSystem.ListPorts();
    }
    void Choose(const SerialPortLister* lister) { FChosen = lister; }

private:
    SystemSerialPortLister FSystem{"/sys/class/tty", ExtraSerialPortsFromEnvironment()};
    const SerialPortLister* FChosen = nullptr;
};

class THidDeviceController;

// The messages of the waits on the device that are not preset operations,
// whether the wait was given up or cut off by a lost link.
inline constexpr std::string_view kReadFailedKey = "SID_INFO_READ_FAILED";
inline constexpr std::string_view kPresetFileFailedKey = "SID_INFO_PRESET_FILE_FAILED";

// What the main window owns around its links: the connect sequence, the
// reply switch, the watchdog, the maker of each try's transport and the TCP
// client socket's watch.
struct TfmMain::LinkParts {
    // Made and destroyed where the HID controller is a complete type
    // (TfmMainUsb.cpp), apart from the window's controls: the HID layer and
    // the controls name their notify events alike.
    explicit LinkParts(TfmMain& window);
    // The HID controller goes first, its handlers silenced: on its way it
    // unplugs the device still held, and the window is going.
    ~LinkParts();
    LinkParts(const LinkParts&) = delete;
    LinkParts& operator=(const LinkParts&) = delete;

    LinkWatchdog watchdog;
    ConnectSequence connect;
    ReplyDispatcher dispatcher;
    QtTimerFactory timers;
    SelectablePortLister ports;
    LinkConnector connector;
    ClientSocketWatch socket;
    LanAddress lanAddress = 0;
    int lanAuto = 0;
    // The device answered the identification in this connection (the scan
    // window's found flag): only then does a disconnect reset the link's captions.
    bool deviceAnswered = false;
    // The USB device: its controller (HidCtl), the hold on the QV-8, the
    // watch of plug and unplug, and the read errors told once per episode.
    std::unique_ptr<THidDeviceController> hid;
    std::unique_ptr<Qv8DeviceHolder> holder;
    std::unique_ptr<HidChangeWatch> hidWatch;
    HidReadErrorReport readErrors;
    // The devices found but not opened that the user was told of.
    std::set<std::string> toldOpenFailures;
    // The progress window the parameter read asked for, shown by tmProcessShow.
    QString progressStatus;
    int progressPosition = 0;
    int progressMaximum = 0;
};

}  // namespace qv8
