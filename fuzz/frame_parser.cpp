#include <cstddef>
#include <cstdint>

#include "protocol/LCmd.h"

// Parses arbitrary bytes as a received frame and writes the result again:
// neither may read outside its buffer, and a parsed command must survive a
// write-and-parse round trip unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv8::Bytes bytes(data, data + size);
    const qv8::LCmd parsed(bytes, qv8::kFramed);
    if (parsed.Payload().size() > size) __builtin_trap();

    const qv8::Bytes frame = parsed.ToBytes(qv8::kFramed);
    const qv8::LCmd again(frame, qv8::kFramed);
    if (again.Command() != parsed.Command() || again.Payload() != parsed.Payload()) __builtin_trap();

    if (parsed.ToBytes(qv8::kPayloadOnly) != parsed.Payload()) __builtin_trap();
    if (!parsed.ToBytes(2).empty()) __builtin_trap();
    return 0;
}
