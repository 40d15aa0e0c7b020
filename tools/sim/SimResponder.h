#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "SimFrame.h"
#include "SimSettingBlock.h"

namespace qv8::sim {

inline constexpr int kFactorySlot = 0;             // F01, as the recall names it
inline constexpr int kUserSlotCount = 16;
inline constexpr int kSlotCount = 17;              // the user slots and slot 17
inline constexpr std::size_t kPageSize = 50;
inline constexpr std::size_t kPageCount = 9;
inline constexpr std::size_t kLastPageSize = 16;
// What a slot holds and its nine pages carry: a used marker, then the block.
inline constexpr std::size_t kSlotDataSize = 1 + kBlockSize;
inline constexpr std::uint8_t kSlotUsed = 0xFF;
inline constexpr std::size_t kSystemBlockSize = 22;
inline constexpr std::size_t kMeterCount = 8;
inline constexpr std::size_t kPasswordSize = 4;

using SlotData = std::array<std::uint8_t, kSlotDataSize>;
using SystemBlock = std::array<std::uint8_t, kSystemBlockSize>;
using MeterLevels = std::array<std::uint32_t, kMeterCount>;

// Reply codes with no data of their own.
namespace ReplyCode {
inline constexpr std::uint8_t Ack = 1;       // drives the editor's step sequences
inline constexpr std::uint8_t Done = 2;      // taken, nothing to report; the editor ignores it
inline constexpr std::uint8_t CompLamps = 65;
inline constexpr std::uint8_t InputColours = 66;
}  // namespace ReplyCode

inline constexpr std::string_view kIdentity = "QV-8 V010";

enum class SimOutcome {
    Answered,      // understood and carried out
    Rejected,      // unknown code, short payload or value out of range: answered with code 2, no effect
    NotAddressed,  // for another receiver: not answered
};

struct SimReply {
    std::uint8_t command = 0;
    Bytes payload;
};

struct SimAnswer {
    SimOutcome outcome = SimOutcome::Answered;
    std::optional<SimReply> reply;
};

// The device itself: its setting block, slots, system block, lock and
// meters, and the one reply it gives to each command. No threads, no time,
// no faults: those are the SimDevice's.
class SimResponder {
public:
    SimResponder();

    SimAnswer Answer(const SimFrame& request);
    // Whether the device takes the frame (sent to it, its module or everyone).
    static bool IsAddressed(const SimFrame& request);
    // The answer to a command the device does not carry out.
    static SimAnswer Refusal(const SimFrame& request);

    // Scripting.
    void SetIdentity(std::string text) { FIdentity = std::move(text); }
    // Locks the device with a password of up to four bytes (shorter ones are
    // padded with zero bytes, as the editor sends them).
    void Lock(std::string_view password);
    void SetMeterLevels(const MeterLevels& levels) { FMeterLevels = levels; }
    void SetCompressorFlags(std::uint8_t flags) { FCompressorFlags = flags; }

    // State.
    const SimSettingBlock& CurrentBlock() const { return FCurrent; }
    // Slot 1 to 17.
    const SlotData& Slot(int slot) const { return FSlots.at(static_cast<std::size_t>(slot - 1)); }
    const SystemBlock& GetSystemBlock() const { return FSystemBlock; }
    std::uint8_t PresetNumber() const { return FPresetNumber; }
    bool IsLocked() const { return FLocked; }

private:
    using Handler = std::optional<SimReply> (SimResponder::*)(std::span<const std::uint8_t>);
    static Handler HandlerFor(std::uint8_t command);

    std::optional<SimReply> Scan(std::span<const std::uint8_t>);
    std::optional<SimReply> Identify(std::span<const std::uint8_t>);
    std::optional<SimReply> LockStatus(std::span<const std::uint8_t>);
    std::optional<SimReply> SubmitPassword(std::span<const std::uint8_t>);
    std::optional<SimReply> SetLock(std::span<const std::uint8_t>);
    std::optional<SimReply> PresetFlags(std::span<const std::uint8_t>);
    std::optional<SimReply> PresetNumberReply(std::span<const std::uint8_t>);
    std::optional<SimReply> ModuleAddress(std::span<const std::uint8_t>);
    std::optional<SimReply> ChangeModuleAddress(std::span<const std::uint8_t>);
    std::optional<SimReply> SlotName(std::span<const std::uint8_t>);
    std::optional<SimReply> CurrentPage(std::span<const std::uint8_t>);
    std::optional<SimReply> SelectSlot(std::span<const std::uint8_t>);
    std::optional<SimReply> SlotPage(std::span<const std::uint8_t>);
    std::optional<SimReply> DownloadPage(std::span<const std::uint8_t>);
    std::optional<SimReply> ReadSystemBlock(std::span<const std::uint8_t>);
    std::optional<SimReply> WriteSystemBlock(std::span<const std::uint8_t>);
    std::optional<SimReply> FactoryReset(std::span<const std::uint8_t>);
    std::optional<SimReply> TakeName(std::span<const std::uint8_t>);
    std::optional<SimReply> StoreSlot(std::span<const std::uint8_t>);
    std::optional<SimReply> RecallSlot(std::span<const std::uint8_t>);
    std::optional<SimReply> SetWorkingStatus(std::span<const std::uint8_t>);
    std::optional<SimReply> Meters(std::span<const std::uint8_t>);
    std::optional<SimReply> TestSignal(std::span<const std::uint8_t>);
    std::optional<SimReply> Gate(std::span<const std::uint8_t>);
    std::optional<SimReply> LinkControl(std::span<const std::uint8_t>);

    SlotData CurrentSlotData() const;
    SlotData& SlotAt(int slot) { return FSlots.at(static_cast<std::size_t>(slot - 1)); }
    static std::optional<SimReply> PageReply(std::uint8_t code, const SlotData& data, std::uint8_t page);

    std::uint8_t FCommand = 0;  // the command being answered
    SimSettingBlock FCurrent;
    std::array<SlotData, kSlotCount> FSlots{};
    SystemBlock FSystemBlock{};
    std::uint8_t FPresetNumber = 0;  // 0 factory, 1 to 16 the slot the settings came from
    int FSelectedSlot = 1;
    std::string FIdentity{kIdentity};
    bool FLocked = false;
    std::array<std::uint8_t, kPasswordSize> FPassword{};
    std::array<std::uint8_t, 4> FModuleAddress{192, 168, 2, 1};
    MeterLevels FMeterLevels{};
    std::uint8_t FCompressorFlags = 0;
};

}  // namespace qv8::sim
