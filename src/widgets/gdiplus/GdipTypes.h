#pragma once

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "qv8/platform/Color.h"
#include "qv8/platform/FloatClass.h"

namespace qv8::gdiplus {

// The enumerations below have int as their underlying type: every number a
// file or a caller hands in is then a value of the type, which the
// operations range-check and answer InvalidParameter for.

// The status every operation of the object layer answers and every object
// keeps; the numbers are those the GDI+ flat API publishes.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

using ARGB = std::uint32_t;

// Whether a value that came in as a number is one of an enumeration's,
// first to last.
template <typename Enum>
constexpr bool InRange(Enum value, Enum first, Enum last) {
    return value >= first && value <= last;
}

// Whether every coordinate is one a shape can be drawn at: no NaN, no
// infinity.
inline bool AllFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return IsFiniteNumber(value); });
}

struct TGPPointF {
    float X = 0;
    float Y = 0;
};
struct TGPPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};
struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};
struct TGPRect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
struct TMatrixArray {
    float Elements[6] = {1, 0, 0, 1, 0, 0};
};

inline TGPPointF InitPointF(float x, float y) { return {x, y}; }
inline TGPPoint InitPoint(std::int32_t x, std::int32_t y) { return {x, y}; }
inline TGPRectF InitRectF(float x, float y, float width, float height) { return {x, y, width, height}; }

enum FillMode : int { FillModeAlternate, FillModeWinding };
enum Unit_ : int { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };
enum DashStyle : int { DashStyleSolid, DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot, DashStyleCustom };
enum LineCap : int { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
enum WrapMode : int { WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };
enum LinearGradientMode : int {
    LinearGradientModeHorizontal,
    LinearGradientModeVertical,
    LinearGradientModeForwardDiagonal,
    LinearGradientModeBackwardDiagonal
};
enum CombineMode : int { CombineModeReplace, CombineModeIntersect, CombineModeUnion, CombineModeXor, CombineModeExclude, CombineModeComplement };
enum MatrixOrder : int { MatrixOrderPrepend, MatrixOrderAppend };
enum SmoothingMode : int {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4
};
enum TextRenderingHint : int {
    TextRenderingHintSystemDefault,
    TextRenderingHintSingleBitPerPixelGridFit,
    TextRenderingHintSingleBitPerPixel,
    TextRenderingHintAntiAliasGridFit,
    TextRenderingHintAntiAlias,
    TextRenderingHintClearTypeGridFit
};
enum StringAlignment : int { StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar };
enum StringTrimming : int {
    StringTrimmingNone,
    StringTrimmingCharacter,
    StringTrimmingWord,
    StringTrimmingEllipsisCharacter,
    StringTrimmingEllipsisWord,
    StringTrimmingEllipsisPath
};
enum HotkeyPrefix : int { HotkeyPrefixNone, HotkeyPrefixShow, HotkeyPrefixHide };
enum ColorAdjustType : int {
    ColorAdjustTypeDefault,
    ColorAdjustTypeBitmap,
    ColorAdjustTypeBrush,
    ColorAdjustTypePen,
    ColorAdjustTypeText,
    ColorAdjustTypeCount,
    ColorAdjustTypeAny
};
enum ColorMatrixFlags : int { ColorMatrixFlagsDefault, ColorMatrixFlagsSkipGrays, ColorMatrixFlagsAltGray };
enum ColorChannelFlags : int { ColorChannelFlagsC, ColorChannelFlagsM, ColorChannelFlagsY, ColorChannelFlagsK, ColorChannelFlagsLast };

// The records of the flat API's recolouring: a 5 x 5 matrix applied to the
// row (red, green, blue, alpha, 1) with each channel as 0..1, a pair of
// colours for a remap table, and a palette of Count entries (the entries
// run on past the declared one, as the flat API lays them out).
struct ColorMatrix {
    float m[5][5] = {};
};
struct ColorMap {
    ARGB oldColor = 0;
    ARGB newColor = 0;
};
struct ColorPalette {
    std::uint32_t Flags = 0;
    std::uint32_t Count = 0;
    ARGB Entries[1] = {};
};
// A globally unique identifier as the flat API lays it out.
struct TGPGuid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
    bool operator==(const TGPGuid&) const = default;
};

// Settings handed to an image encoder: Count parameters, each a category,
// NumberOfValues values of a type (EncoderParameterValueType*) at Value; the
// parameters run on past the declared one, as the flat API lays them out.
struct EncoderParameter {
    TGPGuid Guid;
    std::uint32_t NumberOfValues = 0;
    std::uint32_t Type = 0;
    void* Value = nullptr;
};
struct EncoderParameters {
    std::uint32_t Count = 0;
    EncoderParameter Parameter[1];
};
constexpr std::uint32_t EncoderParameterValueTypeLong = 4;
// The quality of a JPEG, one long from 0 to 100.
constexpr TGPGuid EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

// Asked now and then during a long image operation; true breaks it off.
using ImageAbort = bool (*)(void* callbackData);

enum RotateFlipType : int {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    RotateNoneFlipY = Rotate180FlipX,
    Rotate90FlipY = Rotate270FlipX,
    Rotate180FlipY = RotateNoneFlipX,
    Rotate270FlipY = Rotate90FlipX,
    RotateNoneFlipXY = Rotate180FlipNone,
    Rotate90FlipXY = Rotate270FlipNone,
    Rotate180FlipXY = RotateNoneFlipNone,
    Rotate270FlipXY = Rotate90FlipNone
};

// Pixel formats by the flat API's numbers: an index in bits 0..7, the depth
// in bits 8..15, then the flags (palette, GDI, alpha, premultiplied alpha,
// extended, canonical).
constexpr int PixelFormatIndexed = 0x00010000;
constexpr int PixelFormatGDI = 0x00020000;
constexpr int PixelFormatAlpha = 0x00040000;
constexpr int PixelFormatPAlpha = 0x00080000;
constexpr int PixelFormatExtended = 0x00100000;
constexpr int PixelFormatCanonical = 0x00200000;
constexpr int PixelFormatUndefined = 0;
constexpr int PixelFormat1bppIndexed = 1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr int PixelFormat4bppIndexed = 2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr int PixelFormat8bppIndexed = 3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr int PixelFormat16bppGrayScale = 4 | (16 << 8) | PixelFormatExtended;
constexpr int PixelFormat16bppRGB555 = 5 | (16 << 8) | PixelFormatGDI;
constexpr int PixelFormat16bppRGB565 = 6 | (16 << 8) | PixelFormatGDI;
constexpr int PixelFormat16bppARGB1555 = 7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI;
constexpr int PixelFormat24bppRGB = 8 | (24 << 8) | PixelFormatGDI;
constexpr int PixelFormat32bppRGB = 9 | (32 << 8) | PixelFormatGDI;
constexpr int PixelFormat32bppARGB = 10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical;
constexpr int PixelFormat32bppPARGB = 11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI;
constexpr int PixelFormat48bppRGB = 12 | (48 << 8) | PixelFormatExtended;
constexpr int PixelFormat64bppARGB = 13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended;
constexpr int PixelFormat64bppPARGB = 14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended;
constexpr int PixelFormat32bppCMYK = 15 | (32 << 8);

enum FlushIntention : int { FlushIntentionFlush, FlushIntentionSync };
enum FontStyle : int { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4, FontStyleStrikeout = 8 };
// Bits of the string-format flags the layer looks at.
constexpr int StringFormatFlagsNoWrap = 0x00001000;

// Pen fill types, as GetPenType answers them.
enum PenType : int { PenTypeSolidColor, PenTypeHatchFill, PenTypeTextureFill, PenTypePathGradient, PenTypeLinearGradient };

// The enumerations that published properties of the library take, known to
// Qt's meta-object system by name.
namespace GdipEnums {
Q_NAMESPACE

// The 53 hatch styles, by their flat-API names; HatchStyleTotal counts them.
enum HatchStyle : int {
    HatchStyleHorizontal, HatchStyleVertical, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal, HatchStyleCross,
    HatchStyleDiagonalCross, HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent, HatchStyle25Percent,
    HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent, HatchStyle70Percent,
    HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent, HatchStyleLightDownwardDiagonal,
    HatchStyleLightUpwardDiagonal, HatchStyleDarkDownwardDiagonal, HatchStyleDarkUpwardDiagonal,
    HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal, HatchStyleLightVertical, HatchStyleLightHorizontal,
    HatchStyleNarrowVertical, HatchStyleNarrowHorizontal, HatchStyleDarkVertical, HatchStyleDarkHorizontal,
    HatchStyleDashedDownwardDiagonal, HatchStyleDashedUpwardDiagonal, HatchStyleDashedHorizontal,
    HatchStyleDashedVertical, HatchStyleSmallConfetti, HatchStyleLargeConfetti, HatchStyleZigZag, HatchStyleWave,
    HatchStyleDiagonalBrick, HatchStyleHorizontalBrick, HatchStyleWeave, HatchStylePlaid, HatchStyleDivot,
    HatchStyleDottedGrid, HatchStyleDottedDiamond, HatchStyleShingle, HatchStyleTrellis, HatchStyleSphere,
    HatchStyleSmallGrid, HatchStyleSmallCheckerBoard, HatchStyleLargeCheckerBoard, HatchStyleOutlinedDiamond,
    HatchStyleSolidDiamond, HatchStyleTotal
};

Q_ENUM_NS(HatchStyle)

enum TGPImageFormat : int { ifUndefined, ifMemoryBMP, ifBMP, ifEMF, ifWMF, ifJPEG, ifPNG, ifGIF, ifTIFF, ifEXIF, ifIcon };

enum TGpGradientType : int {
    gtSolid, gtRadial, gtVertical, gtHorizontal, gtForwardDiagonal, gtBackwardDiagonal, gtAngle, gtHatch, gtPath,
    gtTexture, gtNone
};
Q_ENUM_NS(TGpGradientType)

// The fill description's placements and kinds.
enum TFillPicturePosition : int {
    ppTopLeft, ppTopCenter, ppTopRight, ppBottomLeft, ppBottomCenter, ppBottomRight, ppTiled, ppStretched,
    ppCenterLeft, ppCenterCenter, ppCenterRight, ppCustom
};
Q_ENUM_NS(TFillPicturePosition)
enum TFillPictureMode : int { pmInsideFill, pmOutsideFill };
Q_ENUM_NS(TFillPictureMode)
enum TPictureMode : int { pmStretch, pmNormal };
Q_ENUM_NS(TPictureMode)
enum TFillPictureSize : int { psOriginal, psCustom };
Q_ENUM_NS(TFillPictureSize)
enum TFillRoundingType : int { rtNone, rtTop, rtBottom, rtBoth, rtLeft, rtRight };
Q_ENUM_NS(TFillRoundingType)
enum TShadowType : int { stRightBottom, stBottom, stSurround };
Q_ENUM_NS(TShadowType)
enum TGlowMode : int { gmNone, gmGradient, gmRadial, gmRadialGradient };
Q_ENUM_NS(TGlowMode)

// The 16 visual presets a component can be given through IComponentStyle.
enum TStylePreset : int {
    tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
    tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver, tsWindowsVista, tsWindows7,
    tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black
};
Q_ENUM_NS(TStylePreset)

}  // namespace GdipEnums

using namespace GdipEnums;



// ---- Colours: alpha in bits 24..31, then red, green, blue ----

constexpr ARGB ComposeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
}
constexpr ARGB ComposeRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ComposeArgb(255, r, g, b); }
constexpr std::uint8_t ArgbAlpha(ARGB argb) { return static_cast<std::uint8_t>(argb >> 24); }
constexpr std::uint8_t ArgbRed(ARGB argb) { return static_cast<std::uint8_t>(argb >> 16); }
constexpr std::uint8_t ArgbGreen(ARGB argb) { return static_cast<std::uint8_t>(argb >> 8); }
constexpr std::uint8_t ArgbBlue(ARGB argb) { return static_cast<std::uint8_t>(argb); }
// The colour resolved to RGB (system colours through the platform's table).
inline ARGB ArgbFromColor(std::uint8_t alpha, TColor color) {
    const TColor rgb = ColorToRGB(color);
    return ComposeArgb(alpha, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
inline ARGB OpaqueArgbFromColor(TColor color) { return ArgbFromColor(255, color); }

}  // namespace qv8::gdiplus
