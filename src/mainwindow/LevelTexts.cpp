/*
 * Turns slider positions and plain values into read-out texts: numbers pass through snprintf in a
 * fixed buffer, and most functions then append the unit as a literal.
 */
#include "mainwindow/LevelTexts.h"

#include <cstdio>

#include "protocol/Constants.h"
#include "protocol/Scales.h"

namespace qv8::LevelTexts {

namespace {

QString Printf(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

QString Printf(const char* format, int value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

constexpr double kMsPerStep = 1.0 / 48.0;

}  // namespace

QString DelayMs(int position) { return Printf("%4.2f", position * kMsPerStep) + QStringLiteral("ms"); }

// The factor 0.001 turns milliseconds into seconds before the speed of sound is applied.
QString DelayMetres(int position) {
    return Printf("%4.2f", position * kMsPerStep * kSpeedOfSound * 0.001) + QStringLiteral("M");
}

QString Milliseconds(int value) { return Printf("%4d", value) + QStringLiteral(" ms"); }

QString Percent(int value) { return Printf("%4d", value) + QStringLiteral("%"); }

// Position 93 gives 94² = 8836 tenths, 883.6 ms, which the int cast truncates to "883ms"; position
// 199 gives 4000 ms, "4.00s".
QString ReverbTime(int position) {
    const int tenths = (position + 1) * (position + 1);
    // Single precision, as the device's table of times is given.
    const float ms = static_cast<float>(tenths) * 0.1F;
    // Positions 0 to 2 land here (1, 4 and 9 tenths), so tenths is one digit.
    if (ms < 1.0F) return Printf("0.%dms", tenths);
    if (ms < 1000.0F) return Printf("%dms", static_cast<int>(ms));
    return Printf("%1.2fs", static_cast<double>(ms * 0.001F));
}

QString ReverbCut(int index) {
    const float hz = static_cast<float>(FreqIndexToHz(index));
    if (hz >= 1000.0F) return Printf("%4.2f", hz / 1000.0) + QStringLiteral("K");
    return Printf("%4.1f", static_cast<double>(hz));
}

QString Padded3(int value) { return Printf("%3d", value); }

}  // namespace qv8::LevelTexts
