/*
 * Keeps a list of HID devices in step with what the backend enumerates and lends them to users by
 * check-out and check-in. A change pass compares a fresh enumeration with the list, reports and
 * drops devices that went away, then adds and announces the new ones. Handlers called on the way
 * may come back into the controller, so such operations hold a BusyScope, walk a snapshot and look
 * a device up again before going on with it. A device dropped meanwhile leaves the list at once
 * but is destroyed only when the outermost scope ends. No lock guards this state.
 */
#include "links/hid/THidDeviceController.h"

#include <algorithm>

#include "links/GuiThread.h"
#include "links/hid/HidErrors.h"

#include <sys/utsname.h>

namespace qv8 {

THidDeviceController::BusyScope::BusyScope(THidDeviceController& owner) : FOwner(owner) { ++FOwner.FBusy; }

// Only the outermost scope cleans up: with two nested scopes the count goes from 2 to 1 and the
// inner one returns here. The count is already 0 while the devices are destroyed, so a scope
// opened by a destructor cleans up too and finds FDisposed empty.
THidDeviceController::BusyScope::~BusyScope() {
    if (--FOwner.FBusy > 0) return;
    // Moved out first: a destroyed device's destructor may reach back here.
    std::vector<std::unique_ptr<THidDevice>> disposed = std::move(FOwner.FDisposed);
    FOwner.FDisposed.clear();
    disposed.clear();
    FOwner.ReapRetiredThreads();
}

// Lets a handler open a plugged-in device that is not checked out, since IsAccessible accepts
// FIsEnumerated in place of FIsCheckedOut. The reset object is declared after the scope and so
// destroyed before it: the flag is cleared, even on an exception, while the device must still
// exist.
template <typename Handler>
auto THidDeviceController::WhileEnumerated(THidDevice& device, Handler&& handler) {
    // Devices are never destroyed while busy, so the flag can be reset after.
    BusyScope busy(*this);
    device.FIsEnumerated = true;
    struct Reset {
        THidDevice& d;
        ~Reset() { d.FIsEnumerated = false; }
    } reset{device};
    return handler();
}

THidDeviceController::THidDeviceController(std::unique_ptr<HidBackend> backend, GuiThread& gui)
    : FBackend(std::move(backend)), FGui(gui) {
    if (!FBackend->IsAvailable()) return;  // no device will ever be found
    // The posted call can outlive the controller; the weak pointer expires when the destructor
    // resets FAlive, and the call then does nothing.
    FGui.Post([this, alive = std::weak_ptr<int>(FAlive)] {
        if (!alive.expired()) StartupPass();
    });
}

THidDeviceController::~THidDeviceController() {
    FAlive.reset();
    FDeviceChangeEvent = nullptr;
    FDevUnplugEvent = nullptr;
    OnEnumerate = nullptr;
    // This increment has no counterpart, so a BusyScope opened by a handler below falls back to 1
    // and never to 0.
    ++FBusy;  // nothing below may destroy a device before the end
    for (const auto& device : FList) device->StopThread();
    // With the list emptied first, an unplug handler that checks its device in makes Dispose find
    // no entry, and the object stays alive in the local vector until the loop is over.
    std::vector<std::unique_ptr<THidDevice>> devices = std::move(FList);
    FList.clear();
    for (const auto& device : devices) {
        device->FMyController = nullptr;
        // A holder hears once more that its device is gone; the device
        // object itself ends with the controller.
        if (device->IsCheckedOut()) device->DoUnplug();
    }
    devices.clear();
    FDisposed.clear();
    FRetiredThreads.clear();
}

// FStartupPass makes the pass count as a change, so the device-change handler is called even when
// no device was found.
void THidDeviceController::StartupPass() {
    FStartupPass = true;
    DeviceChange();
    FStartupPass = false;
    FStartupPassDone = true;
}

// ---------------------------------------------------------------- change pass

std::vector<std::unique_ptr<THidDevice>> THidDeviceController::CollectDevices() {
    std::vector<std::unique_ptr<THidDevice>> found;
    // The failures describe the latest collection only.
    FOpenFailures.clear();
    if (!FBackend->IsAvailable()) return found;
    for (const HidDeviceInfo& info : FBackend->Enumerate()) {
        try {
            // The constructor is private and open to this class as a friend, which make_unique is
            // not. It opens the device and throws on failure; catching inside the loop lets the
            // remaining devices still be collected.
            found.emplace_back(new THidDevice(std::make_unique<THidPnPInfo>(info), *this));
        } catch (const EControllerError& error) {
            // A failure without an error code is dropped silently; the device is just not in the
            // result.
            if (error.Error() != 0)
                FOpenFailures.push_back({info.path, info.attributes.VendorID, info.attributes.ProductID, error.Error()});
        }
    }
    return found;
}

// A device whose read thread saw it vanish counts as gone even if its ID is enumerated again. The
// old object is then unplugged and a fresh one takes its place.
bool THidDeviceController::IsStillPresent(const THidDevice& device,
                                          const std::vector<std::unique_ptr<THidDevice>>& found) const {
    if (!device.IsPluggedIn() || device.FVanished) return false;
    return std::any_of(found.begin(), found.end(),
                       [&](const auto& d) { return d->PnPInfo().DeviceID() == device.PnPInfo().DeviceID(); });
}

// Skips unplugged and vanished entries, so an old object still held by a user does not keep a
// replugged device with the same ID out of the list.
bool THidDeviceController::HasPluggedInDevice(const std::string& deviceId) const {
    return std::any_of(FList.begin(), FList.end(), [&](const auto& d) {
        return d->IsPluggedIn() && !d->FVanished && d->PnPInfo().DeviceID() == deviceId;
    });
}

// A call from inside a running pass returns at once, so handlers cannot nest passes. PassEnd
// clears the mark on an exception too, and being declared before the scope it does so only after
// the scope's clean-up.
void THidDeviceController::DeviceChange() {
    if (FInDeviceChange) return;
    FInDeviceChange = true;
    struct PassEnd {
        bool& inPass;
        ~PassEnd() { inPass = false; }
    } passEnd{FInDeviceChange};
    BusyScope busy(*this);
    FBackend->TakeChanges();
    bool changed = FStartupPass;
    std::vector<std::unique_ptr<THidDevice>> found = CollectDevices();

    // Devices gone, from the last to the first. A handler may check in any
    // device, so each is looked up again before it is touched.
    std::vector<THidDevice*> old = Snapshot();
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        THidDevice* device = *it;
        // The lookup comes first: a device no longer listed was already disposed of by an earlier
        // handler and needs no further notice.
        if (IndexOf(device) < 0 || IsStillPresent(*device, found)) continue;
        device->DoUnplug();
        DoRemoval(*device);
        // The handlers may have checked the device in, which already took it off the list. One
        // still checked out stays listed until its holder calls CheckIn.
        if (IndexOf(device) >= 0 && !device->IsCheckedOut()) Dispose(*device);
        changed = true;
    }

    // New devices; one already held (plugged in) is a duplicate.
    std::vector<THidDevice*> arrived;
    for (auto& device : found) {
        // Also catches an ID that occurs twice in one enumeration, because the first of the two is
        // in FList by the time the second is tested.
        if (HasPluggedInDevice(device->PnPInfo().DeviceID())) {
            device->FMyController = nullptr;
            continue;  // destroyed with found
        }
        arrived.push_back(device.get());
        FList.push_back(std::move(device));
    }
    if (!arrived.empty()) changed = true;
    // The arrivals are all listed and counted before the first arrival handler runs, so that
    // handler sees the complete list.
    Recount();
    for (THidDevice* device : arrived)
        if (IndexOf(device) >= 0) DoArrival(*device);
    Recount();

    if (changed && FDeviceChangeEvent) {
        // Called through a copy, so the handler may replace or clear the event while it runs
        // without destroying the function being executed. The other events here are copied for the
        // same reason.
        const THidNotifyEvent handler = FDeviceChangeEvent;
        handler(*this);
    }
}

void THidDeviceController::DoArrival(THidDevice& device) {
    if (!OnArrival) return;
    const THidPlugEvent handler = OnArrival;
    WhileEnumerated(device, [&] { handler(device); });
}

// Runs after DoUnplug. The enumerated flag alone does not make a device accessible; IsAccessible
// also requires FIsPluggedIn.
void THidDeviceController::DoRemoval(THidDevice& device) {
    if (!OnRemoval) return;
    const THidPlugEvent handler = OnRemoval;
    WhileEnumerated(device, [&] { handler(device); });
}

// ---------------------------------------------------------------- list helpers

std::vector<THidDevice*> THidDeviceController::Snapshot() const {
    // The pointers own nothing. They stay valid through a caller's loop because the caller holds a
    // BusyScope, and IndexOf tells whether a device is still listed.
    std::vector<THidDevice*> devices;
    for (const auto& device : FList) devices.push_back(device.get());
    return devices;
}

// Compares addresses without dereferencing the argument, so it may be asked about a device that
// has left the list.
int THidDeviceController::IndexOf(const THidDevice* device) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == device) return static_cast<int>(i);
    return -1;
}

// Takes the device off the list and updates the counts at once. While an operation is running the
// object is parked in FDisposed; otherwise it is destroyed on return.
void THidDeviceController::Dispose(THidDevice& device) {
    const int index = IndexOf(&device);
    if (index < 0) return;
    std::unique_ptr<THidDevice> owned = std::move(FList[static_cast<std::size_t>(index)]);
    FList.erase(FList.begin() + index);
    Recount();
    if (FBusy > 0) FDisposed.push_back(std::move(owned));
}

void THidDeviceController::Recount() {
    int checkedOut = 0;
    int unplugged = 0;
    for (const auto& device : FList) {
        if (device->IsCheckedOut()) ++checkedOut;
        if (!device->IsPluggedIn()) ++unplugged;
    }
    FNumCheckedInDevices = static_cast<int>(FList.size()) - checkedOut;
    FNumUnpluggedDevices = unplugged;
    // Relies on a listed unplugged device being a checked-out one. With 5 devices, 3 checked out
    // and 1 of those unplugged, the counts are 2 checked in, 1 unplugged and 2 checked out.
    FNumCheckedOutDevices = checkedOut - unplugged;
}

void THidDeviceController::RetireThread(std::unique_ptr<THidDeviceReadThread> thread) {
    FRetiredThreads.push_back(std::move(thread));
}

void THidDeviceController::ReapRetiredThreads() {
    // A thread whose handler is still running must stay, or its object would be freed beneath that
    // handler; a later reap takes it. Delivering belongs to the GUI thread, so reaping does too.
    std::erase_if(FRetiredThreads, [](const auto& thread) { return !thread->Delivering(); });
}

// ---------------------------------------------------------------- enumeration

int THidDeviceController::Enumerate() {
    BusyScope busy(*this);
    int visited = 0;
    for (THidDevice* device : Snapshot()) {
        // Looked up afresh because an earlier handler may have shifted the positions.
        const int index = IndexOf(device);
        if (index < 0 || !device->IsPluggedIn()) continue;
        ++visited;
        // Without a handler the walk ends at the first plugged-in device, so the result is 1, or 0
        // when there is none.
        if (!OnEnumerate) break;
        const THidEnumerateEvent handler = OnEnumerate;
        const bool goOn = WhileEnumerated(*device, [&] { return handler(*device, index); });
        // Closes what the handler opened, unless it checked the device out and thereby keeps the
        // handles.
        if (!device->IsCheckedOut()) device->CloseAllHandles();
        if (!goOn) break;
    }
    return visited;
}

// ---------------------------------------------------------------- check-out and check-in

bool THidDeviceController::Take(THidDevice& device, THidDevice*& hidDev) {
    if (device.IsCheckedOut()) return false;
    // Marked before StartThread, because a device has to be accessible before it can be opened for
    // reading.
    device.FIsCheckedOut = true;
    hidDev = &device;
    Recount();
    device.StartThread();
    return true;
}

bool THidDeviceController::CheckOut(THidDevice*& hidDev) {
    return FirstTaken(hidDev, [](THidDevice&) { return true; });
}

bool THidDeviceController::CheckOutByIndex(THidDevice*& hidDev, int idx) {
    hidDev = nullptr;
    if (idx < 0 || idx >= static_cast<int>(FList.size())) return false;
    return Take(*FList[static_cast<std::size_t>(idx)], hidDev);
}

bool THidDeviceController::CheckOutByID(THidDevice*& hidDev, int vid, int pid) {
    return FirstTaken(hidDev, [&](THidDevice& d) {
        // A pid of -1 matches any product, so the first free device of that vendor is taken.
        return d.Attributes().VendorID == vid && (pid == -1 || d.Attributes().ProductID == pid);
    });
}

bool THidDeviceController::CheckOutByProductName(THidDevice*& hidDev, const std::string& productName) {
    hidDev = nullptr;
    // An empty name is refused; it would otherwise match a device that reports no name.
    if (productName.empty()) return false;
    return FirstTaken(hidDev, [&](THidDevice& d) { return d.ProductName() == productName; });
}

bool THidDeviceController::CheckOutByVendorName(THidDevice*& hidDev, const std::string& vendorName) {
    hidDev = nullptr;
    if (vendorName.empty()) return false;
    return FirstTaken(hidDev, [&](THidDevice& d) { return d.VendorName() == vendorName; });
}

bool THidDeviceController::CheckOutByClass(THidDevice*& hidDev, const std::string& className) {
    hidDev = nullptr;
    if (className.empty()) return false;
    return FirstTaken(hidDev, [&](THidDevice& d) { return d.PnPInfo().ClassDescr() == className; });
}

bool THidDeviceController::CheckOutByCallback(THidDevice*& hidDev, const THidCheckCallback& check) {
    hidDev = nullptr;
    BusyScope busy(*this);
    for (THidDevice* device : Snapshot()) {
        if (IndexOf(device) < 0 || device->IsCheckedOut() || !device->IsPluggedIn()) continue;
        const bool wanted = WhileEnumerated(*device, [&] { return check(*device); });
        // The check may have checked the device out or in itself. Take refuses a device already
        // checked out, and the search goes on. Handles the check opened stay open on the device
        // that is taken.
        if (wanted && IndexOf(device) >= 0 && Take(*device, hidDev)) return true;
        if (!device->IsCheckedOut()) device->CloseAllHandles();
    }
    return false;
}

bool THidDeviceController::FirstTaken(THidDevice*& hidDev, const std::function<bool(THidDevice&)>& matches) {
    hidDev = nullptr;
    // Walks the list directly, which holds as long as the predicate leaves the list alone; a
    // caller's own check goes through CheckOutByCallback instead. Checked-out devices are skipped
    // before the predicate can query their texts.
    for (const auto& device : FList)
        if (!device->IsCheckedOut() && matches(*device) && Take(*device, hidDev)) return true;
    return false;
}

void THidDeviceController::CheckIn(THidDevice*& hidDev) {
    if (hidDev == nullptr) return;
    THidDevice& device = *hidDev;
    // The caller's pointer is cleared before anything else, as the device may be destroyed before
    // this returns.
    hidDev = nullptr;
    device.StopThread();
    device.CloseAllHandles();
    // A present device stays listed and can be checked out again; an unplugged one has no further
    // use and is disposed of.
    if (device.IsPluggedIn()) {
        device.FIsCheckedOut = false;
        Recount();
        return;
    }
    device.FIsCheckedOut = false;
    BusyScope busy(*this);  // destroyed when the outermost operation returns
    Dispose(device);
}

// ---------------------------------------------------------------- counts

int THidDeviceController::CountPlugged(const std::function<bool(THidDevice&)>& matches) {
    // Checked-out devices count as well, as long as they are plugged in.
    int count = 0;
    for (const auto& device : FList)
        if (device->IsPluggedIn() && matches(*device)) ++count;
    return count;
}

int THidDeviceController::CountByID(int vid, int pid) {
    return CountPlugged([&](THidDevice& d) {
        return d.Attributes().VendorID == vid && (pid == -1 || d.Attributes().ProductID == pid);
    });
}

int THidDeviceController::CountByProductName(const std::string& productName) {
    // Unlike the check-out by name, an empty name is accepted and counts the devices whose name is
    // empty.
    return CountPlugged([&](THidDevice& d) { return d.ProductName() == productName; });
}

int THidDeviceController::CountByVendorName(const std::string& vendorName) {
    return CountPlugged([&](THidDevice& d) { return d.VendorName() == vendorName; });
}

int THidDeviceController::CountByClass(const std::string& className) {
    return CountPlugged([&](THidDevice& d) { return d.PnPInfo().ClassDescr() == className; });
}

int THidDeviceController::CountByCallback(const THidCheckCallback& check) {
    BusyScope busy(*this);
    int count = 0;
    for (THidDevice* device : Snapshot()) {
        if (IndexOf(device) < 0 || !device->IsPluggedIn()) continue;
        if (WhileEnumerated(*device, [&] { return check(*device); })) ++count;
        // The check may have checked the device out, in which case its handles are left open.
        if (IndexOf(device) >= 0 && !device->IsCheckedOut()) device->CloseAllHandles();
    }
    return count;
}

// ---------------------------------------------------------------- defaults for the devices

void THidDeviceController::SetDevThreadSleepTime(int value) {
    // Only devices still at the old default follow. With a default of 100, setting 50 moves a
    // device at 100 to 50 and leaves one at 250 alone. The old default must therefore be
    // overwritten after the loop.
    for (const auto& device : FList)
        if (device->ThreadSleepTime() == FDevThreadSleepTime) device->SetThreadSleepTime(value);
    FDevThreadSleepTime = value;
}

void THidDeviceController::SetOnDeviceChange(THidNotifyEvent handler) {
    FDeviceChangeEvent = std::move(handler);
    // Before the first pass the owner is still being set up; that pass follows.
    if (FStartupPassDone) DeviceChange();
}

void THidDeviceController::SetOnDeviceData(THidDataEvent handler) {
    for (const auto& device : FList) {
        if (!device->FDataFromController) continue;
        // Goes through SetDataEvent rather than the field because setting or clearing the handler
        // also starts or stops the read thread.
        device->SetDataEvent(handler);
        // Marked again after the setter, so the device keeps following later controller defaults.
        device->FDataFromController = true;
    }
    FDevDataEvent = std::move(handler);
}

void THidDeviceController::SetOnDeviceDataError(THidDataErrorEvent handler) {
    for (const auto& device : FList)
        if (device->FDataErrorFromController) device->FDataError = handler;
    FDevDataErrorEvent = std::move(handler);
}

void THidDeviceController::SetOnDeviceUnplug(THidPlugEvent handler) {
    for (const auto& device : FList)
        if (device->FUnplugFromController) device->FUnplug = handler;
    FDevUnplugEvent = std::move(handler);
}

// Gives the release text of the running kernel, or an empty string when uname fails.
std::string THidDeviceController::HidVersion() {
    utsname name{};
    if (uname(&name) != 0) return {};
    return name.release;
}

}  // namespace qv8
