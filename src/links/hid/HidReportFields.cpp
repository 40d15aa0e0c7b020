/*
 * Turns report bytes into buttons and values and back, using the bit positions, usages and data
 * indexes held in the parsed capabilities. Public calls first pass the report through CheckReport,
 * directly or by way of FindScalar or ChangeUsages, then pick a capability whose report id equals
 * byte 0, and only then touch bits. Buttons have two layouts: variable ones own a bit each, array
 * ones are named by the number stored in a field. All bit access goes through ReadBits and
 * WriteBits, and signs and scaling are worked out above them. The object holds just a reference to
 * the parsed data, so that data must outlive it.
 */
#include "links/hid/HidReportFields.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv8 {
namespace {

constexpr std::uint64_t kIdBits = 8;  // fields start after the report id byte
constexpr unsigned kValueBits = 32;

// Fields are read and written a byte at a time: at most five bytes hold the
// 32 bits of a value, whatever its first bit.
std::uint32_t ReadBits(std::span<const std::uint8_t> report, std::uint64_t bit, unsigned size) {
    // A field wider than 32 bits yields its low 32 bits.
    const unsigned count = std::min(size, kValueBits);
    if (count == 0) return 0;
    const std::uint64_t first = bit / 8;
    // Rounds up to the byte after the last one touched. For bit 13 and 32 bits, first is 1 and end
    // is 52 / 8 = 6, so bytes 1 to 5 are read and nothing beyond the field's last byte.
    const std::uint64_t end = (bit + count + 7) / 8;
    std::uint64_t bytes = 0;
    for (std::uint64_t at = first; at < end; ++at) bytes |= std::uint64_t{report[at]} << (8 * (at - first));
    // The lowest byte was placed first, so a shift by the offset inside it brings the field to bit
    // 0. The mask is built in 64 bits because count may be 32, a shift too wide for a 32-bit one.
    return static_cast<std::uint32_t>((bytes >> (bit % 8)) & ((std::uint64_t{1} << count) - 1));
}

// Bits past the 32 of the value are cleared.
void WriteBits(std::span<std::uint8_t> report, std::uint64_t bit, unsigned size, std::uint32_t value) {
    const std::uint64_t end = bit + size;
    // Each turn fills the rest of one byte. Ten bits from bit 13 take 3 bits at the top of byte 1
    // (mask 0xE0), then 7 bits at the bottom of byte 2 (mask 0x7F).
    for (std::uint64_t at = bit; at < end;) {
        const auto shift = static_cast<unsigned>(at % 8);
        const auto count = static_cast<unsigned>(std::min<std::uint64_t>(8 - shift, end - at));
        const std::uint64_t done = at - bit;
        const std::uint32_t ones = (1u << count) - 1;
        // The test also avoids shifting a 32-bit value by 32 or more, which is undefined.
        const std::uint32_t part = done < kValueBits ? static_cast<std::uint32_t>(value >> done) & ones : 0;
        const auto mask = static_cast<std::uint8_t>(ones << shift);
        // Bits outside the mask belong to neighbouring fields and are kept.
        report[at / 8] = static_cast<std::uint8_t>((report[at / 8] & ~mask) | (part << shift));
        at += count;
    }
}

// BitOffset counts from the byte after the id, so the id's 8 bits are added for every capability.
// With BitOffset 16 and BitSize 8, field 2 starts at 8 + 16 + 16 = 40, the first bit of byte 5.
std::uint64_t FieldBit(const HidCapsCommon& caps, std::uint32_t field) {
    return kIdBits + caps.BitOffset + std::uint64_t{field} * caps.BitSize;
}

// A field's value as a number: signed when the logical range goes below 0.
std::int64_t LogicalOf(const HidCapsCommon& caps, std::uint32_t raw) {
    const unsigned size = std::min<unsigned>(caps.BitSize, kValueBits);
    // These cases need no sign extension by hand: a non-negative range takes raw as it is, a
    // 32-bit field already has its sign in bit 31, and a zero width has no sign bit to shift to.
    if (caps.LogicalMin >= 0 || size == 0 || size >= kValueBits)
        return caps.LogicalMin >= 0 ? std::int64_t{raw} : std::int64_t{static_cast<std::int32_t>(raw)};
    const std::uint32_t sign = 1u << (size - 1);
    // Flipping the sign bit and subtracting its weight extends the sign. In 8 bits, 0xFF becomes
    // 0x7F - 128 = -1, and 0x7F becomes 0xFF - 128 = 127.
    return static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
}

// Tests the width of the field, not its logical range, with the same choice of signedness as
// LogicalOf: 8 bits hold -128 to 127 when LogicalMin is negative, else 0 to 255. The 64-bit shift
// keeps the limit of a 32-bit field exact.
bool FitsField(const HidCapsCommon& caps, std::int64_t logical) {
    const unsigned size = std::min<unsigned>(caps.BitSize, kValueBits);
    if (size == 0) return false;
    if (caps.LogicalMin < 0) {
        const std::int64_t half = std::int64_t{1} << (size - 1);
        return logical >= -half && logical < half;
    }
    return logical >= 0 && logical < (std::int64_t{1} << size);
}

// The usage is not looked at here; callers that need one also ask Covers.
bool Matches(const HidCapsCommon& caps, std::uint16_t usagePage, std::uint16_t linkCollection) {
    return (usagePage == 0 || caps.UsagePage == usagePage) &&
           (linkCollection == 0 || caps.LinkCollection == linkCollection);
}

// Both ends are included and 0 is no wildcard. A capability with a single usage must hold it in
// both UsageMin and UsageMax to be found.
bool Covers(const HidCapsCommon& caps, std::uint16_t usage) { return usage >= caps.UsageMin && usage <= caps.UsageMax; }

// Usages and data indexes of a range run in step: with UsageMin 4 and DataIndexMin 10, usage 6 has
// index 12. SetData does the reverse, so the two must change together.
std::uint16_t DataIndexOf(const HidCapsCommon& caps, std::uint16_t usage) {
    return static_cast<std::uint16_t>(caps.IsRange ? caps.DataIndexMin + (usage - caps.UsageMin) : caps.DataIndexMin);
}

// Variable fields a capability owns: one per usage of a range, else one; none
// when the item has no fields or they are zero bits wide.
std::uint32_t VariableFields(const HidCapsCommon& caps) {
    // The count of a range comes from its data indexes, not its usages: indexes 5 to 12 give 8
    // fields. Callers compare a field number with this before using its bits, since a usage range
    // may be longer than the fields behind it.
    if (caps.BitSize == 0 || caps.ReportCount == 0) return 0;
    return caps.IsRange ? static_cast<std::uint32_t>(caps.DataIndexMax - caps.DataIndexMin) + 1 : 1;
}

// The usage an array field's value reports through caps; usage 0 means none.
std::optional<std::uint16_t> ArrayUsage(const HidCapsCommon& caps, std::uint32_t raw) {
    // The distance from ArrayValueMin is also the distance from UsageMin. With ArrayValueMin 1 and
    // usages 4 to 10, raw 3 is step 2 and so usage 6, while raw 0 is step -1 and reports nothing.
    const std::int64_t step = LogicalOf(caps, raw) - caps.ArrayValueMin;
    if (step < 0 || step > caps.UsageMax - caps.UsageMin) return std::nullopt;
    const auto usage = static_cast<std::uint16_t>(caps.UsageMin + step);
    if (usage == 0) return std::nullopt;
    return usage;
}

// Calls pressed(usage) for each button of caps that is on in the report.
template <typename Pressed>
void ForEachPressed(const HidButtonCaps& caps, std::span<const std::uint8_t> report, Pressed pressed) {
    if (!caps.IsArray()) {
        for (std::uint32_t field = 0; field < VariableFields(caps); ++field) {
            // Only the first bit of each field is tested, though FieldBit steps by the full
            // BitSize. SetButtonIn writes that same bit.
            if (ReadBits(report, FieldBit(caps, field), 1) != 0)
                pressed(static_cast<std::uint16_t>(caps.UsageMin + field));
        }
        return;
    }
    // In an array the field's content picks the button, so every field is decoded. A usage held by
    // two fields is passed on twice.
    for (std::uint32_t field = 0; field < caps.ReportCount; ++field) {
        if (const auto usage = ArrayUsage(caps, ReadBits(report, FieldBit(caps, field), caps.BitSize)))
            pressed(*usage);
    }
}

// Copies the first n of a list, bounded by its span.
std::uint32_t Usable(std::size_t listSize, std::uint32_t length) {
    // The smaller bound wins, so a length beyond the span cannot lead to access past it: a list of
    // 8 with length 20 gives 8.
    return static_cast<std::uint32_t>(std::min<std::size_t>(listSize, length));
}

}  // namespace

// Has to succeed before the report type is cast and used as an index, and before report[0] is
// read. Success means that the report has exactly the length of its type and at least one byte.
HidStatus HidReportFields::CheckReport(std::uint32_t reportType, std::size_t reportLength) const {
    if (reportType >= kHidReportTypeCount) return HIDP_STATUS_INVALID_REPORT_TYPE;
    const HidpCaps& caps = FData.Caps();
    // Indexed by the report type, so the order here must follow the type's numeric values.
    const std::uint16_t lengths[] = {caps.InputReportByteLength, caps.OutputReportByteLength,
                                     caps.FeatureReportByteLength};
    const std::uint16_t length = lengths[reportType];
    // A length of 0 is refused even for an empty report, which is what makes report[0] valid
    // afterwards.
    if (length == 0 || reportLength != length) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    return HIDP_STATUS_SUCCESS;
}

// ---------------------------------------------------------------- buttons

HidStatus HidReportFields::GetUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList,
                                     std::uint32_t& usageLength, std::span<const std::uint8_t> report) const {
    // Collects usages with their pages in a temporary list of the same capacity, then drops the
    // pages. Usages of different pages can't be told apart in the result when the query leaves the
    // page open.
    std::vector<HidUsageAndPage> pairs(Usable(usageList.size(), usageLength));
    std::uint32_t length = static_cast<std::uint32_t>(pairs.size());
    const HidStatus status = GetUsagesEx(query, pairs, length, report);
    // A list that is too short still gets its first entries and the needed length; other failures
    // leave the list and usageLength as they were.
    if (status != HIDP_STATUS_SUCCESS && status != HIDP_STATUS_BUFFER_TOO_SMALL) return status;
    // After HIDP_STATUS_BUFFER_TOO_SMALL, length is larger than the number of pairs, hence the
    // second bound.
    for (std::size_t i = 0; i < std::min<std::size_t>(length, pairs.size()); ++i) usageList[i] = pairs[i].Usage;
    usageLength = length;
    return status;
}

HidStatus HidReportFields::GetUsagesEx(const HidFieldQuery& query, std::span<HidUsageAndPage> usageList,
                                       std::uint32_t& usageLength, std::span<const std::uint8_t> report) const {
    if (const HidStatus status = CheckReport(query.reportType, report.size()); status != HIDP_STATUS_SUCCESS)
        return status;
    const std::uint32_t capacity = Usable(usageList.size(), usageLength);
    // Two flags keep the failures apart: no capability matches the query at all, or some do but
    // belong to other report ids. A match with nothing pressed is a success with length 0.
    bool found = false;
    bool inReport = false;
    std::uint32_t count = 0;
    for (const HidButtonCaps& caps : FData.ButtonCaps(static_cast<HidReportType>(query.reportType))) {
        if (!Matches(caps, query.usagePage, query.linkCollection)) continue;
        found = true;
        if (caps.ReportID != report[0]) continue;
        inReport = true;
        ForEachPressed(caps, report, [&](std::uint16_t usage) {
            if (count < capacity) usageList[count] = {usage, caps.UsagePage};
            // Counting goes on past the capacity so the caller learns the length to come back
            // with: 5 pressed buttons and room for 3 give three entries, length 5 and
            // HIDP_STATUS_BUFFER_TOO_SMALL.
            ++count;
        });
    }
    if (!found) return HIDP_STATUS_USAGE_NOT_FOUND;
    if (!inReport) return HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
    usageLength = count;
    return count > capacity ? HIDP_STATUS_BUFFER_TOO_SMALL : HIDP_STATUS_SUCCESS;
}

namespace {

// The array capabilities that share caps's fields, caps (one of all)
// among them: an array with a usage list has one per usage. The parser makes
// them together from one main item, so they lie side by side, and no other
// item's fields start at the same bit of the same report; looking only
// there keeps pressing a button linear in the report's fields.
std::span<const HidButtonCaps> SharingFields(const std::vector<HidButtonCaps>& all, const HidButtonCaps& caps) {
    const auto shares = [&](const HidButtonCaps& other) {
        return other.IsArray() && other.ReportID == caps.ReportID && other.BitOffset == caps.BitOffset;
    };
    // The index comes from the address, so caps must be an element of all and not a copy of one.
    // SetButton and SetData both pass references into the list.
    const auto at = static_cast<std::size_t>(&caps - all.data());
    std::size_t first = at;
    std::size_t last = at + 1;
    while (first > 0 && shares(all[first - 1])) --first;
    while (last < all.size() && shares(all[last])) ++last;
    // A view into all, not a copy; it is valid only while that vector stays unchanged.
    return {all.data() + first, last - first};
}

// Whether an array field's value reports a usage through any capability that
// shares the field.
bool ArrayFieldUsed(std::span<const HidButtonCaps> sharing, std::uint32_t raw) {
    // Asking caps alone is not enough: a field that means nothing to it may hold a button of a
    // neighbouring capability, and taking it for free would release that button.
    return std::any_of(sharing.begin(), sharing.end(),
                       [&](const HidButtonCaps& other) { return ArrayUsage(other, raw).has_value(); });
}

HidStatus SetArrayButton(const std::vector<HidButtonCaps>& all, const HidButtonCaps& caps, std::uint16_t usage,
                         bool on, std::span<std::uint8_t> report) {
    const std::span<const HidButtonCaps> sharing = SharingFields(all, caps);
    std::optional<std::uint32_t> freeField;
    for (std::uint32_t field = 0; field < caps.ReportCount; ++field) {
        const std::uint32_t raw = ReadBits(report, FieldBit(caps, field), caps.BitSize);
        // A usage that is already in the array is not entered again, so a repeated press leaves
        // the report unchanged.
        if (ArrayUsage(caps, raw) == usage) {
            if (on) return HIDP_STATUS_SUCCESS;
            WriteBits(report, FieldBit(caps, field), caps.BitSize, 0);
            return HIDP_STATUS_SUCCESS;
        }
        // Remembers the first free field but keeps searching, because the usage may still turn up
        // in a later one.
        if (!freeField && !ArrayFieldUsed(sharing, raw)) freeField = field;
    }
    if (!on) return HIDP_STATUS_BUTTON_NOT_PRESSED;
    // The inverse of ArrayUsage: with ArrayValueMin 1 and UsageMin 4, usage 6 is stored as 1 + 2 =
    // 3.
    const std::int64_t value = std::int64_t{caps.ArrayValueMin} + (usage - caps.UsageMin);
    // WriteBits would cut a value that is too wide and so name another button: 300 in 8 bits
    // becomes 44.
    if (!FitsField(caps, value)) return HIDP_STATUS_VALUE_OUT_OF_RANGE;
    // Here the status means that every field of the array is taken, not that a caller's list is
    // short.
    if (!freeField) return HIDP_STATUS_BUFFER_TOO_SMALL;
    WriteBits(report, FieldBit(caps, *freeField), caps.BitSize, static_cast<std::uint32_t>(value));
    return HIDP_STATUS_SUCCESS;
}

HidStatus SetButtonIn(const std::vector<HidButtonCaps>& all, const HidButtonCaps& caps, std::uint16_t usage, bool on,
                      std::span<std::uint8_t> report) {
    if (caps.IsArray()) return SetArrayButton(all, caps, usage, on, report);
    const std::uint32_t field = caps.IsRange ? static_cast<std::uint32_t>(usage - caps.UsageMin) : 0;
    // Stops a usage past the last field from changing bits that belong to whatever follows in the
    // report.
    if (field >= VariableFields(caps)) return HIDP_STATUS_USAGE_NOT_FOUND;
    // Releasing a button that is already up is reported, not ignored. ChangeUsages stops on this
    // status, while SetData counts it as done.
    if (!on && ReadBits(report, FieldBit(caps, field), 1) == 0) return HIDP_STATUS_BUTTON_NOT_PRESSED;
    WriteBits(report, FieldBit(caps, field), 1, on ? 1 : 0);
    return HIDP_STATUS_SUCCESS;
}

}  // namespace

// Expects a report that passed CheckReport. The button is the usage argument; query.usage is not
// used.
HidStatus HidReportFields::SetButton(const HidFieldQuery& query, std::uint16_t usage, bool on,
                                     std::span<std::uint8_t> report) const {
    const auto& all = FData.ButtonCaps(static_cast<HidReportType>(query.reportType));
    HidStatus status = HIDP_STATUS_USAGE_NOT_FOUND;
    for (const HidButtonCaps& caps : all) {
        if (!Matches(caps, query.usagePage, query.linkCollection) || !Covers(caps, usage)) continue;
        // The same usage may exist in several reports, so the search continues. The id mismatch is
        // returned only if no later capability fits this report.
        if (caps.ReportID != report[0]) {
            status = HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
            continue;
        }
        return SetButtonIn(all, caps, usage, on, report);
    }
    return status;
}

HidStatus HidReportFields::SetUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList,
                                     std::uint32_t& usageLength, std::span<std::uint8_t> report) const {
    return ChangeUsages(query, usageList, usageLength, report, true);
}

HidStatus HidReportFields::UnsetUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList,
                                       std::uint32_t& usageLength, std::span<std::uint8_t> report) const {
    return ChangeUsages(query, usageList, usageLength, report, false);
}

// Presses or releases every listed button; on a failure usageLength tells how
// many entries were done.
HidStatus HidReportFields::ChangeUsages(const HidFieldQuery& query, std::span<std::uint16_t> usageList,
                                        std::uint32_t& usageLength, std::span<std::uint8_t> report, bool on) const {
    if (const HidStatus status = CheckReport(query.reportType, report.size()); status != HIDP_STATUS_SUCCESS)
        return status;
    const std::uint32_t length = Usable(usageList.size(), usageLength);
    // Entries are applied one by one and not rolled back: when entry 2 fails, entries 0 and 1 stay
    // changed in the report and usageLength becomes 2. On success usageLength keeps its value.
    for (std::uint32_t i = 0; i < length; ++i) {
        // A 0 is skipped and does not end the list, so {4, 0, 5} handles both 4 and 5.
        // UsageListDifference, in contrast, stops at the first 0.
        if (usageList[i] == 0) continue;  // an empty entry
        if (const HidStatus status = SetButton(query, usageList[i], on, report); status != HIDP_STATUS_SUCCESS) {
            usageLength = i;
            return status;
        }
    }
    return HIDP_STATUS_SUCCESS;
}

// ---------------------------------------------------------------- values

HidStatus HidReportFields::FindValue(const HidFieldQuery& query, std::uint8_t reportId,
                                     const HidValueCaps*& found) const {
    // Follows the same rule as SetButton: the first capability of this report id wins, and a match
    // under another id only changes the error. found is set on success alone.
    HidStatus status = HIDP_STATUS_USAGE_NOT_FOUND;
    for (const HidValueCaps& caps : FData.ValueCaps(static_cast<HidReportType>(query.reportType))) {
        if (!Matches(caps, query.usagePage, query.linkCollection) || !Covers(caps, query.usage)) continue;
        if (caps.ReportID != reportId) {
            status = HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
            continue;
        }
        found = &caps;
        return HIDP_STATUS_SUCCESS;
    }
    return status;
}

// Common start of the four single-value calls: checks the report, finds the capability and works
// out the first bit of the field. found may already be set when a later check fails, so callers
// must go by the status.
HidStatus HidReportFields::FindScalar(const HidFieldQuery& query, std::span<const std::uint8_t> report,
                                      const HidValueCaps*& found, std::uint32_t& bit) const {
    if (const HidStatus status = CheckReport(query.reportType, report.size()); status != HIDP_STATUS_SUCCESS)
        return status;
    if (const HidStatus status = FindValue(query, report[0], found); status != HIDP_STATUS_SUCCESS) return status;
    // One usage stands for several fields here, so no single field can be chosen; the array calls
    // handle these.
    if (!found->IsRange && found->ReportCount > 1) return HIDP_STATUS_IS_VALUE_ARRAY;
    // In a range each usage has its own field: with UsageMin 0x30, usage 0x32 is field 2.
    const std::uint32_t field = found->IsRange ? static_cast<std::uint32_t>(query.usage - found->UsageMin) : 0;
    if (field >= VariableFields(*found)) return HIDP_STATUS_USAGE_NOT_FOUND;  // a range longer than its fields
    // Report lengths are 16-bit byte counts, so a bit position inside a report fits in 32 bits.
    bit = static_cast<std::uint32_t>(FieldBit(*found, field));
    return HIDP_STATUS_SUCCESS;
}

HidStatus HidReportFields::GetUsageValue(const HidFieldQuery& query, std::uint32_t& usageValue,
                                         std::span<const std::uint8_t> report) const {
    const HidValueCaps* caps = nullptr;
    std::uint32_t bit = 0;
    if (const HidStatus status = FindScalar(query, report, caps, bit); status != HIDP_STATUS_SUCCESS) return status;
    // No sign is applied: -1 in an 8-bit field reads as 255. GetScaledUsageValue is the call that
    // interprets the sign.
    usageValue = ReadBits(report, bit, caps->BitSize);
    return HIDP_STATUS_SUCCESS;
}

HidStatus HidReportFields::SetUsageValue(const HidFieldQuery& query, std::uint32_t usageValue,
                                         std::span<std::uint8_t> report) const {
    const HidValueCaps* caps = nullptr;
    std::uint32_t bit = 0;
    if (const HidStatus status = FindScalar(query, report, caps, bit); status != HIDP_STATUS_SUCCESS) return status;
    // Stores the raw bits without comparing them to the logical range; bits above BitSize are
    // dropped.
    WriteBits(report, bit, caps->BitSize, usageValue);
    return HIDP_STATUS_SUCCESS;
}

namespace {

// Both ranges must be non-empty because either can be the source in MapRange, which divides by the
// width of the source.
bool HasValidRanges(const HidValueCaps& caps) {
    // An absent physical range (both 0) cannot scale anything either.
    return caps.LogicalMin < caps.LogicalMax && caps.PhysicalMin < caps.PhysicalMax;
}

// Maps x from [fromMin, fromMax] onto [toMin, toMax], rounding halves to even.
std::int64_t MapRange(std::int64_t x, std::int64_t fromMin, std::int64_t fromMax, std::int64_t toMin,
                      std::int64_t toMax) {
    // The product of two 32-bit wide ranges can exceed a signed 64-bit integer, hence long double.
    // Mapping 128 from 0..255 onto 0..100 gives 12800 / 255 = 50.2, so 50. Under the default
    // rounding mode, 5 from 0..10 onto 0..1 gives 0.5 and rounds to 0.
    const long double scaled = static_cast<long double>(x - fromMin) * static_cast<long double>(toMax - toMin) /
                               static_cast<long double>(fromMax - fromMin);
    return toMin + static_cast<std::int64_t>(std::nearbyint(scaled));
}

// A field value outside the logical range, which the field reports as "no value".
std::optional<std::int64_t> NullValue(const HidValueCaps& caps) {
    // Tries 0, then one above the range, then one below, and takes the first that is outside the
    // range yet fits the field. For -127..127 in 8 bits, 0 is in range and 128 does not fit, so
    // -128 is used; for 0..255 in 8 bits there is none. The 64-bit type keeps the +1 and -1 from
    // overflowing.
    for (const std::int64_t candidate : {std::int64_t{0}, std::int64_t{caps.LogicalMax} + 1,
                                         std::int64_t{caps.LogicalMin} - 1}) {
        if ((candidate < caps.LogicalMin || candidate > caps.LogicalMax) && FitsField(caps, candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

HidStatus HidReportFields::GetScaledUsageValue(const HidFieldQuery& query, std::int32_t& usageValue,
                                               std::span<const std::uint8_t> report) const {
    const HidValueCaps* caps = nullptr;
    std::uint32_t bit = 0;
    if (const HidStatus status = FindScalar(query, report, caps, bit); status != HIDP_STATUS_SUCCESS) return status;
    if (!HasValidRanges(*caps)) return HIDP_STATUS_BAD_LOG_PHY_VALUES;
    const std::int64_t logical = LogicalOf(*caps, ReadBits(report, bit, caps->BitSize));
    // Compared after sign extension, as the limits are signed. A field that has a null state
    // reports it by any value outside the range: with 0..7, an 8 gives HIDP_STATUS_NULL.
    // usageValue is not written in either case.
    if (logical < caps->LogicalMin || logical > caps->LogicalMax)
        return caps->HasNull ? HIDP_STATUS_NULL : HIDP_STATUS_VALUE_OUT_OF_RANGE;
    usageValue = static_cast<std::int32_t>(
        MapRange(logical, caps->LogicalMin, caps->LogicalMax, caps->PhysicalMin, caps->PhysicalMax));
    return HIDP_STATUS_SUCCESS;
}

HidStatus HidReportFields::SetScaledUsageValue(const HidFieldQuery& query, std::int32_t usageValue,
                                               std::span<std::uint8_t> report) const {
    const HidValueCaps* caps = nullptr;
    std::uint32_t bit = 0;
    if (const HidStatus status = FindScalar(query, report, caps, bit); status != HIDP_STATUS_SUCCESS) return status;
    if (!HasValidRanges(*caps)) return HIDP_STATUS_BAD_LOG_PHY_VALUES;
    std::int64_t logical = 0;
    if (usageValue < caps->PhysicalMin || usageValue > caps->PhysicalMax) {
        // A physical value out of range is the way to set "no value": it succeeds when the field
        // has a null state and a bit pattern for it, and otherwise nothing is written.
        const std::optional<std::int64_t> null = caps->HasNull ? NullValue(*caps) : std::nullopt;
        if (!null) return HIDP_STATUS_VALUE_OUT_OF_RANGE;
        logical = *null;
    } else {
        // The ranges swap places compared with GetScaledUsageValue. With fewer logical than
        // physical steps, reading back may give a nearby value instead of the one set.
        logical = MapRange(usageValue, caps->PhysicalMin, caps->PhysicalMax, caps->LogicalMin, caps->LogicalMax);
    }
    // The cast keeps the two's complement pattern and WriteBits its low bits, so -1 is stored as
    // 0xFF in 8 bits, which LogicalOf turns back into -1.
    WriteBits(report, bit, caps->BitSize, static_cast<std::uint32_t>(logical));
    return HIDP_STATUS_SUCCESS;
}

namespace {

// Copies count bits between two little-endian bit streams, a value's 32 bits
// at a time.
void CopyBits(std::span<const std::uint8_t> from, std::uint64_t fromBit, std::span<std::uint8_t> to,
              std::uint64_t toBit, std::uint64_t count) {
    // The two streams may start at different offsets within a byte, so bytes can't be copied
    // directly. 80 bits go as 32, 32 and 16.
    for (std::uint64_t i = 0; i < count; i += kValueBits) {
        const auto size = static_cast<unsigned>(std::min<std::uint64_t>(kValueBits, count - i));
        WriteBits(to, toBit + i, size, ReadBits(from, fromBit + i, size));
    }
}

}  // namespace

HidStatus HidReportFields::GetUsageValueArray(const HidFieldQuery& query, std::span<std::uint8_t> usageValue,
                                              std::span<const std::uint8_t> report) const {
    if (const HidStatus status = CheckReport(query.reportType, report.size()); status != HIDP_STATUS_SUCCESS)
        return status;
    const HidValueCaps* caps = nullptr;
    if (const HidStatus status = FindValue(query, report[0], caps); status != HIDP_STATUS_SUCCESS) return status;
    // Ranges and single fields are left to the scalar calls, the exact counterpart of the test in
    // FindScalar.
    if (caps->IsRange || caps->ReportCount <= 1) return HIDP_STATUS_NOT_VALUE_ARRAY;
    const std::uint64_t bits = std::uint64_t{caps->BitSize} * caps->ReportCount;
    // Compared in bits, so a partly used last byte counts: three 12-bit fields are 36 bits and
    // need 5 bytes. Bits of the buffer after the last field are left as they were.
    if (usageValue.size() * 8 < bits) return HIDP_STATUS_BUFFER_TOO_SMALL;
    CopyBits(report, FieldBit(*caps, 0), usageValue, 0, bits);
    return HIDP_STATUS_SUCCESS;
}

HidStatus HidReportFields::SetUsageValueArray(const HidFieldQuery& query, std::span<const std::uint8_t> usageValue,
                                              std::span<std::uint8_t> report) const {
    if (const HidStatus status = CheckReport(query.reportType, report.size()); status != HIDP_STATUS_SUCCESS)
        return status;
    const HidValueCaps* caps = nullptr;
    if (const HidStatus status = FindValue(query, report[0], caps); status != HIDP_STATUS_SUCCESS) return status;
    if (caps->IsRange || caps->ReportCount <= 1) return HIDP_STATUS_NOT_VALUE_ARRAY;
    const std::uint64_t bits = std::uint64_t{caps->BitSize} * caps->ReportCount;
    if (usageValue.size() * 8 < bits) return HIDP_STATUS_BUFFER_TOO_SMALL;
    // Copied as one run of bits and not field by field, so fields wider than 32 bits arrive whole.
    // Report bits around the array are kept.
    CopyBits(usageValue, 0, report, FieldBit(*caps, 0), bits);
    return HIDP_STATUS_SUCCESS;
}

// ---------------------------------------------------------------- data lists

HidStatus HidReportFields::GetData(std::uint32_t reportType, std::span<HidData> dataList, std::uint32_t& dataLength,
                                   std::span<const std::uint8_t> report) const {
    if (const HidStatus status = CheckReport(reportType, report.size()); status != HIDP_STATUS_SUCCESS) return status;
    const auto type = static_cast<HidReportType>(reportType);
    if (!FData.HasReport(type, report[0])) return HIDP_STATUS_REPORT_DOES_NOT_EXIST;
    const std::uint32_t capacity = Usable(dataList.size(), dataLength);
    std::uint32_t count = 0;
    // Like GetUsagesEx, counts entries that no longer fit so that dataLength can return the full
    // number needed.
    const auto add = [&](std::uint16_t dataIndex, std::uint32_t value) {
        if (count < capacity) dataList[count] = {dataIndex, 0, value};
        ++count;
    };
    for (const HidButtonCaps& caps : FData.ButtonCaps(type)) {
        if (caps.ReportID != report[0]) continue;
        // Only pressed buttons get an entry; a button missing from the list is off. Values below
        // are listed even when they are 0.
        ForEachPressed(caps, report, [&](std::uint16_t usage) { add(DataIndexOf(caps, usage), 1); });
    }
    for (const HidValueCaps& caps : FData.ValueCaps(type)) {
        if (caps.ReportID != report[0] || (!caps.IsRange && caps.ReportCount > 1)) continue;  // arrays have no entry
        for (std::uint32_t field = 0; field < VariableFields(caps); ++field)
            add(static_cast<std::uint16_t>(caps.DataIndexMin + field), ReadBits(report, FieldBit(caps, field), caps.BitSize));
    }
    dataLength = count;
    return count > capacity ? HIDP_STATUS_BUFFER_TOO_SMALL : HIDP_STATUS_SUCCESS;
}

namespace {

// Returns a pointer into the list itself, as SharingFields needs when SetData passes the
// capability on. Null when no inclusive index range contains dataIndex.
template <typename Caps>
const Caps* ByDataIndex(const std::vector<Caps>& all, std::uint16_t dataIndex) {
    for (const Caps& caps : all) {
        if (dataIndex >= caps.DataIndexMin && dataIndex <= caps.DataIndexMax) return &caps;
    }
    return nullptr;
}

}  // namespace

HidStatus HidReportFields::SetData(std::uint32_t reportType, std::span<HidData> dataList, std::uint32_t& dataLength,
                                   std::span<std::uint8_t> report) const {
    if (const HidStatus status = CheckReport(reportType, report.size()); status != HIDP_STATUS_SUCCESS) return status;
    const auto type = static_cast<HidReportType>(reportType);
    const std::uint32_t length = Usable(dataList.size(), dataLength);
    for (std::uint32_t i = 0; i < length; ++i) {
        // Buttons are searched before values. As in ChangeUsages, a failing entry ends the loop
        // while the entries before it stay written.
        const HidData& data = dataList[i];
        HidStatus status = HIDP_STATUS_DATA_INDEX_NOT_FOUND;
        if (const HidButtonCaps* button = ByDataIndex(FData.ButtonCaps(type), data.DataIndex)) {
            // Turns the index back into a usage: with DataIndexMin 10 and UsageMin 4, index 12 is
            // usage 6.
            const auto usage = static_cast<std::uint16_t>(
                button->IsRange ? button->UsageMin + (data.DataIndex - button->DataIndexMin) : button->UsageMin);
            status = button->ReportID != report[0]
                         ? HIDP_STATUS_INCOMPATIBLE_REPORT_ID
                         : SetButtonIn(FData.ButtonCaps(type), *button, usage, data.On(), report);
            if (status == HIDP_STATUS_BUTTON_NOT_PRESSED) status = HIDP_STATUS_SUCCESS;  // already off
        } else if (const HidValueCaps* value = ByDataIndex(FData.ValueCaps(type), data.DataIndex)) {
            const auto field = static_cast<std::uint32_t>(data.DataIndex - value->DataIndexMin);
            if (value->ReportID != report[0]) status = HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
            else if (field < VariableFields(*value)) status = HIDP_STATUS_SUCCESS;  // else a value without fields
            if (status == HIDP_STATUS_SUCCESS) WriteBits(report, FieldBit(*value, field), value->BitSize, data.RawValue);
        }
        if (status != HIDP_STATUS_SUCCESS) {
            dataLength = i;
            return status;
        }
    }
    return HIDP_STATUS_SUCCESS;
}

// ---------------------------------------------------------------- usage lists

namespace {

// The first 0 ends the list, so entries behind it are not seen.
bool ListHas(std::span<const std::uint16_t> list, std::uint16_t usage) {
    for (const std::uint16_t entry : list) {
        if (entry == 0) return false;
        if (entry == usage) return true;
    }
    return false;
}

// Writes the usages of from that to lacks, then a 0 when there is room.
void Missing(std::span<const std::uint16_t> from, std::span<const std::uint16_t> to, std::span<std::uint16_t> out) {
    std::size_t count = 0;
    for (const std::uint16_t usage : from) {
        if (usage == 0) break;
        // The last test drops usages listed twice. Once out is full, further usages are left out
        // without any sign to the caller.
        if (count < out.size() && !ListHas(to, usage) && !ListHas(out.first(count), usage)) out[count++] = usage;
    }
    // Clears the whole rest, so no old entries remain; a list filled to its end has no closing 0.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::uint16_t{0});
}

}  // namespace

HidStatus UsageListDifference(std::span<const std::uint16_t> previousUsageList,
                              std::span<const std::uint16_t> currentUsageList, std::span<std::uint16_t> breakUsageList,
                              std::span<std::uint16_t> makeUsageList, std::uint32_t usageListLength) {
    // Each list is cut to its own size or usageListLength, whichever is smaller, so the four spans
    // may differ in size.
    const auto bounded = [usageListLength](auto list) { return list.first(Usable(list.size(), usageListLength)); };
    const auto previous = bounded(previousUsageList);
    const auto current = bounded(currentUsageList);
    // From {4, 5, 0} to {5, 6, 0}, this gives 4 as released and the next call gives 6 as pressed.
    // That call reads both inputs again, so breakUsageList must not overlap them.
    Missing(previous, current, bounded(breakUsageList));
    Missing(current, previous, bounded(makeUsageList));
    return HIDP_STATUS_SUCCESS;
}

}  // namespace qv8
