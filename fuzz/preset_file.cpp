#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"

namespace {

// Builds every frame the load sends, as the main window would.
class FramingSink : public qv8::CommandSink {
public:
    bool NoSend() const override { return false; }
    std::uint8_t DeviceId() const override { return qv8::kDeviceAddress; }
    void SendCommand(const qv8::LCmd& cmd, std::uint8_t, std::uint8_t framed) override { Frame(cmd, framed); }
    void SendMute(const qv8::LCmd& cmd, std::uint8_t, std::uint8_t framed) override { Frame(cmd, framed); }

private:
    static void Frame(const qv8::LCmd& cmd, std::uint8_t framed) {
        // LEN counts the command byte, and a frame is LEN + 8 bytes.
        if (cmd.ToBytes(framed).size() != cmd.Payload().size() + 1 + qv8::kFrameOverhead) __builtin_trap();
    }
};

}  // namespace

// Opens arbitrary bytes as a preset file, as the main window does: of the
// right size and marker, and with every value in its parameter's range. A
// file that is taken is loaded (sending every parameter) and must save
// again as a file that is taken.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto block = qv8::PresetFileBlock(std::span(data, size));
    if (!block) return 0;
    if (block->size() != qv8::kBlockSize) __builtin_trap();
    if (!qv8::LUnitControl::BlockInRange(block->first<qv8::kBlockSize>())) return 0;

    FramingSink sink;
    qv8::LUnitControl model(&sink);
    if (!model.LoadImage(*block)) __builtin_trap();
    const qv8::Bytes saved = qv8::EncodePresetFile(model);
    const auto again = qv8::PresetFileBlock(saved);
    if (!again || !qv8::LUnitControl::BlockInRange(again->first<qv8::kBlockSize>())) __builtin_trap();
    return 0;
}
