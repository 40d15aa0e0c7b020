/*
 * Turns HID status codes into messages and exceptions. HidErrorString does the sorting: a status
 * of the HID facility with a warning or error severity gets a text, anything else an empty string.
 * HidError throws when that text isn't empty, and HidCheck hands it whatever isn't success.
 */
#include "links/hid/HidErrors.h"

#include <cstdio>

namespace qv8 {
namespace {

constexpr HidStatus kFacilityMask = 0x00FF0000;
constexpr HidStatus kHidFacility = 0x00110000;
constexpr HidStatus kSeverityMask = 0xC0000000;

const char* KnownMessage(HidStatus status) {
    switch (status) {
    case 0x80110001: return "device not plugged in";
    case 0xC0110001: return "invalid preparsed data";
    case 0xC0110002: return "invalid report type";
    case 0xC0110003: return "invalid report length";
    case 0xC0110004: return "usage not found";
    case 0xC0110005: return "value out of range";
    case 0xC0110006: return "bad logical or physical values";
    case 0xC0110007: return "buffer too small";
    case 0xC0110008: return "internal error";
    case 0xC0110009: return "8042 key translation impossible";
    case 0xC011000A: return "incompatible report ID";
    case 0xC011000B: return "not a value array";
    case 0xC011000C: return "is a value array";
    case 0xC011000D: return "data index not found";
    case 0xC011000E: return "data index out of range";
    case 0xC011000F: return "button not pressed";
    case 0xC0110010: return "report does not exist";
    case 0xC0110020: return "not implemented";
    default: return nullptr;
    }
}

}  // namespace

std::string HidErrorString(HidStatus status) {
    // 0xC0110004 masks to facility 0x00110000 and severity 0xC0000000, so it gets a text; with
    // both severity bits clear, as in 0x00110000, the result is empty.
    if ((status & kFacilityMask) != kHidFacility || (status & kSeverityMask) == 0) return {};
    if (const char* message = KnownMessage(status)) return std::string("HID Error: ") + message;
    char text[40];
    std::snprintf(text, sizeof text, "unknown HID error %x", status);
    return std::string("HID Error: ") + text;
}

HidStatus HidError(HidStatus status) {
    const std::string text = HidErrorString(status);
    if (!text.empty()) throw EHidClientError(text);
    return status;
}

// A status that is neither success nor named by HidErrorString comes back to the caller, so a
// normal return doesn't prove success.
HidStatus HidCheck(HidStatus status) {
    if (status != HIDP_STATUS_SUCCESS) HidError(status);
    return status;
}

}  // namespace qv8
