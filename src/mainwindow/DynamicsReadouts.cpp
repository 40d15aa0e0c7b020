#include "mainwindow/DynamicsReadouts.h"

#include "protocol/Constants.h"

namespace qv8::DynamicsReadouts {

// QString::asprintf formats numbers in the C locale, unlike the C library's
// printf once Qt has taken the user's locale.
QString ThresholdText(int position) { return QString::asprintf(" %+5.1fdB", position * 0.5); }

QString MillisecondsText(int position) { return QString::asprintf("%3dms", position + 1); }

QString RatioText(int index, int maxIndex) {
    if (index == maxIndex) return QStringLiteral("Limit");
    if (index < 0 || index >= static_cast<int>(CompressorRatios.size())) return {};
    const std::string_view name = CompressorRatios[static_cast<std::size_t>(index)].text;
    return QStringLiteral("1:") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace qv8::DynamicsReadouts
