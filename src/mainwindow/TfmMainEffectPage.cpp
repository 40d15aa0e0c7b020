// The effect page: the echo and reverb, the effect level and its equaliser.
#include <cstdio>

#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Scales.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;
using namespace PageParts;

namespace {

constexpr int kRowSlider = 82;
constexpr int kRowHeight = 134;

QString CutText(int index) {
    char text[32];
    const float hz = static_cast<float>(FreqIndexToHz(index));
    if (hz >= 1000) std::snprintf(text, sizeof text, "%4.2fK", hz / 1000.0);
    else std::snprintf(text, sizeof text, "%4.1f", static_cast<double>(hz));
    return QString::fromLatin1(text);
}

void BoxedStrip(QWidget* page, const char* group, const Strip& strip, int left, int top, int width) {
    auto* box = F::Section(page, group, {left, top, width, kRowHeight});
    PlaceStrip(box, strip, 2, 4, width - 4, kRowSlider);
}

}  // namespace

void TfmMain::BuildEffectPage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamOut4");
    EqSection(page, 5, 5, 8, 372, 0);
    BandEditor(page, 5, 386);

    // The echo, top row; the stereo layout moves repeat and delay left and
    // shows the second pair (620/696, mono 670/800).
    BoxedStrip(page, "grpEchoGain", {"lbEchoGain", "isEchoGain", "cvdEchoGain", 2, 0, 100, 0, 1, QStringLiteral("  0")},
               564, 4, 56);
    BoxedStrip(page, "grpEchoRepeat",
               {"lbEchoRepeat", "isEchoRepeat", "cvdEchoRepeat", 0, 0, 100, 0, 1, QStringLiteral("   0%")}, 670, 4, 72);
    BoxedStrip(page, "grpEchoDelay",
               {"lbEchoDelay", "isEchoDelay", "cvdEchoDelay", 0, 0, 400, 0, 1, QStringLiteral("   0 ms")}, 800, 4, 72);
    BoxedStrip(page, "grpEchoRepeat2",
               {"lbEchoRepeat2", "isEchoRepeat2", "cvdEchoRepeat2", 3, 0, 100, 0, 1, QStringLiteral("   0%")}, 772, 4,
               72);
    BoxedStrip(page, "grpEchoDelay2",
               {"lbEchoDelay2", "isEchoDelay2", "cvdEchoDelay2", 1, 0, 400, 0, 1, QStringLiteral("   0 ms")}, 848, 4,
               72);
    page->findChild<QWidget*>(QStringLiteral("grpEchoRepeat2"))->setVisible(false);
    page->findChild<QWidget*>(QStringLiteral("grpEchoDelay2"))->setVisible(false);
    BoxedStrip(page, "grpEchoDouble",
               {"lbEchoDouble", "isEchoDouble", "cvdEchoDouble", 1, 0, 100, 0, 1, QStringLiteral("   0%")}, 924, 4, 62);
    auto* mode = F::Section(page, "grpEchoStyle", {990, 4, 74, kRowHeight});
    F::Label(mode, "lbEchoStyle", {2, 6, 70, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(mode, "bmbEchoMono", {6, 28, 62, 26}, 0, 2, true);
    F::Button(mode, "bmbEchoInv", {6, 92, 62, 26}, 0, 3, true);

    // The effect level and the reverb, bottom row.
    BoxedStrip(page, "grpGainOut4", {"lbGainOut4", "isGainOut4", "cvdGainOut4", 5, 0, 100, 70, 1, QStringLiteral("70")},
               564, 146, 56);
    auto* reverb = F::Section(page, "grpReverb", {624, 146, 362, kRowHeight});
    const Strip strips[] = {
        {"lbRvbGain", "isRvbGain", "cvdRvbGain", 5, 0, 100, 0, 1, QStringLiteral(" 0")},
        {"lbRvbTime", "isRvbTime", "cvdRvbTime", 1, 0, 199, 0, 1, QStringLiteral("0.1ms")},
        {"lbRvbPreDelay", "isRvbPreDelay", "cvdRvbPreDelay", 0, 0, 250, 0, 1, QStringLiteral("   0 ms")},
        {"lbRvbStereo", "isRvbStereo", "cvdRvbStereo", 2, 0, 50, 0, 1, QStringLiteral("  0 ms")},
        {"lbRvbHighCut", "isRvbHighCut", "cvdRvbHighCut", 0, 200, 300, 300, 1, CutText(300)},
        {"lbRvbLowCut", "isRvbLowCut", "cvdRvbLowCut", 1, 0, 131, 0, 1, CutText(0)},
    };
    int left = 2;
    for (const Strip& strip : strips) {
        PlaceStrip(reverb, strip, left, 4, 58, kRowSlider);
        left += 60;
    }
    auto* polarity = F::Section(page, "grpRvbInv", {990, 146, 74, kRowHeight});
    F::Label(polarity, "lbRevInv", {2, 6, 70, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(polarity, "bmbRvbInv", {6, 28, 62, 26}, 1, 3, true);

    LimitGroup(page, "grpLimitOut4", "lbLimitOut4", "udLimitOut4", "cvdLimitOut4", "shpLimitSubOut4", "shpLimitAddOut4",
               5, 564, 146)
        ->setVisible(false);
}

}  // namespace qv8
