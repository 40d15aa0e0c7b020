#pragma once

#include <cstdint>
#include <string>

namespace qv8 {

// Texts as USB string descriptors carry them (UTF-16) to UTF-8; unpaired
// surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

// The name of a USB language id, or "unknown Locale ID $xxxx".
std::string LanguageName(std::uint16_t languageId);

// Whether a serial-number string is a real serial rather than the device's
// language list echoed back: it must differ from the list within the list's
// length, so an empty list never lets a serial through.
bool SerialDiffersFromLanguageIds(const std::u16string& serial, const std::u16string& languageIds);

}  // namespace qv8
