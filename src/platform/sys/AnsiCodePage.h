#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv8 {

// The "system ANSI code page" of the device and of the files is GBK (code
// page 936). ASCII is the same in both; characters GBK cannot hold become
// '?', and so do bytes that are not valid in the source encoding.
//
// GBK bytes are read as the system's converter reads them: a lead byte
// (0x81 to 0xFE) and a trail byte after it (0x40 to 0x7E, 0x80 to 0xFE) are
// one character, a '?' where the table leaves it undefined; every other
// byte is a character by itself. So 0xFF, which GBK never uses, is a '?'
// of its own and never the first byte of two, and a lead byte before a
// byte that can be no trail is a '?' that takes nothing after it.

// UTF-8 text to GBK bytes.
std::string ToAnsi(std::string_view utf8);

// GBK bytes to UTF-8 text.
std::string FromAnsi(std::string_view ansi);

// Where GBK bytes read in pieces may be cut, so that each piece converted
// by itself reads as the whole does: before a lead byte that ends the bytes
// unpaired, which may begin a character whose trail comes next, else at
// their end.
std::size_t AnsiSeam(std::string_view ansi);

// A name as the device stores it: exactly width bytes of GBK, cut on a
// character boundary (never half a double-byte character) and blank-padded.
std::string ToDeviceName(std::string_view utf8, std::size_t width);

}  // namespace qv8
