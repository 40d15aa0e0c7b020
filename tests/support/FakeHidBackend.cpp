/*
 * Plays HID devices in memory, so that code talking to a HID backend runs without hardware.
 * Plugging a device creates one shared state; opening it gives a handle on that same state, so
 * reports queued through the backend come out of the handle's reads, and reports written through
 * the handle can be looked up in the backend. Each device's mutex guards what changes in it, and
 * the backend's own mutex guards the list of devices. Where both are held, the list's is taken
 * first. A device must be plugged before it is scripted: calls for an unknown id change nothing
 * and answer with empty or zero.
 */
#include "support/FakeHidBackend.h"

#include <algorithm>
#include <cerrno>

namespace qv8 {

// One device's state, shared by the backend and every handle opened on it.
struct FakeHidBackend::DeviceState {
    // Filled in before the state joins the device list and not changed afterwards, which is why
    // Open and Find read it without the device's mutex.
    FakeHidDeviceSpec spec;
    std::mutex mutex;
    // The _any variant, because its waits accept a stop token.
    std::condition_variable_any changed;
    // Goes from true to false once. Plugging the same device in again makes a new state.
    bool plugged = true;
    std::deque<HidBytes> input;
    std::vector<HidBytes> written;
    Responder responder;
    int failError = 0;
    int failCount = 0;
    // Counts every call to Read, also those that time out, fail or are stopped; reportsRead counts
    // just those that delivered a report.
    int readAttempts = 0;
    int reportsRead = 0;
    int openHandles = 0;
    int physicalAttempts = 0;
};

namespace {

// A handle shares ownership of the device's state, so it stays usable after the device is
// unplugged and can outlive the backend.
class FakeHandle : public HidDeviceHandle {
public:
    using State = FakeHidBackend::DeviceState;

    FakeHandle(std::shared_ptr<State> state, bool canWrite) : FState(std::move(state)), FCanWrite(canWrite) {
        std::lock_guard lock(FState->mutex);
        ++FState->openHandles;
    }
    ~FakeHandle() override {
        std::lock_guard lock(FState->mutex);
        --FState->openHandles;
    }

    std::optional<HidAttributes> GetAttributes() override {
        std::lock_guard lock(FState->mutex);
        if (!FState->plugged || !FState->spec.identifiable) return std::nullopt;
        return FState->spec.info.attributes;
    }

    std::optional<HidBytes> GetReportDescriptor() override {
        std::lock_guard lock(FState->mutex);
        if (!FState->plugged) return std::nullopt;
        return FState->spec.reportDescriptor;
    }

    HidIoResult Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout,
                     std::stop_token stop) override {
        std::unique_lock lock(FState->mutex);
        ++FState->readAttempts;
        // Unplugging and scripted failures end the wait as input does, so a blocked reader learns
        // of them at once.
        const auto ready = [this] { return !FState->plugged || !FState->input.empty() || FState->failCount > 0; };
        bool woke = true;
        // A negative timeout waits until something is ready or a stop is requested; zero polls.
        if (timeout.count() < 0) woke = FState->changed.wait(lock, stop, ready);
        else woke = FState->changed.wait_for(lock, stop, timeout, ready);
        // The order of these checks decides what wins: a stop, then a scripted failure, then the
        // unplugging, then the time-out. Reports still queued when the device is unplugged are
        // therefore not delivered.
        if (stop.stop_requested()) return {HidIoResult::Kind::Stopped, 0, 0};
        if (FState->failCount > 0) {
            --FState->failCount;
            return HidIoResult::Failed(FState->failError);
        }
        if (!FState->plugged) return HidIoResult::Failed(ENODEV);
        if (!woke) return {HidIoResult::Kind::TimedOut, 0, 0};
        // The queue can't be empty here: the wait succeeded, and the other two reasons for it to
        // succeed have been ruled out above.
        HidBytes next = std::move(FState->input.front());
        FState->input.pop_front();
        // The report is used up whole, even if cut: a 64-byte report read into 8 bytes gives
        // Done(8), and the next read starts with the next report.
        ++FState->reportsRead;
        // Like read(2): a report longer than the buffer is cut to it.
        const std::size_t n = std::min(next.size(), report.size());
        std::copy_n(next.begin(), n, report.begin());
        return HidIoResult::Done(n);
    }

    HidIoResult Write(std::span<const std::uint8_t> report) override {
        // Copied under the lock but called without it, so a responder may itself call QueueInput
        // or Unplug for this device; these lock the same non-recursive mutex and would deadlock
        // otherwise.
        FakeHidBackend::Responder responder;
        {
            std::lock_guard lock(FState->mutex);
            if (!FState->plugged) return HidIoResult::Failed(ENODEV);
            if (!FCanWrite) return HidIoResult::Failed(EBADF);
            FState->written.emplace_back(report.begin(), report.end());
            responder = FState->responder;
        }
        if (responder) {
            std::vector<HidBytes> answers = responder(report);
            std::lock_guard lock(FState->mutex);
            // Answers line up behind input that is already waiting.
            for (HidBytes& answer : answers) FState->input.push_back(std::move(answer));
            FState->changed.notify_all();
        }
        return HidIoResult::Done(report.size());
    }

    HidIoResult GetFeature(std::span<std::uint8_t>) override { return Unsupported(); }
    HidIoResult SetFeature(std::span<const std::uint8_t>) override { return Unsupported(); }
    HidIoResult GetInputReport(std::span<std::uint8_t>) override { return Unsupported(); }
    HidIoResult SetOutputReport(std::span<const std::uint8_t> report) override { return Write(report); }

    std::optional<std::u16string> GetString(HidStringKind kind) override {
        std::lock_guard lock(FState->mutex);
        const FakeHidDeviceSpec& spec = FState->spec;
        // Any kind other than manufacturer and product gets the serial number.
        const std::u16string& text = kind == HidStringKind::Manufacturer ? spec.manufacturer
                                     : kind == HidStringKind::Product    ? spec.product
                                                                         : spec.serialNumber;
        if (!FState->plugged || text.empty()) return std::nullopt;
        return text;
    }

    std::optional<std::u16string> GetIndexedString(std::uint8_t index) override {
        std::lock_guard lock(FState->mutex);
        const auto found = FState->spec.indexedStrings.find(index);
        if (!FState->plugged || found == FState->spec.indexedStrings.end()) return std::nullopt;
        return found->second;
    }

    HidIoResult GetPhysicalDescriptor(std::span<std::uint16_t> words) override {
        std::lock_guard lock(FState->mutex);
        ++FState->physicalAttempts;
        const FakeHidDeviceSpec& spec = FState->spec;
        // A buffer that is too small gets nothing, not a cut descriptor, and the same error as a
        // device that has none. The attempt is counted either way.
        if (!spec.hasPhysicalDescriptor || words.size() < spec.physicalDescriptor.size())
            return HidIoResult::Failed(ENOBUFS);
        std::copy(spec.physicalDescriptor.begin(), spec.physicalDescriptor.end(), words.begin());
        // The size is in 16-bit words, not bytes.
        return HidIoResult::Done(spec.physicalDescriptor.size());
    }

    bool FlushQueue() override {
        std::lock_guard lock(FState->mutex);
        FState->input.clear();
        return FState->plugged;
    }

    HidIoResult IoControl(unsigned long, void*) override { return Unsupported(); }

private:
    static HidIoResult Unsupported() { return HidIoResult::Failed(EOPNOTSUPP); }

    std::shared_ptr<State> FState;
    bool FCanWrite;
};

}  // namespace

std::vector<HidDeviceInfo> FakeHidBackend::Enumerate() {
    std::vector<HidDeviceInfo> present;
    if (!FAvailable) return present;
    std::lock_guard lock(FMutex);
    for (const auto& device : FDevices) {
        std::lock_guard deviceLock(device->mutex);
        if (device->plugged) present.push_back(device->spec.info);
    }
    return present;
}

HidOpenResult FakeHidBackend::Open(const HidDeviceInfo& device, HidAccess access) {
    const std::shared_ptr<DeviceState> state = Find(device.deviceId);
    if (!state) return {nullptr, ENOENT};
    {
        std::lock_guard lock(state->mutex);
        if (!state->plugged) return {nullptr, ENODEV};
    }
    if (state->spec.openError != 0) return {nullptr, state->spec.openError};
    // A device without read and write access can still be opened for queries.
    const bool wantsData = access != HidAccess::QueryOnly;
    if (wantsData && !state->spec.readWriteAccess) return {nullptr, EACCES};
    // With other kinds of access the handle opens, but its Write fails with EBADF.
    const bool canWrite = access == HidAccess::ReadWrite || access == HidAccess::Write;
    return {std::make_unique<FakeHandle>(state, canWrite), 0};
}

void FakeHidBackend::Plug(FakeHidDeviceSpec spec) {
    auto state = std::make_shared<DeviceState>();
    state->spec = std::move(spec);
    {
        std::lock_guard lock(FMutex);
        FDevices.push_back(std::move(state));
    }
    // Called after the mutex is released, so that the callback can call Enumerate.
    if (OnChange) OnChange();
}

void FakeHidBackend::Unplug(const std::string& deviceId) {
    const std::shared_ptr<DeviceState> state = Find(deviceId);
    if (!state) return;
    {
        std::lock_guard lock(state->mutex);
        // The state stays in the list, so what was written and counted can still be asked for.
        state->plugged = false;
        state->changed.notify_all();
    }
    if (OnChange) OnChange();
}

void FakeHidBackend::SetResponder(const std::string& deviceId, Responder responder) {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        state->responder = std::move(responder);
    }
}

void FakeHidBackend::QueueInput(const std::string& deviceId, HidBytes report) {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        state->input.push_back(std::move(report));
        state->changed.notify_all();
    }
}

void FakeHidBackend::FailReads(const std::string& deviceId, int error, int count) {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        state->failError = error;
        // Replaces what is left of an earlier count. With 2, the next two reads fail without using
        // up input, and the third reads normally.
        state->failCount = count;
        state->changed.notify_all();
    }
}

std::vector<HidBytes> FakeHidBackend::Written(const std::string& deviceId) const {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        return state->written;
    }
    return {};
}

int FakeHidBackend::ReadAttempts(const std::string& deviceId) const {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        return state->readAttempts;
    }
    return 0;
}

int FakeHidBackend::ReportsRead(const std::string& deviceId) const {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        return state->reportsRead;
    }
    return 0;
}

int FakeHidBackend::OpenHandles(const std::string& deviceId) const {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        return state->openHandles;
    }
    return 0;
}

int FakeHidBackend::PhysicalDescriptorAttempts(const std::string& deviceId) const {
    if (auto state = Find(deviceId)) {
        std::lock_guard lock(state->mutex);
        return state->physicalAttempts;
    }
    return 0;
}

std::shared_ptr<FakeHidBackend::DeviceState> FakeHidBackend::Find(const std::string& deviceId) const {
    std::lock_guard lock(FMutex);
    // Searched from the newest, so that after an unplug and a new Plug with the same id the lookup
    // finds the new device, while old handles keep the unplugged one.
    for (auto it = FDevices.rbegin(); it != FDevices.rend(); ++it)
        if ((*it)->spec.info.deviceId == deviceId) return *it;
    return nullptr;
}

}  // namespace qv8
