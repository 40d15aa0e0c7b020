#pragma once

#include <cstdint>
#include <span>

#include "links/hid/HidReportDescriptor.h"
#include "links/hid/HidTypes.h"

namespace qv8 {

// Reading and writing the fields of report bytes as the parsed descriptor
// lays them out. The report is a whole report of its type, byte 0 its id.
//
// Lists come with an in/out length: on entry how many entries are usable (at
// most the list's size), on return how many were produced. Too short a list
// gives HIDP_STATUS_BUFFER_TOO_SMALL with the length needed. A Set call that
// fails on an entry returns that entry's index in the length.
//
// A usage page, link collection or usage of 0 matches every one, except that
// the value calls need a usage.
struct HidFieldQuery {
    std::uint32_t reportType = HidP_Input;
    std::uint16_t usagePage = 0;
    std::uint16_t linkCollection = 0;
    std::uint16_t usage = 0;
};

class HidReportFields {
public:
    explicit HidReportFields(const HidPreparsedData& data) : FData(data) {}

    HidStatus GetData(std::uint32_t reportType, std::span<HidData> dataList, std::uint32_t& dataLength,
                      std::span<const std::uint8_t> report) const;
    HidStatus SetData(std::uint32_t reportType, std::span<HidData> dataList, std::uint32_t& dataLength,
                      std::span<std::uint8_t> report) const;

    HidStatus GetUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                        std::span<const std::uint8_t> report) const;
    HidStatus SetUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                        std::span<std::uint8_t> report) const;
    HidStatus UnsetUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList,
                          std::uint32_t& usageLength, std::span<std::uint8_t> report) const;
    // The buttons on, of every usage page.
    HidStatus GetUsagesEx(const HidFieldQuery& query, std::span<HidUsageAndPage> usageList,
                          std::uint32_t& usageLength, std::span<const std::uint8_t> report) const;

    // The field's bits as they are, zero-extended.
    HidStatus GetUsageValue(const HidFieldQuery& query, std::uint32_t& usageValue,
                            std::span<const std::uint8_t> report) const;
    HidStatus SetUsageValue(const HidFieldQuery& query, std::uint32_t usageValue, std::span<std::uint8_t> report) const;
    // The value mapped from the logical to the physical range.
    HidStatus GetScaledUsageValue(const HidFieldQuery& query, std::int32_t& usageValue,
                                  std::span<const std::uint8_t> report) const;
    HidStatus SetScaledUsageValue(const HidFieldQuery& query, std::int32_t usageValue,
                                  std::span<std::uint8_t> report) const;
    // All fields of a value array, packed as in the report from bit 0 of the
    // buffer on.
    HidStatus GetUsageValueArray(const HidFieldQuery& query, std::span<std::uint8_t> usageValue,
                                 std::span<const std::uint8_t> report) const;
    HidStatus SetUsageValueArray(const HidFieldQuery& query, std::span<const std::uint8_t> usageValue,
                                 std::span<std::uint8_t> report) const;

private:
    HidStatus ChangeUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList, std::uint32_t& usageLength,
                           std::span<std::uint8_t> report, bool on) const;
    HidStatus CheckReport(std::uint32_t reportType, std::size_t reportLength) const;
    HidStatus FindValue(const HidFieldQuery& query, std::uint8_t reportId, const HidValueCaps*& found) const;
    HidStatus FindScalar(const HidFieldQuery& query, std::span<const std::uint8_t> report, const HidValueCaps*& found,
                         std::uint32_t& bit) const;
    HidStatus SetButton(const HidFieldQuery& query, std::uint16_t usage, bool on, std::span<std::uint8_t> report) const;

    const HidPreparsedData& FData;
};

// Compares two zero-terminated usage lists of length entries: breakUsageList
// gets the usages only in the previous list (released), makeUsageList those
// only in the current one (pressed), each ended by a 0 when there is room.
HidStatus UsageListDifference(std::span<const std::uint16_t> previousUsageList,
                              std::span<const std::uint16_t> currentUsageList, std::span<std::uint16_t> breakUsageList,
                              std::span<std::uint16_t> makeUsageList, std::uint32_t usageListLength);

}  // namespace qv8
