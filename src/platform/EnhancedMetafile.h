#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace qv8 {

// The enhanced metafile (EMF) file format, as far as this system writes and
// reads it: a picture becomes three records that every EMF reader plays,
//
//   EMR_HEADER        bounds (pixels, inclusive), frame (0.01 mm at 96 dots
//                     per inch, inclusive), " EMF" signature, version
//                     0x10000, file size, record count, one handle, the
//                     creator and description as UTF-16 text, and a
//                     reference device of 1920 x 1440 pixels on
//                     508 x 381 mm (96 dots per inch);
//   EMR_STRETCHDIBITS the whole picture as a bottom-up 24-bit
//                     device-independent bitmap, copied (SRCCOPY) onto the
//                     bounds;
//   EMR_EOF           no palette.
//
// All values little-endian, every record a multiple of four bytes long.
namespace emf {
inline constexpr quint32 kHeader = 1;
inline constexpr quint32 kEndOfFile = 14;
inline constexpr quint32 kStretchDIBits = 81;
inline constexpr quint32 kSignature = 0x464D4520;  // " EMF"
inline constexpr quint32 kVersion = 0x00010000;
inline constexpr int kHeaderSize = 108;
inline constexpr int kStretchDIBitsSize = 80;  // without the bitmap
inline constexpr int kBitmapInfoSize = 40;
inline constexpr int kEndOfFileSize = 20;
inline constexpr quint32 kSourceCopy = 0x00CC0020;
}  // namespace emf

// The file's bytes for an opaque picture; the creator and description are
// left out of the header when both are empty.
QByteArray EnhancedMetafileBytes(const QImage& picture, const QString& creator, const QString& description);

// Whether the bytes start with an enhanced metafile's header record (its
// type and signature).
bool IsEnhancedMetafileStart(const QByteArray& bytes);

// The picture an enhanced metafile holds, drawn from its device-independent
// bitmap records (uncompressed 24- and 32-bit ones; other records are
// passed over) onto white at the header's bounds; a record whose
// destination has a negative width or height draws its bitmap mirrored or
// flipped, as GDI does. None when the bytes are no enhanced metafile: no
// header record with the signature, a record running past the end or
// shorter than its kind, no end record, or bounds larger than
// kMaxEnhancedMetafileSide a side or kMaxEnhancedMetafilePixels in all (a
// bitmap record likewise). None also for a file that is no picture this
// reader can afford to play: a bitmap record's source or destination with an
// edge more than kMaxEnhancedMetafileCoordinate pixels from the origin, or
// bitmap records that together cover more than kMaxEnhancedMetafilePagesDrawn
// times the page (what falls beside the page does not count). A file this
// system writes covers its page once, and a background under a few
// full-page layers stays well within the bound; without it, a file of a few
// hundred tiny records could each stretch over the whole page and take
// hours to play. Playing a file costs at most that many pages of drawing
// besides reading its bitmaps.
inline constexpr int kMaxEnhancedMetafileSide = 16384;
inline constexpr qint64 kMaxEnhancedMetafilePixels = qint64{1} << 24;
inline constexpr qint64 kMaxEnhancedMetafileCoordinate = qint64{1} << 27;
inline constexpr qint64 kMaxEnhancedMetafilePagesDrawn = 16;
std::optional<QImage> EnhancedMetafilePicture(const QByteArray& bytes);

// The creator and description texts of an enhanced metafile's header, as
// EnhancedMetafileBytes writes them; both empty when the header holds none
// or its text does not lie within the header record.
struct TEnhancedMetafileTexts {
    QString Creator;
    QString Description;
};
TEnhancedMetafileTexts EnhancedMetafileTexts(const QByteArray& bytes);

}  // namespace qv8
