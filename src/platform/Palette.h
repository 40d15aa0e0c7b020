#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "qv8/platform/Exception.h"

namespace qv8 {

// Raised when the system cannot give a graphics object.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

struct TPaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
    bool operator==(const TPaletteEntry&) const = default;
};

// The version every logical palette carries.
constexpr std::uint16_t kLogPaletteVersion = 0x300;
// A logical palette counts its entries in 16 bits.
constexpr int kMaxPaletteEntries = 0xFFFF;

struct TLogPalette {
    std::uint16_t palVersion = kLogPaletteVersion;
    std::vector<TPaletteEntry> palPalEntry;
};

// A palette object: the colours a picture of up to 256 colours is shown with
// on a 256-colour display. Every display this program runs on has full
// colour, so selecting and realising a palette changes nothing on screen;
// palettes exist so that pictures keep their colour tables and palette
// copies keep their rules. The queries are virtual so that a palette whose
// reading fails can stand in for a broken handle.
class TPalette {
public:
    explicit TPalette(std::vector<TPaletteEntry> entries) : FEntries(std::move(entries)) {}
    virtual ~TPalette() = default;

    // The number of entries; none when the object cannot be read.
    virtual std::optional<int> EntryCount() const { return static_cast<int>(FEntries.size()); }

    // Copies up to count entries from start into out; returns how many.
    virtual int GetEntries(int start, int count, TPaletteEntry* out) const {
        const int size = static_cast<int>(FEntries.size());
        if (start < 0 || count <= 0 || start >= size) return 0;
        const int copied = std::min(count, size - start);
        std::copy_n(FEntries.begin() + start, copied, out);
        return copied;
    }

private:
    std::vector<TPaletteEntry> FEntries;
};

// A palette handle; null is none.
using HPALETTE = std::shared_ptr<const TPalette>;

// None when the logical palette cannot become a palette object: another
// version, no entries, or more than 16 bits can count.
inline HPALETTE CreatePalette(const TLogPalette& logPalette) {
    const auto count = logPalette.palPalEntry.size();
    if (logPalette.palVersion != kLogPaletteVersion || count == 0 ||
        count > static_cast<std::size_t>(kMaxPaletteEntries))
        return nullptr;
    return std::make_shared<const TPalette>(logPalette.palPalEntry);
}

// The colour table of an indexed picture as a palette; none for a picture
// without one.
inline HPALETTE PaletteOfImage(const QImage& image) {
    const QList<QRgb> table = image.colorTable();
    if (table.isEmpty()) return nullptr;
    TLogPalette logPalette;
    for (const QRgb rgb : table)
        logPalette.palPalEntry.push_back({static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                                          static_cast<std::uint8_t>(qBlue(rgb)), 0});
    return CreatePalette(logPalette);
}

}  // namespace qv8
