#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "qv8/platform/Color.h"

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
//
// A font can announce its changes: every setter that changes a value, and an
// assignment that changes any, fires the OnChange handler once. Copying a
// font copies its values only; the handler stays with its font. The font is
// also a Qt gadget, so its values can be read and written by name (and kept
// as nested properties): Style is the bit set of TFontStyle, Pitch the
// ordinal of TFontPitch, Charset the classic character-set number.
class TFont {
    Q_GADGET
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(int Style READ StyleBits WRITE SetStyleBits)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Pitch READ PitchOrdinal WRITE SetPitchOrdinal)
    Q_PROPERTY(int Orientation READ Orientation WRITE SetOrientation)

public:
    static constexpr int kPixelsPerInch = 96;
    static constexpr int DEFAULT_CHARSET = 1;

    TFont() = default;
    TFont(const TFont& other) : FValues(other.FValues) {}
    TFont& operator=(const TFont& other) {
        if (FValues == other.FValues) return *this;
        FValues = other.FValues;
        Changed();
        return *this;
    }
    // Equal values; the handlers are not compared.
    bool operator==(const TFont& other) const { return FValues == other.FValues; }

    const QString& Name() const { return FValues.Name; }
    void SetName(const QString& value) { Set(FValues.Name, value); }
    TColor Color() const { return FValues.Color; }
    void SetColor(TColor value) { Set(FValues.Color, value); }
    int Height() const { return FValues.Height; }
    // A font taller than any screen shows nothing more; the bound keeps the
    // size's negation and the text metrics in range.
    static constexpr int kMaxHeight = 10000;
    void SetHeight(int value) { Set(FValues.Height, std::clamp(value, -kMaxHeight, kMaxHeight)); }
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FValues.Style; }
    void SetStyle(TFontStyles value) { Set(FValues.Style, value); }
    TFontPitch Pitch() const { return FValues.Pitch; }
    void SetPitch(TFontPitch value) { Set(FValues.Pitch, value); }
    int Charset() const { return FValues.Charset; }
    void SetCharset(int value) { Set(FValues.Charset, value); }
    int Orientation() const { return FValues.Orientation; }
    // Whole turns are dropped: the same angle, within one turn either way.
    void SetOrientation(int tenthsOfDegree) { Set(FValues.Orientation, tenthsOfDegree % 3600); }

    int StyleBits() const { return FValues.Style.Bits(); }
    void SetStyleBits(int bits) { SetStyle(TFontStyles::FromBits(bits)); }
    int PitchOrdinal() const { return static_cast<int>(FValues.Pitch); }
    void SetPitchOrdinal(int value) {
        if (value >= 0 && value <= static_cast<int>(TFontPitch::fpFixed)) SetPitch(static_cast<TFontPitch>(value));
    }

    const std::function<void()>& OnChange() const { return FOnChange; }
    void SetOnChange(std::function<void()> handler) { FOnChange = std::move(handler); }

private:
    struct TValues {
        QString Name = QStringLiteral("MS Sans Serif");
        TColor Color = clWindowText;
        int Height = -11;  // 8 points
        TFontStyles Style;
        TFontPitch Pitch = TFontPitch::fpDefault;
        int Charset = DEFAULT_CHARSET;
        int Orientation = 0;
        bool operator==(const TValues&) const = default;
    };

    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed() const {
        if (FOnChange) FOnChange();
    }

    TValues FValues;
    std::function<void()> FOnChange;
};

// The installed family that stands in for a face name: the classic desktop
// faces map to the DejaVu families, an unknown name to "DejaVu Sans", and an
// installed family keeps its own name.
QString ResolveFontFamily(const QString& faceName);

// Whether a face name is found: an installed family or one of the desktop
// faces the platform stands a family in for.
bool IsKnownFace(const QString& faceName);

// The Qt font that draws font (without its colour and orientation): its
// resolved family, pixel size from Height, weight and styles; kerning is off
// so that a string is as wide as the sum of its characters.
QFont ToQFont(const TFont& font);

// How often the installed fonts have changed since the application object
// was made. Caches of fonts and text measures remember the count they were
// filled at and start afresh when it has moved.
unsigned FontDatabaseGeneration();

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

// The text as the canvas and the libraries' text routines measure and draw
// it: control characters other than the tab and the line ends are left out,
// so they draw nothing and take no room. Qt looks such a character up in a
// fallback font only after some other character has made it load that font
// (the font configuration's character sets leave control characters out,
// while a font's own character map may hold them), so the same text would
// otherwise measure and draw differently depending on what was drawn before.
QString WithoutControlCharacters(const QString& text);

// The size of the text's cell in the font as a canvas measures and draws
// it: the width of the text by the rule above and the font's cell height.
// Whatever lays out a text that a canvas draws measures it here (or on that
// canvas), so that its room is the room the text is drawn in.
QSize TextExtentOf(const TFont& font, QStringView text);

// The Qt font of a TFont with its metrics, and the widths of the texts
// measured in it. Text is measured over and over in the same few fonts (every
// paint lays out the same labels again) and shaping a text costs far more
// than looking its width up, so each thread keeps the fonts it met and the
// widths it measured: Of() answers the one for a font's values, Width() the
// advance QFontMetrics gives. Fonts that place glyphs alike (the same
// resolved family, pixel size, weight, slant and pitch) share one table of
// widths. Both caches are bounded: past their limit they start afresh, and a
// measure handed out stays valid for as long as it is held.
class TFontMeasure {
public:
    static std::shared_ptr<const TFontMeasure> Of(const TFont& font);

    const QFont& Font() const { return FFont; }
    const QFontMetrics& Metrics() const { return Measures().Metrics; }
    int Ascent() const { return Measures().Ascent; }
    int Height() const { return Measures().Height; }
    int AverageCharWidth() const { return Measures().AverageCharWidth; }
    int Width(QStringView text) const;

    // How many texts a width table keeps, and how many fonts a thread keeps.
    static constexpr std::size_t kMaxTexts = 1024;
    static constexpr std::size_t kMaxFonts = 64;

    class TWidths;
    TFontMeasure(const QFont& font, std::shared_ptr<TWidths> widths);

private:
    struct TMeasures {
        QFontMetrics Metrics;
        int Ascent;
        int Height;
        int AverageCharWidth;
    };
    // Made on first use: a font only converted for a widget loads no glyphs.
    const TMeasures& Measures() const;

    QFont FFont;
    mutable std::optional<TMeasures> FMeasures;
    std::shared_ptr<TWidths> FWidths;
};

}  // namespace qv8
