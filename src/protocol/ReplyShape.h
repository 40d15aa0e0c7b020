#pragma once

#include <cstdint>
#include <span>

namespace qv8 {

// Whether a reply's payload has the length its command carries. The device
// or anything pretending to be it decides what arrives; a reply that is
// short or oversized is refused as a whole and never stored, because a
// short page would otherwise fill the model with zeros that the window then
// shows as the device's settings.
//
// Page replies (36 and 40) carry the page number and exactly that page's
// data, so their page byte must name a page that exists. Replies whose
// payload is not read (the acknowledgement, the scan answer) and the
// identification text take any length; the lock status carries at least six
// bytes, the device's own part before the lock flag being of no fixed size.
// Codes the dispatch ignores take any length too.
bool IsWellFormedReply(std::uint8_t code, std::span<const std::uint8_t> payload);

}  // namespace qv8
