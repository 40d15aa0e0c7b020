#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/ImageLayout.h"
#include "protocol/LUnitControl.h"

namespace qv8 {

class LinkWatchdog;
class PresetSequencer;

// A preset name as the device holds it: 7 bytes in its code page, cut on a
// character boundary and blank-padded, from the text typed on screen.
std::string DeviceNameOf(std::string_view utf8);
// The screen text of a device name: without its trailing blanks (and zero
// bytes), in Unicode.
std::string ScreenNameOf(std::string_view deviceName);

// One row of a preset list: its number ("U01", "F01") and its name.
struct PresetRow {
    std::string number;
    std::string deviceName;  // 7 bytes, device code page
    std::string ScreenName() const { return ScreenNameOf(deviceName); }
    bool operator==(const PresetRow&) const = default;
};

// The rows of the store list (U01 to U16) and the recall list (F01, then
// U01 to U16), kept as (number, name) data, so a name of any length or code
// page never shifts another row. The model writes the names it reads from
// the device into it.
class PresetNameTable : public PresetNameLists {
public:
    static constexpr int kStoreRows = 16;
    static constexpr int kRecallRows = 17;

    PresetNameTable();

    // Rows 0 to 15; the name is made exactly 7 device bytes.
    void SetStoreName(int row, const std::string& deviceName) override;
    // Rows 1 to 16; row 0, the factory preset, never changes.
    void SetRecallName(int row, const std::string& deviceName) override;

    const std::vector<PresetRow>& StoreRows() const { return FStore; }
    const std::vector<PresetRow>& RecallRows() const { return FRecall; }

    // The name window's title for grid row a (1 = the first preset row).
    static std::string StoreTitle(int gridRow);
    static std::string RecallTitle(int gridRow);

    // OK in the name window in store mode, with the typed text: the name is
    // made 7 device bytes, the watchdog limit raised, and the store started.
    // The lists take the name only when the device acknowledged the store
    // (through the sequencer's host); without a link the sequencer tells
    // the user and nothing changes.
    // Returns the device name (the name field shows it).
    std::string StoreNamed(int slot, std::string_view typed, PresetSequencer& presets, LinkWatchdog& watchdog);

private:
    std::vector<PresetRow> FStore;
    std::vector<PresetRow> FRecall;
};

}  // namespace qv8
