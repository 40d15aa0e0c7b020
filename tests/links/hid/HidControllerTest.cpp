/*
 * Drives a controller over the fake backend and checks which events it raises and which device
 * objects it keeps while devices are plugged, unplugged, checked out and checked in. A test plugs
 * its first specs into the fake and then calls StartUp, which hands the backend over and lets the
 * start-up pass run. After a later Plug or Unplug it calls Pass to make the controller look again.
 * Check-outs, check-ins and handler changes run on the GUI thread, while plain getters are read on
 * the test thread once those tasks have returned. LogEvents comes before StartUp, or the first
 * arrivals would be missed.
 */
#include <cerrno>
#include <type_traits>

#include "HidControllerFixture.h"
#include "links/hid/HidOpenFailure.h"

namespace qv8::test {
namespace {

// Only the controller destroys a device: a caller's delete of one it checked
// out would free it twice.
static_assert(!std::is_destructible_v<THidDevice>);

TEST_F(HidControllerTest, StartUpWithNoDeviceStillFiresDeviceChangeOnce) {
    LogEvents();
    StartUp();
    // The start-up pass reports a change even for an empty list, so a listener gets one first
    // call. The second pass finds the same empty list and leaves the count at 1.
    EXPECT_EQ(log.deviceChanges, 1);
    Pass();  // nothing changed since
    EXPECT_EQ(log.deviceChanges, 1);
    EXPECT_EQ(ctl->DeviceCount(), 0);
}

TEST_F(HidControllerTest, WithoutBackendNothingIsEverFound) {
    fake->SetAvailable(false);
    LogEvents();
    // A device is plugged so that the zero counts below come from the unavailable backend and not
    // from an empty bus. An available but empty backend would still raise one device change.
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    Pass();
    EXPECT_EQ(log.deviceChanges, 0);
    EXPECT_EQ(ctl->DeviceCount(), 0);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 0);
}

TEST_F(HidControllerTest, ArrivalsInPlugOrderAndCounts) {
    LogEvents();
    fake->Plug(HidSpec("hidraw0"));
    fake->Plug(HidSpec("hidraw1", 0x046d, 0xc52b));
    StartUp();
    EXPECT_EQ(log.events, (std::vector<std::string>{"Arrival:/dev/hidraw0", "Arrival:/dev/hidraw1"}));
    // Device changes are counted per pass, not per device: two arrivals in the start-up pass give
    // one.
    EXPECT_EQ(log.deviceChanges, 1);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 2);
    THidDevice* second = CheckOutIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Attributes(), (HidAttributes{0x046d, 0xc52b, 0x0100}));
    // A check-out moves a device from one count to the other, so 2 checked in become 1 in and 1
    // out.
    EXPECT_EQ(ctl->NumCheckedInDevices(), 1);
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 1);
}

TEST_F(HidControllerTest, DeviceFoundAgainKeepsItsObjectAndCheckOut) {
    LogEvents();
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    THidDevice* held = CheckOutIndex(0);
    ASSERT_NE(held, nullptr);
    fake->Plug(HidSpec("hidraw1"));
    Pass();
    EXPECT_EQ(ctl->DeviceCount(), 2);
    EXPECT_EQ(CheckOutIndex(0), nullptr);  // still the held object, still checked out
    EXPECT_TRUE(held->IsCheckedOut());
    EXPECT_EQ(log.Count("Arrival:/dev/hidraw0"), 1);
    // One change comes from the start-up pass and one from the pass that found hidraw1. Finding
    // hidraw0 again adds no second arrival.
    EXPECT_EQ(log.deviceChanges, 2);
}

TEST_F(HidControllerTest, UnplugOfAPooledDeviceDestroysIt) {
    LogEvents();
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    // The fake finds a device by the deviceId that HidSpec builds, while the log names it by its
    // path.
    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();
    // Unplug comes before Removal, and both handlers read the device's path. The object must
    // therefore live until OnRemoval has returned, even though nobody holds it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Arrival:/dev/hidraw0", "Unplug:/dev/hidraw0", "Removal:/dev/hidraw0"}));
    EXPECT_EQ(ctl->DeviceCount(), 0);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 0);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 0);
    EXPECT_EQ(log.deviceChanges, 2);
}

TEST_F(HidControllerTest, UnplugOfACheckedOutDeviceKeepsItUntilCheckIn) {
    LogEvents();
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    THidDevice* held = CheckOutIndex(0);
    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();
    EXPECT_FALSE(held->IsPluggedIn());
    EXPECT_EQ(ctl->DeviceCount(), 1);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 1);
    // A held device that is gone counts only as unplugged, no longer as checked out, although the
    // caller still has its pointer. It keeps its place in DeviceCount.
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 0);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 0);

    Pass();  // every later pass counts the held, unplugged device as a change
    EXPECT_EQ(log.Count("Unplug:/dev/hidraw0"), 1);
    EXPECT_EQ(log.Count("Removal:/dev/hidraw0"), 2);
    // The three changes are the start-up, the pass that noticed the unplug and the pass just made.
    // Removal is raised by the last two, Unplug only by the first of them.
    EXPECT_EQ(log.deviceChanges, 3);

    // CheckIn takes the pointer by reference and clears it. The device is already unplugged, so it
    // leaves the list at once and no further Pass is needed.
    OnGui([&] { ctl->CheckIn(held); });
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(ctl->DeviceCount(), 0);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 0);
}

TEST_F(HidControllerTest, ReplugWhileTheOldObjectIsHeld) {
    LogEvents();
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    THidDevice* old = CheckOutIndex(0);
    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();
    fake->Plug(HidSpec("hidraw0"));
    Pass();
    EXPECT_EQ(log.Count("Arrival:/dev/hidraw0"), 2);
    // The same path and id do not revive the old object. The replugged device gets a new one
    // behind it, so the old one stays at index 0 and the new one is at index 1.
    EXPECT_EQ(ctl->DeviceCount(), 2);
    EXPECT_FALSE(old->IsPluggedIn());
    THidDevice* fresh = CheckOutIndex(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->IsPluggedIn());
    OnGui([&] { ctl->CheckIn(old); });
    EXPECT_EQ(ctl->DeviceCount(), 1);
}

TEST_F(HidControllerTest, CheckOutByIndexBounds) {
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    for (int idx : {-1, 1, 1000}) {
        // The non-null start value shows that a refused check-out clears the caller's variable; it
        // is never dereferenced. With one device listed, index 1 is the first one past the end.
        THidDevice* device = reinterpret_cast<THidDevice*>(0x1);
        EXPECT_FALSE(OnGui([&] { return ctl->CheckOutByIndex(device, idx); })) << idx;
        EXPECT_EQ(device, nullptr) << idx;
    }
    EXPECT_NE(CheckOutIndex(0), nullptr);
    EXPECT_EQ(CheckOutIndex(0), nullptr);  // already out
}

TEST_F(HidControllerTest, ThreadSleepTimeRange) {
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    THidDevice* device = CheckOutIndex(0);
    // Values from 10 to 10000 are kept. Below that the result is not simply the nearest limit: 9
    // gives 100, while 0 and -5 give 10000, the same as the too large 10001.
    const struct {
        int set;
        int expected;
    } cases[] = {{9, 100}, {10, 10}, {10000, 10000}, {10001, 10000}, {0, 10000}, {-5, 10000}};
    for (const auto& c : cases) {
        OnGui([&] { device->SetThreadSleepTime(c.set); });
        EXPECT_EQ(device->ThreadSleepTime(), c.expected) << c.set;
    }
}

TEST_F(HidControllerTest, DevThreadSleepTimeReachesDevicesStillOnTheDefault) {
    fake->Plug(HidSpec("hidraw0"));
    fake->Plug(HidSpec("hidraw1"));
    StartUp();
    THidDevice* first = CheckOutIndex(0);
    THidDevice* second = CheckOutIndex(1);
    OnGui([&] { second->SetThreadSleepTime(500); });
    // The second device must have its own 500 before this call, since the controller's value
    // reaches only devices that have none. The first takes 50 and the second keeps 500.
    OnGui([&] { ctl->SetDevThreadSleepTime(50); });
    EXPECT_EQ(first->ThreadSleepTime(), 50);
    EXPECT_EQ(second->ThreadSleepTime(), 500);
    EXPECT_EQ(ctl->DevThreadSleepTime(), 50);
}

TEST_F(HidControllerTest, DeviceThatCannotBeOpenedIsReportedNotListed) {
    FakeHidDeviceSpec locked = HidSpec("hidraw3");
    // The spec keeps the QV-8 ids that HidSpec gives by default. Those ids together with EACCES
    // produce the message with the udev hint below.
    locked.openError = EACCES;
    fake->Plug(locked);
    FakeHidDeviceSpec anonymous = HidSpec("hidraw4");
    anonymous.identifiable = false;
    fake->Plug(anonymous);
    StartUp();
    EXPECT_EQ(ctl->DeviceCount(), 0);
    ASSERT_EQ(ctl->OpenFailures().size(), 1u);  // the unidentifiable one has no errno to tell
    EXPECT_EQ(DescribeOpenFailure(ctl->OpenFailures()[0]),
              "The QV-8 was found at /dev/hidraw3 but cannot be opened: Permission denied. "
              "Install the udev rule with scripts/install-udev-rule.sh.");
}

TEST_F(HidControllerTest, QueryOnlyDeviceGetsNoReadThread) {
    FakeHidDeviceSpec readOnly = HidSpec("hidraw0");
    readOnly.readWriteAccess = false;
    fake->Plug(readOnly);
    fake->Plug(HidSpec("hidraw1"));
    // A data handler is needed for a device to get a read thread at all. Without one, the missing
    // thread on the query-only device would prove nothing.
    Configure([&] { ctl->SetOnDeviceData([](THidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) {}); });
    StartUp();
    THidDevice* queryOnly = CheckOutIndex(0);
    THidDevice* readWrite = CheckOutIndex(1);
    ASSERT_NE(queryOnly, nullptr);
    EXPECT_FALSE(queryOnly->HasReadWriteAccess());
    EXPECT_FALSE(queryOnly->HasReadThread());
    EXPECT_EQ(queryOnly->Attributes().ProductID, kQv8ProductId);
    EXPECT_TRUE(readWrite->HasReadWriteAccess());
    EXPECT_TRUE(readWrite->HasReadThread());
}

TEST_F(HidControllerTest, EnumerateVisitsPluggedDevicesUntilTheHandlerStops) {
    fake->Plug(HidSpec("hidraw0"));
    fake->Plug(HidSpec("hidraw1"));
    fake->Plug(HidSpec("hidraw2"));
    StartUp();
    // Held before the unplug, hidraw0 stays in the list at index 0, so the enumeration has an
    // unplugged entry to skip.
    THidDevice* held = CheckOutIndex(0);
    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();  // hidraw0 stays listed, unplugged
    EXPECT_EQ(OnGui([&] { return ctl->Enumerate(); }), 1);  // no handler: stops at the first

    std::vector<int> indices;
    std::vector<bool> accessible;
    OnGui([&] {
        ctl->OnEnumerate = [&](THidDevice& d, int idx) {
            indices.push_back(idx);
            accessible.push_back(d.OpenFile());  // a handler may open the device
            return true;
        };
    });
    EXPECT_EQ(OnGui([&] { return ctl->Enumerate(); }), 2);
    // The index passed to the handler is the position in the whole list, not a count of visits:
    // skipping the entry at 0 leaves 1 and 2. The return value counts the visits.
    EXPECT_EQ(indices, (std::vector<int>{1, 2}));
    EXPECT_EQ(accessible, (std::vector<bool>{true, true}));
    EXPECT_EQ(fake->OpenHandles("/sys/devices/fake/hidraw1"), 0);  // closed after the handler

    indices.clear();
    OnGui([&] { ctl->OnEnumerate = [&](THidDevice&, int idx) { indices.push_back(idx); return false; }; });
    // The visit on which the handler returns false still counts, so the result is 1 and not 0.
    EXPECT_EQ(OnGui([&] { return ctl->Enumerate(); }), 1);
    EXPECT_EQ(indices, (std::vector<int>{1}));
    OnGui([&] { ctl->CheckIn(held); });
}

TEST_F(HidControllerTest, ClosingTheControllerUnplugsHeldDevicesOnce) {
    fake->Plug(HidSpec("hidraw0"));
    fake->Plug(HidSpec("hidraw1"));
    StartUp();
    THidDevice* held = CheckOutIndex(0);
    int unplugs = 0;
    // The holder checks the device in from its unplug handler, as the editor does.
    THidDeviceController* controller = ctl.get();
    OnGui([&] {
        // The handler copies the plain pointer because ctl.reset() empties ctl before it deletes
        // the controller; ctl-> would be null while the destructor raises this event. CheckIn
        // clears only the local variable, so held is cleared by hand.
        held->SetOnUnplug([&, controller](THidDevice& d) {
            ++unplugs;
            THidDevice* device = &d;
            controller->CheckIn(device);
            held = nullptr;
        });
    });
    Destroy();
    // The check-in made inside the handler must not raise the handler a second time.
    EXPECT_EQ(unplugs, 1);
    EXPECT_EQ(held, nullptr);
}

TEST_F(HidControllerTest, ControllerHandlersReachDevicesThatStillUseThem) {
    fake->Plug(HidSpec("hidraw0"));
    fake->Plug(HidSpec("hidraw1"));
    StartUp();
    THidDevice* own = CheckOutIndex(0);
    THidDevice* shared = CheckOutIndex(1);
    int ownCalls = 0;
    int controllerCalls = 0;
    OnGui([&] {
        // A handler set on the device itself takes precedence: the controller's handler set next
        // reaches only the device without its own.
        own->SetOnDataError([&](THidDevice&, std::uint32_t) { ++ownCalls; });
        ctl->SetOnDeviceDataError([&](THidDevice&, std::uint32_t) { ++controllerCalls; });
        ctl->SetOnDeviceData([](THidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) {});
    });
    EXPECT_TRUE(static_cast<bool>(shared->OnDataError()));
    EXPECT_TRUE(shared->HasReadThread());  // the new data handler started its reader
    EXPECT_TRUE(own->HasReadThread());
    OnGui([&] {
        // The handlers are called directly, with no real read error, so the two counters show
        // which function each device ended up with.
        own->OnDataError()(*own, 1);
        shared->OnDataError()(*shared, 1);
    });
    EXPECT_EQ(ownCalls, 1);
    EXPECT_EQ(controllerCalls, 1);
    // Clearing the data handler ends the read thread as well, and this is already visible when the
    // call returns.
    OnGui([&] { ctl->SetOnDeviceData(nullptr); });
    EXPECT_FALSE(shared->HasReadThread());
}

// ------------------------------------------------------------------ searches and counts

TEST_F(HidControllerTest, SearchesAndCounts) {
    fake->Plug(HidSpec("hidraw0", 0x046d, 0xc52b));
    FakeHidDeviceSpec named = HidSpec("hidraw1");
    named.product = u"QV-8 Karaoke";
    named.manufacturer = u"Maker";
    fake->Plug(named);
    fake->Plug(HidSpec("hidraw2"));
    StartUp();

    // Two of the three devices have the QV-8 ids. An id of -1 matches any value, so the next count
    // needs only the vendor to agree.
    EXPECT_EQ(OnGui([&] { return ctl->CountByID(kQv8VendorId, kQv8ProductId); }), 2);
    EXPECT_EQ(OnGui([&] { return ctl->CountByID(0x046d, -1); }), 1);
    EXPECT_EQ(OnGui([&] { return ctl->CountByClass(""); }), 3);  // the fake gives no class

    THidDevice* device = nullptr;
    EXPECT_FALSE(OnGui([&] { return ctl->CheckOutByProductName(device, ""); }));
    EXPECT_EQ(device, nullptr);
    // Names are read only from accessible devices: through a callback.
    int checked = 0;
    EXPECT_TRUE(OnGui([&] {
        // Devices are offered in list order until the callback accepts one: hidraw0 is refused,
        // hidraw1 is taken and hidraw2 is never asked, which makes checked 2. The refused device
        // is closed again.
        return ctl->CheckOutByCallback(device, [&](THidDevice& d) {
            ++checked;
            return d.ProductName() == "QV-8 Karaoke";
        });
    }));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->PnPInfo().DevicePath(), "/dev/hidraw1");
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(fake->OpenHandles("/sys/devices/fake/hidraw0"), 0);
    EXPECT_EQ(device->VendorName(), "Maker");  // checked out: accessible
    EXPECT_EQ(OnGui([&] { return ctl->CountByProductName("QV-8 Karaoke"); }), 1);  // cached

    THidDevice* byId = nullptr;
    EXPECT_TRUE(OnGui([&] { return ctl->CheckOutByID(byId, kQv8VendorId, -1); }));
    EXPECT_EQ(byId->PnPInfo().DevicePath(), "/dev/hidraw2");  // hidraw1 is already out
    THidDevice* none = nullptr;
    EXPECT_FALSE(OnGui([&] { return ctl->CheckOutByID(none, kQv8VendorId, kQv8ProductId); }));
    THidDevice* any = nullptr;
    // With hidraw1 and hidraw2 already out, hidraw0 is the only device left to take.
    EXPECT_TRUE(OnGui([&] { return ctl->CheckOut(any); }));
    EXPECT_EQ(any->PnPInfo().DevicePath(), "/dev/hidraw0");
    // CountByCallback looks at checked-out devices too, unlike the check-out searches.
    EXPECT_EQ(OnGui([&] { return ctl->CountByCallback([](THidDevice& d) { return d.IsCheckedOut(); }); }), 3);
}

}  // namespace
}  // namespace qv8::test
