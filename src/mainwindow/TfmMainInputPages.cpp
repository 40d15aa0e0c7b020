// The microphone and music pages.
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;
using namespace PageParts;

// The page is laid out from left to right: each part starts at the edge the previous helper
// returned plus a gap of 4, and the rightmost boxes take what is left up to 1064. Widening an
// early part therefore narrows the switches and the feedback box.
void TfmMain::BuildMicrophonePage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamInA");
    const int eqRight = EqSection(page, 0, 8, 4);
    const int cutLeft = BandEditor(page, 0, eqRight + 4, 56) + 4;
    CutSection(page, "lbLowCutFreqInA", "lbLowCutSlopInA", QStringLiteral("InA"), 0, false, cutLeft, 4, 96, 126, false);

    // Five level strips, the gate and polarity beside them, the feedback
    // suppression under them.
    const int stripsLeft = cutLeft + 100;
    auto* master = F::Section(page, "grpMicVolInA", {stripsLeft, 4, 52, 196});
    PlaceStrip(master, {"lbMicVol", "isMicVol", "cvdMicVol", 0, 0, 100, 0, 1, QStringLiteral("0")}, 2, 4, 48, 120);
    for (int mic = 1; mic <= 4; ++mic) {
        const QByteArray n = QByteArray::number(mic);
        // Each microphone's mute is a toggle of group 3 in a parent of its own.
        auto* box = F::Section(page, ("grpGain" + n + "InA").constData(), {stripsLeft + mic * 54, 4, 52, 196});
        // The name pointers come from temporaries that live only until this call ends, so the
        // strip description can't be moved into a variable first. Names count from 1 and tags from
        // 0: microphone 3 gets "lbGain3InA", tag 2 and a left edge of stripsLeft + 162.
        PlaceStrip(box,
                   {("lbGain" + n + "InA").constData(), ("isGain" + n + "InA").constData(),
                    ("cvdGain" + n + "InA").constData(), mic - 1, 0, 100, 0, 1, QStringLiteral("0")},
                   2, 4, 48, 120);
        // The result is used unchecked, so the strip must already be placed and the name must
        // match the one given to it.
        box->findChild<ValueBox*>(QString::fromLatin1("cvdGain" + n + "InA"))->SetNumbersOnly(true);
        F::Button(box, ("bmbMute" + n + "InA").constData(), {4, 170, 44, 22}, mic - 1, 3, true);
    }
    // The fifth strip ends at 4 * 54 + 52 = 268, so 272 keeps a gap of 4.
    const int switchesLeft = stripsLeft + 5 * 54 + 2;
    const int switchesWidth = 1064 - switchesLeft;
    auto* gate = F::Section(page, "grpGateInA", {switchesLeft, 4, switchesWidth, 96});
    F::Label(gate, "lbGateInA", {2, 6, switchesWidth - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(gate, "bmbGateInA", {4, 30, switchesWidth - 8, 26}, 0, 3, true);
    auto* polarity = F::Section(page, "grpInvInA", {switchesLeft, 104, switchesWidth, 96});
    F::Button(polarity, "bmbInvInA", {4, 36, switchesWidth - 8, 26}, 0, 3, true);

    const int fbtWidth = 1064 - stripsLeft;
    auto* fbt = F::Section(page, "grpFbtInA", {stripsLeft, 204, fbtWidth, 66});
    F::Label(fbt, "lbFbtInA", {6, 4, fbtWidth - 12, 16}, {}, Qt::AlignLeft, style::kText, 8);
    // Seven buttons share the width, and the division drops the remainder: a width of 500 gives a
    // step of 70 and buttons 66 wide, the last ending at 490. The 7 must match the number of
    // levels in the loop.
    const int step = (fbtWidth - 8) / 7;
    for (int level = 0; level <= 6; ++level) {
        const QByteArray name = "bmbFbtLevel" + QByteArray::number(level) + "InA";
        F::Button(fbt, name.constData(), {4 + level * step, 28, step - 4, 28}, level, 1, false, {}, level == 0);
    }

    // Though hidden, this group has to exist: a limit step on either page looks up both pages'
    // controls and gives up if one is missing, and holding a button on the volume page repeats by
    // clicking the buttons made here.
    LimitGroup(page, "grpMicLimit", "lbMicLimit", "udMicLimit", "cvdMicLimit", "bmbMicLimitSub", "bmbMicLimitAdd", 0,
               stripsLeft, 204)->setVisible(false);
}

void TfmMain::BuildMusicPage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamInB");
    const int eqRight = EqSection(page, 1, 8, 4);
    const int cutLeft = BandEditor(page, 1, eqRight + 4, 52) + 4;
    CutSection(page, "lbLowCutInB", "lbLowCutSlopInB", QStringLiteral("InB"), 1, false, cutLeft, 4, 88, 126, false);

    const int volumeLeft = cutLeft + 92;
    auto* volume = F::Section(page, "grpGainInB", {volumeLeft, 4, 48, 266});
    // Tag 1 is the music channel here, while the two strips in the next box use tags 0 and 1 to
    // tell DVD from BGM.
    PlaceStrip(volume, {"lbGainInB", "isGainInB", "cvdGainInB", 1, 0, 100, 0, 1, QStringLiteral("0")}, 2, 4, 44, 190);
    auto* preGain = F::Section(page, "grpPreGainInB", {volumeLeft + 52, 4, 96, 266});
    // The start position and the read-out text are given separately, so both must say 100.
    PlaceStrip(preGain, {"lbDvdGain", "isDvdGain", "cvdDvdGain", 0, 0, 100, 100, 1, QStringLiteral("100")}, 2, 4, 44,
               190);
    preGain->findChild<TLabel*>(QStringLiteral("lbDvdGain"))->SetCaption(QStringLiteral("DVD"));
    PlaceStrip(preGain, {"lbBgmGain", "isBgmGain", "cvdBgmGain", 1, 0, 100, 100, 1, QStringLiteral("100")}, 50, 4, 44,
               190);
    preGain->findChild<TLabel*>(QStringLiteral("lbBgmGain"))->SetCaption(QStringLiteral("BGM"));

    // The source buttons and the gate in one column at the right.
    const int sourceLeft = volumeLeft + 152;
    const int sourceWidth = 1064 - sourceLeft;
    const int buttonWidth = sourceWidth - 8;
    auto* source = F::Section(page, "grpInSelectInB", {sourceLeft, 4, sourceWidth, 190});
    F::Label(source, "lbInSelect", {2, 6, sourceWidth - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    // This button lies under the next one at the same place and stays hidden.
    F::Button(source, "bmbIn0", {4, 26, buttonWidth, 26}, 0, 1, false)->setVisible(false);
    F::Button(source, "bmbIn1", {4, 26, buttonWidth, 26}, 1, 1, false, QStringLiteral("VOD"));
    // The tag, not the row, tells the sources apart: from top to bottom the visible tags run 1, 4,
    // 2, 3.
    F::Button(source, "bmbIn4", {4, 56, buttonWidth, 26}, 4, 1, false, QStringLiteral("AUX"), true);
    F::Label(source, "lbInSelectDigital", {2, 96, sourceWidth - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    // The digital sources stay in the same parent and group 1 as the ones above, so all of them
    // form one choice; the second label divides them only for the eye.
    F::Button(source, "bmbIn2", {4, 116, buttonWidth, 26}, 2, 1, false, QStringLiteral("OPT"));
    F::Button(source, "bmbIn3", {4, 146, buttonWidth, 26}, 3, 1, false, QStringLiteral("COAX"));

    auto* gate = F::Section(page, "grpGateInB", {sourceLeft, 198, sourceWidth, 72});
    F::Label(gate, "lbGateInB", {2, 6, sourceWidth - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(gate, "bmbGateInB", {4, 32, buttonWidth, 28}, 1, 3, true);

    // Hidden but needed, like the microphone's limit group: the limiter code finds it through
    // channel 1 and keeps its value equal to the volume page's.
    LimitGroup(page, "grpLimitInB", "lbLimitInB", "udLimitInB", "cvdLimitInB", "shpLimitSubInB", "shpLimitAddInB", 1,
               sourceLeft, 198)->setVisible(false);
}

}  // namespace qv8
