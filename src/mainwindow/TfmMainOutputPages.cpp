// The main (left and right), centre and subwoofer output pages.
#include "mainwindow/ControlFactory.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

using F = ControlFactory;
using namespace PageParts;

namespace {

constexpr int kDelayMax = 4800;
constexpr int kDelayPage = 240;

// An output's gain with its mute and phase switches, and its delay with the
// time and distance read-outs, in a box of width. side is "L", "R" or empty.
void OutputStrips(QWidget* page, const char* group, const QByteArray& side, const QString& sfx, int tag,
                  int delayTag, int left, int width) {
    const QByteArray out = side + sfx.toLatin1();
    const int column = (width - 4) / 2;
    auto* box = F::Section(page, group, {left, 4, width, 266});
    PlaceStrip(box,
               {("lbGain" + out).constData(), ("isGain" + out).constData(), ("cvdGain" + out).constData(), tag, -90,
                12, 0, 5, OutputGainText(0)},
               2, 4, column, 150);
    F::Button(box, ("bmbMute" + out).constData(), {6, 204, column - 8, 24}, tag, 3, true);
    F::Button(box, ("bmbPhase" + out).constData(), {6, 234, column - 8, 24}, tag, 4, true);
    const QByteArray delay = side + "Delay" + sfx.toLatin1();
    PlaceStrip(box,
               {("lb" + delay).constData(), ("is" + delay).constData(), ("cvd" + delay).constData(), delayTag, 0,
                kDelayMax, 0, kDelayPage, QStringLiteral("0.00ms")},
               2 + column, 4, column, 150);
    F::Readout(box, ("cvd" + side + "Meter" + sfx.toLatin1()).constData(), {4 + column, 202, column - 4, 20}, delayTag,
               QStringLiteral("0.00M"));
    for (const QByteArray& readout : {"cvdGain" + out, "cvd" + delay, "cvd" + side + "Meter" + sfx.toLatin1()})
        CompactReadout(box->findChild<QWidget*>(QString::fromLatin1(readout)));
}

constexpr int kPageRight = 1064;  // the right edge of a page's last box
constexpr int kCompressorWidth = 68;

}  // namespace

void TfmMain::BuildMainOutputPage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamOut1");
    const int eqRight = EqSection(page, 2, 8, 4);
    const int stripsLeft = BandEditor(page, 2, eqRight + 4, 52) + 4;
    // The page keeps a set of cut-filter controls of its own, hidden, with
    // tag 6 and no handlers.
    CutSection(page, "lbLowCutOut1", "lbLowCutSlopOut1", QStringLiteral("Out1"), 6, false, 8, 190, 96, 0, false)
        ->setVisible(false);
    CutSection(page, "lbHighCutOut1", "lbHighCutSlopOut1", QStringLiteral("Out1"), 6, true, 110, 190, 96, 0, false)
        ->setVisible(false);
    const int compLeft = kPageRight - kCompressorWidth;
    const int sideWidth = (compLeft - stripsLeft - 8) / 2;
    OutputStrips(page, "grpLOut1", "L", QStringLiteral("Out1"), 2, 0, stripsLeft, sideWidth);
    OutputStrips(page, "grpROut1", "R", QStringLiteral("Out1"), 2, 1, stripsLeft + sideWidth + 4, sideWidth);
    CompressorGroup(page, "grpCompOut1", {}, QStringLiteral("1"), 2, compLeft, 4, kCompressorWidth, 266);

    // The mono and stereo lamps sit on the page's curve group, beside its buttons.
    auto* view = grpMain->findChild<QWidget*>(QStringLiteral("grpFftOut1"));
    F::Lamp(view, "vrbMonoOut1", {620, 3, 72, 21}, 0);
    F::Lamp(view, "vrbStereoOut1", {696, 3, 72, 21}, 1, {}, true);
}

void TfmMain::BuildOutputPage(QWidget* grpMain, int pageNumber) {
    const QString sfx = Suffix(pageNumber);
    auto* page = ParamGroup(grpMain, NameOf("grpParam", sfx).constData());
    const int eqRight = EqSection(page, pageNumber, 8, 4);
    const int cutLeft = BandEditor(page, pageNumber, eqRight + 4, 52) + 4;
    CutSection(page, NameOf("lbLowCut", sfx).constData(), NameOf("lbLowCutSlop", sfx).constData(), sfx, pageNumber,
               false, cutLeft, 4, 88, 126, true);
    CutSection(page, NameOf("lbHighCut", sfx).constData(), NameOf("lbHighCutSlop", sfx).constData(), sfx, pageNumber,
               true, cutLeft + 92, 4, 88, 126, true);
    const int stripsLeft = cutLeft + 184;
    const int compLeft = kPageRight - kCompressorWidth;
    OutputStrips(page, NameOf("grpGain", sfx).constData(), {}, sfx, pageNumber, pageNumber, stripsLeft,
                 compLeft - 4 - stripsLeft);
    CompressorGroup(page, NameOf("grpComp", sfx).constData(), {}, sfx.right(1), pageNumber, compLeft, 4,
                    kCompressorWidth, 266);
}

}  // namespace qv8
