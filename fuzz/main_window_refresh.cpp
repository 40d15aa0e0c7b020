#include <QApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "GuiFuzzSupport.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"

// The main window's refresh of every control from a hostile setting block,
// as a preset file or the device's pages bring one: the block is decoded
// into the model and every page refreshed from it. The refresh must end
// with sending allowed again, and a preset file saved next must be one the
// editor opens again. (Values out of range are shown clamped, but not all of
// them are written back: the model keeps a band's Q and type, a cut slope, a
// microphone mute or a pre-gain as the block had it, and the file holds them
// to their ranges.)
//
// The input is the 415-byte block (shorter inputs are padded with zeros).
// The window is made once: it is the costly part, and the refresh sets
// every control it shows.
namespace {

using qv8::fuzz::Check;

using namespace qv8;

TfmMain* window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication<QApplication>(argc, argv);
    window = new TfmMain;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kBlockSize) return 0;
    Bytes block(kBlockSize, 0);
    std::copy_n(data, size, block.begin());
    LUnitControl& model = window->UnitControl();
    // Without a link nothing of the block goes anywhere.
    window->SetNoSend(true);
    model.LoadImage(block);
    window->SetNoSend(false);
    window->RefreshAllControls();
    Check(!window->NoSend());
    // Whatever the block held (a device reply is taken as it comes), the
    // file saved next opens again.
    const Bytes file = EncodePresetFile(model);
    const auto saved = PresetFileBlock(file);
    Check(saved.has_value() && LUnitControl::BlockInRange(saved->first<kBlockSize>()));
    return 0;
}

// The font library keeps its configuration for the whole process, which
// the leak check would report after the first text is measured.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
