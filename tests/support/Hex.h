#pragma once

#include <sstream>
#include <string>

#include "protocol/LCmd.h"

namespace qv8::test {

// "10 02 00 01" -> bytes; lets tests state frames as they appear in a trace.
inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    unsigned value = 0;
    while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

}  // namespace qv8::test
