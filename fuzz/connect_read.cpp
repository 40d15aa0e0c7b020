// The whole connect and read sequence against a device whose replies are
// fuzzed: any code, length, page or slot number and order, with the reply
// time-outs fired by the harness. Checks that
// - every reply or time-out makes the editor send at most one request, and a
//   device that answers every request with the same reply cannot keep the
//   editor asking (the exchange stops within a few tries);
// - the parameter image changes only when the last page of a read arrives
//   well-formed, after well-formed pages 0 to 7 since the read asked for
//   page 0 (the preset name, which the name replies set, aside).
//
// Input: byte 0 picks the transport (serial, USB, network); then records of
// a command code byte, a length byte and that many payload bytes. A record
// with code 0 is the link reporting that a request went unanswered.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "links/LinkOwner.h"
#include "protocol/Commands.h"
#include "protocol/ImageLayout.h"
#include "protocol/ReplyShape.h"
#include "support/DeviceSideHarness.h"

namespace {

using namespace qv8;
using namespace qv8::fuzz;

constexpr std::uint8_t kTimeOutRecord = 0;
constexpr int kEchoRounds = 64;

bool SameSettings(const Image& a, const Image& b) {
    // Bytes 1 to 7 hold the name of the current settings.
    return a[0] == b[0] && std::equal(a.begin() + 1 + kNameLength, a.end(), b.begin() + 1 + kNameLength);
}

class ConnectRun {
public:
    explicit ConnectRun(TransportKind kind) : FKind(kind) {
        FSide.host.transport = kind;
        FSide.sink.onRequest = [this](const LCmd& cmd) {
            ++FOutstanding;
            if (cmd.Command() == Code::ReadPage && !cmd.Payload().empty() && cmd.Payload()[0] == 0) FPagesSeen.fill(false);
        };
        StartTry();
    }

    void Reply(std::uint8_t code, std::span<const std::uint8_t> payload) {
        if (FOutstanding > 0) --FOutstanding;
        const Image before = FSide.model.GetImage();
        const std::size_t requestsBefore = FSide.sink.requests;
        FSide.dispatcher.OnFrame(DeviceFrame(code, payload));
        Check(FSide.sink.requests <= requestsBefore + 1);
        const bool wellFormedPage = code == Code::SelectSlot && IsWellFormedReply(code, payload);
        if (!SameSettings(before, FSide.model.GetImage())) {
            Check(wellFormedPage && payload[0] == kLastPage);
            Check(std::all_of(FPagesSeen.begin(), FPagesSeen.begin() + kLastPage, [](bool seen) { return seen; }));
        }
        if (wellFormedPage) FPagesSeen[payload[0]] = true;
        // A failed read drops the link and leaves the search to the user.
        if (FSide.host.failed) Drop();
    }

    // The link's no-answer report: the try ends or the link drops as the
    // main window does it, and the search tries again.
    void TimeOut() {
        FOutstanding = 0;
        const LinkLossResponse response = FSide.connect.OnLinkError(LinkErrorCode::NoAnswer);
        if (!response.endTry && !response.dropLink) return;
        Drop();
        StartTry();
    }

    // A device that answers every request with the same reply.
    void Echo(std::uint8_t code, std::span<const std::uint8_t> payload) {
        int rounds = 0;
        while (FOutstanding > 0) {
            Check(++rounds <= kEchoRounds);
            Reply(code, payload);
        }
    }

private:
    void StartTry() {
        FSide.connect.StartSearch();
        FSide.connect.BeginTry(FKind);
        FSide.connect.TryOpened(FKind);
    }
    void Drop() {
        FSide.host.failed = false;
        FSide.connect.OnDisconnected();
        FOutstanding = 0;
    }

    TransportKind FKind;
    DeviceSide FSide;
    std::size_t FOutstanding = 0;
    std::array<bool, kPageCount> FPagesSeen{};
};

TransportKind KindOf(std::uint8_t byte) {
    switch (byte % 3) {
        case 0: return TransportKind::Serial;
        case 1: return TransportKind::Usb;
        default: return TransportKind::Network;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ConnectRun run(KindOf(data[0]));
    std::uint8_t lastCode = kTimeOutRecord;
    std::span<const std::uint8_t> lastPayload;
    ForEachRecord(std::span<const std::uint8_t>(data + 1, size - 1), [&](std::uint8_t code, std::span<const std::uint8_t> payload) {
        if (code == kTimeOutRecord) {
            run.TimeOut();
            return;
        }
        run.Reply(code, payload);
        lastCode = code;
        lastPayload = payload;
    });
    if (lastCode != kTimeOutRecord) run.Echo(lastCode, lastPayload);
    return 0;
}
