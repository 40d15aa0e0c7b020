/*
 * Keeps preset names in a store list and a recall list, and converts them between screen text and
 * the device's fixed-length form. The recall list begins with a factory row, so a user preset sits
 * one row further down there than in the store list. Storing under a typed name hands its bytes to
 * the preset sequencer and leaves both lists unchanged.
 */
#include "PresetNameTable.h"

#include <cstdio>

#include "LinkWatchdog.h"
#include "protocol/PresetSequencer.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {

namespace {

constexpr std::string_view kDefaultName = "Default";
constexpr std::string_view kFactoryName = "KTV1";

std::string Numbered(char prefix, int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%c%02d", prefix, number);
    return text;
}

std::string Title(char prefix, int number) { return Numbered(prefix, number) + " : "; }

}  // namespace

std::string DeviceNameOf(std::string_view utf8) { return ToDeviceName(utf8, kNameLength); }

std::string ScreenNameOf(std::string_view deviceName) {
    // The explicit length 2 keeps the zero byte in the set; without it the view would end at the
    // space. A name of padding alone becomes empty.
    const std::size_t end = deviceName.find_last_not_of(std::string_view(" \0", 2));
    return FromAnsi(deviceName.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

PresetNameTable::PresetNameTable() {
    for (int r = 0; r < kStoreRows; ++r) FStore.push_back({Numbered('U', r + 1), DeviceNameOf(kDefaultName)});
    FRecall.push_back({Numbered('F', 1), DeviceNameOf(kFactoryName)});
    for (int r = 1; r < kRecallRows; ++r) FRecall.push_back({Numbered('U', r), DeviceNameOf(kDefaultName)});
}

// A name that is not exactly 7 device bytes is made so: cut on a character
// boundary or padded.
void PresetNameTable::SetStoreName(int row, const std::string& deviceName) {
    if (row < 0 || row >= kStoreRows) return;
    FStore[static_cast<std::size_t>(row)].deviceName = DeviceNameOf(FromAnsi(deviceName));
}

void PresetNameTable::SetRecallName(int row, const std::string& deviceName) {
    // Row 0 is refused too, so the factory name set by the constructor stays.
    if (row < 1 || row >= kRecallRows) return;
    FRecall[static_cast<std::size_t>(row)].deviceName = DeviceNameOf(FromAnsi(deviceName));
}

std::string PresetNameTable::StoreTitle(int gridRow) { return Title('U', gridRow); }

std::string PresetNameTable::RecallTitle(int gridRow) {
    // Grid row 2 is therefore U01, which StoreTitle gives for grid row 1.
    return gridRow <= 1 ? Title('F', 1) : Title('U', gridRow - 1);
}

std::string PresetNameTable::StoreNamed(int slot, std::string_view typed, PresetSequencer& presets,
                                        LinkWatchdog& watchdog) {
    const std::string name = DeviceNameOf(typed);
    // Raised before the store is handed over, so silent ticks count against 15 instead of 5; this
    // method does not lower it again.
    watchdog.SetLimit(LinkWatchdog::kLongLimit);
    std::array<std::uint8_t, kNameLength> bytes{};
    // Relies on DeviceNameOf returning exactly kNameLength bytes.
    for (std::size_t i = 0; i < kNameLength; ++i) bytes[i] = static_cast<std::uint8_t>(name[i]);
    presets.StorePreset(slot, bytes);
    return name;
}

}  // namespace qv8
