#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <stop_token>
#include <thread>
#include <vector>

#include "links/hid/HidBackend.h"
#include "links/hid/HidOverlappedTransfer.h"
#include "links/hid/HidReportFields.h"
#include "links/hid/HidReportDescriptor.h"
#include "links/hid/HidTypes.h"
#include "links/hid/THidPnPInfo.h"

namespace qv8 {

class GuiThread;
class THidDevice;
class THidDeviceController;

using THidEnumerateEvent = std::function<bool(THidDevice& hidDev, int idx)>;
using THidPlugEvent = std::function<void(THidDevice& hidDev)>;
using THidDataEvent =
    std::function<void(THidDevice& hidDev, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size)>;
using THidDataErrorEvent = std::function<void(THidDevice& hidDev, std::uint32_t error)>;
using THidNotifyEvent = std::function<void(THidDeviceController& sender)>;
using THidCheckCallback = std::function<bool(THidDevice& hidDev)>;

enum class THidOpenExMode { omhRead, omhWrite };

// The worker that reads a checked-out device's input reports and hands each
// one, and each read failure, to the GUI thread, waiting until it was handled.
// Only a device creates its thread.
class THidDeviceReadThread {
public:
    ~THidDeviceReadThread();
    THidDeviceReadThread(const THidDeviceReadThread&) = delete;
    THidDeviceReadThread& operator=(const THidDeviceReadThread&) = delete;

private:
    friend class THidDevice;
    friend class THidDeviceController;

    THidDeviceReadThread(THidDevice& device, HidBackend& backend, GuiThread& gui, std::size_t reportLength);
    void Start();
    void RequestStop() { FThread.request_stop(); }
    bool Delivering() const { return FDelivering; }
    void Execute(std::stop_token stop);
    bool HandOver(void (THidDevice::*handler)(THidDeviceReadThread&), std::stop_token stop);
    bool HandOverReport(std::stop_token stop);
    bool ReadOnce(std::stop_token stop);
    void BackOff(std::stop_token stop);
    void ReportVanished();

    std::uint32_t FErr = 0;
    THidDevice& Device;
    std::size_t NumBytesRead = 0;
    HidBytes Report;

    HidBackend& FBackend;
    GuiThread& FGui;
    HidDeviceInfo FInfo;
    std::weak_ptr<void> FDeviceAlive;
    // The device's count of reports waiting at a hand-over: counted here from
    // the read until the hand-over has ended, touched also once the device
    // has gone.
    std::shared_ptr<std::atomic<int>> FReportsAtHandOver;
    std::unique_ptr<HidDeviceHandle> FHandle;
    bool FDelivering = false;  // GUI thread only: a handler of this thread is running
    std::jthread FThread;
};

// One HID device of the controller's list. Only the controller creates and
// destroys devices; a user gets one by checking it out and gives it back by
// checking it in.
class THidDevice {
public:
    static constexpr int kMinThreadSleepTime = 10;
    static constexpr int kMaxThreadSleepTime = 10000;
    static constexpr int kDefaultThreadSleepTime = 100;

    THidDevice(const THidDevice&) = delete;
    THidDevice& operator=(const THidDevice&) = delete;

    // State and identity.
    const HidAttributes& Attributes() const { return FAttributes; }
    HidpCaps Caps();
    bool HasReadWriteAccess() const { return FHasReadWriteAccess; }
    bool IsCheckedOut() const { return FIsCheckedOut; }
    bool IsPluggedIn() const { return FIsPluggedIn; }
    const THidPnPInfo& PnPInfo() const { return *FPnPInfo; }
    THidDeviceController* Controller() const { return FMyController; }
    int ThreadSleepTime() const { return FThreadSleepTime; }
    void SetThreadSleepTime(int value);  // ignored outside 10..10000 ms
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    bool HasReadThread() const { return FDataThread != nullptr; }
    // Holds the read thread before its next read until released: a reader
    // whose reports cannot be taken in yet leaves them with the device
    // instead of reading them into nowhere. Any thread.
    void HoldReading();
    void ReleaseReading();
    bool IsReadingHeld() const;
    // Whether an input report read from the device waits to be handed to the
    // GUI thread (which is behind: stopped, or busy). Ask it on any thread;
    // it may outlive the device, and answers false once the device's read
    // threads are gone.
    std::function<bool()> ReportWaitingCheck() const;

    // Events. Clearing the data handler stops the read thread; setting one
    // starts it when the device may read.
    const THidDataEvent& OnData() const { return FData; }
    void SetDataEvent(THidDataEvent handler);
    const THidDataErrorEvent& OnDataError() const { return FDataError; }
    void SetOnDataError(THidDataErrorEvent handler);
    const THidPlugEvent& OnUnplug() const { return FUnplug; }
    void SetOnUnplug(THidPlugEvent handler);

    // Handles. Every opening operation needs an accessible device: plugged in
    // and checked out, or being handed to a handler.
    bool OpenFile();
    bool OpenFileEx(THidOpenExMode mode);
    void CloseFile();
    void CloseFileEx(THidOpenExMode mode);
    // Blocking transfers on the read-write handle; report[0] is the report id.
    // WriteFile may be called from a transport's worker thread.
    bool WriteFile(const std::uint8_t* report, std::size_t toWrite, std::size_t& bytesWritten);
    bool ReadFile(std::uint8_t* report, std::size_t toRead, std::size_t& bytesRead,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));
    // Overlapped transfers on the overlapped handles: the transfer runs on a
    // worker and callBack runs on the GUI thread when it ends. The report must
    // live until then or until CancelIO. False when the handle cannot be
    // opened or a transfer of that direction is still pending.
    bool ReadFileEx(std::uint8_t* report, std::size_t toRead, THidCompletionRoutine callBack);
    bool WriteFileEx(const std::uint8_t* report, std::size_t toWrite, THidCompletionRoutine callBack);
    // The byte count of the last finished overlapped transfer; 0 while one is
    // pending, after a failure or with the handle closed.
    std::uint32_t HidOverlappedReadResult();
    std::uint32_t HidOverlappedWriteResult();
    // Stops the pending transfer on that handle; its callback is not called.
    // False when the handle is closed.
    bool CancelIO(THidOpenExMode mode);
    bool CheckOut();
    void StartThread();
    void StopThread();

    // The parsed report descriptor, fetched once; null when it cannot be read
    // or parsed.
    std::shared_ptr<const HidPreparsedData> GetPreparsedData();

    // Descriptive texts and descriptors, cached once read.
    std::string VendorName();
    std::string ProductName();
    std::string SerialNumber();
    const std::vector<std::string>& LanguageStrings();
    const std::vector<std::uint16_t>& PhysicalDescriptor();
    std::u16string GetDeviceStringUnicode(std::uint8_t idx);
    std::string GetDeviceStringAnsi(std::uint8_t idx);
    HidLinkCollectionNode GetLinkCollectionNode(std::uint16_t idx);

    // hidraw keeps its own input queue and has no buffer-count setting: the
    // counts are only kept, applied when the handle is open, and reported.
    int NumInputBuffers() const { return FNumInputBuffers; }
    void SetNumInputBuffers(int value);
    int NumOverlappedBuffers() const { return FNumOverlappedBuffers; }
    void SetNumOverlappedBuffers(int value);
    // Linux has no device configuration record: reading gives a zeroed one,
    // writing changes nothing and answers false.
    HidConfiguration Configuration() const { return {}; }
    bool SetConfiguration(const HidConfiguration& configuration);

    // Pass-through calls on the read-write handle.
    bool FlushQueue();
    bool GetFeature(std::uint8_t* report, std::size_t size);
    bool SetFeature(const std::uint8_t* report, std::size_t size);
    bool GetInputReport(std::uint8_t* report, std::size_t size);
    bool SetOutputReport(const std::uint8_t* report, std::size_t size);
    bool DeviceIoControl(unsigned long ioControlCode, void* argument);

    // Report-parser parameters and the limits derived from them.
    std::uint32_t ReportTypeParam() const { return FReportTypeParam; }
    void SetReportTypeParam(std::uint32_t value);
    std::uint16_t UsagePageParam() const { return FUsagePageParam; }
    void SetUsagePageParam(std::uint16_t value);
    std::uint16_t LinkCollectionParam() const { return FLinkCollectionParam; }
    void SetLinkCollectionParam(std::uint16_t value) { FLinkCollectionParam = value; }
    std::uint16_t UsageParam() const { return FUsageParam; }
    void SetUsageParam(std::uint16_t value) { FUsageParam = value; }
    std::uint32_t MaxDataListLength() const { return FMaxDataListLength; }
    std::uint32_t MaxUsageListLength() const { return FMaxUsageListLength; }
    std::uint32_t MaxButtonListLength() const { return FMaxButtonListLength; }

    // Report-parser operations, with the parameters above. HIDP_STATUS_NULL
    // when the device is not accessible.
    HidStatus GetButtonCaps(std::vector<HidButtonCaps>& buttonCaps);
    HidStatus GetSpecificButtonCaps(std::vector<HidButtonCaps>& buttonCaps);
    HidStatus GetValueCaps(std::vector<HidValueCaps>& valueCaps);
    HidStatus GetSpecificValueCaps(std::vector<HidValueCaps>& valueCaps);
    // Reading and writing report fields, computed from the parsed descriptor.
    // Lists take their usable length in and give the produced one back.
    HidStatus GetData(std::span<HidData> dataList, std::uint32_t& dataLength, std::span<std::uint8_t> report);
    HidStatus SetData(std::span<HidData> dataList, std::uint32_t& dataLength, std::span<std::uint8_t> report);
    HidStatus GetUsages(std::span<std::uint16_t> usageList, std::uint32_t& usageLength, std::span<std::uint8_t> report);
    HidStatus SetUsages(std::span<std::uint16_t> usageList, std::uint32_t& usageLength, std::span<std::uint8_t> report);
    HidStatus UnsetUsages(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                          std::span<std::uint8_t> report);
    HidStatus GetButtons(std::span<std::uint16_t> usageList, std::uint32_t& usageLength, std::span<std::uint8_t> report);
    HidStatus SetButtons(std::span<std::uint16_t> usageList, std::uint32_t& usageLength, std::span<std::uint8_t> report);
    HidStatus UnsetButtons(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                           std::span<std::uint8_t> report);
    HidStatus GetUsagesEx(std::span<HidUsageAndPage> usageList, std::uint32_t& usageLength,
                          std::span<std::uint8_t> report);
    HidStatus GetButtonsEx(std::span<HidUsageAndPage> usageList, std::uint32_t& usageLength,
                           std::span<std::uint8_t> report);
    HidStatus GetUsageValue(std::uint32_t& usageValue, std::span<std::uint8_t> report);
    HidStatus GetScaledUsageValue(std::int32_t& usageValue, std::span<std::uint8_t> report);
    HidStatus SetUsageValue(std::uint32_t usageValue, std::span<std::uint8_t> report);
    HidStatus SetScaledUsageValue(std::int32_t usageValue, std::span<std::uint8_t> report);
    HidStatus GetUsageValueArray(std::span<std::uint8_t> usageValue, std::span<std::uint8_t> report);
    HidStatus SetUsageValueArray(std::span<const std::uint8_t> usageValue, std::span<std::uint8_t> report);
    // These two use the preparsed data as already fetched.
    //
    // Extended attributes are the descriptor's global items that the HID
    // parser does not know, listed per data index. The descriptor parser of
    // this layer keeps no unknown items (it reads every report descriptor
    // from hidraw and has nothing to list), so this answers as a platform
    // without the entry point does: HIDP_STATUS_NOT_IMPLEMENTED, with
    // lengthAttributes set to 0 and attributes untouched.
    HidStatus GetExtendedAttributes(HidReportType reportType, std::uint16_t dataIndex,
                                    std::span<std::uint8_t> attributes, std::uint32_t& lengthAttributes);
    HidStatus InitializeReportForID(HidReportType reportType, std::uint8_t reportId, std::span<std::uint8_t> report);

private:
    friend class THidDeviceController;
    friend class THidDeviceReadThread;
    // The controller owns its devices and alone destroys them (its list holds
    // them in unique_ptrs): a caller's delete of a checked-out device would
    // free it a second time when the controller drops it, and destroying a
    // present, checked-out device must put a fresh one in its place, which
    // only the controller can do.
    friend struct std::default_delete<THidDevice>;
    ~THidDevice();

    // Opens the device to read its attributes; throws EControllerError
    // ("device cannot be opened" / "device cannot be identified").
    THidDevice(std::unique_ptr<THidPnPInfo> pnpInfo, THidDeviceController& controller);

    bool IsAccessible() const { return FIsPluggedIn && (FIsCheckedOut || FIsEnumerated); }
    void CloseAllHandles();
    void DoUnplug();
    void DoData(THidDeviceReadThread& thread);
    void DoDataError(THidDeviceReadThread& thread);
    void DeviceVanished();
    // The read thread: waits while reading is held; false when stop came first.
    bool AwaitReadingReleased(std::stop_token stop);
    void UpdateLimits();
    // Runs op on the report fields with the device's parameters; HIDP_STATUS_NULL
    // when the device is not accessible.
    template <typename Op>
    HidStatus WithFields(Op op);
    HidFieldQuery Query() const { return {FReportTypeParam, FUsagePageParam, FLinkCollectionParam, FUsageParam}; }
    HidOverlappedTransfer* Transfer(THidOpenExMode mode);
    std::shared_ptr<HidDeviceHandle> OverlappedHandle(THidOpenExMode mode);
    std::shared_ptr<HidDeviceHandle> FileHandle();
    std::optional<std::u16string> LanguageIds();

    THidDeviceController* FMyController = nullptr;
    std::atomic<bool> FIsPluggedIn{true};
    std::atomic<bool> FIsCheckedOut{false};
    std::atomic<bool> FIsEnumerated{false};
    bool FVanished = false;  // the read thread saw the device go away

    mutable std::mutex FHandleMutex;  // guards the three handles against the writer's thread
    std::shared_ptr<HidDeviceHandle> FHidFileHandle;
    std::shared_ptr<HidDeviceHandle> FHidOverlappedRead;
    std::shared_ptr<HidDeviceHandle> FHidOverlappedWrite;

    HidAttributes FAttributes;
    std::unique_ptr<THidPnPInfo> FPnPInfo;
    std::string FVendorName;
    std::string FProductName;
    std::vector<std::uint16_t> FPhysicalDescriptor;
    std::shared_ptr<const HidPreparsedData> FPreparsedData;
    std::string FSerialNumber;
    std::vector<std::string> FLanguageStrings;
    std::atomic<int> FThreadSleepTime{kDefaultThreadSleepTime};
    std::vector<HidLinkCollectionNode> FLinkCollection;
    int FNumInputBuffers = 0;
    int FNumOverlappedBuffers = 0;
    // Made on the first overlapped transfer; GUI thread only.
    std::unique_ptr<HidOverlappedTransfer> FOvlRead;
    std::unique_ptr<HidOverlappedTransfer> FOvlWrite;
    std::uint32_t FMaxDataListLength = 0;
    std::uint32_t FMaxUsageListLength = 0;
    std::uint32_t FMaxButtonListLength = 0;
    std::uint32_t FReportTypeParam = 0;
    std::uint16_t FUsagePageParam = 0;
    std::uint16_t FLinkCollectionParam = 0;
    std::uint16_t FUsageParam = 0;
    THidDataEvent FData;
    THidDataErrorEvent FDataError;
    THidPlugEvent FUnplug;
    // Whether each handler is the controller's, so that a new controller
    // default replaces it and a handler the user set stays.
    bool FDataFromController = false;
    bool FDataErrorFromController = false;
    bool FUnplugFromController = false;
    std::atomic<bool> FHasReadWriteAccess{false};
    std::unique_ptr<THidDeviceReadThread> FDataThread;
    mutable std::mutex FReadHoldMutex;
    std::condition_variable_any FReadHoldChanged;
    bool FReadingHeld = false;
    int FTag = 0;
    // Reports of this device's read threads waiting at their hand-over,
    // shared with the threads and the checks, which may outlive the device.
    std::shared_ptr<std::atomic<int>> FReportsAtHandOver = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);  // expires with the device
};

}  // namespace qv8
