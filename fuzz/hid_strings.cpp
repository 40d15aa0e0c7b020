// The USB device's name and serial strings as the device sends them
// (UTF-16): to UTF-8 and back, and the serial-against-language-list check.
// The UTF-8 text must be valid and convert back to the same text when the
// input held no unpaired surrogate.
//
// Input: byte 0 splits the rest into the serial string and the language
// list; both are read as little-endian UTF-16.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "links/hid/HidText.h"

namespace {

std::u16string Utf16(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

bool HasUnpairedSurrogate(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t split = std::min<std::size_t>(data[0], size - 1);
    const std::u16string serial = Utf16(data + 1, split);
    const std::u16string languages = Utf16(data + 1 + split, size - 1 - split);
    const std::string utf8 = qv8::Utf16ToUtf8(serial);
    const std::u16string back = qv8::Utf8ToUtf16(utf8);
    if (!HasUnpairedSurrogate(serial) && back != serial) std::abort();
    if (qv8::Utf8ToUtf16(qv8::Utf16ToUtf8(back)) != back) std::abort();
    if (languages.empty() && qv8::SerialDiffersFromLanguageIds(serial, languages)) std::abort();
    (void)qv8::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
