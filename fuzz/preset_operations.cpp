// The preset operations' step sequencer fed fuzzed device replies after the
// harness has started one operation: a store, a recall, an upload of the
// whole device, a download of a unit file, a factory reset or a working
// status. Checks that every reply makes the sequencer send at most one
// request, that a device answering every request with the same reply cannot
// keep it asking, and that a download only ever writes pages 0 to 8 of
// slots 1 to 17 with the page's exact data length.
//
// Input: byte 0 picks the operation, byte 1 the used slots (its bits, and
// every slot when 0); then records of a command code byte, a length byte
// and that many payload bytes, each one device reply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/Commands.h"
#include "protocol/ImageLayout.h"
#include "support/DeviceSideHarness.h"

namespace {

using namespace qv8;
using namespace qv8::fuzz;

constexpr int kEchoRounds = 64;
constexpr std::uint8_t kRecordInUse = 0xFF;

void CheckDownloadPage(const LCmd& cmd) {
    if (cmd.Command() != Code::Download) return;
    const Bytes& payload = cmd.Payload();
    Check(payload.size() >= 2 && payload[0] <= kLastPage && payload[1] < kSlotCount);
    Check(payload.size() == 2 + PageDataSize(payload[0]));
}

UnitFileContents UnitFile(std::uint8_t usedBits) {
    UnitFileContents file;
    for (std::size_t r = 0; r < kSlotCount; ++r) {
        file.records[r][0] = static_cast<std::uint8_t>(r + 1);
        if (usedBits == 0 || (usedBits >> (r % 8)) & 1) file.records[r][1] = kRecordInUse;
    }
    return file;
}

void Start(DeviceSide& side, std::uint8_t operation, std::uint8_t usedBits) {
    for (int n = 0; n < 16; ++n) side.model.SetPresetUsed(n, usedBits == 0 || ((usedBits >> (n % 8)) & 1) != 0);
    const std::array<std::uint8_t, kNameLength> name{'F', 'U', 'Z', 'Z', ' ', ' ', ' '};
    switch (operation % 6) {
        case 0: side.presets.StorePreset(usedBits % 16, name); break;
        case 1: side.presets.RecallPreset(usedBits % 17); break;
        case 2: side.presets.UploadUnit(); break;
        case 3: side.presets.DownloadUnit(UnitFile(usedBits)); break;
        case 4: side.presets.FactoryReset(); break;
        default: side.presets.SetWorkingStatus(usedBits % 3); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    DeviceSide side;
    std::size_t outstanding = 0;
    side.sink.onRequest = [&](const LCmd& cmd) {
        ++outstanding;
        CheckDownloadPage(cmd);
    };
    Start(side, data[0], data[1]);

    auto reply = [&](std::uint8_t code, std::span<const std::uint8_t> payload) {
        if (outstanding > 0) --outstanding;
        const std::size_t before = side.sink.requests;
        side.dispatcher.OnFrame(DeviceFrame(code, payload));
        Check(side.sink.requests <= before + 1);
        if (side.presets.StepState() == StepState::Idle && side.host.failed) outstanding = 0;
    };
    std::uint8_t lastCode = 0;
    std::span<const std::uint8_t> lastPayload;
    bool any = false;
    ForEachRecord(std::span<const std::uint8_t>(data + 2, size - 2), [&](std::uint8_t code, std::span<const std::uint8_t> payload) {
        reply(code, payload);
        lastCode = code;
        lastPayload = payload;
        any = true;
    });
    // A device that answers every request with the same reply.
    int rounds = 0;
    while (any && outstanding > 0) {
        Check(++rounds <= kEchoRounds);
        reply(lastCode, lastPayload);
    }
    side.presets.OnUploadTimer();
    return 0;
}
