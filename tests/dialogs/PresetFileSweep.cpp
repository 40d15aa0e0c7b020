/*
 * Builds changed copies of a default preset file and opens each one through the main window's Open
 * action while the model sends its commands to a simulated device. A file counts as refused when
 * the file error message shows; otherwise the window is saved and the saved block is loaded into a
 * second model with a second device. Two comparisons then decide: the file against the saved
 * block, and the first device against the second. Callers build a list of mutations and call Try
 * once for each, while the figures add up in the sweep object.
 */
#include "PresetFileSweep.h"

#include <QAction>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <sstream>

#include "dialogs/MessageWindows.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"
#include "sim/SimDevice.h"

namespace qv8::test {

namespace {

constexpr std::size_t kBlockStart = kFileMarker.size();
// What a load takes from the block: everything up to the working status. The
// working status, the two carried words and the bypass mask stay the model's.
constexpr std::size_t kLoadedSize = 409 - 2;
// Offset of the byte whose bit 0 the comparison ignores. It lies inside the loaded range, which
// ends at offset 406.
constexpr std::size_t kMuteWord = 405;
constexpr std::size_t kMaxFaultsKept = 20;

// The model's send path into a simulated device.
class SimulatorSink : public CommandSink {
public:
    // Keeps only a reference and a pointer, so the device and the window must outlive the sink.
    // With a null window NoSend is false, so the second device is never held back.
    SimulatorSink(sim::SimDevice& device, const TfmMain* window) : FDevice(device), FWindow(window) {}
    bool NoSend() const override { return FWindow != nullptr && FWindow->NoSend(); }
    std::uint8_t DeviceId() const override { return kDeviceAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t) override { Deliver(cmd); }
    void SendMute(const LCmd& cmd, std::uint8_t, std::uint8_t) override { Deliver(cmd); }
    int Delivered() const { return FDelivered; }

private:
    // Commands and mutes both end here. Due writes are taken straight after each command, before
    // the blocks are compared, and the count reveals a refused file that still sent something.
    void Deliver(const LCmd& cmd) {
        FDevice.Receive(cmd.ToBytes(kFramed));
        FDevice.TakeDueWrites();
        ++FDelivered;
    }
    sim::SimDevice& FDevice;
    const TfmMain* FWindow;
    int FDelivered = 0;
};

// A file that cannot be opened gives an empty result, which the size check in Try then reports.
Bytes ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const QString& path, const Bytes& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A view into the file's bytes, not a copy: the file must outlive it and hold at least the marker
// and one whole block.
std::span<const std::uint8_t, kBlockSize> BlockOf(const Bytes& file) {
    return std::span<const std::uint8_t, kBlockSize>(file.data() + kBlockStart, kBlockSize);
}

// The first block offset where the loaded part of two blocks differs (all-mute
// aside: a load always ends with it off), or -1.
int FirstLoadedDifference(std::span<const std::uint8_t, kBlockSize> a, std::span<const std::uint8_t, kBlockSize> b) {
    for (std::size_t i = 0; i < kLoadedSize; ++i) {
        // With mask 0xFE, 0x00 and 0x01 count as equal at offset 405, while 0x00 and 0x02 still
        // differ.
        const std::uint8_t mask = i == kMuteWord ? 0xFE : 0xFF;
        if ((a[i] & mask) != (b[i] & mask)) return static_cast<int>(i);
    }
    return -1;
}

int FirstDifference(const sim::BlockBytes& a, const sim::BlockBytes& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    return at.first == a.end() ? -1 : static_cast<int>(at.first - a.begin());
}

void AddValues(std::vector<PresetMutation>& out, std::size_t offset, bool word, std::uint16_t own,
               std::initializer_list<std::uint16_t> extremes) {
    // The set drops values that occur twice. A byte of 0x64 gains 0x63 and 0x65, of which 0x65 is
    // already there, and loses 0x64 itself, leaving nine mutations.
    std::set<std::uint16_t> values(extremes);
    const std::uint16_t top = word ? 0xFFFF : 0xFF;
    // The guards keep the neighbours in range: without them 0xFF plus one would not fit a byte,
    // and zero minus one would wrap to 0xFFFF.
    if (own < top) values.insert(static_cast<std::uint16_t>(own + 1));
    if (own > 0) values.insert(static_cast<std::uint16_t>(own - 1));
    values.erase(own);
    for (std::uint16_t value : values) out.push_back({offset, value, word});
}

}  // namespace

std::string Describe(const PresetMutation& mutation) {
    std::ostringstream text;
    text << (mutation.word ? "word" : "byte") << " at block offset " << mutation.offset << " := " << mutation.value;
    return text.str();
}

Bytes DefaultPresetFile() {
    LUnitControl model;
    return EncodePresetFile(model);
}

Bytes Mutated(const Bytes& file, const PresetMutation& mutation) {
    Bytes changed = file;
    WriteFields(changed, kBlockStart, std::span(&mutation, 1));
    return changed;
}

std::vector<PresetMutation> EveryPresetMutation(const Bytes& file) {
    std::vector<PresetMutation> all;
    const auto block = BlockOf(file);
    for (std::size_t offset = 0; offset < kBlockSize; ++offset) {
        AddValues(all, offset, false, block[offset], {0x00, 0x01, 0x24, 0x64, 0x65, 0x7F, 0x80, 0xFE, 0xFF});
    }
    // Words start at odd offsets too, so neighbouring ones overlap. The last starts one byte
    // before the end of the block, as ReadWord takes two bytes.
    for (std::size_t offset = 0; offset + 1 < kBlockSize; ++offset) {
        AddValues(all, offset, true, ReadWord(&block[offset]),
                  {0x0000, 0x0001, 0x0024, 0x0064, 0x0065, 0x00FF, 0x0100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF});
    }
    return all;
}

std::vector<PresetMutation> SampledPresetMutations(const Bytes& file, std::size_t stride, std::size_t first) {
    const std::vector<PresetMutation> all = EveryPresetMutation(file);
    std::vector<PresetMutation> sample;
    // Stride 23 from 5 picks entries 5, 28, 51 and so on. The stride must be at least 1, and a
    // first beyond the list gives an empty sample.
    for (std::size_t i = first; i < all.size(); i += stride) sample.push_back(all[i]);
    return sample;
}

// The window is given a pointer to the dialogs, which are declared before it in the class and so
// are destroyed after it.
PresetFileSweep::PresetFileSweep() { FMain.SetFileDialogRunner(&FDialogs); }

void PresetFileSweep::Note(const std::string& fault) {
    if (FFigures.faults.size() < kMaxFaultsKept) FFigures.faults.push_back(fault);
}

void PresetFileSweep::Try(const Bytes& file, const std::string& what) {
    ++FFigures.tried;
    const QString opened = FFolder.filePath(QStringLiteral("sweep.prs"));
    const QString saved = FFolder.filePath(QStringLiteral("saved.prs"));
    WriteAll(opened, file);
    // A message left from an earlier refusal would make this file look refused as well.
    FWindows.Information().hide();

    // The device as the open leaves it.
    sim::SimDevice device;
    SimulatorSink toDevice(device, &FMain);
    FMain.UnitControl().SetCommandSink(&toDevice);
    FDialogs.answers = {opened};
    FMain.ControlAs<QAction>(QStringLiteral("Open"))->trigger();
    // The sink above is local to this call, so the model must go back to the main window before it
    // ends, on the refused path too.
    FMain.UnitControl().SetCommandSink(&FMain);

    const bool refused = FWindows.Information().isVisible() &&
                         FWindows.Information().Message() == FMain.GetText(QStringLiteral("SID_INFO_ERROR_FILE"));
    if (refused) {
        ++FFigures.refused;
        if (toDevice.Delivered() != 0) {
            ++FFigures.refusedButSent;
            Note(what + ": refused, yet " + std::to_string(toDevice.Delivered()) + " commands were sent");
        }
        return;
    }
    ++FFigures.taken;

    // What the window holds, as the next save writes it.
    FDialogs.answers = {saved};
    FMain.ControlAs<QAction>(QStringLiteral("Save"))->trigger();
    const Bytes written = ReadAll(saved);
    // Must come before BlockOf, which needs a whole block behind the marker.
    if (written.size() != kPresetFileSize) {
        ++FFigures.mismatches;
        Note(what + ": the save wrote " + std::to_string(written.size()) + " bytes");
        return;
    }
    // The device as the saved file would leave it.
    sim::SimDevice fromSave;
    // Both devices start from the same default state, so a difference between them comes from the
    // commands they received.
    SimulatorSink toSaveDevice(fromSave, nullptr);
    LUnitControl twin(&toSaveDevice);
    twin.LoadImage(BlockOf(written));

    const int windowDiffers = FirstLoadedDifference(BlockOf(file), BlockOf(written));
    const int deviceDiffers = FirstDifference(device.CurrentBlock().Bytes(), fromSave.CurrentBlock().Bytes());
    if (windowDiffers < 0 && deviceDiffers < 0) return;
    // Counted once for a file, even when both comparisons fail; the fault text then names both.
    ++FFigures.mismatches;
    std::ostringstream fault;
    fault << what;
    if (windowDiffers >= 0) {
        fault << ": the window holds block byte " << windowDiffers << " as " << int(BlockOf(written)[windowDiffers])
              << ", the file " << int(BlockOf(file)[windowDiffers]);
    }
    if (deviceDiffers >= 0) {
        fault << "; the device holds block byte " << deviceDiffers << " as "
              << int(device.CurrentBlock().Bytes()[deviceDiffers]) << ", the save would send "
              << int(fromSave.CurrentBlock().Bytes()[deviceDiffers]);
    }
    Note(fault.str());
}

}  // namespace qv8::test
