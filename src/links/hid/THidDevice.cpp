/*
 * Runs one HID device: its handles, its read thread, its descriptor texts and its report parsing.
 * The read thread opens a handle of its own, reads input reports and passes each to the GUI
 * thread, waiting there until the handler has run. Other calls open the shared file handle on
 * demand, and descriptors are parsed once and cached. Reading needs a data handler, a plugged-in
 * and checked-out device and read-write access, so the code that changes these has to start or
 * stop the thread. Handlers may check the device in, which shapes the order of steps in stopping
 * and unplugging.
 */
#include "links/hid/THidDevice.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>

#include "links/GuiThread.h"
#include "links/hid/HidErrors.h"
#include "links/hid/HidText.h"
#include "links/hid/THidDeviceController.h"
#include "qv8/platform/sys/AnsiCodePage.h"
#include "qv8/platform/sys/Hidraw.h"

namespace qv8 {
namespace {

// Longest indexed string kept, in UTF-16 units; longer answers are cut.
constexpr std::size_t kStringChars = 254;
// Upper end of the size search in PhysicalDescriptor, in 16-bit words.
constexpr std::size_t kMaxPhysicalDescriptorWords = 2048;

}  // namespace

// ---------------------------------------------------------------- read thread

THidDeviceReadThread::THidDeviceReadThread(THidDevice& device, HidBackend& backend, GuiThread& gui,
                                           std::size_t reportLength)
    : Device(device), Report(reportLength), FBackend(backend), FGui(gui), FInfo(device.PnPInfo().Info()),
      FDeviceAlive(device.FAlive), FReportsAtHandOver(device.FReportsAtHandOver) {}

// The join comes before the members are destroyed, because the running thread still uses the
// report buffer and the handle. It must not run on the read thread, nor inside one of its
// handlers; StopThread takes care of the latter.
THidDeviceReadThread::~THidDeviceReadThread() {
    FThread.request_stop();
    if (FThread.joinable()) FThread.join();
}

void THidDeviceReadThread::Start() {
    FThread = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void THidDeviceReadThread::Execute(std::stop_token stop) {
    while (!stop.stop_requested()) {
        // The hold is checked before each read, so reading pauses between reports and a read
        // already under way is finished and handed over. Either call returning false ends the
        // thread.
        if (!Device.AwaitReadingReleased(stop) || !ReadOnce(stop)) return;
    }
}

// One read and its hand-over; false when the thread must end.
bool THidDeviceReadThread::ReadOnce(std::stop_token stop) {
    // Clears what the previous report left, so a shorter report is not followed by old bytes in
    // the buffer.
    std::fill(Report.begin(), Report.end(), std::uint8_t{0});
    // The handle is opened on this thread at the first pass and kept for later reads. A failed
    // open is tried again on the next pass, after the error was reported and one sleep time has
    // gone by.
    if (!FHandle) {
        HidOpenResult opened = FBackend.Open(FInfo, HidAccess::Read);
        FHandle = std::move(opened.handle);
        if (!FHandle) {
            // ENOENT counts as gone here too: the device's node no longer exists, so trying again
            // would not help.
            if (hidraw::IsDeviceGone(opened.error) || opened.error == ENOENT) {
                ReportVanished();
                return false;
            }
            FErr = static_cast<std::uint32_t>(opened.error);
            if (!HandOver(&THidDevice::DoDataError, stop)) return false;
            BackOff(stop);
            return true;
        }
    }
    // The sleep time serves as the read timeout. A timeout is no error: it returns to the loop,
    // which looks at the stop request and the reading hold before it reads again. A changed sleep
    // time therefore applies from the next read.
    const HidIoResult read =
        FHandle->Read(Report, std::chrono::milliseconds(Device.FThreadSleepTime.load()), stop);
    switch (read.kind) {
    case HidIoResult::Kind::Stopped: return false;
    case HidIoResult::Kind::TimedOut: return true;
    case HidIoResult::Kind::Failed:
        if (hidraw::IsDeviceGone(read.error)) {
            ReportVanished();
            return false;
        }
        // Report the failure, then wait one sleep time before the next try so
        // a device that fails every read does not flood the GUI thread.
        FErr = static_cast<std::uint32_t>(read.error);
        if (!HandOver(&THidDevice::DoDataError, stop)) return false;
        BackOff(stop);
        return true;
    case HidIoResult::Kind::Done:
        // Keeps the count within the buffer, which DoData relies on when it works out the data
        // size.
        NumBytesRead = std::min(read.count, Report.size());
        if (NumBytesRead == 0) return true;
        return HandOverReport(stop);
    }
    return true;
}

// Runs a device handler on the GUI thread and waits for it. Because this thread is blocked
// meanwhile, the handler can read Report, NumBytesRead and FErr without a lock. False means the
// thread has to end, either because the call did not run or because a stop was requested.
bool THidDeviceReadThread::HandOver(void (THidDevice::*handler)(THidDeviceReadThread&), std::stop_token stop) {
    // The stop token lets this wait be given up. Without it, a GUI thread that is joining this
    // thread would wait for it while it waits for the GUI thread.
    const bool ran = FGui.InvokeSync(
        [this, handler] {
            // Tells StopThread that it was called from inside this handler. Clearing the flag
            // afterwards is possible because StopThread then hands this object to the controller
            // instead of destroying it.
            FDelivering = true;
            (Device.*handler)(*this);
            FDelivering = false;
        },
        stop);
    // The handler may have checked the device in and destroyed it: after a
    // stop request nothing of the device may be touched.
    return ran && !stop.stop_requested();
}

// The report waits, in sight of the device's check, until the GUI thread has
// taken it in (its handler has pushed it on) or the hand-over was given up.
bool THidDeviceReadThread::HandOverReport(std::stop_token stop) {
    // Counted before the hand-over starts, so ReportWaitingCheck also sees a report that is still
    // queued for the GUI thread. The decrement goes through the thread's own member and not
    // through Device, which the handler may have destroyed.
    ++*FReportsAtHandOver;
    const bool handedOver = HandOver(&THidDevice::DoData, stop);
    --*FReportsAtHandOver;
    return handedOver;
}

void THidDeviceReadThread::BackOff(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is constantly false and nothing notifies the condition, so only the elapsed
    // time or a stop request ends the wait. A plain sleep would delay the join by up to one sleep
    // time.
    wake.wait_for(lock, stop, std::chrono::milliseconds(Device.FThreadSleepTime.load()), [] { return false; });
}

// The device is gone: tell the GUI thread, which treats it as unplugged. A
// posted call, because the change pass it starts stops and joins this thread.
void THidDeviceReadThread::ReportVanished() {
    // The posted call may run after this thread and the device are gone, so it captures the device
    // pointer and a weak sign of life instead of this. The pointer is used only while that sign
    // has not expired.
    THidDevice* device = &Device;
    FGui.Post([alive = FDeviceAlive, device] {
        if (!alive.expired()) device->DeviceVanished();
    });
}

// --------------------------------------------------------------------- device

THidDevice::THidDevice(std::unique_ptr<THidPnPInfo> pnpInfo, THidDeviceController& controller)
    : FMyController(&controller), FPnPInfo(std::move(pnpInfo)) {
    // The device starts with the controller's handlers. The flags record that they are copies from
    // there; setting a handler on the device clears the matching flag.
    FData = controller.FDevDataEvent;
    FDataFromController = true;
    FDataError = controller.FDevDataErrorEvent;
    FDataErrorFromController = true;
    FUnplug = controller.FDevUnplugEvent;
    FUnplugFromController = true;

    HidBackend& backend = *controller.FBackend;
    HidOpenResult opened = backend.Open(FPnPInfo->Info(), HidAccess::ReadWrite);
    // Remembers whether full access was granted, because StartThread refuses to read without it. A
    // device that only opens for queries is still created, so its attributes and descriptors can
    // be looked at.
    FHasReadWriteAccess = opened.handle != nullptr;
    if (!opened.handle) {
        const int firstError = opened.error;
        opened = backend.Open(FPnPInfo->Info(), HidAccess::QueryOnly);
        // Reports the error of the read-write attempt, not that of the query-only fallback.
        // Throwing here means no device object comes into being.
        if (!opened.handle) throw EControllerError("device cannot be opened", firstError);
    }
    // The handle from this probe is local and is not stored in the device; OpenFile opens the
    // lasting one when it is first needed.
    const std::optional<HidAttributes> attributes = opened.handle->GetAttributes();
    if (!attributes) throw EControllerError("device cannot be identified");
    FAttributes = *attributes;
}

// The data handler is cleared first, so StartThread can no longer begin a new thread. The thread
// is then stopped before the handles are closed and the members it uses disappear.
THidDevice::~THidDevice() {
    FData = nullptr;
    FUnplug = nullptr;
    StopThread();
    CloseAllHandles();
}

void THidDevice::SetThreadSleepTime(int value) {
    // A value outside the range is ignored and the former one stays. The read thread loads this
    // value while running, without a restart.
    if (value >= kMinThreadSleepTime && value <= kMaxThreadSleepTime) FThreadSleepTime = value;
}

// An empty handler stops the reading. A new one replaces the old without a restart, since DoData
// fetches FData for each report and StartThread does nothing when a thread exists. The start has
// to come last because it checks FData.
void THidDevice::SetDataEvent(THidDataEvent handler) {
    if (!handler) StopThread();
    FData = std::move(handler);
    FDataFromController = false;
    StartThread();
}

// Does not interrupt a read in progress: one more report can still arrive after this returns. The
// thread stays alive and waits at its next pass.
void THidDevice::HoldReading() {
    std::lock_guard lock(FReadHoldMutex);
    FReadingHeld = true;
}

void THidDevice::ReleaseReading() {
    {
        std::lock_guard lock(FReadHoldMutex);
        FReadingHeld = false;
    }
    FReadHoldChanged.notify_all();
}

bool THidDevice::IsReadingHeld() const {
    std::lock_guard lock(FReadHoldMutex);
    return FReadingHeld;
}

// The wait returns the state of the predicate, so false means that a stop was requested while
// reading was still held. If reading is not held, it returns true at once, even after a stop
// request.
bool THidDevice::AwaitReadingReleased(std::stop_token stop) {
    std::unique_lock lock(FReadHoldMutex);
    return FReadHoldChanged.wait(lock, stop, [this] { return !FReadingHeld; });
}

// The returned check captures the counter pointer and not the device, so calling it does not go
// through this object.
std::function<bool()> THidDevice::ReportWaitingCheck() const {
    return [waiting = FReportsAtHandOver] { return waiting->load() > 0; };
}

void THidDevice::SetOnDataError(THidDataErrorEvent handler) {
    FDataError = std::move(handler);
    FDataErrorFromController = false;
}

void THidDevice::SetOnUnplug(THidPlugEvent handler) {
    FUnplug = std::move(handler);
    FUnplugFromController = false;
}

// ---------------------------------------------------------------- handles

std::shared_ptr<HidDeviceHandle> THidDevice::FileHandle() {
    if (!OpenFile()) return nullptr;
    std::lock_guard lock(FHandleMutex);
    return FHidFileHandle;
}

// Opens the shared file handle once and reuses it. An inaccessible device, or one without a
// controller, gets no new handle, but one that is already open still counts as success.
bool THidDevice::OpenFile() {
    if (!IsAccessible() || FMyController == nullptr) {
        std::lock_guard lock(FHandleMutex);
        return FHidFileHandle != nullptr;
    }
    std::lock_guard lock(FHandleMutex);
    if (FHidFileHandle) return true;
    HidBackend& backend = *FMyController->FBackend;
    HidOpenResult opened = backend.Open(FPnPInfo->Info(), HidAccess::ReadWrite);
    // Access is judged again at each real open, so a change of permissions reaches StartThread
    // through this flag. The query-only fallback then still serves descriptor and string requests.
    FHasReadWriteAccess = opened.handle != nullptr;
    if (!opened.handle) opened = backend.Open(FPnPInfo->Info(), HidAccess::QueryOnly);
    FHidFileHandle = std::move(opened.handle);
    return FHidFileHandle != nullptr;
}

// The overlapped read and write handles are separate from the file handle and from each other, so
// one can be closed without the others. There is no query-only fallback, because such a handle
// could not transfer anything.
bool THidDevice::OpenFileEx(THidOpenExMode mode) {
    std::lock_guard lock(FHandleMutex);
    std::shared_ptr<HidDeviceHandle>& handle = mode == THidOpenExMode::omhRead ? FHidOverlappedRead : FHidOverlappedWrite;
    if (handle) return true;
    if (!IsAccessible() || FMyController == nullptr) return false;
    const HidAccess access = mode == THidOpenExMode::omhRead ? HidAccess::Read : HidAccess::Write;
    handle = FMyController->FBackend->Open(FPnPInfo->Info(), access).handle;
    return handle != nullptr;
}

void THidDevice::CloseFile() {
    std::lock_guard lock(FHandleMutex);
    FHidFileHandle.reset();
    // The buffer number belongs to the open handle, so closing it sets the number back to 0.
    FNumInputBuffers = 0;
}

void THidDevice::CloseFileEx(THidOpenExMode mode) {
    // Closing a handle ends the transfer pending on it.
    if (HidOverlappedTransfer* transfer = Transfer(mode)) transfer->Cancel();
    std::lock_guard lock(FHandleMutex);
    if (mode == THidOpenExMode::omhRead) {
        FHidOverlappedRead.reset();
        FNumOverlappedBuffers = 0;
    } else {
        FHidOverlappedWrite.reset();
    }
}

void THidDevice::CloseAllHandles() {
    CloseFile();
    CloseFileEx(THidOpenExMode::omhRead);
    CloseFileEx(THidOpenExMode::omhWrite);
}

HidOverlappedTransfer* THidDevice::Transfer(THidOpenExMode mode) {
    return (mode == THidOpenExMode::omhRead ? FOvlRead : FOvlWrite).get();
}

std::shared_ptr<HidDeviceHandle> THidDevice::OverlappedHandle(THidOpenExMode mode) {
    if (!OpenFileEx(mode)) return nullptr;
    std::lock_guard lock(FHandleMutex);
    return mode == THidOpenExMode::omhRead ? FHidOverlappedRead : FHidOverlappedWrite;
}

// The transfer object is made at the first use and kept for later reads. It outlives CloseFileEx,
// which cancels it but leaves it in place; only the handle is opened anew.
bool THidDevice::ReadFileEx(std::uint8_t* report, std::size_t toRead, THidCompletionRoutine callBack) {
    const std::shared_ptr<HidDeviceHandle> handle = OverlappedHandle(THidOpenExMode::omhRead);
    if (!handle) return false;
    if (!FOvlRead) FOvlRead = std::make_unique<HidOverlappedTransfer>(FMyController->FGui);
    return FOvlRead->StartRead(handle, {report, toRead}, std::move(callBack));
}

bool THidDevice::WriteFileEx(const std::uint8_t* report, std::size_t toWrite, THidCompletionRoutine callBack) {
    const std::shared_ptr<HidDeviceHandle> handle = OverlappedHandle(THidOpenExMode::omhWrite);
    if (!handle) return false;
    if (!FOvlWrite) FOvlWrite = std::make_unique<HidOverlappedTransfer>(FMyController->FGui);
    return FOvlWrite->StartWrite(handle, {report, toWrite}, std::move(callBack));
}

// With the read handle closed the result is 0, even though the transfer object still holds its
// last one.
std::uint32_t THidDevice::HidOverlappedReadResult() {
    std::lock_guard lock(FHandleMutex);
    return FHidOverlappedRead && FOvlRead ? FOvlRead->LastResult() : 0;
}

std::uint32_t THidDevice::HidOverlappedWriteResult() {
    std::lock_guard lock(FHandleMutex);
    return FHidOverlappedWrite && FOvlWrite ? FOvlWrite->LastResult() : 0;
}

// False means only that no handle of this kind is open. With an open handle it returns true even
// when no transfer was ever started. The mutex is released before the cancel.
bool THidDevice::CancelIO(THidOpenExMode mode) {
    {
        std::lock_guard lock(FHandleMutex);
        if (!(mode == THidOpenExMode::omhRead ? FHidOverlappedRead : FHidOverlappedWrite)) return false;
    }
    if (HidOverlappedTransfer* transfer = Transfer(mode)) transfer->Cancel();
    return true;
}

void THidDevice::SetNumInputBuffers(int value) {
    // The number is only recorded, and only when the file is or can be opened; otherwise the old
    // one stays.
    if (value != FNumInputBuffers && OpenFile()) FNumInputBuffers = value;
}

void THidDevice::SetNumOverlappedBuffers(int value) {
    if (value != FNumOverlappedBuffers && OpenFileEx(THidOpenExMode::omhRead)) FNumOverlappedBuffers = value;
}

// Refuses every record, in keeping with the zeroed configuration on Linux.
bool THidDevice::SetConfiguration(const HidConfiguration&) { return false; }

bool THidDevice::WriteFile(const std::uint8_t* report, std::size_t toWrite, std::size_t& bytesWritten) {
    // Cleared first, so a caller sees 0 on each failing path.
    bytesWritten = 0;
    const std::shared_ptr<HidDeviceHandle> handle = FileHandle();
    if (!handle) return false;
    const HidIoResult result = handle->Write({report, toWrite});
    if (!result.Ok()) return false;
    bytesWritten = result.count;
    return true;
}

bool THidDevice::ReadFile(std::uint8_t* report, std::size_t toRead, std::size_t& bytesRead,
                          std::chrono::milliseconds timeout) {
    bytesRead = 0;
    const std::shared_ptr<HidDeviceHandle> handle = FileHandle();
    if (!handle) return false;
    // The empty stop token can never be triggered, so this read cannot be ended by a stop request
    // as the read thread's can; the timeout is what bounds it.
    const HidIoResult result = handle->Read({report, toRead}, timeout, {});
    if (!result.Ok()) return false;
    bytesRead = result.count;
    return true;
}

bool THidDevice::CheckOut() {
    // A device that is unplugged, already checked out or without a controller is refused here,
    // before the controller is asked to take it.
    if (FMyController == nullptr || !FIsPluggedIn || FIsCheckedOut) return false;
    THidDevice* taken = nullptr;
    return FMyController->Take(*this, taken);
}

// ---------------------------------------------------------------- read thread control

void THidDevice::StartThread() {
    if (!FData || !FIsPluggedIn || !FIsCheckedOut || !FHasReadWriteAccess || FDataThread || FMyController == nullptr)
        return;
    // Caps are zeroed when the descriptor cannot be read, so that case also ends at the next
    // check. The length includes the report id byte and becomes the size of the thread's buffer.
    const std::size_t reportLength = Caps().InputReportByteLength;
    if (reportLength == 0) return;  // the device sends no input reports
    FDataThread.reset(new THidDeviceReadThread(*this, *FMyController->FBackend, FMyController->FGui, reportLength));
    FDataThread->Start();
}

void THidDevice::StopThread() {
    if (!FDataThread) return;
    // The stop request comes before the thread is retired or joined. After a retired thread's
    // handler returns, HandOver sees the request and leaves the device alone.
    FDataThread->RequestStop();
    // Called from one of this thread's own handlers: joining here would wait
    // for the handler we are in. The controller joins it once it has returned.
    if (FDataThread->Delivering() && FMyController != nullptr) FMyController->RetireThread(std::move(FDataThread));
    // Destroys the thread object, which joins it. After a hand-over to the controller the pointer
    // is already empty and this does nothing.
    FDataThread.reset();
}

// Runs on the GUI thread while the read thread waits. The first byte is the report id and is
// passed separately: 65 bytes read give the handler the id and 64 data bytes. The size is capped
// at 0xFFFF to fit the handler's 16-bit parameter.
void THidDevice::DoData(THidDeviceReadThread& thread) {
    if (thread.NumBytesRead == 0 || thread.NumBytesRead > thread.Report.size()) return;
    const THidDataEvent handler = FData;  // the handler may replace or destroy ours
    if (!handler) return;
    const std::size_t size = std::min<std::size_t>(thread.NumBytesRead - 1, 0xFFFF);
    handler(*this, thread.Report[0], thread.Report.data() + 1, static_cast<std::uint16_t>(size));
}

void THidDevice::DoDataError(THidDeviceReadThread& thread) {
    // Copied for the same reason as in DoData: the handler may replace this one or destroy the
    // device while it runs.
    const THidDataErrorEvent handler = FDataError;
    if (handler) handler(*this, thread.FErr);
}

// Stops reading and closes the handles before the handler hears of the unplugging. The handler is
// moved out first, so it is called at most once unless it is set again. Nothing of the device is
// used after the call, since the handler may have ended its life.
void THidDevice::DoUnplug() {
    StopThread();
    CloseAllHandles();
    FIsPluggedIn = false;
    // Cleared before the call: the handler may check the device in.
    const THidPlugEvent handler = std::move(FUnplug);
    FUnplug = nullptr;
    if (handler) handler(*this);
}

// Reached through the call posted by ReportVanished. If the device was marked as unplugged in the
// meantime, there is nothing left to do. Otherwise it only sets the mark and leaves the rest to
// the controller's change pass.
void THidDevice::DeviceVanished() {
    if (!FIsPluggedIn || FMyController == nullptr) return;
    FVanished = true;
    FMyController->DeviceChange();
}

// ---------------------------------------------------------------- descriptors

std::shared_ptr<const HidPreparsedData> THidDevice::GetPreparsedData() {
    if (FPreparsedData) return FPreparsedData;
    const std::shared_ptr<HidDeviceHandle> handle = FileHandle();
    if (!handle) return nullptr;
    if (const std::optional<HidBytes> descriptor = handle->GetReportDescriptor()) {
        HidParseResult parsed = ParseReportDescriptor(*descriptor);
        FPreparsedData = std::move(parsed.data);
    }
    // A device that is not checked out was opened just for this query, so its file is not kept
    // open. A checked-out device keeps its handle for the calls that follow.
    if (!FIsCheckedOut) CloseFile();
    return FPreparsedData;
}

HidpCaps THidDevice::Caps() {
    const std::shared_ptr<const HidPreparsedData> data = GetPreparsedData();
    return data ? data->Caps() : HidpCaps{};
}

// Asks the device only while the cached name is empty; a device without a vendor string is asked
// again at each call. The file is closed afterwards and the next call that needs it reopens it.
std::string THidDevice::VendorName() {
    if (FVendorName.empty()) {
        if (const auto handle = FileHandle()) {
            if (auto text = handle->GetString(HidStringKind::Manufacturer)) FVendorName = Utf16ToUtf8(*text);
            CloseFile();
        }
    }
    return FVendorName;
}

std::string THidDevice::ProductName() {
    if (FProductName.empty()) {
        if (const auto handle = FileHandle()) {
            if (auto text = handle->GetString(HidStringKind::Product)) FProductName = Utf16ToUtf8(*text);
            CloseFile();
        }
    }
    return FProductName;
}

// The language-id string (index 0), up to its last real character.
std::optional<std::u16string> THidDevice::LanguageIds() {
    const auto handle = FileHandle();
    if (!handle) return std::nullopt;
    std::optional<std::u16string> ids = handle->GetIndexedString(0);
    if (ids && ids->size() > kStringChars) ids->resize(kStringChars);
    if (ids && !ids->empty() && ids->back() == 0) ids->pop_back();
    return ids;
}

std::string THidDevice::SerialNumber() {
    if (!FSerialNumber.empty()) return FSerialNumber;
    const auto handle = FileHandle();
    if (!handle) return FSerialNumber;
    if (const auto serial = handle->GetString(HidStringKind::SerialNumber)) {
        // Some devices answer the serial request with their language list.
        // Keep the serial only when it differs from that list; where the
        // system cannot read the list at all, there is nothing to compare.
        const std::optional<std::u16string> ids = LanguageIds();
        // With the list 0x0409, a serial "A1" starts with 0x0041 and is kept, while one starting
        // with 0x0409 is dropped and the cache stays empty.
        const bool differs = !ids || SerialDiffersFromLanguageIds(*serial, *ids);
        if (differs) FSerialNumber = Utf16ToUtf8(*serial);
    }
    // Closes once for both requests, as LanguageIds used the same file handle.
    CloseFile();
    return FSerialNumber;
}

const std::vector<std::string>& THidDevice::LanguageStrings() {
    if (!FLanguageStrings.empty()) return FLanguageStrings;
    if (const std::optional<std::u16string> ids = LanguageIds()) {
        // One name per id, in the device's order, so positions match those of the id list.
        for (char16_t id : *ids) FLanguageStrings.push_back(LanguageName(static_cast<std::uint16_t>(id)));
    }
    CloseFile();
    return FLanguageStrings;
}

// The length is not known beforehand, so growing sizes are tried from 0 words up. If sizes 0, 1
// and 2 fail with ENOBUFS and 3 succeeds, the descriptor is stored with 3 words. The result is
// cached unless it is empty.
const std::vector<std::uint16_t>& THidDevice::PhysicalDescriptor() {
    if (!FPhysicalDescriptor.empty()) return FPhysicalDescriptor;
    const auto handle = FileHandle();
    if (!handle) return FPhysicalDescriptor;
    std::vector<std::uint16_t> words(kMaxPhysicalDescriptorWords);
    for (std::size_t i = 0; i <= kMaxPhysicalDescriptorWords; ++i) {
        const HidIoResult result = handle->GetPhysicalDescriptor({words.data(), i});
        if (result.Ok()) {
            words.resize(i);
            FPhysicalDescriptor = std::move(words);
            break;
        }
        // Only ENOBUFS means that more room may help; with any other error the search ends and the
        // cache stays empty.
        if (result.error != ENOBUFS) break;
    }
    CloseFile();
    return FPhysicalDescriptor;
}

std::u16string THidDevice::GetDeviceStringUnicode(std::uint8_t idx) {
    // Index 0 is the language list and not a text, so it is refused before the device is opened.
    if (idx == 0) return {};
    const auto handle = FileHandle();
    if (!handle) return {};
    std::optional<std::u16string> text = handle->GetIndexedString(idx);
    if (!text) return {};
    if (text->size() > kStringChars) text->resize(kStringChars);
    // Cuts at the first zero unit. Without one, find returns npos and substr keeps the whole text.
    return text->substr(0, text->find(u'\0'));
}

std::string THidDevice::GetDeviceStringAnsi(std::uint8_t idx) {
    return ToAnsi(Utf16ToUtf8(GetDeviceStringUnicode(idx)));
}

// The nodes are copied from the parsed descriptor at the first call. An index past the end, or a
// device whose descriptor cannot be read, gives a zeroed node.
HidLinkCollectionNode THidDevice::GetLinkCollectionNode(std::uint16_t idx) {
    if (FLinkCollection.empty()) {
        if (const auto data = GetPreparsedData()) FLinkCollection = data->LinkCollectionNodes();
    }
    return idx < FLinkCollection.size() ? FLinkCollection[idx] : HidLinkCollectionNode{};
}

// ---------------------------------------------------------------- pass-through calls

bool THidDevice::FlushQueue() {
    const auto handle = FileHandle();
    return handle && handle->FlushQueue();
}

bool THidDevice::GetFeature(std::uint8_t* report, std::size_t size) {
    const auto handle = FileHandle();
    return handle && handle->GetFeature({report, size}).Ok();
}

bool THidDevice::SetFeature(const std::uint8_t* report, std::size_t size) {
    const auto handle = FileHandle();
    return handle && handle->SetFeature({report, size}).Ok();
}

bool THidDevice::GetInputReport(std::uint8_t* report, std::size_t size) {
    const auto handle = FileHandle();
    return handle && handle->GetInputReport({report, size}).Ok();
}

bool THidDevice::SetOutputReport(const std::uint8_t* report, std::size_t size) {
    const auto handle = FileHandle();
    return handle && handle->SetOutputReport({report, size}).Ok();
}

bool THidDevice::DeviceIoControl(unsigned long ioControlCode, void* argument) {
    const auto handle = FileHandle();
    return handle && handle->IoControl(ioControlCode, argument).Ok();
}

// ---------------------------------------------------------------- report parser

void THidDevice::SetReportTypeParam(std::uint32_t value) {
    FReportTypeParam = value;
    UpdateLimits();
}

void THidDevice::SetUsagePageParam(std::uint16_t value) {
    FUsagePageParam = value;
    UpdateLimits();
}

// The list limits depend on the report type and the usage page, so both setters call this. If the
// device is inaccessible or has no parsed descriptor, the former limits stay. Buttons are
// addressed by usage, hence the shared limit.
void THidDevice::UpdateLimits() {
    if (!IsAccessible()) return;
    const auto data = GetPreparsedData();
    if (!data) return;
    const auto type = static_cast<HidReportType>(FReportTypeParam);
    FMaxDataListLength = data->MaxDataListLength(type);
    FMaxUsageListLength = data->MaxUsageListLength(type, FUsagePageParam);
    FMaxButtonListLength = FMaxUsageListLength;
}

namespace {

// Shared by the button and value queries, which differ only in the member function passed in. The
// list is cleared first, so each error leaves it empty. The type is checked against 0 to 2 before
// the cast to the enum, and an empty result is reported as a usage not found.
template <typename Caps>
HidStatus CapsQuery(bool accessible, const std::shared_ptr<const HidPreparsedData>& data, std::uint32_t reportType,
                    std::vector<Caps>& out, std::vector<Caps> (HidPreparsedData::*query)(HidReportType, std::uint16_t, std::uint16_t, std::uint16_t) const,
                    std::uint16_t usagePage, std::uint16_t linkCollection, std::uint16_t usage) {
    out.clear();
    if (!accessible) return HIDP_STATUS_NULL;
    if (!data) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (reportType >= kHidReportTypeCount) return HIDP_STATUS_INVALID_REPORT_TYPE;
    out = ((*data).*query)(static_cast<HidReportType>(reportType), usagePage, linkCollection, usage);
    return out.empty() ? HIDP_STATUS_USAGE_NOT_FOUND : HIDP_STATUS_SUCCESS;
}

}  // namespace

HidStatus THidDevice::GetButtonCaps(std::vector<HidButtonCaps>& buttonCaps) {
    const bool accessible = IsAccessible();
    // Passes zeros in place of the usage page, collection and usage parameters, so these do not
    // narrow the result. The conditional keeps an inaccessible device from being opened for its
    // descriptor.
    return CapsQuery(accessible, accessible ? GetPreparsedData() : nullptr, FReportTypeParam, buttonCaps,
                     &HidPreparsedData::SpecificButtonCaps, 0, 0, 0);
}

HidStatus THidDevice::GetSpecificButtonCaps(std::vector<HidButtonCaps>& buttonCaps) {
    const bool accessible = IsAccessible();
    // Unlike GetButtonCaps, this passes the parameters set on the device, so they must be set
    // before the call.
    return CapsQuery(accessible, accessible ? GetPreparsedData() : nullptr, FReportTypeParam, buttonCaps,
                     &HidPreparsedData::SpecificButtonCaps, FUsagePageParam, FLinkCollectionParam, FUsageParam);
}

HidStatus THidDevice::GetValueCaps(std::vector<HidValueCaps>& valueCaps) {
    const bool accessible = IsAccessible();
    return CapsQuery(accessible, accessible ? GetPreparsedData() : nullptr, FReportTypeParam, valueCaps,
                     &HidPreparsedData::SpecificValueCaps, 0, 0, 0);
}

HidStatus THidDevice::GetSpecificValueCaps(std::vector<HidValueCaps>& valueCaps) {
    const bool accessible = IsAccessible();
    return CapsQuery(accessible, accessible ? GetPreparsedData() : nullptr, FReportTypeParam, valueCaps,
                     &HidPreparsedData::SpecificValueCaps, FUsagePageParam, FLinkCollectionParam, FUsageParam);
}

// Common entry of the report calls below: it checks access, gets the parsed descriptor and then
// runs the operation at once. The local shared pointer keeps the parsed data alive for as long as
// the operation uses it. On an early return the caller's lists and lengths are untouched.
template <typename Op>
HidStatus THidDevice::WithFields(Op op) {
    if (!IsAccessible()) return HIDP_STATUS_NULL;
    const std::shared_ptr<const HidPreparsedData> data = GetPreparsedData();
    if (!data) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return op(HidReportFields(*data), Query());
}

HidStatus THidDevice::GetData(std::span<HidData> dataList, std::uint32_t& dataLength, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        // Uses only the report type of the query; the usage page, collection and usage set on the
        // device play no part in data lists.
        return fields.GetData(query.reportType, dataList, dataLength, report);
    });
}

HidStatus THidDevice::SetData(std::span<HidData> dataList, std::uint32_t& dataLength, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.SetData(query.reportType, dataList, dataLength, report);
    });
}

HidStatus THidDevice::GetUsages(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                                std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.GetUsages(query, usageList, usageLength, report);
    });
}

HidStatus THidDevice::SetUsages(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                                std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.SetUsages(query, usageList, usageLength, report);
    });
}

HidStatus THidDevice::UnsetUsages(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                                  std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.UnsetUsages(query, usageList, usageLength, report);
    });
}

HidStatus THidDevice::GetButtons(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                                 std::span<std::uint8_t> report) {
    // Buttons are on/off usages, so the button calls simply forward to the usage calls and return
    // the same status values.
    return GetUsages(usageList, usageLength, report);
}

HidStatus THidDevice::SetButtons(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                                 std::span<std::uint8_t> report) {
    return SetUsages(usageList, usageLength, report);
}

HidStatus THidDevice::UnsetButtons(std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                                   std::span<std::uint8_t> report) {
    return UnsetUsages(usageList, usageLength, report);
}

HidStatus THidDevice::GetUsagesEx(std::span<HidUsageAndPage> usageList, std::uint32_t& usageLength,
                                  std::span<std::uint8_t> report) {
    // Takes the query by value, unlike its neighbours, because it changes the page; the parameter
    // set on the device stays as it is.
    return WithFields([&](const HidReportFields& fields, HidFieldQuery query) {
        query.usagePage = 0;  // every page
        return fields.GetUsagesEx(query, usageList, usageLength, report);
    });
}

HidStatus THidDevice::GetButtonsEx(std::span<HidUsageAndPage> usageList, std::uint32_t& usageLength,
                                   std::span<std::uint8_t> report) {
    return GetUsagesEx(usageList, usageLength, report);
}

HidStatus THidDevice::GetUsageValue(std::uint32_t& usageValue, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.GetUsageValue(query, usageValue, report);
    });
}

HidStatus THidDevice::GetScaledUsageValue(std::int32_t& usageValue, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.GetScaledUsageValue(query, usageValue, report);
    });
}

HidStatus THidDevice::SetUsageValue(std::uint32_t usageValue, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.SetUsageValue(query, usageValue, report);
    });
}

HidStatus THidDevice::SetScaledUsageValue(std::int32_t usageValue, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.SetScaledUsageValue(query, usageValue, report);
    });
}

HidStatus THidDevice::GetUsageValueArray(std::span<std::uint8_t> usageValue, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.GetUsageValueArray(query, usageValue, report);
    });
}

HidStatus THidDevice::SetUsageValueArray(std::span<const std::uint8_t> usageValue, std::span<std::uint8_t> report) {
    return WithFields([&](const HidReportFields& fields, const HidFieldQuery& query) {
        return fields.SetUsageValueArray(query, usageValue, report);
    });
}

HidStatus THidDevice::GetExtendedAttributes(HidReportType, std::uint16_t, std::span<std::uint8_t>,
                                            std::uint32_t& lengthAttributes) {
    // Sets the length to 0 so that the caller does not take the untouched buffer for attributes.
    lengthAttributes = 0;
    return HIDP_STATUS_NOT_IMPLEMENTED;
}

HidStatus THidDevice::InitializeReportForID(HidReportType reportType, std::uint8_t reportId,
                                            std::span<std::uint8_t> report) {
    // Does not load the descriptor itself: a call that parses it, such as Caps, must have
    // succeeded before. It does not check access either, so it also works on cached data.
    if (!FPreparsedData) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return FPreparsedData->InitializeReportForID(reportType, reportId, report);
}

}  // namespace qv8
