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
#include <QTemporaryDir>

#include <cstddef>
#include <string>
#include <vector>

#include "../support/BlockFields.h"
#include "ScriptedFileDialogs.h"
#include "dialogs/EditorWindows.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LCmd.h"

namespace qv8::test {

// One changed file: the value written at an offset of the 415-byte block.
using PresetMutation = BlockField;
std::string Describe(const PresetMutation& mutation);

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

// The editor the files are opened in: a main window without a link (the
// device the sweep compares is its own simulator, fed by the model's send
// path), its secondary windows, and file dialogs that answer with the
// sweep's files in a folder of its own.
class PresetFileSweep {
public:
    PresetFileSweep();

    void Try(const Bytes& file, const std::string& what);
    const PresetSweepFigures& Figures() const { return FFigures; }

private:
    void Note(const std::string& fault);

    QTemporaryDir FFolder;
    ScriptedFileDialogs FDialogs;
    TfmMain FMain;
    EditorWindows FWindows{FMain};
    PresetSweepFigures FFigures;
};

}  // namespace qv8::test
