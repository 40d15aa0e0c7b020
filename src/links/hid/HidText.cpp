/*
 * Converts USB string text between UTF-16 and UTF-8, names language ids and tells a serial number
 * from an echoed language list. Both converters work one code point at a time and replace
 * malformed input with U+FFFD instead of failing, so they return a text for whatever a device
 * sends. The functions share no state; the two constant tables serve the language lookup alone.
 */
#include "links/hid/HidText.h"

#include <cstdio>

namespace qv8 {
namespace {

// Picks the shortest form by value and spreads the bits over 6-bit continuation bytes: U+20AC
// takes the third branch and becomes E2 82 AC. Callers must have removed surrogates, since nothing
// here filters them.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct Language {
    std::uint16_t id;
    const char* name;
};

// Primary languages (the low ten bits of a language id) and the common
// sublanguages that USB devices report.
constexpr Language kLanguages[] = {
    {0x0409, "English (United States)"}, {0x0809, "English (United Kingdom)"},
    {0x0804, "Chinese (Simplified)"},    {0x0404, "Chinese (Traditional)"},
    {0x0C04, "Chinese (Hong Kong)"},     {0x0411, "Japanese"},
    {0x0412, "Korean"},                  {0x0407, "German"},
    {0x040C, "French"},                  {0x0410, "Italian"},
    {0x0C0A, "Spanish"},                 {0x0416, "Portuguese (Brazil)"},
    {0x0816, "Portuguese (Portugal)"},   {0x0419, "Russian"},
    {0x0413, "Dutch"},                   {0x041D, "Swedish"},
    {0x0415, "Polish"},                  {0x041F, "Turkish"},
};

// Second choice, searched by the low ten bits alone: 0x0C09 is not in the full table, but 0x0C09 &
// 0x3FF is 0x09, so it reads "English".
constexpr Language kPrimaryLanguages[] = {
    {0x09, "English"}, {0x04, "Chinese"}, {0x11, "Japanese"}, {0x12, "Korean"},  {0x07, "German"},
    {0x0C, "French"},  {0x10, "Italian"}, {0x0A, "Spanish"},  {0x16, "Portuguese"}, {0x19, "Russian"},
    {0x13, "Dutch"},   {0x1D, "Swedish"}, {0x15, "Polish"},   {0x1F, "Turkish"},
};

}  // namespace

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A length of 0 marks a byte that cannot start a sequence, such as a stray continuation
        // byte 0x80 to 0xBF.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

std::string LanguageName(std::uint16_t languageId) {
    for (const Language& language : kLanguages)
        if (language.id == languageId) return language.name;
    for (const Language& language : kPrimaryLanguages)
        if (language.id == (languageId & 0x3FF)) return language.name;
    char text[32];
    std::snprintf(text, sizeof text, "unknown Locale ID $%.4x", static_cast<unsigned>(languageId));
    return text;
}

bool SerialDiffersFromLanguageIds(const std::u16string& serial, const std::u16string& languageIds) {
    for (std::size_t i = 0; i < languageIds.size(); ++i) {
        // A serial shorter than the list is padded with zeros, so it counts as different once the
        // list has a non-zero unit there. Units of the serial past the list's end are not
        // compared.
        const char16_t c = i < serial.size() ? serial[i] : u'\0';
        if (c != languageIds[i]) return true;
    }
    return false;
}

}  // namespace qv8
