/*
 * Plays the device's side of the protocol: it takes one decoded request, changes the simulated
 * memory and produces the reply. Answer checks the address, looks up a handler by command number
 * and falls back to the setting block's edit commands when there is none. A handler that returns
 * nothing has found the payload unacceptable, and Answer turns that into a refusal. The handlers
 * share the current settings, the stored slots, the selected slot and the preset number, so the
 * result of one command depends on those before it.
 */
#include "SimResponder.h"

#include <algorithm>

namespace qv8::sim {

namespace {

// A slot is one flag byte followed by the bytes of a setting block. An unused slot still holds
// complete factory settings behind its flag, so reading or recalling it yields valid data.
SlotData FactorySlot() {
    SlotData slot{};
    slot[0] = 0x00;  // not used
    const BlockBytes& block = SimSettingBlock::Factory().Bytes();
    std::copy(block.begin(), block.end(), slot.begin() + 1);
    return slot;
}

// Every page but the last is full, which is why a page always starts at page * kPageSize.
std::size_t PageLength(std::size_t page) { return page + 1 < kPageCount ? kPageSize : kLastPageSize; }

// The range also spans commands with handlers of their own, such as 44 and 64; Answer looks for a
// handler first, so those do not get here.
bool IsEditCommand(std::uint8_t command) { return command >= 43 && command <= 105; }

}  // namespace

SimResponder::SimResponder() : FCurrent(SimSettingBlock::Factory()) { FSlots.fill(FactorySlot()); }

// Null means that no handler exists, not that the command is refused: Answer still tries it as an
// edit command.
SimResponder::Handler SimResponder::HandlerFor(std::uint8_t command) {
    switch (command) {
        case 4:    // MCU reset
        case 15:   // polling
        case 17:   // release
        case 18: return &SimResponder::LinkControl;  // keep-alive
        case 16: return &SimResponder::Scan;
        case 20: return &SimResponder::PresetNumberReply;
        case 25: return &SimResponder::ReadSystemBlock;
        case 26: return &SimResponder::WriteSystemBlock;
        case 32: return &SimResponder::RecallSlot;
        case 33: return &SimResponder::StoreSlot;
        case 34: return &SimResponder::PresetFlags;
        case 35: return &SimResponder::FactoryReset;
        case 36: return &SimResponder::SelectSlot;
        case 37: return &SimResponder::DownloadPage;
        case 38: return &SimResponder::TakeName;
        case 39: return &SimResponder::CurrentPage;
        case 40: return &SimResponder::SlotPage;
        case 41: return &SimResponder::SlotName;
        case 44: return &SimResponder::LockStatus;
        case 45: return &SimResponder::SubmitPassword;
        case 47: return &SimResponder::SetLock;
        case 57: return &SimResponder::TestSignal;
        case 64: return &SimResponder::Meters;
        case 82: return &SimResponder::Identify;
        case 85: return &SimResponder::Gate;
        case 106: return &SimResponder::SetWorkingStatus;
        case 176: return &SimResponder::ModuleAddress;
        case 184: return &SimResponder::ChangeModuleAddress;
        default: return nullptr;
    }
}

bool SimResponder::IsAddressed(const SimFrame& request) {
    return request.receiver == kDeviceAddress || request.receiver == kNetworkModuleAddress ||
           request.receiver == kBroadcastAddress;
}

SimAnswer SimResponder::Refusal(const SimFrame& request) {
    // The reply is the same as for a command answered with Done; only the outcome Rejected tells
    // the caller that nothing was carried out.
    return {SimOutcome::Rejected, SimReply{ReplyCode::Done, {request.command}}};
}

SimAnswer SimResponder::Answer(const SimFrame& request) {
    if (!IsAddressed(request)) return {SimOutcome::NotAddressed, std::nullopt};
    // Set before the handler runs, because handlers get only the payload and echo the command from
    // here.
    FCommand = request.command;
    const std::span<const std::uint8_t> payload = request.payload;
    std::optional<SimReply> reply;
    // A command with a handler does not fall through to ApplyEdit, even when its handler returns
    // nothing.
    if (Handler handler = HandlerFor(request.command)) {
        reply = (this->*handler)(payload);
    } else if (IsEditCommand(request.command) && FCurrent.ApplyEdit(request.command, payload)) {
        reply = SimReply{ReplyCode::Done, {request.command}};
    }
    if (reply) return {SimOutcome::Answered, std::move(reply)};
    return Refusal(request);
}

void SimResponder::Lock(std::string_view password) {
    // The zeros pad a short password: "AB" is stored as 'A', 'B', 0, 0. SubmitPassword compares
    // all the bytes, so the padding has to be sent too.
    FPassword.fill(0);
    std::copy_n(password.begin(), std::min(password.size(), kPasswordSize), FPassword.begin());
    FLocked = true;
}

std::optional<SimReply> SimResponder::LinkControl(std::span<const std::uint8_t>) {
    return SimReply{ReplyCode::Done, {FCommand}};
}

std::optional<SimReply> SimResponder::Scan(std::span<const std::uint8_t>) { return SimReply{16, {}}; }

std::optional<SimReply> SimResponder::Identify(std::span<const std::uint8_t>) {
    return SimReply{82, Bytes(FIdentity.begin(), FIdentity.end())};
}

std::optional<SimReply> SimResponder::LockStatus(std::span<const std::uint8_t>) {
    // Byte 5 is the lock flag; the bytes before it carry nothing here.
    return SimReply{44, {0, 0, 0, 0, 0, static_cast<std::uint8_t>(FLocked ? 1 : 0)}};
}

std::optional<SimReply> SimResponder::SubmitPassword(std::span<const std::uint8_t> p) {
    // Type 0 (the operation lock), then the four password bytes.
    if (p.size() < 1 + kPasswordSize || p[0] != 0) return std::nullopt;
    // An unlocked device accepts any password of type 0. A wrong one is still answered, with 0 in
    // the second byte, and the lock stays.
    const bool accepted = !FLocked || std::equal(FPassword.begin(), FPassword.end(), p.begin() + 1);
    if (accepted) FLocked = false;
    return SimReply{45, {0, static_cast<std::uint8_t>(accepted ? 1 : 0)}};
}

std::optional<SimReply> SimResponder::SetLock(std::span<const std::uint8_t> p) {
    // The bytes are taken as they come, without padding, so a shorter payload is refused and the
    // old password stays.
    if (p.size() < kPasswordSize) return std::nullopt;
    std::copy_n(p.begin(), kPasswordSize, FPassword.begin());
    FLocked = true;
    return SimReply{ReplyCode::Done, {FCommand}};
}

std::optional<SimReply> SimResponder::PresetFlags(std::span<const std::uint8_t>) {
    Bytes flags(kUserSlotCount);
    for (int slot = 1; slot <= kUserSlotCount; ++slot) {
        // Slots count from 1 and the reply from 0, so the flag of slot 1 is byte 0.
        flags[static_cast<std::size_t>(slot - 1)] = Slot(slot)[0] == kSlotUsed ? 255 : 0;
    }
    return SimReply{34, std::move(flags)};
}

std::optional<SimReply> SimResponder::PresetNumberReply(std::span<const std::uint8_t>) {
    // Follows StoreSlot, RecallSlot and FactoryReset; SelectSlot does not change it.
    return SimReply{20, {FPresetNumber}};
}

std::optional<SimReply> SimResponder::ModuleAddress(std::span<const std::uint8_t>) {
    return SimReply{176, Bytes(FModuleAddress.begin(), FModuleAddress.end())};
}

std::optional<SimReply> SimResponder::ChangeModuleAddress(std::span<const std::uint8_t> p) {
    if (p.size() < FModuleAddress.size()) return std::nullopt;
    std::copy_n(p.begin(), FModuleAddress.size(), FModuleAddress.begin());
    return SimReply{ReplyCode::Done, {FCommand}};
}

std::optional<SimReply> SimResponder::SlotName(std::span<const std::uint8_t> p) {
    // Slot index 0 for the first user slot; index 16 is slot 17.
    if (p.empty() || p[0] >= kSlotCount) return std::nullopt;
    // The request counts from 0 and Slot from 1. The reply echoes the index as it was sent.
    const SlotData& slot = Slot(p[0] + 1);
    Bytes payload{p[0]};
    // The name is the first part of the setting block, so it starts right after the flag byte.
    payload.insert(payload.end(), slot.begin() + 1, slot.begin() + 1 + kNameSize);
    return SimReply{41, std::move(payload)};
}

// Lays the current settings out like a stored slot, marked as used. StoreSlot and CurrentPage both
// rely on it, so a page of the current settings has the same layout as a page of a slot.
SlotData SimResponder::CurrentSlotData() const {
    SlotData data{};
    data[0] = kSlotUsed;
    std::copy(FCurrent.Bytes().begin(), FCurrent.Bytes().end(), data.begin() + 1);
    return data;
}

// The page number is checked before any position is computed from it, so the copy stays inside the
// slot. The reply carries the page number first, then the page's bytes.
std::optional<SimReply> SimResponder::PageReply(std::uint8_t code, const SlotData& data, std::uint8_t page) {
    if (page >= kPageCount) return std::nullopt;
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(page * kPageSize);
    Bytes payload{page};
    payload.insert(payload.end(), begin, begin + static_cast<std::ptrdiff_t>(PageLength(page)));
    return SimReply{code, std::move(payload)};
}

std::optional<SimReply> SimResponder::CurrentPage(std::span<const std::uint8_t> p) {
    if (p.empty()) return std::nullopt;
    // The reply goes out with code 36 although the request is command 39.
    return PageReply(36, CurrentSlotData(), p[0]);
}

std::optional<SimReply> SimResponder::SelectSlot(std::span<const std::uint8_t> p) {
    if (p.empty() || p[0] < 1 || p[0] > kSlotCount) return std::nullopt;
    // Counts from 1, unlike the indexes in SlotName and DownloadPage. It only decides which slot
    // SlotPage reads; the current settings are not touched.
    FSelectedSlot = p[0];
    return SimReply{ReplyCode::Ack, {FCommand}};
}

std::optional<SimReply> SimResponder::SlotPage(std::span<const std::uint8_t> p) {
    if (p.empty()) return std::nullopt;
    // The request names just the page; the slot is the one chosen by the last SelectSlot.
    return PageReply(40, Slot(FSelectedSlot), p[0]);
}

std::optional<SimReply> SimResponder::DownloadPage(std::span<const std::uint8_t> p) {
    // Page, slot index (0 for slot 1), then exactly the page's data.
    if (p.size() < 2 || p[0] >= kPageCount || p[1] >= kSlotCount) return std::nullopt;
    const std::size_t page = p[0];
    const std::span<const std::uint8_t> data = p.subspan(2);
    // An exact match is required, so a download can neither leave part of a page old nor run into
    // the next one.
    if (data.size() != PageLength(page)) return std::nullopt;
    SlotData& slot = SlotAt(p[1] + 1);
    // Page 0 begins with the flag byte, so downloading it also decides whether PresetFlags reports
    // the slot as used.
    std::copy(data.begin(), data.end(), slot.begin() + static_cast<std::ptrdiff_t>(page * kPageSize));
    return SimReply{37, {p[0]}};
}

std::optional<SimReply> SimResponder::ReadSystemBlock(std::span<const std::uint8_t> p) {
    // Start word, length: the device answers with just those bytes.
    if (p.size() < 3) return std::nullopt;
    // The low byte comes first: 0x10 0x01 means 16 + 256 = 272.
    const std::size_t start = static_cast<std::size_t>(p[0] | (p[1] << 8));
    const std::size_t length = p[2];
    // A range that ends exactly at the end of the block is allowed. The sum is at most 65535 +
    // 255, so it cannot wrap around.
    if (start + length > kSystemBlockSize) return std::nullopt;
    const auto begin = FSystemBlock.begin() + static_cast<std::ptrdiff_t>(start);
    return SimReply{25, Bytes(begin, begin + static_cast<std::ptrdiff_t>(length))};
}

std::optional<SimReply> SimResponder::WriteSystemBlock(std::span<const std::uint8_t> p) {
    // Start word, length, then that many bytes.
    if (p.size() < 3) return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(p[0] | (p[1] << 8));
    const std::size_t length = p[2];
    // Both the target range and the bytes present are checked before the copy, so a refused write
    // changes nothing. Bytes beyond the announced length are ignored.
    if (start + length > kSystemBlockSize || p.size() < 3 + length) return std::nullopt;
    std::copy_n(p.begin() + 3, length, FSystemBlock.begin() + static_cast<std::ptrdiff_t>(start));
    return SimReply{ReplyCode::Ack, {FCommand}};
}

std::optional<SimReply> SimResponder::FactoryReset(std::span<const std::uint8_t>) {
    // The whole memory goes back to the factory state; the lock stays.
    FCurrent = SimSettingBlock::Factory();
    // The selected slot and the module address are left as they are, too.
    FSlots.fill(FactorySlot());
    FSystemBlock.fill(0);
    FPresetNumber = 0;
    return SimReply{ReplyCode::Ack, {FCommand}};
}

std::optional<SimReply> SimResponder::TakeName(std::span<const std::uint8_t> p) {
    // The 7 name bytes; the image bytes the editor sends after them are stale copies and not taken.
    if (p.size() < kNameSize) return std::nullopt;
    FCurrent.SetName(p.first<kNameSize>());
    return SimReply{ReplyCode::Ack, {FCommand}};
}

std::optional<SimReply> SimResponder::StoreSlot(std::span<const std::uint8_t> p) {
    if (p.empty() || p[0] < 1 || p[0] > kUserSlotCount) return std::nullopt;
    // Overwrites the whole slot including its flag, so PresetFlags reports it as used from now on.
    SlotAt(p[0]) = CurrentSlotData();
    FPresetNumber = p[0];
    return SimReply{ReplyCode::Ack, {FCommand}};
}

// Slot 0 is the factory preset F01: the settings the device starts with.
std::optional<SimReply> SimResponder::RecallSlot(std::span<const std::uint8_t> p) {
    if (p.empty() || p[0] > kUserSlotCount) return std::nullopt;
    // The factory preset has no entry in the slots, which count from 1, so it is built afresh and
    // no store can change it.
    if (p[0] == kFactorySlot) {
        FCurrent = SimSettingBlock::Factory();
        FPresetNumber = kFactorySlot;
        return SimReply{ReplyCode::Ack, {FCommand}};
    }
    const SlotData& slot = Slot(p[0]);
    BlockBytes block{};
    // The flag byte is left out and not checked: recalling a slot that was never written gives the
    // factory settings that FactorySlot put there.
    std::copy(slot.begin() + 1, slot.end(), block.begin());
    FCurrent = SimSettingBlock(block);
    FPresetNumber = p[0];
    return SimReply{ReplyCode::Ack, {FCommand}};
}

std::optional<SimReply> SimResponder::SetWorkingStatus(std::span<const std::uint8_t> p) {
    // 0 memorize, 1 forget, 2 start with slot 1.
    if (p.empty() || p[0] > 2) return std::nullopt;
    FCurrent.SetWorkingStatus(p[0]);
    return SimReply{ReplyCode::Ack, {FCommand}};
}

std::optional<SimReply> SimResponder::Meters(std::span<const std::uint8_t>) {
    // Eight levels as the top three bytes of a 32-bit value, three spare bytes, the compressor flags.
    Bytes payload;
    // For eight channels this is 8 * 3 + 4 = 28 bytes.
    payload.reserve(kMeterCount * 3 + 4);
    for (std::uint32_t level : FMeterLevels) {
        // The highest byte goes first and the lowest is left out. A level of 0 dB, 524288 shifted
        // left by 8, is 0x08000000 and is sent as 08 00 00.
        payload.push_back(static_cast<std::uint8_t>(level >> 24));
        payload.push_back(static_cast<std::uint8_t>(level >> 16));
        payload.push_back(static_cast<std::uint8_t>(level >> 8));
    }
    payload.insert(payload.end(), {0, 0, 0, FCompressorFlags});
    return SimReply{64, std::move(payload)};
}

std::optional<SimReply> SimResponder::TestSignal(std::span<const std::uint8_t> p) {
    // Mode 0 to 3, sine frequency index 0 to 30: the signal is not part of the settings.
    if (p.size() < 2 || p[0] > 3 || p[1] > 30) return std::nullopt;
    return SimReply{ReplyCode::Done, {FCommand}};
}

std::optional<SimReply> SimResponder::Gate(std::span<const std::uint8_t> p) {
    // Channel and four words; the gate has no place in the setting block.
    if (p.size() < 9) return std::nullopt;
    // The nine bytes are the channel and four words of two bytes; their values are neither checked
    // nor kept.
    return SimReply{ReplyCode::Done, {FCommand}};
}

}  // namespace qv8::sim
