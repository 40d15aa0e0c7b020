/*
 * Turns the bytes of a HID report descriptor into HidPreparsedData and answers queries on the
 * result. The parser walks the items in order: global items change a state that lasts, local items
 * gather usages, and each main item uses both to open or close a collection or to add a field. Bit
 * offsets and data indices come from running counters, so the order of the items decides the
 * layout. Finish derives the totals once the whole descriptor has parsed, and the HidPreparsedData
 * methods then only read the tables.
 */
#include "links/hid/HidReportDescriptor.h"

#include <algorithm>
#include <optional>

namespace qv8 {
namespace {

// Item tags of the short items, by type.
enum MainTag : std::uint8_t { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };
enum GlobalTag : std::uint8_t {
    kUsagePage = 0x0, kLogicalMin = 0x1, kLogicalMax = 0x2, kPhysicalMin = 0x3, kPhysicalMax = 0x4,
    kUnitExponent = 0x5, kUnit = 0x6, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9,
    kPush = 0xA, kPop = 0xB,
};
enum LocalTag : std::uint8_t { kUsage = 0x0, kUsageMin = 0x1, kUsageMax = 0x2 };
// Tags repeat across the types: 0x8 is an input as a main tag but a report id as a global one, so
// a tag has a meaning only together with its type.
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };

constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::size_t kMaxPushDepth = 32;
constexpr std::size_t kMaxCollectionDepth = 64;
// Keeps every node index, and the node count in Finish, within 16 bits.
constexpr std::size_t kMaxNodes = 4096;
constexpr std::uint64_t kMaxReportBits = 8ull * 65534;  // a length of 65535 bytes with the id byte
// Indices run from 0 to at most 65534, so that their count still fits the 16-bit fields of
// HidpCaps.
constexpr std::uint32_t kMaxDataIndices = 0xFFFF;

// Bits of the value of an input, output or feature item. A clear bit means the opposite: data,
// array, absolute, no null state. The value 0x02 is thus an absolute variable data field.
constexpr std::uint8_t kConstantFlag = 0x01;
constexpr std::uint8_t kVariableFlag = 0x02;
constexpr std::uint8_t kRelativeFlag = 0x04;
constexpr std::uint8_t kNullStateFlag = 0x40;

}  // namespace

class HidDescriptorParser {
    // The parser's own types, inside it: it is named outside this file.
    struct Globals {
        std::uint16_t usagePage = 0;
        std::int32_t logicalMin = 0;
        std::int32_t logicalMax = 0;
        std::int32_t physicalMin = 0;
        std::int32_t physicalMax = 0;
        std::uint32_t unitExponent = 0;
        std::uint32_t unit = 0;
        std::uint32_t reportSize = 0;
        // 0 stands for a descriptor without report ids; Global refuses an explicit 0, so the two
        // can't be confused.
        std::uint8_t reportId = 0;
        std::uint32_t reportCount = 0;
    };

    // A usage as written: 4-byte usages carry their own page.
    struct LocalUsage {
        std::uint32_t value = 0;
        bool extended = false;
    };

    // The usages gathered since the last main item. Pages are not resolved here but in PageOf,
    // when the main item arrives.
    struct Locals {
        std::vector<LocalUsage> usages;
        std::optional<LocalUsage> usageMin;
        std::optional<LocalUsage> usageMax;
    };

    // One decoded short item. Its data is kept both zero-extended and sign-extended, because only
    // the tag tells which reading applies.
    struct Item {
        std::uint8_t type = 0;
        std::uint8_t tag = 0;
        std::uint32_t value = 0;
        std::int32_t signedValue = 0;
        std::size_t size = 0;
    };

    // Errors travel as return values; an empty optional means that parsing can go on.
    struct ParseError {
        HidStatus status;
        std::string text;
    };

public:
    explicit HidDescriptorParser(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    // Works once per parser, since the position and the counters are not reset. On failure the
    // half-filled data is dropped and the result carries a null pointer with the status and text.
    HidParseResult Run() {
        auto data = std::make_shared<HidPreparsedData>();
        FData = data.get();
        if (auto error = ParseAll()) return {error->status, error->text, nullptr};
        Finish();
        return {HIDP_STATUS_SUCCESS, {}, std::move(data)};
    }

private:
    // Stops at the first error. An empty descriptor is no error: it gives data without collections
    // or reports.
    std::optional<ParseError> ParseAll() {
        while (FPos < FBytes.size()) {
            const std::uint8_t prefix = FBytes[FPos];
            // Must be tested before the short decoding, which would take 0xFE for an item with two
            // data bytes.
            if (prefix == kLongItemPrefix) {
                // A long item has three header bytes, the prefix, the data length and a tag,
                // followed by the data.
                if (FPos + 3 > FBytes.size()) return Fail("truncated long item");
                const std::size_t length = FBytes[FPos + 1];
                if (FPos + 3 + length > FBytes.size()) return Fail("truncated long item");
                FPos += 3 + length;  // long items are reserved; nothing uses them
                continue;
            }
            // The size code 3 means four bytes, not three. The prefix 0x75, for example, splits
            // into size code 1, type 1 (global) and tag 7 (report size), with one data byte to
            // follow.
            static constexpr std::size_t kSizes[] = {0, 1, 2, 4};
            Item item;
            item.size = kSizes[prefix & 0x3];
            item.type = static_cast<std::uint8_t>((prefix >> 2) & 0x3);
            item.tag = static_cast<std::uint8_t>(prefix >> 4);
            // ReadValue indexes the data bytes without a check of its own, so this one has to come
            // first.
            if (FPos + 1 + item.size > FBytes.size()) return Fail("truncated item");
            ReadValue(item);
            FPos += 1 + item.size;
            std::optional<ParseError> error;
            if (item.type == kMain) error = Main(item);
            else if (item.type == kGlobal) error = Global(item);
            else if (item.type == kLocal) Local(item);
            if (error) return error;
        }
        if (!FCollections.empty()) return Fail("collection not closed");
        return std::nullopt;
    }

    // Reads little-endian data behind the prefix at FPos, so it must run before FPos moves on. The
    // single byte 0xFF gives value 255 but signedValue -1; a logical maximum of 255 therefore
    // needs two bytes, FF 00. An item without data gives 0 for both.
    void ReadValue(Item& item) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < item.size; ++i) value |= static_cast<std::uint32_t>(FBytes[FPos + 1 + i]) << (8 * i);
        item.value = value;
        if (item.size == 1) item.signedValue = static_cast<std::int8_t>(value);
        else if (item.size == 2) item.signedValue = static_cast<std::int16_t>(value);
        else item.signedValue = static_cast<std::int32_t>(value);
    }

    static std::optional<ParseError> Fail(std::string text, HidStatus status = HIDP_STATUS_INVALID_PREPARSED_DATA) {
        return ParseError{status, std::move(text)};
    }

    // Global items overwrite one part of the state, which then holds for all later main items
    // until it is changed or popped. The limits take the signed reading, sizes and counts the
    // unsigned one.
    std::optional<ParseError> Global(const Item& item) {
        switch (item.tag) {
        case kUsagePage: FGlobals.usagePage = static_cast<std::uint16_t>(item.value); break;
        case kLogicalMin: FGlobals.logicalMin = item.signedValue; break;
        case kLogicalMax: FGlobals.logicalMax = item.signedValue; break;
        case kPhysicalMin: FGlobals.physicalMin = item.signedValue; break;
        case kPhysicalMax: FGlobals.physicalMax = item.signedValue; break;
        case kUnitExponent: FGlobals.unitExponent = item.value; break;
        case kUnit: FGlobals.unit = item.value; break;
        case kReportSize: FGlobals.reportSize = item.value; break;
        case kReportCount: FGlobals.reportCount = item.value; break;
        case kReportId:
            // The id indexes tables of 256 entries and is stored in one byte; 0 is kept for
            // reports without an id.
            if (item.value == 0 || item.value > 0xFF) return Fail("report id out of range");
            FGlobals.reportId = static_cast<std::uint8_t>(item.value);
            FData->FUsesReportIds = true;
            break;
        // Push saves a copy and leaves the current state as it is. Pop brings back the whole
        // state, the report id included.
        case kPush:
            if (FStack.size() >= kMaxPushDepth) return Fail("push too deep");
            FStack.push_back(FGlobals);
            break;
        case kPop:
            if (FStack.empty()) return Fail("pop without push");
            FGlobals = FStack.back();
            FStack.pop_back();
            break;
        default: break;
        }
        return std::nullopt;
    }

    // Repeated usages add up in order, while a repeated minimum or maximum replaces the one
    // before. Other local tags are ignored.
    void Local(const Item& item) {
        const LocalUsage usage{item.value, item.size == 4};
        if (item.tag == kUsage) FLocals.usages.push_back(usage);
        else if (item.tag == kUsageMin) FLocals.usageMin = usage;
        else if (item.tag == kUsageMax) FLocals.usageMax = usage;
    }

    // A four-byte usage such as 0x00010030 names page 1 and usage 0x30 by itself. A shorter one
    // takes the page in force at the main item, so a usage page item that comes after the usage
    // still counts.
    std::uint16_t PageOf(const LocalUsage& usage) const {
        return usage.extended ? static_cast<std::uint16_t>(usage.value >> 16) : FGlobals.usagePage;
    }

    static std::uint16_t IdOf(const LocalUsage& usage) { return static_cast<std::uint16_t>(usage.value & 0xFFFF); }

    // Runs the action first and clears the local items after it, since Field and OpenCollection
    // read them. Unknown main tags clear them too.
    std::optional<ParseError> Main(const Item& item) {
        std::optional<ParseError> error;
        switch (item.tag) {
        case kInput: error = Field(HidP_Input, item); break;
        case kOutput: error = Field(HidP_Output, item); break;
        case kFeature: error = Field(HidP_Feature, item); break;
        case kCollection: error = OpenCollection(item); break;
        case kEndCollection:
            if (FCollections.empty()) return Fail("end collection without collection");
            FCollections.pop_back();
            break;
        default: break;
        }
        ClearLocals();
        return error;
    }

    // Every main item ends the local items before it; the usage list keeps
    // its room for the next item's usages.
    void ClearLocals() {
        FLocals.usages.clear();
        FLocals.usageMin.reset();
        FLocals.usageMax.reset();
    }

    // Adds a node and makes it the innermost open collection. The fields that follow are linked to
    // it until its end collection item.
    std::optional<ParseError> OpenCollection(const Item& item) {
        if (FCollections.size() >= kMaxCollectionDepth) return Fail("collections nested too deep");
        if (FData->FNodes.size() >= kMaxNodes) return Fail("too many collections");
        HidLinkCollectionNode node;
        if (const LocalUsage* usage = FirstUsage()) {
            node.LinkUsage = IdOf(*usage);
            node.LinkUsagePage = PageOf(*usage);
        }
        node.CollectionType = static_cast<std::uint8_t>(item.value);
        // Taken before the push, so it is the position the new node will have.
        const auto index = static_cast<std::uint16_t>(FData->FNodes.size());
        node.Parent = FCollections.empty() ? 0 : FCollections.back();
        FData->FNodes.push_back(node);
        // Grows in step with FNodes, so that one index serves both lists.
        FLastChild.push_back(0);
        if (!FCollections.empty()) AddChild(node.Parent, index);  // top-level collections are roots
        FCollections.push_back(index);
        return std::nullopt;
    }

    // The usage that names a collection: the first one listed, else the minimum of a range, else
    // null. The pointer is valid only until ClearLocals.
    const LocalUsage* FirstUsage() const {
        if (!FLocals.usages.empty()) return &FLocals.usages.front();
        if (FLocals.usageMin) return &*FLocals.usageMin;
        return nullptr;
    }

    // Appends to the parent's children through its last child, so that a
    // collection with many children costs no walk along their list.
    void AddChild(std::uint16_t parent, std::uint16_t child) {
        auto& nodes = FData->FNodes;
        ++nodes[parent].NumberOfChildren;
        // 0 can mean "no child yet" because node 0 is the first collection opened and so never a
        // child. If node 0 gets the children 1 and 3, the first sets FirstChild to 1 and the
        // second sets node 1's NextSibling to 3.
        if (nodes[parent].FirstChild == 0) nodes[parent].FirstChild = child;
        else nodes[FLastChild[parent]].NextSibling = child;
        FLastChild[parent] = child;
    }

    // Reserves the field's bits in its report, then decides whether they are padding, values or
    // buttons. The bits are counted before the padding test, because padding still moves the
    // fields behind it: three button bits and five constant bits put the next field at offset 8.
    std::optional<ParseError> Field(HidReportType type, const Item& item) {
        // Multiplied in 64 bits, as both factors can be any 32-bit number.
        const std::uint64_t bits = static_cast<std::uint64_t>(FGlobals.reportSize) * FGlobals.reportCount;
        std::uint64_t& total = FReportBits[type][FGlobals.reportId];
        if (bits > kMaxReportBits || total + bits > kMaxReportBits)
            return Fail("report too long", HIDP_STATUS_INVALID_REPORT_LENGTH);
        // The field starts where the last one of the same type and report id ended. The offset
        // doesn't count the id byte, which ByteLength adds on its own.
        const auto offset = static_cast<std::uint32_t>(total);
        total += bits;
        FData->FReportPresent[type][FGlobals.reportId] = true;
        if ((item.value & kConstantFlag) != 0) return std::nullopt;  // padding carries no data
        // Fields of no bits carry nothing either. Were they kept, a report
        // count of 65535 at size 0 would cost nothing in the report yet make
        // every report routine walk 65535 fields per item; without them the
        // fields are bounded by the report's bits.
        if (bits == 0) return std::nullopt;

        const bool variable = (item.value & kVariableFlag) != 0;
        HidCapsCommon common = CommonCaps(item, offset);
        // Only variable fields wider than one bit are values. Single bits are buttons, and so are
        // arrays of any width, since their elements tell which usages are on.
        if (variable && FGlobals.reportSize > 1) return AddValues(type, common);
        return AddButtons(type, common, variable);
    }

    // Fills in what all capabilities of one main item share; Slots then sets the usages and
    // adjusts the offset, count and array value for each of them.
    HidCapsCommon CommonCaps(const Item& item, std::uint32_t bitOffset) const {
        HidCapsCommon caps;
        caps.BitOffset = bitOffset;
        // A single field may be up to kMaxReportBits wide, which is more than 16 bits can hold,
        // hence the clamp.
        caps.BitSize = static_cast<std::uint16_t>(std::min<std::uint32_t>(FGlobals.reportSize, 0xFFFF));
        caps.LogicalMin = FGlobals.logicalMin;
        caps.LogicalMax = FGlobals.logicalMax;
        caps.ArrayValueMin = FGlobals.logicalMin;
        caps.ReportID = FGlobals.reportId;
        caps.BitField = static_cast<std::uint16_t>(item.value & 0xFFFF);
        caps.IsAbsolute = (item.value & kRelativeFlag) == 0;
        caps.ReportCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(FGlobals.reportCount, 0xFFFF));
        caps.UsagePage = FGlobals.usagePage;
        // A field outside every collection keeps the defaults of the link members.
        if (!FCollections.empty()) {
            const HidLinkCollectionNode& node = FData->FNodes[FCollections.back()];
            caps.LinkCollection = FCollections.back();
            caps.LinkUsage = node.LinkUsage;
            caps.LinkUsagePage = node.LinkUsagePage;
        }
        return caps;
    }

    // Each capability a main item yields, with its usage and data-index count.
    struct Slot {
        HidCapsCommon caps;
        std::uint32_t dataIndices;
    };

    // The list is kept between items, so that an item costs no allocation.
    const std::vector<Slot>& Slots(const HidCapsCommon& common, bool variable) {
        // The returned reference is to this one list, so the next call overwrites it.
        std::vector<Slot>& slots = FSlots;
        slots.clear();
        if (FLocals.usageMin && FLocals.usageMax) {
            HidCapsCommon caps = common;
            caps.IsRange = true;
            caps.UsagePage = PageOf(*FLocals.usageMin);
            // Takes the two ends in either order, so that UsageMax - UsageMin below can't go
            // negative.
            caps.UsageMin = std::min(IdOf(*FLocals.usageMin), IdOf(*FLocals.usageMax));
            caps.UsageMax = std::max(IdOf(*FLocals.usageMin), IdOf(*FLocals.usageMax));
            // Counted in 32 bits, since the range 0 to 0xFFFF has 65536 usages.
            std::uint32_t count = static_cast<std::uint32_t>(caps.UsageMax - caps.UsageMin) + 1;
            // A variable item has one usage per field, so usages 1 to 8 with a report count of 3
            // use three data indices. An array can report any usage of its range and needs an
            // index for each.
            if (variable) count = std::min(count, FGlobals.reportCount);
            if (count > 0) slots.push_back({caps, count});
            return slots;
        }
        // Without usages the whole item is one capability with a single data index.
        if (FLocals.usages.empty()) {
            slots.push_back({common, 1});
            return slots;
        }
        // A variable item has one field per usage; the last usage covers the
        // remaining fields. An array lists the usages it can report.
        const std::size_t used = variable ? std::min<std::size_t>(FLocals.usages.size(), FGlobals.reportCount)
                                          : FLocals.usages.size();
        // Take usages 0x30 and 0x31 with report size 8 and count 4. As a variable item, 0x30 gets
        // one field at the item's offset and 0x31 the other three, 8 bits further on. As an array
        // with logical minimum 1, both keep the item's offset and count, and their ArrayValueMin
        // is 1 and 2.
        for (std::size_t i = 0; i < used; ++i) {
            HidCapsCommon caps = common;
            caps.UsagePage = PageOf(FLocals.usages[i]);
            // Both ends are set for a single usage too, so that Filter can compare against a range
            // without looking at IsRange.
            caps.UsageMin = caps.UsageMax = IdOf(FLocals.usages[i]);
            if (variable) {
                const std::uint32_t fields = i + 1 < used ? 1 : FGlobals.reportCount - static_cast<std::uint32_t>(i);
                caps.ReportCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(fields, 0xFFFF));
                caps.BitOffset += static_cast<std::uint32_t>(i) * FGlobals.reportSize;
            } else {
                // An array lists its usages in the order of the values that report them.
                caps.ArrayValueMin = static_cast<std::int32_t>(std::int64_t{FGlobals.logicalMin} + static_cast<std::int64_t>(i));
            }
            slots.push_back({caps, 1});
        }
        return slots;
    }

    // Hands out consecutive data indices, counted separately for input, output and feature. A
    // range of three usages gets 0 to 2 and the next capability starts at 3. The count must be at
    // least 1, or the maximum would fall below the minimum.
    std::optional<ParseError> AssignIndices(HidReportType type, HidCapsCommon& caps, std::uint32_t count) {
        std::uint32_t& next = FDataIndices[type];
        if (next + count > kMaxDataIndices) return Fail("too many data items");
        caps.DataIndexMin = static_cast<std::uint16_t>(next);
        caps.DataIndexMax = static_cast<std::uint16_t>(next + count - 1);
        next += count;
        return std::nullopt;
    }

    std::optional<ParseError> AddButtons(HidReportType type, const HidCapsCommon& common, bool variable) {
        // Each slot is copied, because AssignIndices writes into its caps while the list itself is
        // const.
        for (Slot slot : Slots(common, variable)) {
            if (auto error = AssignIndices(type, slot.caps, slot.dataIndices)) return error;
            HidButtonCaps caps;
            // Assigns only the shared base part; the members that HidButtonCaps adds keep their
            // defaults.
            static_cast<HidCapsCommon&>(caps) = slot.caps;
            FData->FButtons[type].push_back(caps);
        }
        return std::nullopt;
    }

    // Like AddButtons, with the null state, physical range and unit added from the item's flags
    // and the global state. Only variable items get here, so Slots is told so.
    std::optional<ParseError> AddValues(HidReportType type, const HidCapsCommon& common) {
        for (Slot slot : Slots(common, true)) {
            if (auto error = AssignIndices(type, slot.caps, slot.dataIndices)) return error;
            HidValueCaps caps;
            static_cast<HidCapsCommon&>(caps) = slot.caps;
            caps.HasNull = (caps.BitField & kNullStateFlag) != 0;
            caps.PhysicalMin = FGlobals.physicalMin;
            caps.PhysicalMax = FGlobals.physicalMax;
            caps.Units = FGlobals.unit;
            caps.UnitsExp = FGlobals.unitExponent;
            FData->FValues[type].push_back(caps);
        }
        return std::nullopt;
    }

    // The length in bytes of the type's longest report, or 0 when it has none. Bits are rounded up
    // and one byte is added for the id, even if the descriptor uses no ids: 20 bits give 3 + 1 = 4
    // bytes. At kMaxReportBits the result is 65535, so the cast loses nothing.
    std::uint16_t ByteLength(HidReportType type) const {
        std::uint64_t longest = 0;
        bool any = false;
        for (std::size_t id = 0; id < 256; ++id) {
            if (!FData->FReportPresent[type][id]) continue;
            any = true;
            longest = std::max(longest, FReportBits[type][id]);
        }
        return any ? static_cast<std::uint16_t>((longest + 7) / 8 + 1) : 0;
    }

    // Needs the final counters, so it runs only after ParseAll has succeeded.
    void Finish() {
        HidpCaps& caps = FData->FCaps;
        // The first collection opened stands for the whole device.
        if (!FData->FNodes.empty()) {
            caps.Usage = FData->FNodes.front().LinkUsage;
            caps.UsagePage = FData->FNodes.front().LinkUsagePage;
        }
        caps.InputReportByteLength = ByteLength(HidP_Input);
        caps.OutputReportByteLength = ByteLength(HidP_Output);
        caps.FeatureReportByteLength = ByteLength(HidP_Feature);
        caps.NumberLinkCollectionNodes = static_cast<std::uint16_t>(FData->FNodes.size());
        const auto count = [](std::size_t n) { return static_cast<std::uint16_t>(std::min<std::size_t>(n, 0xFFFF)); };
        caps.NumberInputButtonCaps = count(FData->FButtons[HidP_Input].size());
        caps.NumberInputValueCaps = count(FData->FValues[HidP_Input].size());
        // AssignIndices has kept this counter within 0xFFFF, so it needs no clamp.
        caps.NumberInputDataIndices = static_cast<std::uint16_t>(FDataIndices[HidP_Input]);
        caps.NumberOutputButtonCaps = count(FData->FButtons[HidP_Output].size());
        caps.NumberOutputValueCaps = count(FData->FValues[HidP_Output].size());
        caps.NumberOutputDataIndices = static_cast<std::uint16_t>(FDataIndices[HidP_Output]);
        caps.NumberFeatureButtonCaps = count(FData->FButtons[HidP_Feature].size());
        caps.NumberFeatureValueCaps = count(FData->FValues[HidP_Feature].size());
        caps.NumberFeatureDataIndices = static_cast<std::uint16_t>(FDataIndices[HidP_Feature]);
    }

    std::span<const std::uint8_t> FBytes;
    // The position of the current item's prefix; moved on only after its data has been read.
    std::size_t FPos = 0;
    // Points into the object that Run owns through its shared pointer, so it is of use only during
    // Run.
    HidPreparsedData* FData = nullptr;
    Globals FGlobals;
    std::vector<Globals> FStack;
    Locals FLocals;
    // The node indices of the open collections, innermost last.
    std::vector<std::uint16_t> FCollections;
    std::vector<std::uint16_t> FLastChild;  // per node, its last child so far
    std::vector<Slot> FSlots;
    // Bits used so far by type and report id, which is also the offset of the next field there.
    std::array<std::array<std::uint64_t, 256>, kHidReportTypeCount> FReportBits{};
    std::array<std::uint32_t, kHidReportTypeCount> FDataIndices{};
};

// Each call gets a fresh parser, so no state carries over from one descriptor to the next.
HidParseResult ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    return HidDescriptorParser(descriptor).Run();
}

// The type is tested before it is used as an index; the id needs no test, since a byte can't
// exceed the table's 256 entries. Reports without ids are found under id 0.
bool HidPreparsedData::HasReport(HidReportType type, std::uint8_t reportId) const {
    return type < kHidReportTypeCount && FReportPresent[type][reportId];
}

namespace {

// Copies the capabilities that pass all three filters, in descriptor order. A filter of 0 lets
// everything through, so collection 0 can't be asked for alone. A usage matches anywhere in a
// range: 5 finds a capability for usages 1 to 8.
template <typename Caps>
std::vector<Caps> Filter(const std::vector<Caps>& all, std::uint16_t usagePage, std::uint16_t linkCollection,
                         std::uint16_t usage) {
    std::vector<Caps> result;
    for (const Caps& caps : all) {
        if (usagePage != 0 && caps.UsagePage != usagePage) continue;
        if (linkCollection != 0 && caps.LinkCollection != linkCollection) continue;
        if (usage != 0 && (usage < caps.UsageMin || usage > caps.UsageMax)) continue;
        result.push_back(caps);
    }
    return result;
}

}  // namespace

// An unknown report type gives an empty list, just like filters that match nothing.
std::vector<HidButtonCaps> HidPreparsedData::SpecificButtonCaps(HidReportType type, std::uint16_t usagePage,
                                                                std::uint16_t linkCollection,
                                                                std::uint16_t usage) const {
    if (type >= kHidReportTypeCount) return {};
    return Filter(FButtons[type], usagePage, linkCollection, usage);
}

std::vector<HidValueCaps> HidPreparsedData::SpecificValueCaps(HidReportType type, std::uint16_t usagePage,
                                                              std::uint16_t linkCollection,
                                                              std::uint16_t usage) const {
    if (type >= kHidReportTypeCount) return {};
    return Filter(FValues[type], usagePage, linkCollection, usage);
}

std::uint32_t HidPreparsedData::MaxDataListLength(HidReportType type) const {
    switch (type) {
    case HidP_Input: return FCaps.NumberInputDataIndices;
    case HidP_Output: return FCaps.NumberOutputDataIndices;
    case HidP_Feature: return FCaps.NumberFeatureDataIndices;
    }
    return 0;
}

// The most usages that can be on at once in the type's button fields, over all report ids. An
// array can report one usage per element, however many it lists; single-bit buttons count one per
// data index. An array of 6 elements and a range of 8 button bits make 14.
std::uint32_t HidPreparsedData::MaxUsageListLength(HidReportType type, std::uint16_t usagePage) const {
    if (type >= kHidReportTypeCount) return 0;
    std::uint32_t length = 0;
    for (const HidButtonCaps& caps : FButtons[type]) {
        if (usagePage != 0 && caps.UsagePage != usagePage) continue;
        const bool array = (caps.BitField & kVariableFlag) == 0;
        length += array ? caps.ReportCount : static_cast<std::uint32_t>(caps.DataIndexMax - caps.DataIndexMin) + 1;
    }
    return length;
}

// Checks the type, then the length, then the id, and leaves the buffer untouched if one of them
// fails.
HidStatus HidPreparsedData::InitializeReportForID(HidReportType type, std::uint8_t reportId,
                                                  std::span<std::uint8_t> report) const {
    if (type >= kHidReportTypeCount) return HIDP_STATUS_INVALID_REPORT_TYPE;
    const std::uint16_t lengths[] = {FCaps.InputReportByteLength, FCaps.OutputReportByteLength,
                                     FCaps.FeatureReportByteLength};
    // The size must equal the length of the type's longest report, even when the report with this
    // id is shorter.
    if (lengths[type] == 0 || report.size() != lengths[type]) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    if (!HasReport(type, reportId)) return HIDP_STATUS_REPORT_DOES_NOT_EXIST;
    std::fill(report.begin(), report.end(), std::uint8_t{0});
    // The first byte is the id's place in every report, and holds 0 when the descriptor uses no
    // ids.
    report[0] = reportId;
    return HIDP_STATUS_SUCCESS;
}

}  // namespace qv8
