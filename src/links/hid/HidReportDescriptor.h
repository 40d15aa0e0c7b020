#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "links/hid/HidTypes.h"

namespace qv8 {

// A report descriptor parsed for the capability queries: the device's
// "preparsed data". Built only by ParseReportDescriptor.
class HidPreparsedData {
public:
    const HidpCaps& Caps() const { return FCaps; }
    const std::vector<HidLinkCollectionNode>& LinkCollectionNodes() const { return FNodes; }
    const std::vector<HidButtonCaps>& ButtonCaps(HidReportType type) const { return FButtons[type]; }
    const std::vector<HidValueCaps>& ValueCaps(HidReportType type) const { return FValues[type]; }
    // True when the device numbers its reports (first byte of each report).
    bool UsesReportIds() const { return FUsesReportIds; }
    bool HasReport(HidReportType type, std::uint8_t reportId) const;

    // Capabilities filtered by usage page, link collection and usage; 0 in a
    // filter matches everything.
    std::vector<HidButtonCaps> SpecificButtonCaps(HidReportType type, std::uint16_t usagePage,
                                                  std::uint16_t linkCollection, std::uint16_t usage) const;
    std::vector<HidValueCaps> SpecificValueCaps(HidReportType type, std::uint16_t usagePage,
                                                std::uint16_t linkCollection, std::uint16_t usage) const;
    // How many data items a report of the type can carry.
    std::uint32_t MaxDataListLength(HidReportType type) const;
    // How many buttons (usage page 0: of any page) a report can show pressed.
    std::uint32_t MaxUsageListLength(HidReportType type, std::uint16_t usagePage) const;
    // Zeroes report (which must have the type's byte length) and sets its id.
    HidStatus InitializeReportForID(HidReportType type, std::uint8_t reportId, std::span<std::uint8_t> report) const;

private:
    friend class HidDescriptorParser;

    HidpCaps FCaps;
    std::vector<HidLinkCollectionNode> FNodes;
    std::array<std::vector<HidButtonCaps>, kHidReportTypeCount> FButtons;
    std::array<std::vector<HidValueCaps>, kHidReportTypeCount> FValues;
    std::array<std::array<bool, 256>, kHidReportTypeCount> FReportPresent{};
    bool FUsesReportIds = false;
};

struct HidParseResult {
    HidStatus status = HIDP_STATUS_INVALID_PREPARSED_DATA;
    std::string error;  // why the descriptor was refused; empty on success
    std::shared_ptr<const HidPreparsedData> data;
};

// Parses a report descriptor as the device sends it. Never reads outside the
// bytes given; a malformed descriptor gives HIDP_STATUS_INVALID_PREPARSED_DATA
// (or HIDP_STATUS_INVALID_REPORT_LENGTH for reports too long to describe).
HidParseResult ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace qv8
