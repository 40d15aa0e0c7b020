/*
 * Prepares text and holds the font and layout settings used for drawing it. A family name is
 * resolved to an installed family, and a font turns that family, a size and a unit into a QFont
 * plus an exact em height in pixels. Rejected values are recorded as a status and leave the
 * object's earlier or default values in place. Reading the status clears it, so it must be read
 * once and kept by the caller.
 */
#include "qv8/widgets/gdiplus/GdipText.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

#include "qv8/platform/Font.h"

namespace qv8::gdiplus {

QString TextOfLength(const QString& text, int length) {
    // Every negative length acts like -1. For a, b, null, c it gives "ab", while a length of 3
    // keeps the null and 10 gives all four characters.
    if (length < 0) {
        const qsizetype end = text.indexOf(QChar(u'\0'));
        return end < 0 ? text : text.left(end);
    }
    if (length >= text.size()) return text;
    return text.left(length);
}

QString TextToLayOut(const QString& text, int length) {
    // The cut comes first, so the length counts the caller's characters, including those removed
    // afterwards.
    QString laidOut = WithoutControlCharacters(TextOfLength(text, length));
    laidOut.replace(u'\t', u' ');
    return laidOut;
}

TGPFontFamily::TGPFontFamily(const QString& name, const TGPFontCollection* /*fontCollection*/) {
    // A face the platform stands a family in for counts as installed.
    if (IsKnownFace(name)) FFamily = ResolveFontFamily(name);
    else Record(FontFamilyNotFound);
}

Status TGPFontFamily::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

TGPFontFamily* TGPFontFamily::GenericSansSerif() {
    // One shared object per generic family, owned by the function; callers must not delete it.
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
    // No fallback family here, unlike the constructor that takes a name: the font keeps a default
    // QFont and an em height of 0.
    if (family == nullptr || family->Family().isEmpty()) {
        Record(InvalidParameter);
        return;
    }
    Make(family->Family(), emSize, style, unit);
}

TGPFont::TGPFont(const QString& familyName, float emSize, int style, Unit_ unit,
                 const TGPFontCollection* fontCollection) {
    const TGPFontFamily family(familyName, fontCollection);
    Make(family.Family().isEmpty() ? TGPFontFamily::GenericSansSerif()->Family() : family.Family(), emSize, style,
         unit);
}

void TGPFont::Make(const QString& family, float emSize, int style, Unit_ unit) {
    // Written as a negated comparison so that NaN fails too; infinity needs the second test.
    if (!(emSize > 0) || !std::isfinite(emSize) || !InRange(unit, UnitWorld, UnitMillimeter)) {
        Record(InvalidParameter);
        return;
    }
    switch (unit) {
        // A point is 1/72 inch, so 12 points give 16 pixels and 10 points give 13.33.
        case UnitPoint: FEmPixels = emSize * 96.0 / 72.0; break;
        case UnitInch: FEmPixels = emSize * 96.0; break;
        case UnitMillimeter: FEmPixels = emSize * 96.0 / 25.4; break;
        case UnitDocument: FEmPixels = emSize * 96.0 / 300.0; break;
        // World, display and pixel units all count as pixels.
        default: FEmPixels = emSize; break;
    }
    FFont = QFont(family);
    // QFont takes whole pixels above zero, so 13.33 becomes 13 and 0.3 is raised to 1. FEmPixels
    // keeps the unrounded height, and the two can differ by up to half a pixel above that minimum.
    FFont.setPixelSize(std::max(1, static_cast<int>(std::lround(FEmPixels))));
    // The style is a set of bits, so bold and italic can be combined.
    FFont.setBold((style & FontStyleBold) != 0);
    FFont.setItalic((style & FontStyleItalic) != 0);
    FFont.setUnderline((style & FontStyleUnderline) != 0);
    FFont.setStrikeOut((style & FontStyleStrikeout) != 0);
    // Glyphs on whole pixels, as the canvas's fonts have them. A glyph
    // rendered at a fraction of a pixel leaves that fraction set in the
    // face, which all sizes of a font file share, and the outline of the
    // next glyph too large for the glyph cache (filled as a path) comes out
    // shifted by it: the same text would draw other pixels depending on
    // what had been drawn before it.
    FFont.setHintingPreference(QFont::PreferFullHinting);
}

Status TGPFont::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

// Null gives the same defaults as a format made without arguments. Settings are copied one by one,
// so a new field must be added here as well; a status pending in the source is not taken over.
TGPStringFormat::TGPStringFormat(const TGPStringFormat* format) : FFlags(0) {
    if (format == nullptr) return;
    FFlags = format->FFlags;
    FAlignment = format->FAlignment;
    FLineAlignment = format->FLineAlignment;
    FTrimming = format->FTrimming;
    FHotkeyPrefix = format->FHotkeyPrefix;
}

// A value outside the enumeration matches no case and reaches the error below, with the old
// alignment kept.
Status TGPStringFormat::SetAlignment(StringAlignment align) {
    switch (align) {
        case StringAlignmentNear:
        case StringAlignmentCenter:
        case StringAlignmentFar: FAlignment = align; return Ok;
    }
    return Record(InvalidParameter);
}

Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
    if (!InRange(align, StringAlignmentNear, StringAlignmentFar)) return Record(InvalidParameter);
    FLineAlignment = align;
    return Ok;
}

Status TGPStringFormat::SetFormatFlags(int flags) {
    // Any combination of bits is accepted, so this setter cannot fail.
    FFlags = flags;
    return Ok;
}

Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
    // The range test relies on the enumerators being consecutive from the first to the last one
    // named.
    if (!InRange(trimming, StringTrimmingNone, StringTrimmingEllipsisPath)) return Record(InvalidParameter);
    FTrimming = trimming;
    return Ok;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix prefix) {
    if (!InRange(prefix, HotkeyPrefixNone, HotkeyPrefixHide)) return Record(InvalidParameter);
    FHotkeyPrefix = prefix;
    return Ok;
}

// Setters that succeed return Ok without touching the recorded status, so an earlier failure stays
// until it is read here.
Status TGPStringFormat::GetLastStatus() {
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

}  // namespace qv8::gdiplus
