#include "PresetFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#include "LUnitControl.h"

namespace qv8 {

namespace {

constexpr std::uint8_t kLineEnd[] = {0x0D, 0x0A};
constexpr std::size_t kSystemBlockOffset = kFileMarker.size();
constexpr std::size_t kFirstRecordOffset = kSystemBlockOffset + kSystemBlockSize;

bool StartsWithMarker(std::span<const std::uint8_t> file) {
    return file.size() >= kFileMarker.size() &&
           std::equal(kFileMarker.begin(), kFileMarker.end(), file.begin(),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

void Append(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

SlotRecord UnusedRecord() {
    SlotRecord record;
    record.fill(kUnusedRecordByte);
    return record;
}

// A record the download sends holds its block held to the device's tables,
// so the file downloads again; within them (the window's rules aside) it is
// written byte for byte, as is a record the download passes over.
SlotRecord HeldRecord(const SlotRecord& record) {
    SlotRecord held = record;
    if (held[1] != kRecordInUse) return held;
    LUnitControl::HoldBlockToRanges(std::span<std::uint8_t, kBlockSize>(held.data() + kRecordBlockOffset, kBlockSize),
                                    LUnitControl::Rules::Tables);
    return held;
}

// A record the download passes over may hold anything.
bool RecordInTables(const SlotRecord& record) {
    const std::span<const std::uint8_t, kBlockSize> block(record.data() + kRecordBlockOffset, kBlockSize);
    return record[1] != kRecordInUse || LUnitControl::BlockInRange(block, LUnitControl::Rules::Tables);
}

// The system's text for the last failed C library or stream call.
std::string LastErrorText(std::errc fallback) {
    const int code = errno;
    return code != 0 ? std::generic_category().message(code) : std::make_error_code(fallback).message();
}

// The file a save really writes: a symbolic link is written through, as a
// plain create-or-truncate would do, rather than replaced by a file.
std::filesystem::path ResolveTarget(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target;
}

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    std::random_device random;
    std::error_code ec;
    for (;;) {
        auto candidate = target;
        candidate += ".tmp" + std::to_string(random());
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

FileResult WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return {false, LastErrorText(std::errc::io_error)};
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return {false, LastErrorText(std::errc::io_error)};
    return {true, {}};
}

}  // namespace

// A value a device reply left outside its range (the window shows it held
// to the range) is written held to it, so that the file opens again; the
// model keeps the device's value.
Bytes EncodePresetFile(LUnitControl& model) {
    Bytes file = model.ToFileString();
    if (LUnitControl held = model; held.HoldToRanges()) file = held.ToFileString();
    Append(file, kLineEnd);
    return file;
}

std::optional<std::span<const std::uint8_t>> PresetFileBlock(std::span<const std::uint8_t> file) {
    if (file.size() != kPresetFileSize || !StartsWithMarker(file)) return std::nullopt;
    return file.subspan(kFileMarker.size(), kBlockSize);
}

Bytes EncodeUnitFile(const LUnitControl& model) {
    static const SlotRecord unused = UnusedRecord();
    Bytes file(kFileMarker.begin(), kFileMarker.end());
    file.reserve(kUnitFileSize);
    Append(file, model.GetSystemBlock());
    for (int slot = 1; slot <= static_cast<int>(kSlotCount); ++slot) {
        Append(file, model.IsPresetUsed(slot - 1) != 0 ? HeldRecord(model.GetSlotRecord(slot)) : unused);
        Append(file, kLineEnd);
    }
    return file;
}

std::optional<UnitFileContents> DecodeUnitFile(std::span<const std::uint8_t> file) {
    if (file.size() < kUnitFileMinSize || !StartsWithMarker(file)) return std::nullopt;
    UnitFileContents contents;
    std::copy_n(file.begin() + kSystemBlockOffset, kSystemBlockSize, contents.systemBlock.begin());
    contents.records.fill(UnusedRecord());
    for (std::size_t k = 0; k < kSlotCount; ++k) {
        const std::size_t offset = kFirstRecordOffset + k * kUnitRecordStride;
        if (offset + kImageSize > file.size()) break;
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), kImageSize, contents.records[k].begin());
    }
    if (!std::all_of(contents.records.begin(), contents.records.end(), RecordInTables)) return std::nullopt;
    return contents;
}

std::string SaveFileName(const std::string& chosen, const std::string& extension) {
    std::string upper = extension;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Only the file's own name is cut: a folder called "x.prs" must not
    // redirect the save to a different file.
    const std::size_t lastSlash = chosen.find_last_of('/');
    const std::size_t nameStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
    std::size_t end = chosen.size();
    for (std::size_t dot = chosen.find('.', nameStart); dot != std::string::npos; dot = chosen.find('.', dot + 1)) {
        const std::string_view after = std::string_view(chosen).substr(dot + 1, extension.size());
        if (after == extension || after == upper) {
            end = dot;
            break;
        }
    }
    return chosen.substr(0, end) + "." + extension;
}

FileResult WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto target = ResolveTarget(path);
    const auto temporary = TemporaryPathBeside(target);
    FileResult result = WriteNewFile(temporary, bytes);
    std::error_code ec;
    if (result.ok) {
        // A replaced file keeps its permissions, as it would when truncated.
        const auto existing = std::filesystem::status(target, ec);
        if (!ec && std::filesystem::is_regular_file(existing)) {
            std::filesystem::permissions(temporary, existing.permissions(), ec);
        }
        std::filesystem::rename(temporary, target, ec);
        if (ec) result = {false, ec.message()};
    }
    if (!result.ok) std::filesystem::remove(temporary, ec);
    return result;
}

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    auto fail = [error](std::string text) -> std::optional<Bytes> {
        if (error != nullptr) *error = std::move(text);
        return std::nullopt;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail(std::make_error_code(std::errc::is_a_directory).message());
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(LastErrorText(std::errc::io_error));
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(LastErrorText(std::errc::io_error));
    return bytes;
}

}  // namespace qv8
