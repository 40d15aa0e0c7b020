#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "CommandSink.h"
#include "Commands.h"
#include "Constants.h"
#include "ImageLayout.h"

namespace qv8 {

// A band slot of the image: also the 6-byte record of a cut filter
// (frequency word and slope code in the type byte).
struct BandSlot {
    std::uint16_t gain = 0;   // gain index, 120 = 0 dB
    std::uint16_t freq = 0;   // frequency index, 170 = 1 kHz
    std::uint8_t q = 0;       // Q position 0..100
    std::uint8_t type = 0;    // filter type code, or slope code for a cut filter
    bool operator==(const BandSlot&) const = default;
};

struct CompressorWords {
    std::uint16_t ratio = 0;
    std::uint16_t attack = 0;
    std::uint16_t release = 0;
    std::uint16_t threshold = 0;
    bool operator==(const CompressorWords&) const = default;
};

// Where the slot names read from the device are shown (the store and recall
// lists). Names are 7 bytes in the device's code page.
class PresetNameLists {
public:
    virtual ~PresetNameLists() = default;
    virtual void SetRecallName(int row, const std::string& name) = 0;  // rows 1..16
    virtual void SetStoreName(int row, const std::string& name) = 0;   // rows 0..15
};

// The editor's model of the device: the current setting set as a 422-byte
// image, the preset-used flags, the system block, the page buffer of
// multi-page replies, the slot records of an upload, the scan addresses and
// the band bypass flags. Every setter stores and, unless the sink's no-send
// flag is set, sends the command that carries the change.
//
// Getters and setters trust their callers for channel, selector and band
// (the main window passes only valid ones); an unknown selector reads as 0
// and a band outside its channel is ignored, so nothing outside the image is
// ever touched.
class LUnitControl {
public:
    explicit LUnitControl(CommandSink* sink = nullptr);

    static const Image& DefaultImage();

    void SetCommandSink(CommandSink* sink) { FSink = sink; }
    void SetNameLists(PresetNameLists* lists) { FNameLists = lists; }

    const Image& GetImage() const { return FImage; }
    // Replaces the whole current image; stores only, sends nothing.
    void SetImage(const Image& image) { FImage = image; }

    // --- Image, flags and device slots ---
    void SetPresetFlags(std::span<const std::uint8_t> payload);
    void SetHeaderBytes(std::span<const std::uint8_t> payload);
    // Flag n for n 0..15; the system block's first byte for n = 16.
    std::uint8_t IsPresetUsed(int n) const;
    void SetPresetUsed(int n, bool used);
    const SystemBlock& GetSystemBlock() const { return FSystemBlock; }
    void ClearBypassFlags();
    void SetScanAddress(int k, std::uint8_t address);
    std::uint8_t GetScanAddress(int k) const;
    void SetName(std::span<const std::uint8_t> name);
    std::span<const std::uint8_t, kNameLength> GetName() const;
    // The 14 image bytes from byte 1 that CM_MCS_PRESETNAME carries.
    std::span<const std::uint8_t, 14> GetPresetNameBytes() const;
    std::uint16_t GetWorkingStatus() const;
    void SetWorkingStatus(std::uint16_t status);

    // --- Getters ---
    std::uint16_t GetGain(int selector) const;
    std::uint8_t GetPreGain(int input) const;
    std::uint8_t GetMicGain(int mic) const;
    std::uint8_t GetMicMute(int mic) const;
    std::uint16_t GetDelay(int selector) const;
    static BandSlot GetDefaultPeqBand(int ch, int band);
    BandSlot GetPeqBand(int ch, int band) const;
    std::uint8_t GetPeqBypass(int ch, int band) const;
    std::uint8_t GetLimit(int ch) const;
    CompressorWords GetComp(int ch) const;
    BandSlot GetHighPass(int ch) const;
    BandSlot GetLowPass(int ch) const;
    bool GetPolarity(int selector) const;
    bool GetMute(int selector) const;
    std::uint16_t GetAutoMute(int ch) const;
    std::uint8_t GetFbt(int ch) const;
    std::uint16_t GetOutputMono(int ch) const;
    std::uint16_t GetInputSelect() const;
    std::uint16_t GetEqBypassMask() const;
    std::uint16_t GetEchoDelay() const;
    std::uint16_t GetEchoDelay2() const;
    std::uint16_t GetEchoRepeat() const;
    std::uint16_t GetEchoRepeat2() const;
    std::uint16_t GetEchoGain() const;
    std::uint16_t GetEchoDouble() const;
    std::uint16_t GetEchoStereo() const;
    EchoWords GetEchoWords() const;
    std::uint16_t GetRvbPreDelay() const;
    std::uint16_t GetRvbStereo() const;
    std::uint16_t GetRvbLowPass() const;   // reverb high cut (a low-pass)
    std::uint16_t GetRvbHighPass() const;  // reverb low cut (a high-pass)
    std::uint16_t GetRvb() const;
    std::uint16_t GetRvbTime() const;
    std::uint16_t GetEffectLevel() const;

    // --- Setters that send ---
    void SetGain(int ch, std::uint16_t gain, int subChannel);
    void SetPreGain(int input, std::uint8_t gain);
    void SetMicGain(int mic, std::uint8_t gain);
    void SetMicMute(int mic, std::uint8_t mute);
    void SetDelay(int selector, std::uint16_t delay);
    void SetPeqBand(int ch, int band, const BandSlot& slot, bool bypass);
    void SetPeqBandNow(int ch, int band, const BandSlot& slot, bool bypass);
    void SetLimit(int ch, std::uint8_t value);
    void SetComp(int ch, const CompressorWords& comp);
    void SetGate(int ch, const CompressorWords& gate);
    void SetOutputMono(int ch, std::uint16_t mono);
    void SetPolarity(int ch, std::uint8_t flag, int subChannel);
    void SetHighPass(int ch, const BandSlot& record);
    void SetHighPassNow(int ch, const BandSlot& record);
    void SetLowPass(int ch, const BandSlot& record);
    void SetRvbLowPass(std::uint16_t freqIndex);
    void SetRvbHighPass(std::uint16_t freqIndex);
    void SetRvb(std::uint16_t level);
    void SetRvbPreDelay(std::uint16_t preDelay);
    void SetRvbTime(std::uint16_t time);
    void SetRvbStereo(std::uint16_t stereo);
    void SetInputSelect(std::uint16_t selection);
    void SetAutoMute(int ch, std::uint16_t value);
    void SetFbt(int ch, std::uint8_t level);
    void SetMute(int selector, std::uint8_t state);

    // --- Plain stores (their controls send the command themselves) ---
    void SetEchoDelay(std::uint16_t value);
    void SetEchoDelay2(std::uint16_t value);
    void SetEchoRepeat(std::uint16_t value);
    void SetEchoRepeat2(std::uint16_t value);
    void SetEchoGain(std::uint16_t value);
    void SetEchoDouble(std::uint16_t value);
    void SetEchoStereo(std::uint16_t value);
    void SetEqBypassMask(std::uint16_t mask);

    // --- Effect templates ---
    static constexpr int kEffectTemplateCount = 6;
    // Copies template n (0..5) into the effect block and sends it, whatever
    // the no-send flag. Other numbers do nothing. The bypass flags stay as
    // they are, and a bypassed band goes out flat (gain 120, type 0) like
    // every band send of the model, rather than with the template's values:
    // the device must not start applying a band the user has switched off.
    void ApplyEffectPreset(int n);

    // --- The 415-byte setting block ---
    // The file marker and the block (431 bytes). Clears all-mute in the image.
    Bytes ToFileString();
    // Decodes a block read from a preset file and sends every parameter.
    // Takes the first 409 bytes; a shorter block is refused (returns false).
    bool LoadImage(std::span<const std::uint8_t> block);
    // What a range check or hold looks at: the device's tables alone (each
    // value within what the device holds), or those and the window's rules
    // too (a volume at most its limiter, a shelf or cut band at most Q 3.00):
    // the ranges the editor's controls hold the model to.
    enum class Rules { Tables, TablesAndWindow };
    // Whether every parameter the block sets lies in its parameter's range.
    static bool BlockInRange(std::span<const std::uint8_t, kBlockSize> block, Rules rules = Rules::TablesAndWindow);
    // Moves every parameter outside its range to the nearer end (nothing is
    // sent); true when one was moved.
    bool HoldToRanges(Rules rules = Rules::TablesAndWindow);
    // The same for a block in place (a stored slot's): a block in range is
    // left byte for byte as it is. True when a value was moved.
    static bool HoldBlockToRanges(std::span<std::uint8_t, kBlockSize> block, Rules rules = Rules::TablesAndWindow);
    // Reply 36: stores page p; after the last page decodes the block into the
    // image (nothing sent). Returns true when the image was decoded. Pages
    // above 8 and empty payloads are ignored; at most 50 bytes are taken.
    bool OnEepromPage(std::span<const std::uint8_t> payload);

    // --- Pages of stored slots (upload) ---
    // Reply 40: stores page p in the page buffer. Returns p, or -1 when the
    // payload is empty or the page is above 8 (nothing stored).
    int OnPresetPage(std::span<const std::uint8_t> payload);
    // Record of slot s (1..17) := s, then the first 421 bytes of the page buffer.
    void StoreSlotRecord(int slot);
    const SlotRecord& GetSlotRecord(int slot) const;
    const std::array<std::uint8_t, kPageBufferSize>& GetPageBuffer() const { return FPageBuffer; }

    // --- Slot names (connect) ---
    void ResetPresetNames();
    // Reply 41 for slot n (1..16): the name is payload bytes 1..7, zero bytes as blanks.
    void SetPresetName(int n, std::span<const std::uint8_t> payload);

private:
    std::uint16_t Word(std::size_t offset) const { return ReadWord(&FImage[offset]); }
    void SetWord(std::size_t offset, std::uint16_t value) { WriteWord(&FImage[offset], value); }
    static std::size_t BandOffset(int ch, int band);  // 0 when the band does not exist
    static std::size_t GainOffset(int selector);
    static std::size_t DelayOffset(int selector);
    static std::size_t PolarityOffset(int selector);
    BandSlot ReadBand(std::size_t offset) const;
    void WriteBand(std::size_t offset, const BandSlot& slot);
    void StorePeqBand(int ch, int band, const BandSlot& slot, bool bypass);
    void StoreHighPass(int ch, const BandSlot& record);

    // Builds and sends a command unless no-send is set.
    bool CanSend() const { return FSink != nullptr && !FSink->NoSend(); }
    std::uint8_t Address() const { return FSink != nullptr ? FSink->DeviceId() : kDeviceAddress; }
    void Send(const LCmd& cmd, std::uint8_t noMerge);
    void SendViaMute(const LCmd& cmd, std::uint8_t noMerge);
    // The preset load and the templates send whatever the no-send flag.
    void SendAlways(const LCmd& cmd);
    void SendAlwaysViaCommand(const LCmd& cmd);

    // A band as the device gets it: flat (gain 120, type 0) while bypassed.
    BandSlot BandAsSent(int ch, int band) const;
    void SendBandAlways(int ch, int band);

    // The setting block: writer, decoder and the preset loader's sends.
    void WriteBlock(Bytes& out) const;
    void AppendBands(Bytes& out, int ch, int count) const;
    void DecodeBlock(std::span<const std::uint8_t, kBlockSize> block);
    void CopyFromBlock(std::span<const std::uint8_t> block, std::size_t from, std::size_t to, std::size_t count);
    void DecodeInput(int ch, std::span<const std::uint8_t> block);
    void DecodeOutput(int ch, std::span<const std::uint8_t> block);
    void DecodeEffect(std::span<const std::uint8_t> block);
    void SendInput(int ch);
    void SendOutput(int ch);
    void SendEffect();
    void SendMutes();

    Image FImage{};
    std::array<std::uint8_t, kPresetFlagCount> FPresetFlags{};
    SystemBlock FSystemBlock{};
    std::array<std::uint8_t, kPageBufferSize> FPageBuffer{};
    std::array<SlotRecord, kSlotCount> FSlotRecords{};
    std::array<std::uint8_t, kScanAddressCount> FScanAddresses{};
    std::array<std::array<std::uint8_t, 9>, kEqChannelCount> FBypass{};  // the effect row uses 5
    CommandSink* FSink = nullptr;
    PresetNameLists* FNameLists = nullptr;
};

}  // namespace qv8
