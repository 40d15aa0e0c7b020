/*
 * Maps between pixel format numbers, Qt image formats and the colours an image can hold.
 * DecodedPixelFormat reads a file's own header bytes, because the decoder widens pixels, and falls
 * back on the decoded image where the header is short or unknown. StorageFormat then picks the Qt
 * layout for a format and HeldColor reduces a colour to the format's precision. StraightPixel and
 * SetStraightPixel hide whether the stored channels are premultiplied. The functions keep no state
 * and depend on no order of calls.
 */
#include "qv8/widgets/gdiplus/GdipPixelFormats.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace qv8::gdiplus {

namespace {

// The closed list that IsBitmapFormat searches; a format number missing here is refused even if
// StorageFormat would return a layout for it.
constexpr int kBitmapFormats[] = {
    PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed, PixelFormat16bppGrayScale,
    PixelFormat16bppRGB555, PixelFormat16bppRGB565, PixelFormat16bppARGB1555, PixelFormat24bppRGB,
    PixelFormat32bppRGB, PixelFormat32bppARGB, PixelFormat32bppPARGB, PixelFormat48bppRGB,
    PixelFormat64bppARGB, PixelFormat64bppPARGB,
};

// The top bits of a channel, widened back to 8 bits as a 16 bpp pixel is read.
std::uint8_t ChannelBits(std::uint8_t channel, int bits) {
    // The top bits are repeated in the freed low bits, so that full intensity stays full. With 5
    // bits, 255 keeps 31 and gives 248 | 7 = 255, and 200 keeps 25 and gives 200 | 6 = 206. The
    // second shift needs at least 4 bits, or its count would be negative.
    const int kept = channel >> (8 - bits);
    return static_cast<std::uint8_t>((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
}

// Reads size bytes, at most 4, with the lowest byte first. Bytes past the end count as zero, so a
// truncated header gives a small or zero value instead of a read out of range; callers check only
// the fields they cannot do without.
std::uint32_t LittleEndianAt(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    // Going from the last byte down leaves the first one in the low bits: 10 00 (hex) reads as 16.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | (at + i < bytes.size() ? static_cast<std::uint8_t>(bytes[at + i]) : 0);
    return value;
}

// A depth of 2, which PNG allows, has no format of its own and moves up to 4 bits per pixel.
int IndexedFormatOfDepth(int depth) {
    if (depth <= 1) return PixelFormat1bppIndexed;
    return depth <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
}

// By what the decoder made of the picture, where the file says no more.
int FormatOfDecoded(const QImage& decoded) {
    switch (decoded.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: return PixelFormat1bppIndexed;
        case QImage::Format_Indexed8:
        case QImage::Format_Grayscale8: return PixelFormat8bppIndexed;
        // Must be named here: the alpha test after the switch would report it as straight ARGB.
        case QImage::Format_ARGB32_Premultiplied: return PixelFormat32bppPARGB;
        case QImage::Format_RGBA64:
        case QImage::Format_RGBA64_Premultiplied: return PixelFormat64bppARGB;
        case QImage::Format_RGBX64:
        // Grey of 16 bits goes to the 48 bpp colour format, which keeps the decoded depth, and not
        // to an 8 bpp one.
        case QImage::Format_Grayscale16: return PixelFormat48bppRGB;
        default: break;
    }
    return decoded.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat24bppRGB;
}

// The PNG header's bit depth (byte 24) and colour type (byte 25); a
// transparency chunk on a grey or RGB picture gives it alpha.
int PngPixelFormat(const QByteArray& bytes, const QImage& decoded) {
    // Signature (8), chunk length and type (8), width and height (8) come before the depth at byte
    // 24, so both fields need 26 bytes.
    if (bytes.size() < 26) return FormatOfDecoded(decoded);
    const int depth = static_cast<std::uint8_t>(bytes[24]);
    const int colourType = static_cast<std::uint8_t>(bytes[25]);
    const bool wide = depth == 16;
    switch (colourType) {
        case 0:
            if (decoded.hasAlphaChannel()) return wide ? PixelFormat64bppARGB : PixelFormat32bppARGB;
            // Opaque grey of up to 8 bits is reported as indexed, so 8-bit grey gives 8 bpp
            // indexed.
            return wide ? PixelFormat48bppRGB : IndexedFormatOfDepth(depth);
        case 2:
            if (decoded.hasAlphaChannel()) return wide ? PixelFormat64bppARGB : PixelFormat32bppARGB;
            return wide ? PixelFormat48bppRGB : PixelFormat24bppRGB;
        // The palette case ignores the decoded alpha: transparency in palette entries does not
        // change the format.
        case 3: return IndexedFormatOfDepth(depth);
        case 4:
        case 6: return wide ? PixelFormat64bppARGB : PixelFormat32bppARGB;
        default: break;
    }
    return FormatOfDecoded(decoded);
}

// The bitmap header's bit count (bytes 28..29) and, for 16 bits with bit
// fields (compression 3), the red and alpha masks after the 40-byte part of
// the information header.
int BmpPixelFormat(const QByteArray& bytes, const QImage& decoded) {
    if (bytes.size() < 30) return FormatOfDecoded(decoded);
    const int bitCount = static_cast<int>(LittleEndianAt(bytes, 28, 2));
    switch (bitCount) {
        case 1:
        case 4:
        case 8: return IndexedFormatOfDepth(bitCount);
        case 16: {
            constexpr std::uint32_t kBitFields = 3;
            // Without bit fields a 16-bit bitmap has the fixed 5-5-5 layout, so no masks are
            // looked up.
            if (LittleEndianAt(bytes, 30, 4) != kBitFields) return PixelFormat16bppRGB555;
            const std::uint32_t headerSize = LittleEndianAt(bytes, 14, 4);
            // The alpha mask is at 14 + 52 = 66, inside the header only when that has 56 bytes or
            // more. After a 40-byte header the three colour masks end at 66, and other data there
            // would be taken for a mask, hence the size test first.
            if (headerSize >= 56 && LittleEndianAt(bytes, 66, 4) != 0) return PixelFormat16bppARGB1555;
            // A red mask of F800 puts red in the top five bits of 16, which leaves six for green;
            // other masks are reported as 5-5-5.
            return LittleEndianAt(bytes, 54, 4) == 0xF800 ? PixelFormat16bppRGB565 : PixelFormat16bppRGB555;
        }
        case 24: return PixelFormat24bppRGB;
        case 32: return decoded.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
        default: break;
    }
    return FormatOfDecoded(decoded);
}

}  // namespace

bool IsBitmapFormat(int format) {
    return std::find(std::begin(kBitmapFormats), std::end(kBitmapFormats), format) != std::end(kBitmapFormats);
}

// Indexed formats keep alpha: a palette entry may be transparent.
QImage::Format StorageFormat(int pixelFormat) {
    // Tested first because premultiplied formats carry the plain alpha flag too and would
    // otherwise be stored as straight ARGB.
    if ((pixelFormat & PixelFormatPAlpha) != 0) return QImage::Format_ARGB32_Premultiplied;
    if ((pixelFormat & (PixelFormatAlpha | PixelFormatIndexed)) != 0) return QImage::Format_ARGB32;
    return QImage::Format_RGB32;
}

ARGB HeldColor(ARGB color, int pixelFormat) {
    const std::uint8_t r = ArgbRed(color);
    const std::uint8_t g = ArgbGreen(color);
    const std::uint8_t b = ArgbBlue(color);
    switch (pixelFormat) {
        case PixelFormat16bppRGB555: return ComposeArgb(255, ChannelBits(r, 5), ChannelBits(g, 5), ChannelBits(b, 5));
        case PixelFormat16bppRGB565: return ComposeArgb(255, ChannelBits(r, 5), ChannelBits(g, 6), ChannelBits(b, 5));
        case PixelFormat16bppARGB1555:
            // One bit of alpha is decided at the middle: 127 becomes 0 and 128 becomes 255. The
            // colour channels are kept even when the pixel turns transparent.
            return ComposeArgb((ArgbAlpha(color) & 0x80) != 0 ? 255 : 0, ChannelBits(r, 5), ChannelBits(g, 5),
                               ChannelBits(b, 5));
        case PixelFormat16bppGrayScale: {
            // Adding 1 before the division rounds to the nearest value: 10, 10 and 12 sum to 32
            // and give 11, while 10, 10 and 11 give 10. The sum is done in int, so it cannot
            // overflow.
            const auto grey = static_cast<std::uint8_t>((r + g + b + 1) / 3);
            return ComposeArgb(255, grey, grey, grey);
        }
        default: break;
    }
    return (pixelFormat & PixelFormatAlpha) != 0 ? color : ComposeArgb(255, r, g, b);
}

// The file format decides which evidence counts. GIF and icon have fixed answers whatever the
// decoder produced, and only PNG and BMP need the bytes.
int DecodedPixelFormat(TGPImageFormat fileFormat, const QByteArray& bytes, const QImage& decoded) {
    switch (fileFormat) {
        case ifPNG: return PngPixelFormat(bytes, decoded);
        case ifBMP: return BmpPixelFormat(bytes, decoded);
        case ifJPEG:
            return decoded.format() == QImage::Format_Grayscale8 ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
        case ifGIF: return PixelFormat8bppIndexed;
        case ifIcon: return PixelFormat32bppARGB;
        default: break;
    }
    return FormatOfDecoded(decoded);
}

ARGB StraightPixel(const QImage& image, int x, int y) {
    switch (image.format()) {
        case QImage::Format_ARGB32:
        case QImage::Format_RGB32: return image.pixel(x, y);
        // QImage::pixel returns the stored value of this format without undoing the
        // premultiplication, so that is done here.
        case QImage::Format_ARGB32_Premultiplied: return qUnpremultiply(image.pixel(x, y));
        default: break;
    }
    return image.pixelColor(x, y).rgba();
}

void SetStraightPixel(QImage& image, int x, int y, ARGB color) {
    switch (image.format()) {
        case QImage::Format_ARGB32:
        case QImage::Format_RGB32: image.setPixel(x, y, color); return;
        // setPixel stores the value as given, so the channels are scaled by alpha first. This
        // rounds: 200 at alpha 128 is stored as 100 and reads back as 199.
        case QImage::Format_ARGB32_Premultiplied: image.setPixel(x, y, qPremultiply(color)); return;
        default: break;
    }
    image.setPixelColor(x, y, QColor::fromRgba(color));
}

}  // namespace qv8::gdiplus
