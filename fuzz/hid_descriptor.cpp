/*
 * Parses the input, traps when the result contradicts itself, then takes the report types in turn.
 * For each type, one buffer of the length the capabilities give is initialised for every report
 * id, refilled from the input, and then read and written in place by ExerciseFields. The results
 * of the field calls are dropped, so there only a crash shows a fault.
 */
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "links/hid/HidReportDescriptor.h"
#include "links/hid/HidReportFields.h"

// Parses arbitrary bytes as a HID report descriptor. Neither the parser nor
// the queries on what it accepted may read outside their buffers, and what it
// accepts must be consistent with itself.

namespace {

// Every field the descriptor names, read and written on a report filled with
// the input bytes: the field code must stay inside the report.
void ExerciseFields(const qv8::HidPreparsedData& parsed, std::uint32_t type, std::vector<std::uint8_t>& report) {
    const qv8::HidReportFields fields(parsed);
    const auto reportType = static_cast<qv8::HidReportType>(type);
    std::vector<qv8::HidUsageAndPage> pairs(64);
    std::uint32_t length = 64;
    fields.GetUsagesEx({type, 0, 0, 0}, pairs, length, report);
    std::vector<qv8::HidData> data(64);
    // The length is set back to 64 before each call, so SetData gets all 64 entries, those GetData
    // left untouched included.
    length = 64;
    fields.GetData(type, data, length, report);
    length = 64;
    fields.SetData(type, data, length, report);
    for (const auto& caps : parsed.ButtonCaps(reportType)) {
        // Both ends of the usage range go in one list; a capability of one usage passes it twice.
        std::uint16_t usages[] = {caps.UsageMin, caps.UsageMax};
        length = 2;
        fields.SetUsages({type, caps.UsagePage, 0, 0}, usages, length, report);
        length = 2;
        fields.UnsetUsages({type, caps.UsagePage, 0, 0}, usages, length, report);
    }
    std::vector<std::uint8_t> array(16);
    for (const auto& caps : parsed.ValueCaps(reportType)) {
        // A capability of one usage is queried once.
        const std::uint16_t ends[] = {caps.UsageMin, caps.UsageMax};
        for (const std::uint16_t usage : std::span(ends, caps.UsageMin == caps.UsageMax ? 1 : 2)) {
            const qv8::HidFieldQuery query{type, caps.UsagePage, 0, usage};
            std::uint32_t raw = 0;
            std::int32_t scaled = 0;
            fields.GetUsageValue(query, raw, report);
            // Writes a value other than the one read; raw is unsigned, so its highest value wraps
            // to 0.
            fields.SetUsageValue(query, raw + 1, report);
            fields.GetScaledUsageValue(query, scaled, report);
            fields.SetScaledUsageValue(query, scaled, report);
            fields.GetUsageValueArray(query, array, report);
            fields.SetUsageValueArray(query, array, report);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv8::HidParseResult result = qv8::ParseReportDescriptor({data, size});
    // Success and data come together or not at all.
    if ((result.status == qv8::HIDP_STATUS_SUCCESS) != static_cast<bool>(result.data)) __builtin_trap();
    if (!result.data) return 0;

    const qv8::HidPreparsedData& parsed = *result.data;
    const qv8::HidpCaps& caps = parsed.Caps();
    const auto& nodes = parsed.LinkCollectionNodes();
    if (caps.NumberLinkCollectionNodes != nodes.size()) __builtin_trap();
    // The links are indexes into this list: with 3 nodes, a link of 3 or more traps.
    for (const auto& node : nodes) {
        if (node.Parent >= nodes.size() || node.FirstChild >= nodes.size() || node.NextSibling >= nodes.size())
            __builtin_trap();
    }
    const std::uint16_t lengths[] = {caps.InputReportByteLength, caps.OutputReportByteLength,
                                     caps.FeatureReportByteLength};
    for (std::uint32_t type = 0; type < qv8::kHidReportTypeCount; ++type) {
        const auto reportType = static_cast<qv8::HidReportType>(type);
        // The collection index is checked only when there are nodes.
        for (const auto& button : parsed.ButtonCaps(reportType))
            if (button.LinkCollection >= nodes.size() && !nodes.empty()) __builtin_trap();
        // Called for what they read alone: their results are not used.
        parsed.MaxUsageListLength(reportType, 0);
        parsed.SpecificValueCaps(reportType, 0, 0, 0);
        std::vector<std::uint8_t> report(lengths[type]);
        // Every id is tried, declared or not; success must leave that id in the first byte.
        for (unsigned id = 0; id < 256; ++id) {
            const qv8::HidStatus status = parsed.InitializeReportForID(reportType, static_cast<std::uint8_t>(id), report);
            if (status == qv8::HIDP_STATUS_SUCCESS && report[0] != id) __builtin_trap();
        }
        // Steps through the input by 7, wrapping at its end: 10 input bytes are taken in the order
        // 0, 7, 4, 1 and so on. This overwrites the id byte as well.
        for (std::size_t i = 0; i < report.size(); ++i) report[i] = data[(i * 7) % size];
        if (!report.empty()) ExerciseFields(parsed, type, report);
    }
    return 0;
}
