#pragma once

// Preset files, each a default preset with one byte or one word changed,
// opened through the editor's File > Open against the device simulator. For
// every file the editor takes, what the device received must equal what the
// window holds and what File > Save writes next; every other file must be
// refused with nothing sent. What the window holds is read from what it
// stored back into the model while it showed the file (its handlers store
// the value each control takes, as a save writes it), compared with the file
// over everything a load takes; the device is compared with a second device
// that was sent the saved file.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/LCmd.h"

namespace qv8 {

class EditorWindows;
class TfmMain;

namespace test {

class ScriptedFileDialogs;

// One changed file: the block offset and the value written there.
struct PresetMutation {
    std::size_t offset = 0;  // within the 415-byte block
    std::uint16_t value = 0;
    bool word = false;       // a little-endian word at offset and offset + 1
    std::string Describe() const;
};

struct PresetSweepFigures {
    int tried = 0;
    int taken = 0;
    int refused = 0;
    int mismatches = 0;         // taken, but device, window and save disagree
    int refusedButSent = 0;     // refused, yet something reached the device
    std::vector<std::string> faults;  // the first few, described
};

// The preset file of a default model.
Bytes DefaultPresetFile();
// The file with the mutation applied.
Bytes Mutated(const Bytes& file, const PresetMutation& mutation);

// Every byte of the block set to the extremes 0, 1, 0x7F, 0x80, 0xFE, 0xFF,
// to 36, 100 and 101 (the edges of the Q and percent ranges) and to its own
// value plus and minus one; every word likewise to 0, 1, 36, 100, 101, 0xFF,
// 0x100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF and its own value plus and minus one
// (values equal to the default left out).
std::vector<PresetMutation> EveryPresetMutation(const Bytes& file);
// Every stride-th mutation of EveryPresetMutation, starting at first.
std::vector<PresetMutation> SampledPresetMutations(const Bytes& file, std::size_t stride, std::size_t first);

class PresetFileSweep {
public:
    // The editor must have no link: the device the sweep compares is its
    // own simulator, fed by the model's send path.
    PresetFileSweep(TfmMain& main, ScriptedFileDialogs& dialogs, EditorWindows& windows, const QString& folder);

    void Try(const Bytes& file, const std::string& what);
    const PresetSweepFigures& Figures() const { return FFigures; }

private:
    void Note(const std::string& fault);

    TfmMain& FMain;
    ScriptedFileDialogs& FDialogs;
    EditorWindows& FWindows;
    QString FFolder;
    PresetSweepFigures FFigures;
};

}  // namespace test
}  // namespace qv8
