#pragma once

#include <cstdint>
#include <vector>

namespace qv8 {

using HidBytes = std::vector<std::uint8_t>;

// HID parser status values: success is 0x00110000; the 0xC011xxxx errors and
// 0x80110001 are the facility-0x11 codes that HidErrorString names.
using HidStatus = std::uint32_t;
inline constexpr HidStatus HIDP_STATUS_SUCCESS = 0x00110000;
inline constexpr HidStatus HIDP_STATUS_NULL = 0x80110001;
inline constexpr HidStatus HIDP_STATUS_INVALID_PREPARSED_DATA = 0xC0110001;
inline constexpr HidStatus HIDP_STATUS_INVALID_REPORT_TYPE = 0xC0110002;
inline constexpr HidStatus HIDP_STATUS_INVALID_REPORT_LENGTH = 0xC0110003;
inline constexpr HidStatus HIDP_STATUS_USAGE_NOT_FOUND = 0xC0110004;
inline constexpr HidStatus HIDP_STATUS_VALUE_OUT_OF_RANGE = 0xC0110005;
inline constexpr HidStatus HIDP_STATUS_BAD_LOG_PHY_VALUES = 0xC0110006;
inline constexpr HidStatus HIDP_STATUS_BUFFER_TOO_SMALL = 0xC0110007;
inline constexpr HidStatus HIDP_STATUS_INCOMPATIBLE_REPORT_ID = 0xC011000A;
inline constexpr HidStatus HIDP_STATUS_NOT_VALUE_ARRAY = 0xC011000B;
inline constexpr HidStatus HIDP_STATUS_IS_VALUE_ARRAY = 0xC011000C;
inline constexpr HidStatus HIDP_STATUS_DATA_INDEX_NOT_FOUND = 0xC011000D;
inline constexpr HidStatus HIDP_STATUS_BUTTON_NOT_PRESSED = 0xC011000F;
inline constexpr HidStatus HIDP_STATUS_REPORT_DOES_NOT_EXIST = 0xC0110010;
inline constexpr HidStatus HIDP_STATUS_NOT_IMPLEMENTED = 0xC0110020;

// Report types as the report-parser operations take them.
enum HidReportType : std::uint32_t { HidP_Input = 0, HidP_Output = 1, HidP_Feature = 2 };
inline constexpr int kHidReportTypeCount = 3;

// Vendor, product and version of a device.
struct HidAttributes {
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
    bool operator==(const HidAttributes&) const = default;
};

// The device's top-level usage, report lengths (each including the report id
// byte, which is 0 on devices without report ids) and capability counts.
struct HidpCaps {
    std::uint16_t Usage = 0;
    std::uint16_t UsagePage = 0;
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
    std::uint16_t FeatureReportByteLength = 0;
    std::uint16_t NumberLinkCollectionNodes = 0;
    std::uint16_t NumberInputButtonCaps = 0;
    std::uint16_t NumberInputValueCaps = 0;
    std::uint16_t NumberInputDataIndices = 0;
    std::uint16_t NumberOutputButtonCaps = 0;
    std::uint16_t NumberOutputValueCaps = 0;
    std::uint16_t NumberOutputDataIndices = 0;
    std::uint16_t NumberFeatureButtonCaps = 0;
    std::uint16_t NumberFeatureValueCaps = 0;
    std::uint16_t NumberFeatureDataIndices = 0;
    bool operator==(const HidpCaps&) const = default;
};

// One collection of the report descriptor; node 0 is the first top-level
// collection. Indices link the tree; 0 in FirstChild or NextSibling means none.
struct HidLinkCollectionNode {
    std::uint16_t LinkUsage = 0;
    std::uint16_t LinkUsagePage = 0;
    std::uint16_t Parent = 0;
    std::uint16_t NumberOfChildren = 0;
    std::uint16_t NextSibling = 0;
    std::uint16_t FirstChild = 0;
    std::uint8_t CollectionType = 0;
    bool IsAlias = false;
    bool operator==(const HidLinkCollectionNode&) const = default;
};

// What button and value capabilities share: where the field sits and which
// usages it carries (one usage unless IsRange).
struct HidCapsCommon {
    std::uint16_t UsagePage = 0;
    std::uint8_t ReportID = 0;
    std::uint16_t BitField = 0;   // the main item's data byte
    std::uint16_t LinkCollection = 0;
    std::uint16_t LinkUsage = 0;
    std::uint16_t LinkUsagePage = 0;
    bool IsRange = false;
    bool IsAbsolute = false;
    std::uint16_t UsageMin = 0;   // the usage when not a range
    std::uint16_t UsageMax = 0;
    std::uint16_t DataIndexMin = 0;
    std::uint16_t DataIndexMax = 0;
    std::uint16_t ReportCount = 0;
    // Where the fields sit: the first one starts BitOffset bits after the
    // report id byte, and each is BitSize bits wide, packed little-endian.
    std::uint32_t BitOffset = 0;
    std::uint16_t BitSize = 0;
    std::int32_t LogicalMin = 0;
    std::int32_t LogicalMax = 0;
    // Array fields only: the field value that reports UsageMin.
    std::int32_t ArrayValueMin = 0;

    bool IsArray() const { return (BitField & 0x02) == 0; }
};

struct HidButtonCaps : HidCapsCommon {};

struct HidValueCaps : HidCapsCommon {
    bool HasNull = false;
    std::int32_t PhysicalMin = 0;
    std::int32_t PhysicalMax = 0;
    std::uint32_t Units = 0;
    std::uint32_t UnitsExp = 0;
};

// One entry of a data list: a button that is on, or a value.
struct HidData {
    std::uint16_t DataIndex = 0;
    std::uint16_t Reserved = 0;
    std::uint32_t RawValue = 0;  // for buttons: non-zero when on
    bool On() const { return RawValue != 0; }
    bool operator==(const HidData&) const = default;
};

struct HidUsageAndPage {
    std::uint16_t Usage = 0;
    std::uint16_t UsagePage = 0;
    bool operator==(const HidUsageAndPage&) const = default;
};

// The device's configuration record; Linux has none, so it stays zeroed.
struct HidConfiguration {
    std::uint64_t cookie = 0;
    std::uint32_t size = 0;
    std::uint32_t RingBufferSize = 0;
    bool operator==(const HidConfiguration&) const = default;
};

}  // namespace qv8
