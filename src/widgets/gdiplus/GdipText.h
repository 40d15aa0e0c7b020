#pragma once

#include <QFont>
#include <QString>

#include "qv8/widgets/gdiplus/GdipBase.h"

namespace qv8::gdiplus {

class TGPFontCollection;

// The part of a text that a length asks the text routines (DrawString,
// MeasureString, AddString) for. -1 means the text up to its first null
// character: the text is handed over null-terminated, so it ends there. A
// length beyond the text means the whole text, never more.
QString TextOfLength(const QString& text, int length);

// The text the text routines (DrawString, MeasureString, AddString) lay out
// for a length: the part TextOfLength takes, without the control characters
// that take no room (WithoutControlCharacters), and each tab a space. A
// string format sets no tab stops, so a tab moves the text after it on by a
// space's room and no further, in a path as on the surface and in a measure.
QString TextToLayOut(const QString& text, int length);

class TGPFontFamily : public TGdiplusBase {
public:
    // FontFamilyNotFound for a name no installed family (and no known face
    // substitute) answers to. A collection, present or absent, finds the
    // same families: all of them are installed ones.
    explicit TGPFontFamily(const QString& name, const TGPFontCollection* fontCollection = nullptr);
    const QString& Family() const { return FFamily; }
    Status GetLastStatus();
    static TGPFontFamily* GenericSansSerif();
    static TGPFontFamily* GenericSerif();
    static TGPFontFamily* GenericMonospace();

private:
    QString FFamily;
};

// A font collection holds nothing here: families are found among the
// installed fonts.
class TGPFontCollection : public TGdiplusBase {};

class TGPFont : public TGdiplusBase {
public:
    TGPFont(const TGPFontFamily* family, float emSize, int style = FontStyleRegular, Unit_ unit = UnitPoint);
    // Falls back to the generic sans-serif family when the name is unknown
    // (the collection may be absent).
    TGPFont(const QString& familyName, float emSize, int style = FontStyleRegular, Unit_ unit = UnitPoint,
            const TGPFontCollection* fontCollection = nullptr);
    // The font sized in pixels at 96 dots per inch.
    const QFont& Font() const { return FFont; }
    // The em height in pixels.
    double EmPixels() const { return FEmPixels; }
    Status GetLastStatus();

private:
    void Make(const QString& family, float emSize, int style, Unit_ unit);
    QFont FFont;
    double FEmPixels = 0;
};

class TGPStringFormat : public TGdiplusBase {
public:
    explicit TGPStringFormat(int formatFlags = 0, int language = 0) : FFlags(formatFlags) { (void)language; }
    explicit TGPStringFormat(const TGPStringFormat* format);
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const { return FAlignment; }
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const { return FLineAlignment; }
    Status SetFormatFlags(int flags);
    int GetFormatFlags() const { return FFlags; }
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming() const { return FTrimming; }
    Status SetHotkeyPrefix(HotkeyPrefix prefix);
    HotkeyPrefix GetHotkeyPrefix() const { return FHotkeyPrefix; }
    Status GetLastStatus();

private:
    int FFlags;
    StringAlignment FAlignment = StringAlignmentNear;
    StringAlignment FLineAlignment = StringAlignmentNear;
    StringTrimming FTrimming = StringTrimmingCharacter;
    HotkeyPrefix FHotkeyPrefix = HotkeyPrefixNone;
};

}  // namespace qv8::gdiplus
