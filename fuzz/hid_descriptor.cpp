#include <cstddef>
#include <cstdint>
#include <vector>

#include "links/hid/HidReportDescriptor.h"

// Parses arbitrary bytes as a HID report descriptor. Neither the parser nor
// the queries on what it accepted may read outside their buffers, and what it
// accepts must be consistent with itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv8::HidParseResult result = qv8::ParseReportDescriptor({data, size});
    if ((result.status == qv8::HIDP_STATUS_SUCCESS) != static_cast<bool>(result.data)) __builtin_trap();
    if (!result.data) return 0;

    const qv8::HidPreparsedData& parsed = *result.data;
    const qv8::HidpCaps& caps = parsed.Caps();
    const auto& nodes = parsed.LinkCollectionNodes();
    if (caps.NumberLinkCollectionNodes != nodes.size()) __builtin_trap();
    for (const auto& node : nodes) {
        if (node.Parent >= nodes.size() || node.FirstChild >= nodes.size() || node.NextSibling >= nodes.size())
            __builtin_trap();
    }
    const std::uint16_t lengths[] = {caps.InputReportByteLength, caps.OutputReportByteLength,
                                     caps.FeatureReportByteLength};
    for (std::uint32_t type = 0; type < qv8::kHidReportTypeCount; ++type) {
        const auto reportType = static_cast<qv8::HidReportType>(type);
        for (const auto& button : parsed.ButtonCaps(reportType))
            if (button.LinkCollection >= nodes.size() && !nodes.empty()) __builtin_trap();
        parsed.MaxUsageListLength(reportType, 0);
        parsed.SpecificValueCaps(reportType, 0, 0, 0);
        std::vector<std::uint8_t> report(lengths[type]);
        for (unsigned id = 0; id < 256; ++id) {
            const qv8::HidStatus status = parsed.InitializeReportForID(reportType, static_cast<std::uint8_t>(id), report);
            if (status == qv8::HIDP_STATUS_SUCCESS && report[0] != id) __builtin_trap();
        }
    }
    return 0;
}
