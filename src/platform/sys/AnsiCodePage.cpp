#include "qv8/platform/sys/AnsiCodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace qv8 {

namespace {

constexpr const char* kAnsiCodeSet = "GBK";
constexpr const char* kUtf8CodeSet = "UTF-8";
constexpr char kReplacement = '?';

std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

bool IsUtf8Continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// How many bytes of text, which starts with a character that could not be
// converted, make up that character: a whole sequence when it is complete,
// else the broken bytes alone, so that no following character is swallowed.
std::size_t Utf8CharacterLength(std::string_view text) {
    const std::uint8_t lead = ByteAt(text, 0);
    const std::size_t expected = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    std::size_t length = 1;
    while (length < expected && length < text.size() && IsUtf8Continuation(ByteAt(text, length))) ++length;
    return length;
}

bool IsGbkLeadByte(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsGbkTrailByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// A double-byte code the table leaves undefined is one character; a lone or
// broken lead byte is one byte, and so is 0xFF, as to the system's
// converter.
std::size_t GbkCharacterLength(std::string_view text) {
    return text.size() >= 2 && IsGbkLeadByte(ByteAt(text, 0)) && IsGbkTrailByte(ByteAt(text, 1)) ? 2 : 1;
}

// One conversion between two code sets. Without the system's converter
// (no gconv modules installed) ASCII still passes and the rest becomes '?'.
class CodeSetConverter {
public:
    using CharacterLength = std::size_t (*)(std::string_view);

    CodeSetConverter(const char* to, const char* from, CharacterLength characterLength)
        : FHandle(iconv_open(to, from)), FCharacterLength(characterLength) {}
    ~CodeSetConverter() {
        if (Valid()) iconv_close(FHandle);
    }
    CodeSetConverter(const CodeSetConverter&) = delete;
    CodeSetConverter& operator=(const CodeSetConverter&) = delete;

    // ASCII reads the same in both code sets and makes up most texts: it is
    // copied, and only the stretches of other characters go through the
    // converter.
    std::string Convert(std::string_view text) {
        std::string out;
        out.reserve(text.size() * 2);
        while (!text.empty()) {
            const std::size_t ascii = AsciiLength(text);
            out.append(text.data(), ascii);
            text.remove_prefix(ascii);
            const std::size_t other = OtherLength(text);
            ConvertStretch(text.substr(0, other), out);
            text.remove_prefix(other);
        }
        return out;
    }

private:
    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // Eight bytes at a time while whole words are left.
    static std::size_t AsciiLength(std::string_view text) {
        constexpr std::uint64_t kHighBits = 0x8080808080808080U;
        std::size_t i = 0;
        for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) != 0) break;
        }
        while (i < text.size() && ByteAt(text, i) < 0x80) ++i;
        return i;
    }

    // The bytes of the whole characters up to the next ASCII character; a
    // double-byte character whose second byte lies in the ASCII range is
    // one of them.
    std::size_t OtherLength(std::string_view text) const {
        std::size_t i = 0;
        while (i < text.size() && ByteAt(text, i) >= 0x80) i += FCharacterLength(text.substr(i));
        return std::min(i, text.size());
    }

    // A character that cannot be converted becomes the replacement.
    void ConvertStretch(std::string_view text, std::string& out) {
        while (!text.empty()) {
            if (Valid()) text.remove_prefix(ConvertRun(text, out));
            if (text.empty()) break;
            out.push_back(kReplacement);
            text.remove_prefix(FCharacterLength(text));
        }
    }

    // Converts as much of text as it can; returns the bytes taken. Stops at
    // a character that cannot be converted.
    std::size_t ConvertRun(std::string_view text, std::string& out) {
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[256];
        for (;;) {
            char* next = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(FHandle, &in, &inLeft, &next, &outLeft);
            out.append(buffer, static_cast<std::size_t>(next - buffer));
            if (result != static_cast<std::size_t>(-1) || errno != E2BIG) break;
        }
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return text.size() - inLeft;
    }

    iconv_t FHandle;
    CharacterLength FCharacterLength;
};

}  // namespace

// Opening a converter loads the system's conversion module, which costs far
// more than converting a name, so each thread opens each direction once. A
// converter is back in its initial state after every run.
std::string ToAnsi(std::string_view utf8) {
    thread_local CodeSetConverter converter(kAnsiCodeSet, kUtf8CodeSet, Utf8CharacterLength);
    return converter.Convert(utf8);
}

std::string FromAnsi(std::string_view ansi) {
    thread_local CodeSetConverter converter(kUtf8CodeSet, kAnsiCodeSet, GbkCharacterLength);
    return converter.Convert(ansi);
}

// A byte that can be no lead byte ends a character, being one by itself or
// the trail of the one before. Every lead byte can be a trail too, so the
// lead bytes after the last such byte pair up from it, and an odd one out
// at the end waits for the byte after it. Found from the end: the start of
// the bytes need not be read.
std::size_t AnsiSeam(std::string_view ansi) {
    std::size_t leads = 0;
    while (leads < ansi.size() && IsGbkLeadByte(ByteAt(ansi, ansi.size() - 1 - leads))) ++leads;
    return ansi.size() - leads % 2;
}

std::string ToDeviceName(std::string_view utf8, std::size_t width) {
    const std::string ansi = ToAnsi(utf8);
    std::size_t end = 0;
    while (end < ansi.size()) {
        const std::size_t length = IsGbkLeadByte(ByteAt(ansi, end)) ? 2 : 1;
        if (end + length > width) break;
        end += length;
    }
    std::string name = ansi.substr(0, end);
    name.resize(width, ' ');
    return name;
}

}  // namespace qv8
