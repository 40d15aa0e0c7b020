#pragma once

#include <memory>
#include <string>
#include <vector>

#include "links/hid/HidBackend.h"
#include "links/hid/HidOpenFailure.h"
#include "links/hid/THidDevice.h"

namespace qv8 {

class GuiThread;

// Keeps the list of HID devices present, follows plug and unplug through
// change passes, hands devices out (check-out) and takes them back (check-in),
// and relays their events. GUI thread only, like every handler it calls.
//
// The first change pass is posted to the GUI thread at creation. Later passes
// run when the owner calls DeviceChange, normally when ChangeFd() is readable.
class THidDeviceController {
public:
    static constexpr const char* kVersion = "1.0.34";

    THidDeviceController(std::unique_ptr<HidBackend> backend, GuiThread& gui);
    ~THidDeviceController();
    THidDeviceController(const THidDeviceController&) = delete;
    THidDeviceController& operator=(const THidDeviceController&) = delete;

    // One change pass: devices gone are unplugged and removed, new ones added.
    void DeviceChange();
    // Hands the plugged-in devices to OnEnumerate in list order; returns how
    // many were visited, the one it stopped at included.
    int Enumerate();

    bool CheckOut(THidDevice*& hidDev);
    bool CheckOutByIndex(THidDevice*& hidDev, int idx);
    bool CheckOutByID(THidDevice*& hidDev, int vid, int pid);  // pid -1: any product
    bool CheckOutByProductName(THidDevice*& hidDev, const std::string& productName);
    bool CheckOutByVendorName(THidDevice*& hidDev, const std::string& vendorName);
    bool CheckOutByClass(THidDevice*& hidDev, const std::string& className);
    bool CheckOutByCallback(THidDevice*& hidDev, const THidCheckCallback& check);
    // Gives a device back; an unplugged one is destroyed. hidDev := null.
    void CheckIn(THidDevice*& hidDev);

    int CountByID(int vid, int pid);
    int CountByProductName(const std::string& productName);
    int CountByVendorName(const std::string& vendorName);
    int CountByClass(const std::string& className);
    int CountByCallback(const THidCheckCallback& check);

    int NumCheckedInDevices() const { return FNumCheckedInDevices; }
    int NumCheckedOutDevices() const { return FNumCheckedOutDevices; }
    int NumUnpluggedDevices() const { return FNumUnpluggedDevices; }
    int DeviceCount() const { return static_cast<int>(FList.size()); }
    std::string Version() const { return kVersion; }
    // The version of the system's HID support: the running kernel's release
    // text, since hidraw is part of the kernel; empty when it cannot be read.
    static std::string HidVersion();
    int DevThreadSleepTime() const { return FDevThreadSleepTime; }
    void SetDevThreadSleepTime(int value);

    // Devices of the last pass that were found but could not be opened.
    const std::vector<HidOpenFailure>& OpenFailures() const { return FOpenFailures; }
    // Readable when a change pass is due; -1 when the backend has no such fd.
    int ChangeFd() const { return FBackend->ChangeFd(); }

    // Events without side effects.
    THidPlugEvent OnArrival;
    THidPlugEvent OnRemoval;
    THidEnumerateEvent OnEnumerate;

    // Events whose change reaches the devices (or, for OnDeviceChange, runs a
    // pass once the first pass has run).
    const THidNotifyEvent& OnDeviceChange() const { return FDeviceChangeEvent; }
    void SetOnDeviceChange(THidNotifyEvent handler);
    const THidDataEvent& OnDeviceData() const { return FDevDataEvent; }
    void SetOnDeviceData(THidDataEvent handler);
    const THidDataErrorEvent& OnDeviceDataError() const { return FDevDataErrorEvent; }
    void SetOnDeviceDataError(THidDataErrorEvent handler);
    const THidPlugEvent& OnDeviceUnplug() const { return FDevUnplugEvent; }
    void SetOnDeviceUnplug(THidPlugEvent handler);

private:
    friend class THidDevice;
    friend class THidDeviceReadThread;

    // Keeps devices that leave the list alive until the outermost operation
    // that may call handlers has returned, so no handler's caller ever touches
    // a destroyed device.
    class BusyScope {
    public:
        explicit BusyScope(THidDeviceController& owner);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        THidDeviceController& FOwner;
    };

    void StartupPass();
    std::vector<std::unique_ptr<THidDevice>> CollectDevices();
    bool IsStillPresent(const THidDevice& device, const std::vector<std::unique_ptr<THidDevice>>& found) const;
    bool HasPluggedInDevice(const std::string& deviceId) const;
    int IndexOf(const THidDevice* device) const;
    bool Take(THidDevice& device, THidDevice*& hidDev);
    bool FirstTaken(THidDevice*& hidDev, const std::function<bool(THidDevice&)>& matches);
    int CountPlugged(const std::function<bool(THidDevice&)>& matches);
    std::vector<THidDevice*> Snapshot() const;
    void DoArrival(THidDevice& device);
    void DoRemoval(THidDevice& device);
    template <typename Handler>
    auto WhileEnumerated(THidDevice& device, Handler&& handler);
    void Dispose(THidDevice& device);
    void Recount();
    void RetireThread(std::unique_ptr<THidDeviceReadThread> thread);
    void ReapRetiredThreads();

    std::unique_ptr<HidBackend> FBackend;
    GuiThread& FGui;
    THidNotifyEvent FDeviceChangeEvent;
    THidDataEvent FDevDataEvent;
    THidDataErrorEvent FDevDataErrorEvent;
    THidPlugEvent FDevUnplugEvent;
    int FDevThreadSleepTime = THidDevice::kDefaultThreadSleepTime;
    std::vector<std::unique_ptr<THidDevice>> FList;
    std::vector<std::unique_ptr<THidDevice>> FDisposed;  // destroyed when no longer busy
    std::vector<std::unique_ptr<THidDeviceReadThread>> FRetiredThreads;
    std::vector<HidOpenFailure> FOpenFailures;
    int FNumCheckedInDevices = 0;
    int FNumCheckedOutDevices = 0;
    int FNumUnpluggedDevices = 0;
    int FBusy = 0;
    bool FInDeviceChange = false;
    bool FStartupPass = false;      // the pass posted at creation counts as a change
    bool FStartupPassDone = false;  // until then the owner is still setting up
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace qv8
