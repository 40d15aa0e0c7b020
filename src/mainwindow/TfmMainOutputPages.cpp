// The main (left and right), centre and subwoofer output pages.
#include "mainwindow/ControlFactory.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PbGroupBox.h"

namespace qv8 {

using F = ControlFactory;
using namespace PageParts;

namespace {

constexpr int kDelayMax = 4800;
constexpr int kDelayPage = 240;

// An output's gain with its mute and phase switches, and its delay with the
// time and distance read-outs. side is "L", "R" or empty.
void OutputStrips(QWidget* page, const char* group, const QByteArray& side, const QString& sfx, int tag,
                  int delayTag, int left) {
    const QByteArray out = side + sfx.toLatin1();
    auto* box = F::Section(page, group, {left, 4, 160, 266});
    PlaceStrip(box,
               {("lbGain" + out).constData(), ("isGain" + out).constData(), ("cvdGain" + out).constData(), tag, -90,
                12, 0, 5, OutputGainText(0)},
               2, 4, 76, 150);
    F::Button(box, ("bmbMute" + out).constData(), {6, 204, 68, 24}, tag, 3, true);
    F::Button(box, ("bmbPhase" + out).constData(), {6, 234, 68, 24}, tag, 4, true);
    const QByteArray delay = side + "Delay" + sfx.toLatin1();
    PlaceStrip(box,
               {("lb" + delay).constData(), ("is" + delay).constData(), ("cvd" + delay).constData(), delayTag, 0,
                kDelayMax, 0, kDelayPage, QStringLiteral("0.00ms")},
               80, 4, 78, 150);
    F::Readout(box, ("cvd" + side + "Meter" + sfx.toLatin1()).constData(), {82, 202, 74, 20}, delayTag,
               QStringLiteral("0.00M"));
}

}  // namespace

void TfmMain::BuildMainOutputPage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamOut1");
    EqSection(page, 2, 4, 8, 372, 0);
    BandEditor(page, 2, 386);
    // The page keeps a set of cut-filter controls of its own, hidden, with
    // tag 6 and no handlers.
    CutSection(page, "lbLowCutOut1", "lbLowCutSlopOut1", QStringLiteral("Out1"), 6, false, 8, 190, 0, false)
        ->setVisible(false);
    CutSection(page, "lbHighCutOut1", "lbHighCutSlopOut1", QStringLiteral("Out1"), 6, true, 110, 190, 0, false)
        ->setVisible(false);
    OutputStrips(page, "grpLOut1", "L", QStringLiteral("Out1"), 2, 0, 572);
    OutputStrips(page, "grpROut1", "R", QStringLiteral("Out1"), 2, 1, 736);
    CompressorGroup(page, "grpCompOut1", {}, QStringLiteral("1"), 2, 900, 4, 96, 266);

    // The mono and stereo lamps sit on the page's curve group, beside its buttons.
    auto* view = grpMain->findChild<QWidget*>(QStringLiteral("grpFftOut1"));
    F::Lamp(view, "vrbMonoOut1", {620, 3, 72, 21}, 0);
    F::Lamp(view, "vrbStereoOut1", {696, 3, 72, 21}, 1, {}, true);
}

void TfmMain::BuildOutputPage(QWidget* grpMain, int pageNumber) {
    const QString sfx = Suffix(pageNumber);
    auto* page = ParamGroup(grpMain, NameOf("grpParam", sfx).constData());
    EqSection(page, pageNumber, 5, 8, 372, 0);
    BandEditor(page, pageNumber, 386);
    CutSection(page, NameOf("lbLowCut", sfx).constData(), NameOf("lbLowCutSlop", sfx).constData(), sfx, pageNumber,
               false, 572, 4, 126, true);
    CutSection(page, NameOf("lbHighCut", sfx).constData(), NameOf("lbHighCutSlop", sfx).constData(), sfx, pageNumber,
               true, 672, 4, 126, true);
    OutputStrips(page, NameOf("grpGain", sfx).constData(), {}, sfx, pageNumber, pageNumber, 772);
    CompressorGroup(page, NameOf("grpComp", sfx).constData(), {}, sfx.right(1), pageNumber, 936, 4, 96, 266);
}

}  // namespace qv8
