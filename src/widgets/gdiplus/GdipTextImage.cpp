/*
 * Turns font names and sizes into pixel-sized QFonts, carries text layout settings, recognises and
 * decodes image bytes, and gives bitmaps pixel access and colour keying. Constructors cannot
 * return a status, so they pass failures to Record and the caller asks GetLastStatus afterwards;
 * asking also resets the status to Ok. Decoded and blank bitmaps alike hold premultiplied ARGB, so
 * code that exchanges plain colours with them must convert.
 */
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>

#include "platform/Font.h"
#include "widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {

// ---- Fonts and formats ----

TGPFontFamily::TGPFontFamily(const QString& name) {
    // A face the platform knows a substitute for counts as installed.
    const QString resolved = ResolveFontFamily(name);
    // Comparing with the answer for a name no font bears keeps a general fallback from passing for
    // a real substitute of an unknown face.
    const bool substituted = resolved.compare(name, Qt::CaseInsensitive) != 0 &&
                             resolved != ResolveFontFamily(QStringLiteral("\x01unknown face"));
    // On failure FFamily is left unset, and the TGPFont constructors detect this by testing for an
    // empty family name.
    if (QFontDatabase::hasFamily(name) || substituted) FFamily = resolved;
    else Record(FontFamilyNotFound);
}

Status TGPFontFamily::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

TGPFontFamily* TGPFontFamily::GenericSansSerif() {
    // Built on the first call and shared by later ones, so callers must not delete the pointer
    // they get.
    static TGPFontFamily family(QStringLiteral("Arial"));
    return &family;
}

TGPFontFamily* TGPFontFamily::GenericSerif() {
    static TGPFontFamily family(QStringLiteral("Times New Roman"));
    return &family;
}

TGPFontFamily* TGPFontFamily::GenericMonospace() {
    static TGPFontFamily family(QStringLiteral("Courier New"));
    return &family;
}

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int style, Unit_ unit) {
    // A family that was not found is an error here, whereas the constructor taking a name falls
    // back to sans serif.
    if (family == nullptr || family->Family().isEmpty()) {
        Record(InvalidParameter);
        return;
    }
    Make(family->Family(), emSize, style, unit);
}

TGPFont::TGPFont(const QString& familyName, float emSize, int style, Unit_ unit) {
    const TGPFontFamily family(familyName);
    // The failure recorded in the local family is not passed on, so a font with an unknown name
    // still reports Ok if its size is valid.
    Make(family.Family().isEmpty() ? TGPFontFamily::GenericSansSerif()->Family() : family.Family(), emSize, style,
         unit);
}

void TGPFont::Make(const QString& family, float emSize, int style, Unit_ unit) {
    // The negated test also rejects NaN, which emSize <= 0 would let through.
    if (!(emSize > 0)) {
        Record(InvalidParameter);
        return;
    }
    // Lengths become pixels at 96 to the inch: 12 points give 12 * 96 / 72 = 16, and 300 document
    // units give 96. World, display and pixel units are taken as pixels already.
    switch (unit) {
        case UnitPoint: FEmPixels = emSize * 96.0 / 72.0; break;
        case UnitInch: FEmPixels = emSize * 96.0; break;
        case UnitMillimeter: FEmPixels = emSize * 96.0 / 25.4; break;
        case UnitDocument: FEmPixels = emSize * 96.0 / 300.0; break;
        default: FEmPixels = emSize; break;
    }
    FFont = QFont(family);
    // QFont takes only whole pixel sizes above zero: 10 points are 13.33 pixels and become 13, and
    // 0.3 becomes 1. FEmPixels keeps the unrounded size.
    FFont.setPixelSize(std::max(1, static_cast<int>(std::lround(FEmPixels))));
    FFont.setBold((style & FontStyleBold) != 0);
    FFont.setItalic((style & FontStyleItalic) != 0);
    FFont.setUnderline((style & FontStyleUnderline) != 0);
    FFont.setStrikeOut((style & FontStyleStrikeout) != 0);
}

Status TGPFont::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

// A null format leaves the defaults in place. The source's last status is not copied.
TGPStringFormat::TGPStringFormat(const TGPStringFormat* format) : FFlags(0) {
    if (format == nullptr) return;
    FFlags = format->FFlags;
    FAlignment = format->FAlignment;
    FLineAlignment = format->FLineAlignment;
    FTrimming = format->FTrimming;
    FHotkeyPrefix = format->FHotkeyPrefix;
}

Status TGPStringFormat::SetAlignment(StringAlignment align) {
    FAlignment = align;
    return Ok;
}

Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
    FLineAlignment = align;
    return Ok;
}

Status TGPStringFormat::SetFormatFlags(int flags) {
    FFlags = flags;
    return Ok;
}

Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
    FTrimming = trimming;
    return Ok;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix prefix) {
    FHotkeyPrefix = prefix;
    return Ok;
}

Status TGPStringFormat::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

// ---- Images ----

TGPImageFormat TGPImage::FormatOf(const QByteArray& bytes) {
    // The length is passed explicitly because some signatures contain zero bytes, at which a plain
    // C string would end. Input shorter than a signature does not match it, so empty data ends as
    // ifUndefined.
    const auto starts = [&](const char* magic, qsizetype size) { return bytes.startsWith(QByteArray(magic, size)); };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return ifPNG;
    if (starts("BM", 2)) return ifBMP;
    if (starts("\xFF\xD8", 2)) return ifJPEG;
    if (starts("GIF8", 4)) return ifGIF;
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return ifTIFF;
    if (starts("\0\0\1\0", 4)) return ifIcon;
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\1\0\x09\0", 4) || starts("\2\0\x09\0", 4)) return ifWMF;
    // The first four bytes are too common to identify the format, so a second mark at offset 40 is
    // required; 40 + 4 gives the minimum size of 44.
    if (bytes.size() >= 44 && starts("\1\0\0\0", 4) && bytes.mid(40, 4) == QByteArray(" EMF")) return ifEMF;
    return ifUndefined;
}

TGPImage::TGPImage(const QByteArray& bytes) { Decode(bytes); }

TGPImage::TGPImage(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Record(FileNotFound);
        return;
    }
    Decode(file.readAll());
}

void TGPImage::Decode(const QByteArray& bytes) {
    FFormat = FormatOf(bytes);
    if (FFormat == ifUndefined) {
        Record(UnknownImageFormat);
        return;
    }
    // Metafiles are recognised only; there is nothing on this platform to
    // play them back.
    if (FFormat == ifEMF || FFormat == ifWMF) return;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    // The signature matched but the contents could not be decoded. FFormat keeps the recognised
    // format although there are no pixels.
    if (!reader.read(&image)) {
        Record(OutOfMemory);
        return;
    }
    // Must be taken before the conversion, since GetPixelFormat reports on the layout the reader
    // delivered and not on the one held in FImage.
    FSourceFormat = image.format();
    FImage = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int TGPImage::GetPixelFormat() const {
    // Recognised metafiles and failed decodes have no pixels and answer 0, which is
    // PixelFormatUndefined.
    if (FImage.isNull()) return 0;
    const auto source = static_cast<QImage::Format>(FSourceFormat);
    const int depth = QImage(1, 1, source).depth();
    const bool palette = source == QImage::Format_Indexed8 || source == QImage::Format_Mono ||
                         source == QImage::Format_MonoLSB;
    const QImage probe(1, 1, source);
    const bool alpha = probe.hasAlphaChannel();
    return (depth << 8) | (palette ? 0x10000 : 0) | (alpha ? 0x40000 : 0);
}

Status TGPImage::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

TGPBitmap::TGPBitmap(int width, int height) {
    if (width <= 0 || height <= 0) {
        Record(InvalidParameter);
        return;
    }
    FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage does not initialise its pixels, so without the fill a new bitmap would show whatever
    // was in memory.
    FImage.fill(Qt::transparent);
    FSourceFormat = QImage::Format_ARGB32;
    FFormat = ifMemoryBMP;
}

Status TGPBitmap::GetPixel(int x, int y, ARGB& color) const {
    // A null image has no valid coordinates, so this also covers a bitmap whose construction
    // failed; color is then left untouched.
    if (!FImage.valid(x, y)) return InvalidParameter;
    color = qUnpremultiply(FImage.pixel(x, y));
    return Ok;
}

Status TGPBitmap::SetPixel(int x, int y, ARGB color) {
    if (!FImage.valid(x, y)) return Record(InvalidParameter);
    // Premultiplying loses colour detail at low alpha: 0x80FF0000 is stored as 0x80800000, while
    // 0x00FF0000 becomes 0 and reads back as 0.
    FImage.setPixel(x, y, qPremultiply(color));
    return Ok;
}

Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType) {
    FColorKey = std::make_pair(colorLow, colorHigh);
    return Ok;
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType) {
    FColorKey.reset();
    return Ok;
}

Status TGPImageAttributes::SetGamma(float, ColorAdjustType) { return Record(NotImplemented); }

Status TGPImageAttributes::SetThreshold(float, ColorAdjustType) { return Record(NotImplemented); }

Status TGPImageAttributes::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

// Makes pixels transparent when red, green and blue each lie within the key's bounds, both ends
// included; alpha is not compared. With a key from 0xF0F0F0 to 0xFFFFFF, white is cleared but
// 0xFFFFEF stays, as its blue 0xEF is below 0xF0.
QImage TGPImageAttributes::Apply(const QImage& image) const {
    if (!FColorKey) return image;
    // The key holds plain colours, so premultiplied pixels must be converted first:
    // half-transparent red would otherwise be compared as 128 instead of 255. Writing to the
    // result detaches it from the caller's image.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const auto within = [&](QRgb pixel, int shift) {
        const int value = (pixel >> shift) & 0xFF;
        return value >= static_cast<int>((FColorKey->first >> shift) & 0xFF) &&
               value <= static_cast<int>((FColorKey->second >> shift) & 0xFF);
    };
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (within(line[x], 16) && within(line[x], 8) && within(line[x], 0)) line[x] = 0;
    }
    return result;
}

}  // namespace qv8::gdiplus
