// The volume page, shown at start: the everyday levels of every channel,
// twins of the controls on the channel pages.
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;
using namespace PageParts;

namespace {

// Every section placed directly on the page has this height and starts at y 4, so all of them end
// at 278. The compressor groups reach furthest down, 22 + 248 = 270, which leaves 4 pixels under
// them.
constexpr int kBoxHeight = 274;

// A master volume with its limiter under it.
void VolumeBox(QWidget* page, const char* group, const Strip& strip, const char* limitGroup,
               const std::array<const char*, 5>& limit, int left) {
    // The box is 96 wide and its contents are 92 wide from x 2, so 2 pixels stay free on each
    // side.
    auto* box = F::Section(page, group, {left, 4, 96, kBoxHeight});
    PlaceStrip(box, strip, 2, 4, 92, 140);
    // The five names are taken by position: label, up-down, read-out, subtract button, add button.
    // The limiter gets the volume strip's tag, so both halves of a box carry the same number: 0, 1
    // and 5 for the three boxes.
    LimitGroup(box, limitGroup, limit[0], limit[1], limit[2], limit[3], limit[4], strip.tag, 2, 212);
}

// One side of the main output: gain with mute and phase, and delay.
void MainSide(QWidget* box, const char* side, int delayTag, int left) {
    // The side letter goes into the middle of each control name: "L" gives isGainLBackupOut1. The
    // joined names are temporaries, and their constData() pointers last only until the call they
    // are written in returns.
    const QByteArray s(side);
    auto* sub = F::Section(box, ("grp" + s + "BackupOut1").constData(), {left, 22, 106, 248});
    // After the names come the tag, the lowest and highest value and the start value. Both sides
    // pass tag 2 here, so a gain slider's side shows only in its name.
    PlaceStrip(sub,
               {("lbGain" + s + "BackupOut1").constData(), ("isGain" + s + "BackupOut1").constData(),
                ("cvdGain" + s + "BackupOut1").constData(), 2, -90, 12, 0, 5, OutputGainText(0)},
               1, 4, 52, 120);
    // Unlike the gain, the delay is tagged per side: 0 for L and 1 for R.
    PlaceStrip(sub,
               {("lb" + s + "DelayBackupOut1").constData(), ("is" + s + "DelayBackupOut1").constData(),
                ("cvd" + s + "DelayBackupOut1").constData(), delayTag, 0, 4800, 0, 240, QStringLiteral("0.00ms")},
               53, 4, 52, 120);
    // A second read-out for the delay, under the strip and with the same tag; it has no slider of
    // its own.
    F::Readout(sub, ("cvd" + s + "MeterBackupOut1").constData(), {55, 194, 48, 20}, delayTag, QStringLiteral("0.00M"));
    // "100.00ms" needs a little more than the columns' read-outs get.
    for (const QByteArray& name :
         {"cvdGain" + s + "BackupOut1", "cvd" + s + "DelayBackupOut1", "cvd" + s + "MeterBackupOut1"}) {
        // The look-up goes by object name, so the three read-outs must exist by now and the names
        // in this list must match those given above.
        auto* readout = sub->findChild<QWidget*>(QString::fromLatin1(name));
        // One pixel is added on the left and one on the right: the read-out at x 55, 48 wide,
        // becomes 50 wide at x 54.
        readout->setGeometry(readout->geometry().adjusted(-1, 0, 1, 0));
        CompactReadout(readout);
    }
    // Mute is told from phase by the second number, 3 against 4, as in OutputBox. The 2 before it
    // is the same for both sides.
    F::Button(sub, ("bmbMute" + s + "BackupOut1").constData(), {4, 220, 47, 22}, 2, 3, true);
    F::Button(sub, ("bmbPhase" + s + "BackupOut1").constData(), {55, 220, 47, 22}, 2, 4, true);
}

// The centre or subwoofer output: meter, gain with mute and phase, delay
// (no read-outs of its own) and compressor.
void OutputBox(QWidget* page, int digit, int left) {
    const QByteArray d = QByteArray::number(digit);
    const int tag = digit + 1;  // Out2 is channel 3, Out3 channel 4
    // The columns fill the 180 pixels from left to right: meter 4 to 18, gain 20 to 70, delay 70
    // to 122, compressor 124 to 178.
    auto* box = F::Section(page, ("grpBackupOut" + d).constData(), {left, 4, 180, kBoxHeight});
    F::Label(box, ("lbBackupOut" + d).constData(), {4, 4, 172, 16}, {}, Qt::AlignLeft, style::kAccent);
    F::LevelMeter(box, ("pbLevelOut" + d).constData(), {4, 26, 14, 222}, true);
    PlaceStrip(box,
               {("lbGainBackupOut" + d).constData(), ("isGainBackupOut" + d).constData(),
                ("cvdGainBackupOut" + d).constData(), tag, -90, 12, 0, 5, OutputGainText(0)},
               20, 22, 50, 146);
    // The gain column is too narrow for two buttons side by side, so phase sits under mute: mute
    // ends at 240 and phase runs from 244 to 266.
    F::Button(box, ("bmbMuteBackupOut" + d).constData(), {22, 218, 46, 22}, tag, 3, true);
    F::Button(box, ("bmbPhaseBackupOut" + d).constData(), {22, 244, 46, 22}, tag, 4, true);
    // The delay twin and its read-outs follow the output page's slider.
    PlaceStrip(box,
               {("lbDelayBackupOut" + d).constData(), ("isDelayBackupOut" + d).constData(),
                ("cvdDelayBackupOut" + d).constData(), tag, 0, 4800, 0, 240, QStringLiteral("0.00ms")},
               70, 22, 52, 146);
    F::Readout(box, ("cvdMeterBackupOut" + d).constData(), {72, 216, 48, 20}, tag, QStringLiteral("0.00M"));
    // The digit ends these names, so each full name is the prefix plus the digit: digit 2 gives
    // cvdGainBackupOut2.
    for (const char* name : {"cvdGainBackupOut", "cvdDelayBackupOut", "cvdMeterBackupOut"}) {
        auto* readout = box->findChild<QWidget*>(QString::fromLatin1(name + d));
        readout->setGeometry(readout->geometry().adjusted(-1, 0, 1, 0));
        CompactReadout(readout);
    }
    // The digit goes in as text for the name and the tag as a number. The main output follows the
    // same rule with "1" and tag 2.
    CompressorGroup(box, ("grpCompBackupOut" + d).constData(), QStringLiteral("Backup"), QString::number(digit), tag,
                    124, 22, 54, 248);
}

}  // namespace

// Sections are placed by fixed x positions, so widening one means moving those to its right. The
// first four are 96 wide and start 98 apart, at 6, 104, 202 and 300; then come 400, 700 and 884.
void TfmMain::BuildVolumePage(QWidget* grpMain) {
    auto* page = ParamGroup(grpMain, "grpParamGain");

    VolumeBox(page, "grpMicVolBackup",
              {"lbMicVolBackup", "isMicVolBackup", "cvdMicVolBackup", 0, 0, 100, 0, 1, QStringLiteral("0")},
              "grpMicLimitBackup",
              {"lbMicLimitBackup", "udMicLimitBackup", "cvdMicLimitBackup", "bmbMicLimitSubBackup",
               "bmbMicLimitAddBackup"},
              6);
    VolumeBox(page, "grpGainBackupInB",
              {"lbGainBackupInB", "isGainBackupInB", "cvdGainBackupInB", 1, 0, 100, 0, 1, QStringLiteral("0")},
              "grpLimitBackupInB",
              {"lbLimitBackupInB", "udLimitBackupInB", "cvdLimitBackupInB", "shpLimitSubBackupInB",
               "shpLimitAddBackupInB"},
              104);

    auto* source = F::Section(page, "grpBackupInSelect", {202, 4, 96, kBoxHeight});
    F::Label(source, "lbBackupInSelect", {4, 6, 88, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    // Made but hidden, in the very place of the next button, so input 0 has a control that can be
    // found by name while four buttons are seen.
    F::Button(source, "bmbBackupIn0", {8, 28, 80, 28}, 0, 1, false)->setVisible(false);
    F::Button(source, "bmbBackupIn1", {8, 28, 80, 28}, 1, 1, false, QStringLiteral("VOD"), true);
    // The first number follows the digit in the name, not the place on the page: 4 stands right
    // under 1, while 2 and 3 come below the digital label.
    F::Button(source, "bmbBackupIn4", {8, 62, 80, 28}, 4, 1, false, QStringLiteral("BT"));
    F::Label(source, "lbBackupInSelectDigital", {4, 110, 88, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Button(source, "bmbBackupIn2", {8, 132, 80, 28}, 2, 1, false, QStringLiteral("OPT"));
    F::Button(source, "bmbBackupIn3", {8, 166, 80, 28}, 3, 1, false, QStringLiteral("COAX"));

    // This volume starts at 70, not at 0 like the two inputs. The read-out's text is given
    // separately, so both must be changed together.
    VolumeBox(page, "grpGainBackupOut4",
              {"lbGainBackupOut4", "isGainBackupOut4", "cvdGainBackupOut4", 5, 0, 100, 70, 1, QStringLiteral("70")},
              "grpLimitBackupOut4",
              {"lbLimitBackupOut4", "udLimitBackupOut4", "cvdLimitBackupOut4", "shpLimitSubBackupOut4",
               "shpLimitAddBackupOut4"},
              300);

    // The 296 pixels hold the meter, then L from 22 to 128, R from 130 to 236 and the compressor
    // from 238 to 294.
    auto* main = F::Section(page, "grpBackupOut1", {400, 4, 296, kBoxHeight});
    F::Label(main, "lbBackupOut1", {4, 4, 288, 16}, {}, Qt::AlignLeft, style::kAccent);
    F::LevelMeter(main, "pbLevelOut1", {4, 26, 14, 222}, true);
    MainSide(main, "L", 0, 22);
    MainSide(main, "R", 1, 130);
    CompressorGroup(main, "grpCompBackupOut1", QStringLiteral("Backup"), QStringLiteral("1"), 2, 238, 22, 56, 248);

    OutputBox(page, 2, 700);
    OutputBox(page, 3, 884);
}

}  // namespace qv8
