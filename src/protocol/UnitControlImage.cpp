// The parameter image itself: its factory default, the device-slot data and
// the helpers every other part of LUnitControl builds on.
#include <algorithm>

#include "LUnitControl.h"

namespace qv8 {

namespace {

// Lays one band out over six bytes: gain word at 0, freq word at 2, q at byte 4, type at byte 5.
// WriteBand goes through here too and ReadBand mirrors it, so a layout change must be made in
// both. The offset is not checked.
void PutBand(Image& image, std::size_t offset, const BandSlot& slot) {
    WriteWord(&image[offset], slot.gain);
    WriteWord(&image[offset + 2], slot.freq);
    image[offset + 4] = slot.q;
    image[offset + 5] = slot.type;
}

// Fills one slot after another, a slot per frequency, all with the same gain and q. The offset is
// a copy, so the caller's start position does not move.
void PutBands(Image& image, std::size_t offset, std::uint16_t gain, std::uint8_t q,
              std::initializer_list<std::uint16_t> freqs) {
    for (std::uint16_t freq : freqs) {
        PutBand(image, offset, {gain, freq, q, FilterType::Peak});
        offset += kBandSlotSize;
    }
}

// Lays the words end to end, two bytes each, so the order of the list is the order of the fields
// in the image.
void PutWords(Image& image, std::size_t offset, std::initializer_list<std::uint16_t> words) {
    for (std::uint16_t word : words) {
        WriteWord(&image[offset], word);
        offset += 2;
    }
}

// Starts from an all-zero image, so whatever is not written below has the default 0.
Image MakeDefaultImage() {
    Image image{};
    const char* name = "KTV1   ";
    // Exactly kNameLength characters are copied without looking for a terminator, so the literal
    // with its closing null must be at least that long.
    std::copy(name, name + kNameLength, image.begin() + ImageOffset::Name);

    // Microphone input.
    const std::size_t mic = ImageOffset::InputBlock[0];
    // The nine frequencies take band slots 0 to 8.
    PutBands(image, mic, 120, 22, {48, 80, 110, 130, 160, 188, 213, 250, 278});
    PutBand(image, mic + InputOffset::HighPassSlot * kBandSlotSize, {0, 33, 0, 3});
    PutWords(image, mic + InputOffset::AutoMute, {1, 0, 100, 0, 3, 0});
    // Writes bytes 0, 2, 4 and 6; the odd bytes between them keep their zero.
    for (std::size_t m = 0; m < 4; ++m) image[mic + InputOffset::Extra + 2 * m] = 80;

    // Music input.
    const std::size_t music = ImageOffset::InputBlock[1];
    // Only slots 0 to 4 get peak values here, although BandOffset accepts bands 0 to 9 for this
    // channel.
    PutBands(image, music, 120, 25, {49, 100, 148, 200, 255});
    PutWords(image, music + InputOffset::AutoMute, {0, 0, 100, 0, 0, 1});
    image[music + InputOffset::Extra] = 100;
    image[music + InputOffset::Extra + 2] = 50;

    // Outputs.
    for (int out = 0; out < 3; ++out) {
        const std::size_t block = ImageOffset::OutputBlock[out];
        // The third output has its own band frequencies and low-pass words; the first two share
        // theirs.
        const bool sub = out == 2;
        if (sub) {
            PutBands(image, block, 120, 25, {18, 36, 52, 66, 88});
            PutWords(image, block + OutputOffset::LowPassSlope, {10, 101, 10, 10});
        } else {
            PutBands(image, block, 120, 25, {49, 100, 148, 200, 255});
            PutWords(image, block + OutputOffset::LowPassSlope, {0, 300, 0, 0});
        }
        // Only the first output ends in 90, the others in 0. Both arms are typed as 16-bit because
        // a plain int chosen at run time would be a narrowing error in the list.
        PutWords(image, block + OutputOffset::Ratio, {7, 49, 499, 120, 0, 90, out == 0 ? std::uint16_t{90} : std::uint16_t{0}});
    }

    // Effect.
    const std::size_t fx = ImageOffset::EffectBands;
    PutBand(image, fx + 0 * kBandSlotSize, {150, 100, 0, 0});
    PutBand(image, fx + 1 * kBandSlotSize, {100, 155, 28, 0});
    PutBand(image, fx + 2 * kBandSlotSize, {120, 170, 10, 0});
    PutBand(image, fx + 3 * kBandSlotSize, {100, 210, 28, 0});
    PutBand(image, fx + 4 * kBandSlotSize, {120, 281, 10, 4});
    // Seventeen words in a row, so 34 bytes from EchoDelay on are set by position alone; inserting
    // a value shifts all that follow.
    PutWords(image, ImageOffset::EchoDelay,
             {200, 189, 52, 56, 75, 0, 0, 0, 48, 0, 300, 131, 18, 141, 0, 45, 100});
    PutWords(image, ImageOffset::MuteWord, {0, 0, 1, 0, 0});
    return image;
}

}  // namespace

// Takes its own copy of the default image, so later edits never reach the shared one. The sink may
// be null: SendAlways and SendAlwaysViaCommand test for it.
LUnitControl::LUnitControl(CommandSink* sink) : FImage(DefaultImage()), FSink(sink) {}

// Built once, on the first call, and then shared; the reference stays valid until the program
// ends.
const Image& LUnitControl::DefaultImage() {
    static const Image image = MakeDefaultImage();
    return image;
}

// Only the byte 255 counts as used, and flags beyond the payload are cleared: {255, 1} gives 1, 0
// and zeros after that.
void LUnitControl::SetPresetFlags(std::span<const std::uint8_t> payload) {
    for (std::size_t n = 0; n < kPresetFlagCount; ++n) {
        FPresetFlags[n] = (n < payload.size() && payload[n] == 255) ? 1 : 0;
    }
}

// A short payload replaces only the front of the block and leaves the rest as it was, unlike
// SetPresetFlags, which clears the remainder.
void LUnitControl::SetHeaderBytes(std::span<const std::uint8_t> payload) {
    const std::size_t count = std::min(payload.size(), kSystemBlockSize);
    std::copy_n(payload.begin(), count, FSystemBlock.begin());
}

// The index just past the flags is answered from the first system block byte, returned raw and not
// reduced to 0 or 1. Other indexes out of range give 0.
std::uint8_t LUnitControl::IsPresetUsed(int n) const {
    if (n >= 0 && n < static_cast<int>(kPresetFlagCount)) return FPresetFlags[static_cast<std::size_t>(n)];
    if (n == static_cast<int>(kPresetFlagCount)) return FSystemBlock[0];
    return 0;
}

// The extra index that IsPresetUsed accepts is ignored here; its value comes in through
// SetHeaderBytes.
void LUnitControl::SetPresetUsed(int n, bool used) {
    if (n >= 0 && n < static_cast<int>(kPresetFlagCount)) FPresetFlags[static_cast<std::size_t>(n)] = used ? 1 : 0;
}

void LUnitControl::ClearBypassFlags() {
    for (auto& row : FBypass) row.fill(0);
}

void LUnitControl::SetScanAddress(int k, std::uint8_t address) {
    if (k >= 0 && k < static_cast<int>(kScanAddressCount)) FScanAddresses[static_cast<std::size_t>(k)] = address;
}

// An index out of range also gives 0, so the result alone does not tell it from a stored 0.
std::uint8_t LUnitControl::GetScanAddress(int k) const {
    if (k >= 0 && k < static_cast<int>(kScanAddressCount)) return FScanAddresses[static_cast<std::size_t>(k)];
    return 0;
}

// Longer names are cut; a shorter one overwrites only its own length, so the old ending stays
// unless the caller pads.
void LUnitControl::SetName(std::span<const std::uint8_t> name) {
    const std::size_t count = std::min(name.size(), kNameLength);
    std::copy_n(name.begin(), count, FImage.begin() + ImageOffset::Name);
}

// A view into the live image, not a copy: it shows later changes and must not outlive this object.
std::span<const std::uint8_t, kNameLength> LUnitControl::GetName() const {
    return std::span<const std::uint8_t, kNameLength>(FImage.data() + ImageOffset::Name, kNameLength);
}

std::span<const std::uint8_t, 14> LUnitControl::GetPresetNameBytes() const {
    return std::span<const std::uint8_t, 14>(FImage.data() + ImageOffset::Name, 14);
}

std::uint16_t LUnitControl::GetWorkingStatus() const { return Word(ImageOffset::WorkingStatus); }
void LUnitControl::SetWorkingStatus(std::uint16_t status) { SetWord(ImageOffset::WorkingStatus, status); }

// Gives 0 when the channel has no such band, so callers must test for 0 before reading or writing.
// Mic and Music take bands 0 to 9, the outputs and Effect 0 to 4: Sub with band 5 gives 0.
std::size_t LUnitControl::BandOffset(int ch, int band) {
    if (band < 0) return 0;
    if ((ch == Channel::Mic || ch == Channel::Music) && band < 10) {
        return ImageOffset::InputBlock[ch] + static_cast<std::size_t>(band) * kBandSlotSize;
    }
    if (ch >= Channel::Main && ch <= Channel::Sub && band < 5) {
        // Main must be the first output channel and the outputs must be numbered in a row, as the
        // difference indexes OutputBlock.
        return ImageOffset::OutputBlock[ch - Channel::Main] + static_cast<std::size_t>(band) * kBandSlotSize;
    }
    if (ch == Channel::Effect && band < 5) {
        return ImageOffset::EffectBands + static_cast<std::size_t>(band) * kBandSlotSize;
    }
    return 0;
}

BandSlot LUnitControl::ReadBand(std::size_t offset) const {
    return {Word(offset), Word(offset + 2), FImage[offset + 4], FImage[offset + 5]};
}

void LUnitControl::WriteBand(std::size_t offset, const BandSlot& slot) { PutBand(FImage, offset, slot); }

// The command is dropped without notice when CanSend says no. SendViaMute has the same gate but
// uses the sink's other entry.
void LUnitControl::Send(const LCmd& cmd, std::uint8_t noMerge) {
    if (CanSend()) FSink->SendCommand(cmd, noMerge, kFramed);
}

void LUnitControl::SendViaMute(const LCmd& cmd, std::uint8_t noMerge) {
    if (CanSend()) FSink->SendMute(cmd, noMerge, kFramed);
}

// Skips the CanSend gate and needs only a sink; merging is always off.
void LUnitControl::SendAlways(const LCmd& cmd) {
    if (FSink != nullptr) FSink->SendMute(cmd, kNoMerge, kFramed);
}

void LUnitControl::SendAlwaysViaCommand(const LCmd& cmd) {
    if (FSink != nullptr) FSink->SendCommand(cmd, kNoMerge, kFramed);
}

// The first byte is the page number and the rest is copied to page * kPageSize, so pages may
// arrive in any order. Returns the page, or -1 if it is refused. A short page leaves the end of
// its area with the bytes it had.
int LUnitControl::OnPresetPage(std::span<const std::uint8_t> payload) {
    if (payload.empty() || payload[0] > kLastPage) return -1;
    const std::size_t page = payload[0];
    const auto data = payload.subspan(1);
    const std::size_t count = std::min(data.size(), kPageSize);
    std::copy_n(data.begin(), count, FPageBuffer.begin() + static_cast<std::ptrdiff_t>(page * kPageSize));
    return static_cast<int>(page);
}

// Slots count from 1. The record is the slot number followed by the front of the page buffer, so
// the pages must have been received through OnPresetPage before this call.
void LUnitControl::StoreSlotRecord(int slot) {
    if (slot < 1 || slot > static_cast<int>(kSlotCount)) return;
    SlotRecord& record = FSlotRecords[static_cast<std::size_t>(slot - 1)];
    record[0] = static_cast<std::uint8_t>(slot);
    std::copy_n(FPageBuffer.begin(), kImageSize - 1, record.begin() + 1);
}

// A slot out of range gives a shared all-zero record, so the reference is valid either way.
const SlotRecord& LUnitControl::GetSlotRecord(int slot) const {
    static const SlotRecord empty{};
    if (slot < 1 || slot > static_cast<int>(kSlotCount)) return empty;
    return FSlotRecords[static_cast<std::size_t>(slot - 1)];
}

// Recall names are numbered from 1 and store names from 0; entry n and entry n - 1 are the same
// preset.
void LUnitControl::ResetPresetNames() {
    if (FNameLists == nullptr) return;
    for (int n = 1; n <= 16; ++n) {
        FNameLists->SetRecallName(n, "Default");
        FNameLists->SetStoreName(n - 1, "Default");
    }
}

// Byte 0 of the payload is skipped. Zero or absent bytes become blanks, so the name is always
// kNameLength long: {3, 'A', 0, 'B'} gives "A B" padded with blanks.
void LUnitControl::SetPresetName(int n, std::span<const std::uint8_t> payload) {
    if (FNameLists == nullptr || n < 1 || n > 16) return;
    std::string name(kNameLength, ' ');
    for (std::size_t i = 0; i < kNameLength && i + 1 < payload.size(); ++i) {
        if (payload[i + 1] != 0) name[i] = static_cast<char>(payload[i + 1]);
    }
    FNameLists->SetRecallName(n, name);
    FNameLists->SetStoreName(n - 1, name);
}

}  // namespace qv8
