#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SimDevice.h"
#include "SimFaults.h"

namespace qv8::sim {

// The command line of qv8-sim.
struct SimOptions {
    enum class Transport { Tcp, Pty };

    Transport transport = Transport::Tcp;
    std::string host;
    std::uint16_t port = 0;
    std::string logFile;  // empty: standard error
    std::optional<std::string> password;
    std::optional<std::string> identity;
    std::vector<SimFault> faults;
    bool help = false;
};

// Parses the arguments after the program name. On a mistake returns nothing
// and says why in error.
std::optional<SimOptions> ParseSimOptions(std::span<const std::string_view> args, std::string& error);

// Locks the device, sets its identity and injects the faults.
void ApplySimOptions(const SimOptions& options, SimDevice& device);

std::string_view SimUsage();

}  // namespace qv8::sim
