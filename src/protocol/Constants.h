#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv8 {

inline constexpr std::string_view kProgramTitle = "MORVELA QV-8 Digital Karaoke Editor";
inline constexpr std::string_view kProgramVersion = "V1.0";
// Shown by the shared constants only; the network address is unset until the user enters one.
inline constexpr std::string_view kDefaultDeviceIp = "192.168.2.1";

// Channels: 0 microphone input, 1 music input, 2 main output (left and right),
// 3 centre output, 4 subwoofer output, 5 effect, 6 reverb (polarity only).
namespace Channel {
inline constexpr int Mic = 0;
inline constexpr int Music = 1;
inline constexpr int Main = 2;
inline constexpr int Centre = 3;
inline constexpr int Sub = 4;
inline constexpr int Effect = 5;
inline constexpr int Reverb = 6;
}  // namespace Channel
inline constexpr int kEqChannelCount = 6;

// Equaliser bands that the refresh fills and the reset resets, per channel.
inline constexpr std::array<int, kEqChannelCount> kBandCounts = {9, 5, 0, 5, 5, 5};

// Filter type codes of an equaliser band.
namespace FilterType {
inline constexpr std::uint8_t Peak = 0;
inline constexpr std::uint8_t LowShelf = 1;
inline constexpr std::uint8_t HighShelf = 2;
inline constexpr std::uint8_t LowCut = 3;
inline constexpr std::uint8_t HighCut = 4;
}  // namespace FilterType
inline constexpr std::array<std::string_view, 5> kFilterTypeNames = {
    " Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ", " High Cut   "};
inline constexpr std::string_view kBypassCaption = "   BYPASS   ";

// Cut-filter slopes: one list index into both the names and the device codes.
// Butterworth n x 6 dB/oct is code n, Bessel 8 + n, Linkwitz-Riley 16 + n/2, 0 off.
inline constexpr std::array<std::uint8_t, 11> kSlopeCodes = {0, 1, 9, 2, 10, 17, 3, 11, 4, 12, 18};
inline constexpr std::array<std::string_view, 11> kSlopeNames = {
    "BYPASS",
    "Butterworth -6dB/oct",
    "Bessel -6dB/oct",
    "Butterworth -12dB/oct",
    "Bessel -12dB/oct",
    "Link/Riley -12dB/oct",
    "Butterworth -18dB/oct",
    "Bessel -18dB/oct",
    "Butterworth -24dB/oct",
    "Bessel -24dB/oct",
    "Link/Riley -24dB/oct"};

// Compressor ratios, indexed by the stored ratio word; "Limit" draws as 20.1.
struct CompressorRatio {
    std::string_view text;
    double value;
};
inline constexpr std::array<CompressorRatio, 16> CompressorRatios = {{
    {"1.0", 1.0}, {"1.1", 1.1}, {"1.3", 1.3}, {"1.5", 1.5}, {"1.7", 1.7}, {"2.0", 2.0},
    {"2.5", 2.5}, {"3.0", 3.0}, {"3.5", 3.5}, {"4.0", 4.0}, {"5.0", 5.0}, {"6.0", 6.0},
    {"8.0", 8.0}, {"10.0", 10.0}, {"20.0", 20.0}, {"Limit", 20.1},
}};

// Q values shown to the user per Q position 0..100: rounded values of a
// geometric series, deliberately not identical to QPositionToQ.
inline constexpr std::array<double, 101> kQTable = {
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67,   //
    0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1.0,  1.06, 1.12, 1.19,   //
    1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,  1.9,  2.0,  2.1,    //
    2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,  3.4,  3.6,  3.8,    //
    4.0,  4.2,  4.5,  4.8,  5.0,  5.3,  5.7,  6.0,  6.3,  6.7,    //
    7.1,  7.6,  8.0,  8.5,  9.0,  9.5,  10.1, 10.7, 11.3, 12.0,   //
    12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0,   //
    23.0, 24.0, 25.0, 27.0, 29.0, 30.0, 32.0, 34.0, 36.0, 38.0,   //
    40.0, 43.0, 45.0, 48.0, 51.0, 54.0, 57.0, 60.0, 64.0, 68.0,   //
    72.0, 76.0, 81.0, 85.0, 91.0, 96.0, 102.0, 108.0, 114.0, 121.0, 128.0};

// Colours are 0x00BBGGRR.
namespace detail {
inline constexpr std::array<std::uint32_t, 14> kBandColourCycle = {
    0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6,
    0x800080, 0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0x800000};
constexpr std::array<std::uint32_t, 42> MakeBandColours() {
    std::array<std::uint32_t, 42> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = kBandColourCycle[i % kBandColourCycle.size()];
    return colours;
}
}  // namespace detail
inline constexpr std::array<std::uint32_t, 42> kBandColours = detail::MakeBandColours();
inline constexpr std::uint32_t kSkyBlue = 0xF0CAA6;
inline constexpr std::array<std::uint32_t, 11> kCurveColours = {kSkyBlue, kSkyBlue, kSkyBlue, kSkyBlue,
                                                                kSkyBlue, kSkyBlue, kSkyBlue, kSkyBlue,
                                                                kSkyBlue, kSkyBlue, kSkyBlue};

inline constexpr std::array<float, 10> kMeterScaleMarks = {-60, -40, -25, -15, -10, -5, 0, 5, 9, 12};

// Suffixes accepted after a typed value, tried in this order.
inline constexpr std::array<std::string_view, 11> kUnitSuffixes = {" ms", " m", " ft", "dB", "DB", "db",
                                                                   "Db", "ms", "Ms", "mS", "MS"};

// Delays are shown as the distance sound travels in one 48 kHz sample per step.
inline constexpr double kSpeedOfSound = 344.0;
inline constexpr double kMetresPerDelayStep = kSpeedOfSound * (1.0 / 48.0) * 0.001;

// Further constants of the curve code.
inline constexpr double kCurveConst18 = 18.0;
inline constexpr double kCurveConst2 = 2.0;
inline constexpr double kCurveConst0 = 0.0;
inline constexpr double kCurveConst3 = 3.0;
inline constexpr double kCurveConst071 = 0.71;
inline constexpr double kCurveConst42 = 42.0;

}  // namespace qv8
