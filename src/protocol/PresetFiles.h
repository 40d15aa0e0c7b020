#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "ImageLayout.h"
#include "LCmd.h"

namespace qv8 {

class LUnitControl;

inline constexpr std::size_t kPresetFileSize = 433;   // marker, block, CR LF
inline constexpr std::size_t kUnitFileSize = 7246;    // marker, system block, 17 x (record, CR LF)
inline constexpr std::size_t kUnitFileMinSize = 6790; // shorter unit files are refused
inline constexpr std::size_t kUnitRecordStride = kImageSize + 2;
inline constexpr std::uint8_t kUnusedRecordByte = 0x64;

// The preset file of the current model (marker, block, CR LF), each value
// held to its parameter's range. Like every save it clears all-mute in the
// model.
Bytes EncodePresetFile(LUnitControl& model);

// The 415-byte block of a preset file, or nothing when the size is not
// exactly 433 bytes or the marker is wrong.
std::optional<std::span<const std::uint8_t>> PresetFileBlock(std::span<const std::uint8_t> file);

// The unit file of an upload: system block and the 17 slot records, a slot
// not in use written as 422 bytes of 0x64. A record in use is written byte
// for byte while its values lie within the device's tables, also where they
// break a rule of the window (a recall shows them held, as after a read); a
// value outside the tables is written held to them (the model keeps the
// device's), so every unit file the editor writes downloads again.
Bytes EncodeUnitFile(const LUnitControl& model);

// A unit file read for a download.
struct UnitFileContents {
    SystemBlock systemBlock{};
    std::array<SlotRecord, kSlotCount> records{};
};

// Record byte 1 of a slot that a download sends; the slot's block follows it.
inline constexpr std::uint8_t kRecordInUse = 0xFF;
inline constexpr std::size_t kRecordBlockOffset = 2;

// Refuses files of 6789 bytes or fewer, files without the marker and files
// with a record in use whose block holds a value outside the device's tables
// (LUnitControl::BlockInRange with Rules::Tables): the device would store
// it, and a recall would make it live. A value that breaks only a rule of
// the window is the device's own and downloads as it is. A longer
// file is read only as far as complete records reach; a record the file does
// not hold whole stays unused (0x64 bytes), so a download never sends stale
// or partial data.
std::optional<UnitFileContents> DecodeUnitFile(std::span<const std::uint8_t> file);

// The name a save writes: the chosen name up to the first ".prs" / ".PRS"
// (".unt" / ".UNT") within its last path component, then the lower-case
// extension. extension is "prs" or "unt".
std::string SaveFileName(const std::string& chosen, const std::string& extension);

// Whole-file I/O. A save writes a temporary file in the same folder and
// renames it over the target, so a failure never destroys an existing file;
// a replaced file keeps its permissions and a symbolic link is written through.
struct FileResult {
    bool ok = false;
    std::string error;  // the system's error text when not ok
};
FileResult WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Reads a whole file; on failure returns nothing and fills error.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::string* error);

}  // namespace qv8
