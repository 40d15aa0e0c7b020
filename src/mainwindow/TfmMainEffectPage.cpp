// The effect page: the echo and reverb, the effect level and its equaliser.
#include <iterator>

#include "mainwindow/ControlFactory.h"
#include "mainwindow/LevelTexts.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;
using namespace PageParts;

namespace {

constexpr int kRowSlider = 82;
constexpr int kRowHeight = 134;

// The effect rows' strips are narrow for their read-outs (" 250 ms",
// "20.16K"): each read-out takes its strip's whole width, compacted.
void WidenReadouts(QWidget* row) {
    for (auto* box : row->findChildren<ValueBox*>()) {
        const QRect r = box->geometry();
        box->setGeometry(r.x() - 2, r.y(), r.width() + 4, r.height());
        CompactReadout(box);
    }
}

void BoxedStrip(QWidget* page, const char* group, const Strip& strip, int left, int top, int width) {
    auto* box = F::Section(page, group, {left, top, width, kRowHeight});
    PlaceStrip(box, strip, 2, 4, width - 4, kRowSlider);
    WidenReadouts(box);
}

}  // namespace

void TfmMain::BuildEffectPage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamOut4");
    const int eqRight = EqSection(page, 5, 8, 4);
    const int left = BandEditor(page, 5, eqRight + 4, 48) + 4;
    // Two rows of level strips between the equaliser and a column of
    // switches at the right.
    constexpr int kSwitchesWidth = 60;
    const int switchesLeft = 1064 - kSwitchesWidth;
    const int rowWidth = switchesLeft - 4 - left;

    // The echo, top row: its level, four places for the repeat and delay
    // strips and the double echo. Stereo shows both repeat and delay pairs
    // side by side; mono shows one pair, each strip centred in its half. The
    // refresh moves the first pair between the two places it keeps here.
    const int topWidth = (rowWidth - 20) / 6;
    auto topLeft = [&](int column) { return left + column * (topWidth + 4); };
    BoxedStrip(page, "grpEchoGain", {"lbEchoGain", "isEchoGain", "cvdEchoGain", 2, 0, 100, 0, 1, QStringLiteral("  0")},
               topLeft(0), 4, topWidth);
    const int halfShift = (topWidth + 4) / 2;
    auto echoStrip = [&](const char* group, const Strip& strip, int stereoColumn, int monoLeft) {
        BoxedStrip(page, group, strip, topLeft(stereoColumn), 4, topWidth);
        auto* box = page->findChild<QWidget*>(QString::fromLatin1(group));
        box->setProperty(kEchoStereoLeft, topLeft(stereoColumn));
        box->setProperty(kEchoMonoLeft, monoLeft);
    };
    echoStrip("grpEchoRepeat", {"lbEchoRepeat", "isEchoRepeat", "cvdEchoRepeat", 0, 0, 100, 0, 1, QStringLiteral("   0%")},
              1, topLeft(1) + halfShift);
    echoStrip("grpEchoDelay", {"lbEchoDelay", "isEchoDelay", "cvdEchoDelay", 0, 0, 400, 0, 1, QStringLiteral("   0 ms")},
              2, topLeft(3) + halfShift);
    BoxedStrip(page, "grpEchoRepeat2",
               {"lbEchoRepeat2", "isEchoRepeat2", "cvdEchoRepeat2", 3, 0, 100, 0, 1, QStringLiteral("   0%")},
               topLeft(3), 4, topWidth);
    BoxedStrip(page, "grpEchoDelay2",
               {"lbEchoDelay2", "isEchoDelay2", "cvdEchoDelay2", 1, 0, 400, 0, 1, QStringLiteral("   0 ms")},
               topLeft(4), 4, topWidth);
    page->findChild<QWidget*>(QStringLiteral("grpEchoRepeat2"))->setVisible(false);
    page->findChild<QWidget*>(QStringLiteral("grpEchoDelay2"))->setVisible(false);
    BoxedStrip(page, "grpEchoDouble",
               {"lbEchoDouble", "isEchoDouble", "cvdEchoDouble", 1, 0, 100, 0, 1, QStringLiteral("   0%")}, topLeft(5),
               4, topWidth);
    auto* mode = F::Section(page, "grpEchoStyle", {switchesLeft, 4, kSwitchesWidth, kRowHeight});
    F::Label(mode, "lbEchoStyle", {2, 6, kSwitchesWidth - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(mode, "bmbEchoMono", {4, 28, kSwitchesWidth - 8, 26}, 0, 2, true);
    F::Button(mode, "bmbEchoInv", {4, 92, kSwitchesWidth - 8, 26}, 0, 3, true);

    // The reverb, bottom row.
    const Strip strips[] = {
        {"lbGainOut4", "isGainOut4", "cvdGainOut4", 5, 0, 100, 70, 1, QStringLiteral("70")},
        {"lbRvbGain", "isRvbGain", "cvdRvbGain", 5, 0, 100, 0, 1, QStringLiteral(" 0")},
        {"lbRvbTime", "isRvbTime", "cvdRvbTime", 1, 0, 199, 0, 1, QStringLiteral("0.1ms")},
        {"lbRvbPreDelay", "isRvbPreDelay", "cvdRvbPreDelay", 0, 0, 250, 0, 1, QStringLiteral("   0 ms")},
        {"lbRvbStereo", "isRvbStereo", "cvdRvbStereo", 2, 0, 50, 0, 1, QStringLiteral("  0 ms")},
        {"lbRvbHighCut", "isRvbHighCut", "cvdRvbHighCut", 0, 200, 300, 300, 1, LevelTexts::ReverbCut(300)},
        {"lbRvbLowCut", "isRvbLowCut", "cvdRvbLowCut", 1, 0, 131, 0, 1, LevelTexts::ReverbCut(0)},
    };
    constexpr int kStrips = static_cast<int>(std::size(strips));
    const int stripWidth = (rowWidth - 4) / kStrips;
    auto* reverb = F::Section(page, "grpReverb", {left, 146, rowWidth, kRowHeight});
    int x = 2;
    for (const Strip& strip : strips) {
        PlaceStrip(reverb, strip, x, 4, stripWidth - 2, kRowSlider);
        x += stripWidth;
    }
    WidenReadouts(reverb);
    auto* polarity = F::Section(page, "grpRvbInv", {switchesLeft, 146, kSwitchesWidth, kRowHeight});
    F::Label(polarity, "lbRevInv", {2, 6, kSwitchesWidth - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(polarity, "bmbRvbInv", {4, 28, kSwitchesWidth - 8, 26}, 1, 3, true);

    LimitGroup(page, "grpLimitOut4", "lbLimitOut4", "udLimitOut4", "cvdLimitOut4", "shpLimitSubOut4", "shpLimitAddOut4",
               5, left, 146)
        ->setVisible(false);
}

}  // namespace qv8
