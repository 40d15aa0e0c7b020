#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/LCmd.h"

namespace qv8 {

// Each transport object gets an identity of its own, never reused in a run,
// so its owner can tell which transport a frame or an error came from.
using LinkId = std::uint64_t;

// Codes of a link error.
namespace LinkErrorCode {
inline constexpr int NoAnswer = 0;    // the pending frame went unanswered through its resends; arg: its receiver byte
inline constexpr int PortError = 1;   // the serial port failed or hung up; the worker ends; arg: byte 2 of the pending frame
inline constexpr int WaitFailed = 6;  // waiting for the worker's events failed; the worker ends; arg: the receiver byte
// Knowingly, a failed wait reports 6 on USB and the network as on the serial
// link (the classic ones ended their worker without a word, leaving a link
// that looked open and answered nothing), and there is
// no code 5 ("the worker did not stop"): a close joins its worker without a
// time limit, because the worker uses the transport's members and must not
// outlive it; every wait of a worker ends at the stop event.
}  // namespace LinkErrorCode

struct LinkError {
    LinkId link = 0;
    int code = 0;
    int arg = 0;
};

// What a transport needs of its owner (the main window; tests use a recorder).
class LinkOwner {
public:
    virtual ~LinkOwner() = default;

    // A complete received frame, called on the GUI thread while the worker
    // waits; the bytes are valid only during the call. The round trip is in
    // ms since the last frame was written, at most 0xFFFFFFFF.
    virtual void OnLinkFrame(LinkId link, const Bytes& frame, std::uint32_t roundTripMs) = 0;
    // A link error, posted to the GUI thread. Never called once the transport
    // that raised it has been deleted.
    virtual void OnLinkError(const LinkError& error) = 0;

    // The raw writes of the USB and network transports, called on their
    // worker threads (a HID output report, a socket send).
    virtual void UsbWriteReport(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void NetWrite(const std::uint8_t* bytes, std::size_t length) = 0;

    // Trace of the serial transport: a frame given to it (GUI thread, or the
    // worker for a queued frame) and a frame received (worker thread).
    virtual void TraceComWrite(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void TraceComRead(const std::uint8_t* bytes, std::size_t length) = 0;
};

}  // namespace qv8
