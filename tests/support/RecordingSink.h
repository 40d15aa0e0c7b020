#pragma once

#include <cstdint>
#include <vector>

#include "protocol/CommandSink.h"

namespace qv8::test {

// A command as the main window's send operation received it.
struct SentCommand {
    std::uint8_t address = 0;
    std::uint8_t code = 0;
    Bytes payload;
    std::uint8_t noMerge = 0;
    bool viaMute = false;  // arrived through SendMute rather than SendCommand

    bool operator==(const SentCommand&) const = default;
};

// Stands in for the main window: keeps every command sent, in order.
class RecordingSink : public CommandSink {
public:
    bool noSend = false;
    std::uint8_t deviceId = 1;
    std::vector<SentCommand> sent;

    bool NoSend() const override { return noSend; }
    std::uint8_t DeviceId() const override { return deviceId; }
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        Record(cmd, noMerge, framed, false);
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        Record(cmd, noMerge, framed, true);
    }

    // Codes of the commands sent, in order.
    std::vector<std::uint8_t> Codes() const {
        std::vector<std::uint8_t> codes;
        for (const auto& c : sent) codes.push_back(c.code);
        return codes;
    }
    void Clear() { sent.clear(); }

    std::uint8_t lastFramed = kFramed;

private:
    void Record(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed, bool viaMute) {
        lastFramed = framed;
        sent.push_back({cmd.Address(), cmd.Command(), cmd.Payload(), noMerge, viaMute});
    }
};

}  // namespace qv8::test
