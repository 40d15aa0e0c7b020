/*
 * Turns the command line into a SimOptions value and applies that value to a device. The parser
 * walks the arguments once; flags with a value pull the next argument, convert it with the strict
 * helpers above the class and either set a field or append a fault. The first mistake ends the
 * parse with a message and no options. Faults keep the order of the command line up to their
 * injection into the device.
 */
#include "SimOptions.h"

#include <charconv>
#include <chrono>
#include <limits>

namespace qv8::sim {

namespace {

constexpr std::string_view kUsage =
    "usage: qv8-sim (--tcp HOST:PORT | --pty) [options]\n"
    "  --tcp HOST:PORT      listen on HOST:PORT (port 0: any free port); prints 'tcp HOST:PORT'\n"
    "  --pty                serve a raw pseudo-terminal; prints 'pty PATH'\n"
    "  --log FILE           log received frames to FILE (default: standard error)\n"
    "  --locked PASSWORD    the device is locked with this password (up to 4 characters)\n"
    "  --identity TEXT      answer the identification with TEXT instead of 'QV-8 V010'\n"
    "  --drop N             drop the next N replies\n"
    "  --drop-code CODE     drop every reply to command CODE\n"
    "  --delay MS           delay every reply by MS milliseconds\n"
    "  --delay-code CODE:MS delay every reply to command CODE by MS milliseconds\n"
    "  --garbage HEX        write these bytes (hex, e.g. 55aa) before every reply\n"
    "  --bad-check          spoil the check byte of every reply\n"
    "  --sender ADDR        send every reply from address ADDR instead of 1\n"
    "  --short CODE:LEN     cut the payload of replies to command CODE to LEN bytes\n"
    "  --page N             page replies (36, 37, 40) carry page number N\n"
    "  --split SIZES        write every reply in chunks of these sizes (e.g. 3,4), the rest last\n"
    "  --split-gap MS       wait MS milliseconds between the chunks of a split reply\n"
    "  --hang-up-on CODE    close the link instead of answering the next command CODE\n"
    "  --refuse-code CODE   refuse every command CODE: answer 2 and carry nothing out\n"
    "  --help               show this text\n";

// Accepts plain decimal digits only: an empty text, a sign, a trailing character or a number above
// the target type's maximum fails and leaves value untouched. For a std::uint8_t, 255 passes and
// 256 fails, so the narrowing cast below cannot lose bits.
template <typename T>
bool ParseNumber(std::string_view text, T& value, T max = std::numeric_limits<T>::max()) {
    unsigned long long parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed > max) return false;
    value = static_cast<T>(parsed);
    return true;
}

// "A:B" into its two numbers.
template <typename A, typename B>
bool ParsePair(std::string_view text, A& a, B& b) {
    // Splits at the first colon; a second one would stay in the right part and make its number
    // fail. "36:5" gives 36 and 5.
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && ParseNumber(text.substr(0, colon), a) &&
           ParseNumber(text.substr(colon + 1), b);
}

bool ParseHex(std::string_view text, Bytes& bytes) {
    // Two digits make one byte, so an odd count cannot be complete.
    if (text.empty() || text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t b = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, b, 16);
        // The end is checked too, because from_chars stops quietly at the first bad character:
        // "5g" would otherwise pass as 5.
        if (ec != std::errc() || end != text.data() + i + 2) return false;
        bytes.push_back(b);
    }
    return true;
}

bool ParseSizes(std::string_view text, std::vector<std::size_t>& sizes) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::size_t size = 0;
        // Without a comma, find returns npos and substr takes the whole rest, which is how the
        // last size is read. "3,4" gives 3, then 4. A size of 0 is refused, since such a chunk
        // would carry nothing.
        if (!ParseNumber(text.substr(0, comma), size) || size == 0) return false;
        sizes.push_back(size);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return !sizes.empty();
}

// HOST:PORT, HOST possibly in brackets (an IPv6 address).
bool ParseHostPort(std::string_view text, std::string& host, std::uint16_t& port) {
    // The last colon separates the port, because an IPv6 host contains colons itself.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || !ParseNumber(text.substr(colon + 1), port)) return false;
    std::string_view h = text.substr(0, colon);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    host = std::string(h);
    // Checked after the brackets are gone, so "[]" is refused as well.
    return !host.empty();
}

// The state of one parse. FIndex is shared: Value moves it past the argument it takes, so the loop
// in Parse does not see that argument as a flag. The arguments and the error string are only
// referenced and must outlive the parser.
class Parser {
public:
    Parser(std::span<const std::string_view> args, std::string& error) : FArgs(args), FError(error) {}

    std::optional<SimOptions> Parse() {
        bool transportGiven = false;
        for (FIndex = 0; FIndex < FArgs.size(); ++FIndex) {
            const std::string_view flag = FArgs[FIndex];
            if (flag == "--help") {
                // Help ends the parse at once, so it needs no transport and later arguments are
                // not looked at.
                FOptions.help = true;
                return FOptions;
            }
            if (flag == "--tcp" || flag == "--pty") {
                // Giving the same transport flag twice is refused as well.
                if (transportGiven) return Fail("give one of --tcp and --pty");
                transportGiven = true;
            }
            if (!ParseFlag(flag)) return std::nullopt;
        }
        if (!transportGiven) return Fail("give --tcp HOST:PORT or --pty");
        // The gap is filled in only after the last argument, so --split-gap works before or after
        // --split and holds for each split fault.
        for (SimFault& fault : FOptions.faults) {
            if (fault.kind == SimFaultKind::Split) fault.gap = FSplitGap;
        }
        return FOptions;
    }

private:
    // Returns nullopt so that Parse can set the message and leave in one statement.
    std::nullopt_t Fail(std::string message) {
        FError = std::move(message);
        return std::nullopt;
    }
    // The result is false in every case, which lets ParseFlag use it as the right side of an "or".
    bool Bad(std::string_view flag) {
        FError = "bad or missing value for " + std::string(flag);
        return false;
    }
    // The value after the flag, or nothing when it is missing.
    std::optional<std::string_view> Value() {
        if (FIndex + 1 >= FArgs.size()) return std::nullopt;
        return FArgs[++FIndex];
    }
    void Every(SimFault fault) { FOptions.faults.push_back(fault.Always()); }

    bool ParseFlag(std::string_view flag) {
        if (flag == "--pty") {
            FOptions.transport = SimOptions::Transport::Pty;
            return true;
        }
        if (flag == "--bad-check") {
            Every(SimFault::WrongCheck());
            return true;
        }
        // Tested before a value is taken, so a misspelled flag is reported as unknown and not as
        // lacking a value.
        if (!TakesValue(flag)) {
            FError = "unknown option " + std::string(flag);
            return false;
        }
        const std::optional<std::string_view> value = Value();
        if (!value) return Bad(flag);
        return ParseValueFlag(flag, *value) || Bad(flag);
    }

    // A new flag with a value needs an entry here and a branch in ParseValueFlag. Without the
    // entry it is an unknown option; without the branch each value for it is reported as bad.
    static bool TakesValue(std::string_view flag) {
        static constexpr std::string_view kValueFlags[] = {
            "--tcp",   "--log",    "--locked", "--identity", "--drop",  "--drop-code",  "--delay",
            "--delay-code", "--garbage", "--sender", "--short", "--page", "--split", "--split-gap",
            "--hang-up-on", "--refuse-code"};
        for (std::string_view f : kValueFlags) {
            if (f == flag) return true;
        }
        return false;
    }

    // Returns false for a bad value and leaves the message to ParseFlag. A field may already be
    // set by then, which does no harm because Parse then returns no options at all.
    bool ParseValueFlag(std::string_view flag, std::string_view value) {
        using std::chrono::milliseconds;
        std::uint8_t code = 0;
        std::uint32_t number = 0;
        if (flag == "--tcp") {
            FOptions.transport = SimOptions::Transport::Tcp;
            return ParseHostPort(value, FOptions.host, FOptions.port);
        }
        if (flag == "--log") {
            FOptions.logFile = std::string(value);
            return !value.empty();
        }
        if (flag == "--locked") {
            FOptions.password = std::string(value);
            // The size is limited here because Lock in the responder would cut a longer password
            // without a word.
            return !value.empty() && value.size() <= kPasswordSize;
        }
        if (flag == "--identity") {
            FOptions.identity = std::string(value);
            return true;
        }
        if (flag == "--drop") {
            if (!ParseNumber(value, number) || number == 0) return false;
            // Limited to a number of replies, unlike the faults that go through Every.
            FOptions.faults.push_back(SimFault::Drop().Times(static_cast<int>(number)));
            return true;
        }
        if (flag == "--drop-code") {
            if (!ParseNumber(value, code)) return false;
            Every(SimFault::Drop().ForCommand(code));
            return true;
        }
        if (flag == "--delay") {
            if (!ParseNumber(value, number)) return false;
            Every(SimFault::Delay(milliseconds(number)));
            return true;
        }
        if (flag == "--delay-code") {
            if (!ParsePair(value, code, number)) return false;
            Every(SimFault::Delay(milliseconds(number)).ForCommand(code));
            return true;
        }
        if (flag == "--garbage") {
            Bytes bytes;
            if (!ParseHex(value, bytes)) return false;
            Every(SimFault::Garbage(std::move(bytes)));
            return true;
        }
        if (flag == "--sender") {
            if (!ParseNumber(value, code)) return false;
            Every(SimFault::OtherSender(code));
            return true;
        }
        if (flag == "--short") {
            if (!ParsePair(value, code, number)) return false;
            // "36:5" cuts the payload of replies to command 36 down to 5 bytes.
            Every(SimFault::ShortPayload(number).ForCommand(code));
            return true;
        }
        if (flag == "--page") {
            if (!ParseNumber(value, code)) return false;
            Every(SimFault::PageNumber(code));
            return true;
        }
        if (flag == "--split") {
            std::vector<std::size_t> sizes;
            if (!ParseSizes(value, sizes)) return false;
            Every(SimFault::Split(std::move(sizes)));
            return true;
        }
        if (flag == "--split-gap") {
            if (!ParseNumber(value, number)) return false;
            // Only remembered here; Parse writes it into the split faults at the end.
            FSplitGap = milliseconds(number);
            return true;
        }
        if (flag == "--refuse-code") {
            if (!ParseNumber(value, code)) return false;
            Every(SimFault::Refuse().ForCommand(code));
            return true;
        }
        if (flag == "--hang-up-on") {
            if (!ParseNumber(value, code)) return false;
            // Added without Every, because the hang-up is meant for the next such command and not
            // for each one.
            FOptions.faults.push_back(SimFault::HangUp().ForCommand(code));
            return true;
        }
        return false;
    }

    std::span<const std::string_view> FArgs;
    std::string& FError;
    std::size_t FIndex = 0;
    SimOptions FOptions;
    std::chrono::milliseconds FSplitGap{0};
};

}  // namespace

std::optional<SimOptions> ParseSimOptions(std::span<const std::string_view> args, std::string& error) {
    return Parser(args, error).Parse();
}

// An option that was not given leaves the device's own state alone, so a missing identity keeps
// the default one. The faults are injected in command-line order.
void ApplySimOptions(const SimOptions& options, SimDevice& device) {
    if (options.password) device.Lock(*options.password);
    if (options.identity) device.SetIdentity(*options.identity);
    for (const SimFault& fault : options.faults) device.Inject(fault);
}

std::string_view SimUsage() { return kUsage; }

}  // namespace qv8::sim
