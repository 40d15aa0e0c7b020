/*
 * Times the protocol library in both directions: building one framed command, parsing one page
 * reply, and encoding and loading a whole preset file. The reply and the preset file that serve as
 * input are made before the timed loops, so only the conversion itself is measured. Commands sent
 * during a preset load go to a sink that counts them, and the total is reported per loaded file
 * beside the time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>

#include "protocol/CommandSink.h"
#include "protocol/Commands.h"
#include "protocol/LCmd.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"

namespace qv8 {
namespace {

// Takes the commands a preset load sends, as the main window would, but only
// counts them, so the figures show the protocol library's own work.
class CountingSink : public CommandSink {
public:
    bool NoSend() const override { return false; }
    std::uint8_t DeviceId() const override { return kDeviceAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t) override { Count(cmd); }
    void SendMute(const LCmd& cmd, std::uint8_t, std::uint8_t) override { Count(cmd); }
    std::size_t sent = 0;

private:
    void Count(const LCmd& cmd) {
        benchmark::DoNotOptimize(cmd.Payload().data());
        ++sent;
    }
};

// A reply 36 as the device sends it: page number and 50 data bytes.
Bytes PageReply() {
    Bytes payload(51);
    payload[0] = 3;
    std::iota(payload.begin() + 1, payload.end(), std::uint8_t{0x08});
    Bytes frame;
    frame.reserve(payload.size() + 1 + kFrameOverhead);
    for (std::uint8_t b : {kDle, kStx, kDeviceAddress, kEditorAddress}) frame.push_back(b);
    // The length counts the command byte with the payload: 51 + 1 = 52 here.
    frame.push_back(static_cast<std::uint8_t>(payload.size() + 1));
    frame.push_back(36);
    for (std::uint8_t b : payload) frame.push_back(b);
    frame.push_back(kDle);
    frame.push_back(kEtx);
    // The check covers all bytes before it, the closing kDle and kEtx included, so it has to be
    // computed last; the whole frame comes to 60 bytes.
    frame.push_back(FrameCheck(frame.data(), frame.size()));
    return frame;
}

void BM_BuildPeqFrame(benchmark::State& state) {
    std::uint16_t freq = 0;
    for (auto _ : state) {
        const Bytes frame = CM_MCS_PEQ(kDeviceAddress, 0, 3, 126, freq, 40, 0).ToBytes(kFramed);
        benchmark::DoNotOptimize(frame.data());
        // Steps through 0 to 300 and wraps, so successive frames differ in their frequency
        // argument.
        freq = static_cast<std::uint16_t>((freq + 1) % 301);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildPeqFrame);

void BM_ParsePageReply(benchmark::State& state) {
    const Bytes reply = PageReply();
    for (auto _ : state) {
        const LCmd cmd(reply, kFramed);
        benchmark::DoNotOptimize(cmd.Payload().data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_ParsePageReply);

void BM_EncodePresetFile(benchmark::State& state) {
    LUnitControl model;
    for (auto _ : state) {
        const Bytes file = EncodePresetFile(model);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodePresetFile);

// Checking a preset file and loading its block, which stores every parameter
// and builds the command for each.
void BM_DecodePresetFile(benchmark::State& state) {
    // Declared before the model, which holds a pointer to it, so that it is destroyed after the
    // model.
    CountingSink sink;
    LUnitControl model(&sink);
    const Bytes file = EncodePresetFile(model);
    for (auto _ : state) {
        const auto block = PresetFileBlock(file);
        if (!block || !model.LoadImage(*block)) {
            state.SkipWithError("the encoded preset file did not load");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // sent adds up over all iterations, and kAvgIterations divides it by their number: 5000
    // commands in 10 iterations show as 500.
    state.counters["commands/file"] =
        benchmark::Counter(static_cast<double>(sink.sent), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DecodePresetFile);

}  // namespace
}  // namespace qv8
