#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv8 {

// The "system ANSI code page" of the device and of the files is GBK (code
// page 936). ASCII is the same in both; characters GBK cannot hold become
// '?', and so do bytes that are not valid in the source encoding.

// UTF-8 text to GBK bytes.
std::string ToAnsi(std::string_view utf8);

// GBK bytes to UTF-8 text.
std::string FromAnsi(std::string_view ansi);

// A name as the device stores it: exactly width bytes of GBK, cut on a
// character boundary (never half a double-byte character) and blank-padded.
std::string ToDeviceName(std::string_view utf8, std::size_t width);

}  // namespace qv8
