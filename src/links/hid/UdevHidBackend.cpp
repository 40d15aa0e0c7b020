/*
 * Lists the hidraw nodes libudev knows, describes each from its udev parents, and opens them as
 * handles that read and write reports. A HidDeviceInfo built during enumeration is handed back to
 * open the device; the handle keeps a copy, because some answers, such as the version number, come
 * from it and not from the open descriptor. The hidraw calls report failure as a negative errno,
 * which the handle turns into a HidIoResult. The libudev context lives as long as the backend, and
 * without it enumeration returns an empty list.
 */
#include "links/hid/UdevHidBackend.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "links/hid/HidId.h"
#include "links/hid/HidReportDescriptor.h"
#include "links/hid/HidText.h"
#include "qv8/platform/sys/Hidraw.h"
#include "qv8/platform/sys/LibUdev.h"
#include "qv8/platform/sys/UdevMonitor.h"

namespace qv8 {
namespace {

// libudev returns null for a missing property or attribute, and building a std::string from null
// is undefined, so missing becomes empty.
std::string Text(const char* value) { return value != nullptr ? value : ""; }

// The parent devices looked up here are borrowed from hidraw and must not be unreferenced. A
// parent that is not found leaves its fields at their defaults.
HidDeviceInfo DescribeDevice(const UdevFunctions& f, udev_device* hidraw) {
    HidDeviceInfo info;
    info.deviceId = Text(f.udev_device_get_syspath(hidraw));
    info.path = Text(f.udev_device_get_devnode(hidraw));
    info.pnp.ClassDescr = "hidraw";
    udev_device* hid = f.udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    if (hid != nullptr) {
        ParseHidId(Text(f.udev_device_get_property_value(hid, "HID_ID")), info.attributes, info.pnp.BusType);
        info.pnp.FriendlyName = Text(f.udev_device_get_property_value(hid, "HID_NAME"));
        info.pnp.LocationInfo = Text(f.udev_device_get_property_value(hid, "HID_PHYS"));
        info.pnp.Driver = info.pnp.Service = Text(f.udev_device_get_driver(hid));
        info.pnp.PhysDevObjName = Text(f.udev_device_get_syspath(hid));
        const std::string modalias = Text(f.udev_device_get_property_value(hid, "MODALIAS"));
        if (!modalias.empty()) info.pnp.HardwareID.push_back(modalias);
        info.pnp.EnumeratorName = "hid";
    }
    // Asking for the "usb_device" type skips the nearer USB interface node, which does not carry
    // the manufacturer, product and bcdDevice attributes.
    udev_device* usb = f.udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    if (usb != nullptr) {
        info.pnp.Mfg = Text(f.udev_device_get_sysattr_value(usb, "manufacturer"));
        info.pnp.DeviceDescr = Text(f.udev_device_get_sysattr_value(usb, "product"));
        info.pnp.Address = Text(f.udev_device_get_sysattr_value(usb, "devnum"));
        info.pnp.BusNumber = static_cast<std::uint32_t>(std::strtoul(Text(f.udev_device_get_sysattr_value(usb, "busnum")).c_str(), nullptr, 10));
        // bcdDevice is hexadecimal text without a prefix, hence base 16: "0110" gives 0x0110. A
        // missing attribute gives 0.
        info.attributes.VersionNumber = static_cast<std::uint16_t>(
            std::strtoul(Text(f.udev_device_get_sysattr_value(usb, "bcdDevice")).c_str(), nullptr, 16));
    }
    return info;
}

// One hidraw file descriptor. hidraw leaves out the report id byte of
// devices without numbered reports when it reads; this puts a 0 there so
// every report starts with its id.
class HidrawHandle : public HidDeviceHandle {
public:
    // Takes ownership of fd. FNumbered is settled once here, since every Read depends on it; it
    // stays false when the descriptor cannot be read or parsed.
    HidrawHandle(int fd, const HidDeviceInfo& info) : FFd(fd), FInfo(info), FWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (const auto descriptor = hidraw::GetReportDescriptor(FFd)) {
            const HidParseResult parsed = ParseReportDescriptor(*descriptor);
            FNumbered = parsed.data && parsed.data->UsesReportIds();
        }
    }
    ~HidrawHandle() override {
        hidraw::Close(FFd);
        if (FWakeFd >= 0) ::close(FWakeFd);
    }
    HidrawHandle(const HidrawHandle&) = delete;
    HidrawHandle& operator=(const HidrawHandle&) = delete;

    std::optional<HidAttributes> GetAttributes() override {
        const std::optional<hidraw::RawInfo> raw = hidraw::GetRawInfo(FFd);
        if (!raw) return std::nullopt;
        // The raw info has only the vendor and product ids, so the version is the one found at
        // enumeration.
        return HidAttributes{raw->vendorId, raw->productId, FInfo.attributes.VersionNumber};
    }

    std::optional<HidBytes> GetReportDescriptor() override { return hidraw::GetReportDescriptor(FFd); }

    HidIoResult Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout,
                     std::stop_token stop) override {
        // An empty buffer has no room for the id byte, and subspan(1) on it would be undefined.
        if (report.empty()) return HidIoResult::Failed(EINVAL);
        if (stop.stop_requested()) return {HidIoResult::Kind::Stopped, 0, 0};
        // Runs on the thread that requests the stop and makes FWakeFd readable, which ends a wait
        // that could otherwise last the whole timeout.
        std::stop_callback wake(stop, [this] {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = ::write(FWakeFd, &one, sizeof one);
        });
        // Without numbered reports the data starts at byte 1, leaving byte 0 for the id. An 8-byte
        // report read into a 9-byte buffer fills bytes 1 to 8, and the result is 9.
        const std::span<std::uint8_t> target = FNumbered ? report : report.subspan(1);
        const long n = hidraw::ReadWithTimeout(FFd, target, timeout, FWakeFd);
        // A stop wins over data: a report read just as the stop was requested is dropped.
        if (n == -ECANCELED || stop.stop_requested()) {
            std::uint64_t drained = 0;
            [[maybe_unused]] const auto r = ::read(FWakeFd, &drained, sizeof drained);
            return {HidIoResult::Kind::Stopped, 0, 0};
        }
        if (n < 0) return HidIoResult::Failed(static_cast<int>(-n));
        if (n == 0) return {HidIoResult::Kind::TimedOut, 0, 0};
        if (FNumbered) return HidIoResult::Done(static_cast<std::size_t>(n));
        report[0] = 0;
        return HidIoResult::Done(static_cast<std::size_t>(n) + 1);
    }

    HidIoResult Write(std::span<const std::uint8_t> report) override { return Result(hidraw::Write(FFd, report)); }
    HidIoResult GetFeature(std::span<std::uint8_t> report) override { return Result(hidraw::GetFeature(FFd, report)); }
    HidIoResult SetFeature(std::span<const std::uint8_t> report) override {
        return Result(hidraw::SetFeature(FFd, report));
    }
    HidIoResult GetInputReport(std::span<std::uint8_t> report) override {
        return Result(hidraw::GetInputReport(FFd, report));
    }
    HidIoResult SetOutputReport(std::span<const std::uint8_t> report) override {
        return Result(hidraw::SetOutputReport(FFd, report));
    }

    std::optional<std::u16string> GetString(HidStringKind kind) override {
        std::string text;
        if (kind == HidStringKind::Manufacturer) text = FInfo.pnp.Mfg;
        // Devices without a USB product string fall back to the name the kernel gives. Text still
        // empty after this counts as no string.
        if (kind == HidStringKind::Product) text = FInfo.pnp.DeviceDescr.empty() ? hidraw::GetRawName(FFd).value_or("") : FInfo.pnp.DeviceDescr;
        if (kind == HidStringKind::SerialNumber) text = hidraw::GetRawUniq(FFd).value_or("");
        if (text.empty()) return std::nullopt;
        return Utf8ToUtf16(text);
    }

    // hidraw offers neither string descriptors by index nor physical descriptors.
    std::optional<std::u16string> GetIndexedString(std::uint8_t) override { return std::nullopt; }
    HidIoResult GetPhysicalDescriptor(std::span<std::uint16_t>) override { return HidIoResult::Failed(EOPNOTSUPP); }

    // Reads with no wait until nothing is queued. The limit of 1024 reads keeps a device that
    // sends constantly from holding the caller; reaching it still returns true, while a read error
    // returns false.
    bool FlushQueue() override {
        std::uint8_t scratch[4096];
        for (int i = 0; i < 1024; ++i) {
            const long n = hidraw::ReadWithTimeout(FFd, scratch, std::chrono::milliseconds(0), -1);
            if (n <= 0) return n == 0;
        }
        return true;
    }

    HidIoResult IoControl(unsigned long, void*) override { return HidIoResult::Failed(EOPNOTSUPP); }

private:
    // Zero is a success of no bytes here, unlike in Read, where it means the timeout passed.
    static HidIoResult Result(long n) {
        return n >= 0 ? HidIoResult::Done(static_cast<std::size_t>(n)) : HidIoResult::Failed(static_cast<int>(-n));
    }

    int FFd;
    HidDeviceInfo FInfo;
    int FWakeFd;
    bool FNumbered = false;
};

}  // namespace

// FBound is kept apart from FUdev because the library must be unloaded even when creating the
// context failed.
UdevHidBackend::UdevHidBackend() {
    FBound = LoadUdev();
    if (!FBound) return;
    FUdev = Udev().udev_new();
    if (FUdev == nullptr) return;
    FMonitor = std::make_unique<UdevMonitor>();
}

// The order matters: the monitor goes first, then the context, and the library last, since
// udev_unref is called through it.
UdevHidBackend::~UdevHidBackend() {
    FMonitor.reset();
    if (FUdev != nullptr) Udev().udev_unref(FUdev);
    if (FBound) UnloadUdev();
}

std::vector<HidDeviceInfo> UdevHidBackend::Enumerate() {
    std::vector<HidDeviceInfo> devices;
    if (FUdev == nullptr) return devices;
    const UdevFunctions& f = Udev();
    udev_enumerate* enumerate = f.udev_enumerate_new(FUdev);
    if (enumerate == nullptr) return devices;
    if (f.udev_enumerate_add_match_subsystem(enumerate, "hidraw") >= 0 && f.udev_enumerate_scan_devices(enumerate) >= 0) {
        for (udev_list_entry* entry = f.udev_enumerate_get_list_entry(enumerate); entry != nullptr;
             entry = f.udev_list_entry_get_next(entry)) {
            udev_device* device = f.udev_device_new_from_syspath(FUdev, f.udev_list_entry_get_name(entry));
            // A device can vanish between the scan and this lookup; it is skipped.
            if (device == nullptr) continue;
            HidDeviceInfo info = DescribeDevice(f, device);
            // info holds its own string copies, so the device can be released before info is used.
            f.udev_device_unref(device);
            if (!info.path.empty()) devices.push_back(std::move(info));
        }
    }
    // The list entries belong to the enumerate object, so it is released only after the loop.
    f.udev_enumerate_unref(enumerate);
    return devices;
}

// QueryOnly opens for reading, like Read. On failure the handle is null and the second field is
// the positive errno.
HidOpenResult UdevHidBackend::Open(const HidDeviceInfo& device, HidAccess access) {
    hidraw::Access mode = hidraw::Access::ReadWrite;
    if (access == HidAccess::Read || access == HidAccess::QueryOnly) mode = hidraw::Access::Read;
    if (access == HidAccess::Write) mode = hidraw::Access::Write;
    const int fd = hidraw::Open(device.path, mode);
    if (fd < 0) return {nullptr, -fd};
    return {std::make_unique<HidrawHandle>(fd, device), 0};
}

int UdevHidBackend::ChangeFd() const { return FMonitor ? FMonitor->Fd() : -1; }

// Empties the monitor's queue, so three waiting events give a single true and one change pass can
// cover them.
bool UdevHidBackend::TakeChanges() {
    bool any = false;
    if (!FMonitor) return any;
    while (FMonitor->Receive()) any = true;
    return any;
}

}  // namespace qv8
