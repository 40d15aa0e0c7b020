// The microphone and music pages.
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "platform/StdLabel.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;
using namespace PageParts;

void TfmMain::BuildMicrophonePage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamInA");
    EqSection(page, 0, 9, 8, 372, 480);
    BandEditor(page, 0, 386);
    CutSection(page, "lbLowCutFreqInA", "lbLowCutSlopInA", QStringLiteral("InA"), 0, false, 572, 4, 126, false);

    auto* master = F::Section(page, "grpMicVolInA", {676, 4, 64, 196});
    PlaceStrip(master, {"lbMicVol", "isMicVol", "cvdMicVol", 0, 0, 100, 0, 1, QStringLiteral("0")}, 2, 4, 60, 120);
    for (int mic = 1; mic <= 4; ++mic) {
        const QByteArray n = QByteArray::number(mic);
        // Each microphone's mute is a toggle of group 3 in a parent of its own.
        auto* box = F::Section(page, ("grpGain" + n + "InA").constData(), {744 + (mic - 1) * 62, 4, 58, 196});
        PlaceStrip(box,
                   {("lbGain" + n + "InA").constData(), ("isGain" + n + "InA").constData(),
                    ("cvdGain" + n + "InA").constData(), mic - 1, 0, 100, 0, 1, QStringLiteral("0")},
                   1, 4, 56, 120);
        F::Button(box, ("bmbMute" + n + "InA").constData(), {4, 170, 50, 22}, mic - 1, 3, true);
    }
    auto* gate = F::Section(page, "grpGateInA", {992, 4, 72, 96});
    F::Label(gate, "lbGateInA", {2, 6, 68, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(gate, "bmbGateInA", {6, 30, 60, 26}, 0, 3, true);
    auto* polarity = F::Section(page, "grpInvInA", {992, 104, 72, 96});
    F::Button(polarity, "bmbInvInA", {6, 36, 60, 26}, 0, 3, true);

    auto* fbt = F::Section(page, "grpFbtInA", {676, 204, 388, 66});
    F::Label(fbt, "lbFbtInA", {6, 4, 376, 16}, {}, Qt::AlignLeft, style::kText, 8);
    for (int level = 0; level <= 6; ++level) {
        const QByteArray name = "bmbFbtLevel" + QByteArray::number(level) + "InA";
        F::Button(fbt, name.constData(), {6 + level * 54, 28, 50, 28}, level, 1, false, {}, level == 0);
    }

    LimitGroup(page, "grpMicLimit", "lbMicLimit", "udMicLimit", "cvdMicLimit", "bmbMicLimitSub", "bmbMicLimitAdd", 0,
               676, 204)->setVisible(false);
}

void TfmMain::BuildMusicPage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamInB");
    EqSection(page, 1, 5, 8, 372, 240);
    BandEditor(page, 1, 386);
    CutSection(page, "lbLowCutInB", "lbLowCutSlopInB", QStringLiteral("InB"), 1, false, 572, 4, 126, false);

    auto* volume = F::Section(page, "grpGainInB", {676, 4, 64, 266});
    PlaceStrip(volume, {"lbGainInB", "isGainInB", "cvdGainInB", 1, 0, 100, 0, 1, QStringLiteral("0")}, 2, 4, 60, 190);
    auto* preGain = F::Section(page, "grpPreGainInB", {744, 4, 124, 266});
    PlaceStrip(preGain, {"lbDvdGain", "isDvdGain", "cvdDvdGain", 0, 0, 100, 100, 1, QStringLiteral("100")}, 2, 4, 60,
               190);
    preGain->findChild<TLabel*>(QStringLiteral("lbDvdGain"))->SetCaption(QStringLiteral("DVD"));
    PlaceStrip(preGain, {"lbBgmGain", "isBgmGain", "cvdBgmGain", 1, 0, 100, 100, 1, QStringLiteral("100")}, 62, 4, 60,
               190);
    preGain->findChild<TLabel*>(QStringLiteral("lbBgmGain"))->SetCaption(QStringLiteral("BGM"));

    auto* source = F::Section(page, "grpInSelectInB", {872, 4, 192, 190});
    F::Label(source, "lbInSelect", {6, 6, 180, 16}, {}, Qt::AlignLeft, style::kText, 8);
    F::Button(source, "bmbIn0", {8, 28, 84, 28}, 0, 1, false)->setVisible(false);
    F::Button(source, "bmbIn1", {8, 28, 84, 28}, 1, 1, false, QStringLiteral("VOD"));
    F::Button(source, "bmbIn4", {100, 28, 84, 28}, 4, 1, false, QStringLiteral("AUX"), true);
    F::Label(source, "lbInSelectDigital", {6, 70, 180, 16}, {}, Qt::AlignLeft, style::kText, 8);
    F::Button(source, "bmbIn2", {8, 92, 84, 28}, 2, 1, false, QStringLiteral("OPT"));
    F::Button(source, "bmbIn3", {100, 92, 84, 28}, 3, 1, false, QStringLiteral("COAX"));

    auto* gate = F::Section(page, "grpGateInB", {872, 198, 192, 72});
    F::Label(gate, "lbGateInB", {6, 6, 180, 16}, {}, Qt::AlignLeft, style::kText, 8);
    F::Button(gate, "bmbGateInB", {8, 32, 84, 28}, 1, 3, true);

    LimitGroup(page, "grpLimitInB", "lbLimitInB", "udLimitInB", "cvdLimitInB", "shpLimitSubInB", "shpLimitAddInB", 1,
               872, 198)->setVisible(false);
}

}  // namespace qv8
