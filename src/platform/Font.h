#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

#include "platform/Color.h"

namespace qv8 {

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of TFontStyle values.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(TFontStyle style) : FBits(static_cast<std::uint8_t>(style)) {}
    constexpr bool Contains(TFontStyle style) const { return (FBits & static_cast<std::uint8_t>(style)) != 0; }
    constexpr TFontStyles operator|(TFontStyles other) const { return FromBits(FBits | other.FBits); }
    constexpr TFontStyles Without(TFontStyle style) const {
        return FromBits(FBits & ~static_cast<std::uint8_t>(style));
    }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TFontStyles&) const = default;
    static constexpr TFontStyles FromBits(int bits) {
        TFontStyles styles;
        styles.FBits = static_cast<std::uint8_t>(bits & 0x0F);
        return styles;
    }

private:
    std::uint8_t FBits = 0;
};

constexpr TFontStyles operator|(TFontStyle a, TFontStyle b) { return TFontStyles(a) | TFontStyles(b); }

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// The canvas's font. Sizes follow the classic rule at 96 dots per inch: a
// negative Height is the character height in pixels (without internal
// leading), a positive one the cell height (with it), Size the height in
// points, Height = -MulDiv(Size, 96, 72). Orientation is the escapement of
// the text in tenths of a degree, counter-clockwise.
class TFont {
public:
    static constexpr int kPixelsPerInch = 96;

    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value) { FStyle = value; }
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch value) { FPitch = value; }
    int Orientation() const { return FOrientation; }
    void SetOrientation(int tenthsOfDegree) { FOrientation = tenthsOfDegree; }

private:
    QString FName = QStringLiteral("MS Sans Serif");
    TColor FColor = clWindowText;
    int FHeight = -11;  // 8 points
    TFontStyles FStyle;
    TFontPitch FPitch = TFontPitch::fpDefault;
    int FOrientation = 0;
};

// The installed family that stands in for a face name: the classic desktop
// faces map to the DejaVu families, an unknown name to "DejaVu Sans", and an
// installed family keeps its own name.
QString ResolveFontFamily(const QString& faceName);

// The Qt font that draws font (without its colour and orientation): its
// resolved family, pixel size from Height, weight and styles; kerning is off
// so that a string is as wide as the sum of its characters.
QFont ToQFont(const TFont& font);

// The measures of a font the classic text metrics report, in pixels.
struct TTextMetrics {
    int Height = 0;           // the cell: Ascent + Descent
    int Ascent = 0;           // top of the cell to the baseline
    int Descent = 0;          // baseline to the bottom of the cell
    int InternalLeading = 0;  // Height less the character (em) height
    int AveCharWidth = 0;
    // False for the classic bitmap faces ("MS Sans Serif", "System", ...):
    // callers that rotate text replace those by name, whatever family draws
    // them here.
    bool TrueType = false;
};

TTextMetrics TextMetricsOf(const TFont& font);

}  // namespace qv8
