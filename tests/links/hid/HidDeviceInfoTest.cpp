/*
 * Checks what a device object reads about its device: serial number, strings, physical descriptor,
 * capabilities and report fields. The spec given to the fake sets what the device answers, and the
 * test compares it with what the object makes of it. The device is checked out before it is read,
 * because one in the pool is not accessible. The reads run on the GUI thread through OnGui.
 */
#include "HidControllerFixture.h"

namespace qv8::test {
namespace {

class HidDeviceInfoTest : public HidControllerTest {
protected:
    // Use it once per test and before any other Plug. StartUp moves the backend into the
    // controller, so a second call would have none to give, and index 0 is the wanted device only
    // if it was plugged first.
    THidDevice* Take(FakeHidDeviceSpec spec) {
        fake->Plug(std::move(spec));
        StartUp();
        return CheckOutIndex(0);
    }
};

TEST_F(HidDeviceInfoTest, SerialEqualToTheLanguageListIsNoSerial) {
    FakeHidDeviceSpec spec = HidSpec("hidraw0");
    spec.serialNumber = u"\u0409";
    // String index 0 holds the list of language ids, one per UTF-16 unit. A serial with the same
    // content is taken for that list and reported as empty.
    spec.indexedStrings[0] = u"\u0409";
    THidDevice* device = Take(spec);
    EXPECT_EQ(OnGui([&] { return device->SerialNumber(); }), "");
}

TEST_F(HidDeviceInfoTest, SerialKeptWhenItDiffersOrNoListCanBeRead) {
    FakeHidDeviceSpec spec = HidSpec("hidraw0");
    spec.serialNumber = u"QV8-0042";
    spec.indexedStrings[0] = u"\u0409";
    fake->Plug(spec);
    // This device has no string 0, so there is nothing to compare with and the serial is kept as
    // it was read.
    FakeHidDeviceSpec noList = HidSpec("hidraw1");
    noList.serialNumber = u"QV8-0043";
    fake->Plug(noList);
    StartUp();
    THidDevice* first = CheckOutIndex(0);
    THidDevice* second = CheckOutIndex(1);
    EXPECT_EQ(OnGui([&] { return first->SerialNumber(); }), "QV8-0042");
    EXPECT_EQ(OnGui([&] { return second->SerialNumber(); }), "QV8-0043");
}

TEST_F(HidDeviceInfoTest, LanguageStringsAndIndexedStrings) {
    FakeHidDeviceSpec spec = HidSpec("hidraw0");
    // Each UTF-16 unit is one language id: 0x0409, 0x0804 and 0xABCD. The last has no name, so its
    // text carries the number in hex.
    spec.indexedStrings[0] = u"\u0409\u0804\uABCD";
    spec.indexedStrings[2] = u"Karaoke \u6df7\u97f3";
    THidDevice* device = Take(spec);
    EXPECT_EQ(OnGui([&] { return device->LanguageStrings(); }),
              (std::vector<std::string>{"English (United States)", "Chinese (Simplified)", "unknown Locale ID $abcd"}));
    // Index 0 is not handed out as text, although the fake has a string there. The missing index 9
    // gives the same empty result, with no error.
    EXPECT_EQ(OnGui([&] { return device->GetDeviceStringUnicode(0); }), u"");
    EXPECT_EQ(OnGui([&] { return device->GetDeviceStringUnicode(2); }), u"Karaoke \u6df7\u97f3");
    EXPECT_EQ(OnGui([&] { return device->GetDeviceStringAnsi(2); }), "Karaoke \xBB\xEC\xD2\xF4");  // GBK
    EXPECT_EQ(OnGui([&] { return device->GetDeviceStringUnicode(9); }), u"");
}

TEST_F(HidDeviceInfoTest, PhysicalDescriptor) {
    FakeHidDeviceSpec none = HidSpec("hidraw0");
    fake->Plug(none);
    FakeHidDeviceSpec some = HidSpec("hidraw1");
    some.hasPhysicalDescriptor = true;
    some.physicalDescriptor = {0x0102, 0x0304, 0x0506};
    fake->Plug(some);
    StartUp();
    THidDevice* without = CheckOutIndex(0);
    THidDevice* with = CheckOutIndex(1);
    EXPECT_TRUE(OnGui([&] { return without->PhysicalDescriptor(); }).empty());
    // The fake counts the failed reads: the device object gives up after 2049 of them and returns
    // an empty list.
    EXPECT_EQ(fake->PhysicalDescriptorAttempts("/sys/devices/fake/hidraw0"), 2049);
    EXPECT_EQ(OnGui([&] { return with->PhysicalDescriptor(); }), (std::vector<std::uint16_t>{0x0102, 0x0304, 0x0506}));
}

TEST_F(HidDeviceInfoTest, CapsAndReportParserOperations) {
    FakeHidDeviceSpec spec = HidSpec("hidraw0");
    spec.reportDescriptor = kKeyboardDescriptor;
    fake->Plug(spec);
    StartUp();
    // Not accessible in the pool: nothing is touched.
    std::vector<HidButtonCaps> buttons;
    const HidStatus pooled = OnGui([&] {
        THidDevice* device = nullptr;
        ctl->OnEnumerate = [&](THidDevice& d, int) { device = &d; return false; };
        ctl->Enumerate();
        // The handler refers to a local variable of this task, so it is removed before the task
        // ends. The pointer it saved is used after the enumeration, when the device is closed
        // again.
        ctl->OnEnumerate = nullptr;
        return device->GetButtonCaps(buttons);
    });
    EXPECT_EQ(pooled, HIDP_STATUS_NULL);

    THidDevice* device = CheckOutIndex(0);
    // The length includes the report ID byte in front of the data, so 9 means 8 bytes of data.
    EXPECT_EQ(OnGui([&] { return device->Caps().InputReportByteLength; }), 9);
    EXPECT_EQ(OnGui([&] { return device->GetButtonCaps(buttons); }), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(buttons.size(), 2u);
    // These parameters stay on the device and steer the calls below, which take no report type or
    // usage page of their own.
    OnGui([&] {
        device->SetReportTypeParam(HidP_Output);
        device->SetUsagePageParam(0x08);
    });
    EXPECT_EQ(device->MaxDataListLength(), 5u);
    EXPECT_EQ(device->MaxUsageListLength(), 5u);
    EXPECT_EQ(device->MaxButtonListLength(), 5u);
    std::vector<HidValueCaps> values;
    EXPECT_EQ(OnGui([&] { return device->GetValueCaps(values); }), HIDP_STATUS_USAGE_NOT_FOUND);

    // Byte 0 is the report ID. 0x05 has bits 0 and 2 set, so GetData returns the data indices 0
    // and 2, and dataLength goes from the capacity 5 to the 2 entries filled.
    std::vector<std::uint8_t> report = {0, 0x05};  // LEDs 1 and 3 on
    std::vector<HidData> data(5);
    std::uint32_t dataLength = 5;
    EXPECT_EQ(OnGui([&] { return device->GetData(data, dataLength, report); }), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(dataLength, 2u);
    EXPECT_EQ(data[0], (HidData{0, 0, 1}));
    EXPECT_EQ(data[1], (HidData{2, 0, 1}));
    std::vector<std::uint8_t> attributes(8, 0xAA);
    std::uint32_t attributesLength = 8;
    EXPECT_EQ(OnGui([&] { return device->GetExtendedAttributes(HidP_Input, 0, attributes, attributesLength); }),
              HIDP_STATUS_NOT_IMPLEMENTED);
    // Even the refused call writes the length: it falls from 8 to 0, so a caller finds no
    // attributes to read.
    EXPECT_EQ(attributesLength, 0u);
    EXPECT_EQ(OnGui([&] { return device->InitializeReportForID(HidP_Output, 0, report); }), HIDP_STATUS_SUCCESS);

    const HidLinkCollectionNode top = OnGui([&] { return device->GetLinkCollectionNode(0); });
    EXPECT_EQ(top.LinkUsage, 0x06);
    // The keyboard has only its top collection. An index past it gives a default node, not an
    // error.
    EXPECT_EQ(OnGui([&] { return device->GetLinkCollectionNode(1); }), HidLinkCollectionNode{});
}

}  // namespace
}  // namespace qv8::test
