// Feeds reply pages of the current parameter set (reply 36) and of stored
// slots (reply 40) into one model, in any order and of any length.
//
// Input: a sequence of records, each a kind byte (even: reply 36, odd:
// reply 40), a little-endian 16-bit length and that many payload bytes (cut
// short at the end of the input).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/LUnitControl.h"

namespace {

// Decoding and writing back are inverses: the block written after a decode is
// the decoded one with all-mute cleared (no band is bypassed here).
void CheckRoundTrip(qv8::LUnitControl& model) {
    const auto& buffer = model.GetPageBuffer();
    const qv8::Bytes file = model.ToFileString();
    if (file.size() != qv8::kFileMarker.size() + qv8::kBlockSize) std::abort();
    for (std::size_t k = 0; k < qv8::kBlockSize; ++k) {
        std::uint8_t expected = buffer[1 + k];
        if (k == 405) expected &= 0xFE;
        if (file[qv8::kFileMarker.size() + k] != expected) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv8::LUnitControl model;
    std::span<const std::uint8_t> input(data, size);
    while (input.size() >= 3) {
        const bool currentSet = (input[0] & 1) == 0;
        const std::size_t length = std::min<std::size_t>(input[1] | (input[2] << 8), input.size() - 3);
        const auto payload = input.subspan(3, length);
        input = input.subspan(3 + length);
        if (currentSet) {
            if (model.OnEepromPage(payload)) CheckRoundTrip(model);
        } else {
            model.OnPresetPage(payload);
        }
    }
    return 0;
}
