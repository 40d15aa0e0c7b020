/*
 * Creates a fresh main window in each test and checks the controls that other code finds by name,
 * then how they are laid out. The first tests walk tables of expected values and look up each
 * row's control through Control or ControlAs, so a renamed, retyped or dropped control fails under
 * its own name. The equaliser tests compare panel and page geometry without showing the window.
 * The Resized tests do show it, because they resize it and let the event loop deliver the change
 * before they read any geometry; their numbers are best read against the design size of 1125 by
 * 725.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <QScrollBar>
#include <QTest>

#include <climits>
#include <memory>
#include <vector>

#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/StdContainers.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbLabel.h"

namespace qv8 {
namespace {

// Marks a column of the audit table that is not to be compared. It must be a number that no row
// can want: 0 and negative values are real expectations here, such as the range -90 to 12, so
// neither 0 nor -1 would do.
constexpr int kAny = INT_MIN;

// One control as the handlers expect to find it: its class, tag, group
// index (bitmap buttons) and range and position after start-up, which shows
// the default model (track bars).
struct Expected {
    const char* name;
    // Written without its namespace; IsOfClass also accepts the name behind a namespace or on a
    // base class of the control.
    const char* className;
    // From here on a column that a row leaves out stays kAny and is skipped. The columns are
    // positional, so a row that gives a range but has no group index must write kAny in that
    // place.
    int tag = kAny;
    int groupIndex = kAny;
    int min = kAny;
    int max = kAny;
    // Read right after construction, so it is the position the start-up refresh left behind, not a
    // value stored with the form.
    int position = kAny;
};

// Climbs from the object's own class through its base classes, so a control of a derived class
// still counts as the class the handlers cast to. The names come from Qt's meta objects, which
// means a class without Q_OBJECT is seen under the name of its nearest base that has it.
bool IsOfClass(const QObject& object, const char* className) {
    const QString wanted = QString::fromLatin1(className);
    for (const QMetaObject* meta = object.metaObject(); meta != nullptr; meta = meta->superClass()) {
        // className() includes the namespace: "qv8::TPbBmpButton" matches the wanted
        // "TPbBmpButton" through its ending. The "::" is part of the comparison so that a longer
        // class name which merely ends in the same letters does not match.
        const QString name = QString::fromLatin1(meta->className());
        if (name == wanted || name.endsWith(QStringLiteral("::") + wanted)) return true;
    }
    return false;
}

// A row reads from left to right: isLowCutFreqInA must be a TGpTrackBar with tag 0, its group
// index is not compared, its range is 0 to 300 and it stands at 33. A tag is not always the page's
// channel: isGainOut4 carries 5 but isGainExtraOut4 carries 4, and isLowCutFreqOut1 carries 6.
// Take a tag from the control itself, not from the ending of its name.
const Expected kAudit[] = {
    // Pages and their buttons.
    {"bmbMenuInA", "TPbBmpButton", 0, 1}, {"bmbMenuInB", "TPbBmpButton", 1, 1}, {"bmbMenuOut1", "TPbBmpButton", 2, 1},
    {"bmbMenuOut2", "TPbBmpButton", 3, 1}, {"bmbMenuOut3", "TPbBmpButton", 4, 1}, {"bmbMenuOut4", "TPbBmpButton", 5, 1},
    {"bmbMenuGain", "TPbBmpButton", 6, 1}, {"bmbMenuLink", "TPbBmpButton"},
    {"grpFftGain", "TPbGroupBox"}, {"grpParamGain", "TPbGroupBox"}, {"grpFftInA", "TPbGroupBox"},
    {"grpParamOut4", "TPbGroupBox"}, {"grpPreset", "TPbGroupBox"}, {"grpMain", "TPbGroupBox"},
    // Equaliser pages.
    {"peqPeqInA", "TMyPEQGain", 0}, {"peqPeqInB", "TMyPEQGain", 1}, {"peqPeqOut1", "TMyPEQGain", 2},
    {"peqPeqOut2", "TMyPEQGain", 3}, {"peqPeqOut3", "TMyPEQGain", 4}, {"peqPeqOut4", "TMyPEQGain", 5},
    {"scbPeqInA", "TScrollBox", 0}, {"scbPeqInB", "TScrollBox", 1},
    {"bmbEq1InA", "TPbBmpButton", 0, 1}, {"bmbEq9InA", "TPbBmpButton", 8, 1}, {"bmbEq5InB", "TPbBmpButton", 4, 2},
    {"bmbEq4Out1", "TPbBmpButton", 3, 3}, {"bmbEq5Out2", "TPbBmpButton", 4, 4}, {"bmbEq1Out3", "TPbBmpButton", 0, 5},
    {"bmbEq5Out4", "TPbBmpButton", 4, 6},
    {"fftDrawInA", "LMyFFTDraw", 0}, {"fftDrawInB", "LMyFFTDraw", 1}, {"fftDrawOut1", "LMyFFTDraw", 2},
    {"fftDrawOut2", "LMyFFTDraw", 3}, {"fftDrawOut3", "LMyFFTDraw", 4}, {"fftDrawOut4", "LMyFFTDraw", 5},
    {"fftGainInA", "LMyFFTDraw", 0}, {"fftGainInB", "LMyFFTDraw", 0}, {"fftGainOut4", "LMyFFTDraw", 0},
    {"isEqFreqInA", "TGpTrackBar", 0, kAny, 0, 300}, {"isEqBwInA", "TGpTrackBar", 0, kAny, 0, 100},
    {"isEqGainInA", "TGpTrackBar", 0, kAny, 0, 240}, {"isEqFreqOut4", "TGpTrackBar", 5, kAny, 0, 300},
    {"isEqGainOut3", "TGpTrackBar", 4, kAny, 0, 240}, {"cvdEqFreqInA", "TRoundEdit", 0}, {"cvdEqBwOut3", "TRoundEdit", 4},
    {"lbEqFreqOut4", "TLabel"}, {"lbEqBwOut4", "TLabel"}, {"lbEqGainOut4", "TLabel"}, {"lbFftParamInA", "TLabel"},
    {"vrbEqBypassInA", "TPxDemoButton", 0}, {"vrbEqBypassOut4", "TPxDemoButton", 5},
    {"vrbEqResetInB", "TPxDemoButton", 1}, {"vrbEqShowAllOut2", "TPxPowerButton", 3},
    // Cut filters.
    {"isLowCutFreqInA", "TGpTrackBar", 0, kAny, 0, 300, 33}, {"isLowCutFreqInB", "TGpTrackBar", 1, kAny, 0, 300},
    {"isLowCutFreqOut2", "TGpTrackBar", 3, kAny, 0, 300}, {"isLowCutFreqOut3", "TGpTrackBar", 4, kAny, 0, 300},
    {"isHighCutFreqOut2", "TGpTrackBar", 3, kAny, 0, 300, 300}, {"isHighCutFreqOut3", "TGpTrackBar", 4, kAny, 0, 300, 101},
    {"cvdLowCutFreqInA", "TRoundEdit", 0}, {"cvdHighCutFreqOut3", "TRoundEdit", 4},
    {"cmbLowCutSlopInA", "TPbComboBox", 0}, {"cmbHighCutSlopOut2", "TPbComboBox", 3},
    {"bmbLowCutBypassInA", "TPbBmpButton", 0, 3}, {"bmbHighCutBypassOut3", "TPbBmpButton", 4, 3},
    {"isLowCutFreqOut1", "TGpTrackBar", 6}, {"isHighCutFreqOut1", "TGpTrackBar", 6},
    // Switches.
    {"bmbInvInA", "TPbBmpButton", 0, 3}, {"bmbPhaseLOut1", "TPbBmpButton", 2, 4}, {"bmbPhaseRBackupOut1", "TPbBmpButton", 2, 4},
    {"bmbPhaseOut2", "TPbBmpButton", 3, 4}, {"bmbPhaseBackupOut3", "TPbBmpButton", 4, 4},
    {"bmbMuteLOut1", "TPbBmpButton", 2, 3}, {"bmbMuteRBackupOut1", "TPbBmpButton", 2, 3},
    {"bmbMuteOut3", "TPbBmpButton", 4, 3}, {"bmbMuteBackupOut2", "TPbBmpButton", 3, 3}, {"bmbAllMute", "TPbBmpButton", 0, 1},
    {"bmbMute1InA", "TPbBmpButton", 0, 3}, {"bmbMute4InA", "TPbBmpButton", 3, 3},
    {"bmbFbtLevel0InA", "TPbBmpButton", 0, 1}, {"bmbFbtLevel6InA", "TPbBmpButton", 6, 1},
    {"bmbIn0", "TPbBmpButton", 0, 1}, {"bmbIn4", "TPbBmpButton", 4, 1}, {"bmbBackupIn1", "TPbBmpButton", 1, 1},
    {"bmbGateInA", "TPbBmpButton", 0, 3}, {"bmbGateInB", "TPbBmpButton", 1, 3},
    {"vrbMonoOut1", "TPxPowerButton", 0}, {"vrbStereoOut1", "TPxPowerButton", 1},
    // Gains and volumes.
    {"isMicVol", "TGpTrackBar", 0, kAny, 0, 100}, {"isMicVolBackup", "TGpTrackBar", 0, kAny, 0, 100},
    {"isMicVolExtra", "TGpTrackBar", 7, kAny, 0, 100}, {"isGainInB", "TGpTrackBar", 1, kAny, 0, 100},
    {"isGainBackupInB", "TGpTrackBar", 1, kAny, 0, 100}, {"isGainExtraInB", "TGpTrackBar", 1, kAny, 0, 100},
    {"isGainOut4", "TGpTrackBar", 5, kAny, 0, 100, 45}, {"isGainBackupOut4", "TGpTrackBar", 5, kAny, 0, 100, 45},
    {"isGainExtraOut4", "TGpTrackBar", 4, kAny, 0, 100, 45},
    {"isGainLOut1", "TGpTrackBar", 2, kAny, -90, 12}, {"isGainROut1", "TGpTrackBar", 2, kAny, -90, 12},
    {"isGainLBackupOut1", "TGpTrackBar", 2, kAny, -90, 12}, {"isGainRBackupOut1", "TGpTrackBar", 2, kAny, -90, 12},
    {"isGainOut2", "TGpTrackBar", 3, kAny, -90, 12}, {"isGainBackupOut3", "TGpTrackBar", 4, kAny, -90, 12},
    {"isGain1InA", "TGpTrackBar", 0, kAny, 0, 100}, {"isGain4InA", "TGpTrackBar", 3, kAny, 0, 100},
    {"isDvdGain", "TGpTrackBar", 0, kAny, 0, 100, 100}, {"isBgmGain", "TGpTrackBar", 1, kAny, 0, 100, 50},
    {"cvdGain4InA", "TRoundEdit", 3}, {"cvdGainRBackupOut1", "TRoundEdit", 2}, {"lbMicVolExtraNum", "TLabel"},
    // Delays.
    {"isLDelayOut1", "TGpTrackBar", 0, kAny, 0, 4800}, {"isRDelayOut1", "TGpTrackBar", 1, kAny, 0, 4800},
    {"isLDelayBackupOut1", "TGpTrackBar", 0, kAny, 0, 4800}, {"isRDelayBackupOut1", "TGpTrackBar", 1, kAny, 0, 4800},
    {"isDelayOut2", "TGpTrackBar", 3, kAny, 0, 4800}, {"isDelayOut3", "TGpTrackBar", 4, kAny, 0, 4800},
    {"isDelayBackupOut2", "TGpTrackBar", 3, kAny, 0, 4800}, {"isDelayBackupOut3", "TGpTrackBar", 4, kAny, 0, 4800},
    {"cvdLMeterOut1", "TRoundEdit", 0}, {"cvdRMeterBackupOut1", "TRoundEdit", 1}, {"cvdMeterOut3", "TRoundEdit", 4},
    // Echo and reverb.
    {"isEchoDelay", "TGpTrackBar", 0, kAny, 0, 400}, {"isEchoDelay2", "TGpTrackBar", 1, kAny, 0, 400},
    {"isEchoRepeat", "TGpTrackBar", 0, kAny, 0, 100}, {"isEchoRepeat2", "TGpTrackBar", 3, kAny, 0, 100},
    {"isEchoGain", "TGpTrackBar", 2, kAny, 0, 100}, {"isEchoDouble", "TGpTrackBar", 1, kAny, 0, 100},
    {"isRvbPreDelay", "TGpTrackBar", 0, kAny, 0, 250}, {"isRvbTime", "TGpTrackBar", 1, kAny, 0, 199},
    {"isRvbGain", "TGpTrackBar", 5, kAny, 0, 100}, {"isRvbStereo", "TGpTrackBar", 2, kAny, 0, 50},
    {"isRvbHighCut", "TGpTrackBar", 0, kAny, 200, 300}, {"isRvbLowCut", "TGpTrackBar", 1, kAny, 0, 131},
    {"bmbEchoMono", "TPbBmpButton"}, {"bmbEchoInv", "TPbBmpButton", 0, 3}, {"bmbRvbInv", "TPbBmpButton", 1, 3},
    {"grpEchoRepeat", "TPbGroupBox"}, {"grpEchoDelay2", "TPbGroupBox"},
    // Limiters.
    {"udMicLimit", "TUpDown", 0, kAny, 0, 100, 100}, {"udMicLimitBackup", "TUpDown", 0, kAny, 0, 100, 100},
    {"udLimitInB", "TUpDown", 1, kAny, 0, 100, 100}, {"udLimitBackupOut4", "TUpDown", 5, kAny, 0, 100, 100},
    {"cvdMicLimitBackup", "TRoundEdit", 0}, {"cvdLimitBackupInB", "TRoundEdit", 1}, {"cvdLimitOut4", "TRoundEdit", 5},
    {"bmbMicLimitAddBackup", "TPbBmpButton", 0, 0}, {"shpLimitSubBackupInB", "TPbBmpButton", 1, 0},
    {"shpLimitAddOut4", "TPbBmpButton", 5, 0},
    // Compressors, meters and lamps.
    {"isCompThresholdOut1", "TGpTrackBar", 2, kAny, -80, 40}, {"isCompThresholdBackupOut1", "TGpTrackBar", 2, kAny, -80, 40},
    {"isCompThresholdOut3", "TGpTrackBar", 4, kAny, -80, 40}, {"isCompThresholdBackupOut2", "TGpTrackBar", 3, kAny, -80, 40},
    {"cvdCompThresholdOut2", "TRoundEdit", 3}, {"bmbCompOut1", "TPbBmpButton", 2, 0}, {"bmbCompBackupOut3", "TPbBmpButton", 4, 0},
    {"ilrCompLedOut1", "TvLedRectangle"}, {"ilrCompLedBackupOut3", "TvLedRectangle"},
    {"pbLevelBackupInA", "LProgressBar", kAny, kAny, 0, 10}, {"pbLevelBackupOut3", "LProgressBar", kAny, kAny, 0, 10},
    {"pbLevelOut1", "LProgressBar", kAny, kAny, 0, 10}, {"pbLevelOut3", "LProgressBar", kAny, kAny, 0, 10},
    // Preset bar and status.
    {"lbPstNum", "TLabel"}, {"lbPstName", "TLabel"}, {"lbWorkingStatus", "TLabel"}, {"lbStatus", "TLabel"},
    {"bStore", "TPbBmpButton"}, {"bRecall", "TPbBmpButton"}, {"sHeadBase", "TShape"},
    // Timers.
    {"tmStartConnect", "TTimer"}, {"tmCheckLink", "TTimer"}, {"tmInLevelDet", "TTimer"}, {"tmLimitUp", "TTimer"},
    {"tmLimitDown", "TTimer"}, {"tmEqCurve", "TTimer"}, {"tmMouseEqCurve", "TTimer"}, {"tmHpLpCurve", "TTimer"},
    {"tmDisconnect", "TTimer"}, {"tmPolling", "TTimer"}, {"tmCheckSn", "TTimer"}, {"tmPts", "TTimer"},
};

// property() gives an invalid QVariant for a name the object does not have, and toInt() turns that
// into 0. The name must therefore match the declared property exactly, capital letters included.
int Property(const QObject& object, const char* name) { return object.property(name).toInt(); }

TEST(MainWindowNames, EveryControlTheHandlersLookUpHasItsClassTagGroupAndRange) {
    // One window serves all rows, since the loop only reads from it. The window is never shown, so
    // the values are those of construction alone.
    TfmMain window;
    for (const Expected& e : kAudit) {
        SCOPED_TRACE(e.name);
        // Names are found whatever their case.
        QObject* control = window.Control(QString::fromLatin1(e.name).toUpper());
        // Fatal, because the next lines dereference the pointer. The first missing name therefore
        // ends the test, while a wrong class, tag or range is reported and the loop goes on to the
        // next row.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsOfClass(*control, e.className)) << control->metaObject()->className();
        // The unset columns have to be skipped before they are compared; otherwise INT_MIN itself
        // would become the expected tag.
        if (e.tag != kAny) {
            EXPECT_EQ(TagOf(*control), e.tag);
        }
        if (e.groupIndex != kAny) {
            EXPECT_EQ(Property(*control, "GroupIndex"), e.groupIndex);
        }
        if (e.min != kAny) {
            EXPECT_EQ(Property(*control, "Min"), e.min);
        }
        if (e.max != kAny) {
            EXPECT_EQ(Property(*control, "Max"), e.max);
        }
        if (e.position != kAny) {
            EXPECT_EQ(Property(*control, "Position"), e.position);
        }
    }
}

// The value boxes as stored: read-outs on light cyan, and the six limiter
// entry boxes white and open to typing, digits only, as are the microphone
// gain read-outs.
TEST(MainWindowNames, ValueBoxesAreLightCyanReadOutsButTheLimiterEntriesTakeDigits) {
    TfmMain window;
    const QStringList entries = {QStringLiteral("cvdMicLimit"), QStringLiteral("cvdMicLimitBackup"),
                                 QStringLiteral("cvdLimitInB"), QStringLiteral("cvdLimitBackupInB"),
                                 QStringLiteral("cvdLimitOut4"), QStringLiteral("cvdLimitBackupOut4")};
    // Starts from the six entry boxes and gains cvdGain1InA to cvdGain4InA, ten names in all.
    // These four take digits only and yet are read-only, so the two lists cannot be merged.
    QStringList digitsOnly = entries;
    for (int mic = 1; mic <= 4; ++mic) digitsOnly << QStringLiteral("cvdGain%1InA").arg(mic);
    const QList<ValueBox*> boxes = window.findChildren<ValueBox*>();
    // A lower bound rather than an exact count, so boxes may be added freely. It also keeps the
    // loop below from passing on an empty or nearly empty list.
    ASSERT_GE(boxes.size(), 84);
    int entriesSeen = 0;
    for (const ValueBox* box : boxes) {
        const QString name = box->objectName();
        SCOPED_TRACE(name.toStdString());
        const bool entry = entries.contains(name);
        // Counts the entry boxes met on the way. The loop visits the boxes that exist, so a
        // missing entry box would go unnoticed without the comparison after it.
        entriesSeen += entry ? 1 : 0;
        EXPECT_EQ(box->ReadOnly(), !entry);
        // Read as blue, green, red, the colour word 0xFFFFDF has full blue and green and slightly
        // less red, which is the light cyan of the read-outs.
        EXPECT_EQ(box->Color(), entry ? clWhite : TColor(0xFFFFDF));
        EXPECT_EQ(box->NumbersOnly(), digitsOnly.contains(name));
    }
    EXPECT_EQ(entriesSeen, entries.size());

    window.show();
    auto* limit = window.ControlAs<ValueBox>(QStringLiteral("cvdLimitBackupInB"));
    // Empties the inner edit field first, so that the text compared below consists of the typed
    // keys alone.
    limit->Edit().clear();
    // The keys arrive one by one and the digit rule judges each of them: of "4a-5." the letter,
    // the minus sign and the point are dropped, and "45" stays.
    QTest::keyClicks(&limit->Edit(), QStringLiteral("4a-5."));
    EXPECT_EQ(limit->Text(), QStringLiteral("45"));
}

TEST(MainWindowNames, ScaleLabelsOfTheFiveMeterPagesAndTheTimersIntervals) {
    TfmMain window;
    // Five pages times nine prefixes make 45 labels, with names put together as prefix and page,
    // such as lbN25Out3. The resize layout depends on them: when one is gone it stops, as
    // AMissingScaleLabelEndsTheLayoutAtOnce shows.
    for (const char* page : {"InA", "InB", "Out1", "Out2", "Out3"}) {
        for (const char* prefix : {"lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN25", "lbN40", "lbN60"})
            EXPECT_NE(window.Control(QString::fromLatin1(prefix) + QString::fromLatin1(page)), nullptr) << prefix << page;
    }
    // The effect page has no such scale, so any code that loops over pages to place scale labels
    // has to leave Out4 out.
    EXPECT_EQ(window.Control(QStringLiteral("lbClipOut4")), nullptr);
    // isVisible() would be false for everything here, because the window is never shown.
    // isVisibleTo() asks instead whether the group would appear along with the window, and is
    // false when the group or a parent below the window is hidden.
    EXPECT_FALSE(window.ControlAs<QWidget>(QStringLiteral("grpMicLimit"))->isVisibleTo(&window));
    EXPECT_FALSE(window.ControlAs<QWidget>(QStringLiteral("grpLimitInB"))->isVisibleTo(&window));
    EXPECT_FALSE(window.ControlAs<QWidget>(QStringLiteral("grpLimitOut4"))->isVisibleTo(&window));
    // After start-up the radio rows and bypass buttons show the default model.
    LUnitControl& model = window.UnitControl();
    // The selected input number is also the ending of the button's name: input 2 would be looked
    // up as bmbIn2 and bmbBackupIn2. Both rows must follow the model, since they show the same
    // choice in two places.
    const QString input = QString::number(model.GetInputSelect());
    EXPECT_TRUE(window.ControlAs<TPbBmpButton>(QStringLiteral("bmbIn") + input)->Down());
    EXPECT_TRUE(window.ControlAs<TPbBmpButton>(QStringLiteral("bmbBackupIn") + input)->Down());
    EXPECT_TRUE(
        window.ControlAs<TPbBmpButton>(QStringLiteral("bmbFbtLevel%1InA").arg(model.GetFbt(0)))->Down());
    // Filter type 0 stands for a bypassed filter, so the button is down exactly when the type is
    // 0. The channel numbers run InA, InB, Out1 to Out4 from 0 to 5, which makes Out2 channel 3
    // and Out3 channel 4.
    EXPECT_EQ(window.ControlAs<TPbBmpButton>(QStringLiteral("bmbLowCutBypassOut2"))->Down(),
              model.GetHighPass(3).type == 0);
    EXPECT_EQ(window.ControlAs<TPbBmpButton>(QStringLiteral("bmbHighCutBypassOut3"))->Down(),
              model.GetLowPass(4).type == 0);
    EXPECT_EQ(window.ControlAs<TPbBmpButton>(QStringLiteral("bmbLowCutBypassInA"))->Down(),
              model.GetHighPass(0).type == 0);
}

// Each page's equaliser panel: its size, bands, the space above the first
// band, and whether it is drawn over its page.
struct EqPanelCase {
    const char* name;
    QSize size;
    // Number of bands. The loops below use it as the limit for row indexes, so it must not exceed
    // what the panel really has.
    int rows;
    int topSpace;
    bool transparent;
};

constexpr EqPanelCase kEqPanels[] = {
    {"peqPeqInA", {452, 266}, 9, 15, true},   {"peqPeqInB", {600, 260}, 5, 15, false},
    {"peqPeqOut1", {600, 258}, 4, 15, true},  {"peqPeqOut2", {524, 256}, 5, 8, true},
    {"peqPeqOut3", {452, 256}, 5, 8, true},   {"peqPeqOut4", {528, 210}, 5, 15, true},
};

TEST(MainWindowEqualisers, PanelsHaveTheirSizesAndLookAndShowEveryBandInside) {
    TfmMain window;
    for (const EqPanelCase& c : kEqPanels) {
        SCOPED_TRACE(c.name);
        auto* panel = window.ControlAs<TMyPEQGain>(QString::fromLatin1(c.name));
        // Fatal, since everything after it goes through the pointer.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->size(), c.size);
        EXPECT_EQ(panel->GetChannelNumber(), c.rows);
        EXPECT_EQ(panel->TopBottomSpace(), c.topSpace);
        EXPECT_FALSE(panel->UpdownVisable());
        EXPECT_FALSE(panel->TitleVisable());
        EXPECT_EQ(panel->LabelColor(), clBackground);
        EXPECT_EQ(panel->EditBackColor(), clWhite);
        EXPECT_EQ(panel->BypassBackColor(), clSilver);
        EXPECT_EQ(panel->GroupStyle(), TPbGroupBoxStyle::gsCustom);
        EXPECT_EQ(panel->Transparent(), c.transparent);
        EXPECT_EQ(panel->Font().Height(), -13);
        // Every band's row lies inside the panel, its type box wide enough
        // for the longest type name.
        for (int row = 0; row < c.rows; ++row) {
            // A braced list in a range-based for needs one common element type; the casts bring
            // the three different control classes to QWidget*.
            for (QWidget* control : {static_cast<QWidget*>(panel->NumberLabel(row)),
                                     static_cast<QWidget*>(panel->TypeBox(row)),
                                     static_cast<QWidget*>(panel->BypassButton(row))}) {
                // isHidden() reports only a widget's own state, which is what counts here: the
                // window is not shown, so isVisible() would be false for every row.
                EXPECT_FALSE(control->isHidden()) << "row " << row;
                // geometry() is relative to the parent widget, so comparing it with the panel's
                // own rect() relies on these controls being direct children of the panel.
                EXPECT_TRUE(panel->rect().contains(control->geometry())) << "row " << row;
            }
        }
        EXPECT_GE(panel->TypeBox(0)->width(), 84);
    }
}

TEST(MainWindowEqualisers, TheMicrophonePanelShowsItsNineBandsWithoutScrolling) {
    TfmMain window;
    auto* panel = window.ControlAs<TMyPEQGain>(QStringLiteral("peqPeqInA"));
    // Rows are 26 points apart and start at 23: band 1 is at 23 and band 9 at 23 + 26 * 8 = 231,
    // still inside the panel's height of 266.
    for (int row = 0; row < 9; ++row) EXPECT_EQ(panel->NumberLabel(row)->y(), 23 + 26 * row) << row;
    auto* box = window.ControlAs<TScrollBox>(QStringLiteral("scbPeqInA"));
    EXPECT_EQ(box->size(), panel->size());
    // A maximum of 0 means the scroll bar has nowhere to go. This follows only as long as the box
    // is at least as large as the panel, hence the size comparison before it.
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
}

// Every box shown on a parameter page lies inside the page and clear of the
// others; the equaliser's column titles sit above its first band.
TEST(MainWindowEqualisers, ParameterPagesHaveNoOverlappingOrClippedBoxes) {
    TfmMain window;
    const char* pages[7] = {"grpParamGain", "grpParamInA", "grpParamInB", "grpParamOut1",
                            "grpParamOut2", "grpParamOut3", "grpParamOut4"};
    for (const char* name : pages) {
        SCOPED_TRACE(name);
        auto* page = window.ControlAs<QWidget>(QString::fromLatin1(name));
        std::vector<QWidget*> shown;
        // Direct children only: a control inside a group always overlaps that group and would be
        // reported as a collision.
        for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Hidden boxes may share a place with shown ones. The column titles, whose names start
            // with lbEq, lie over the equaliser panel on purpose and are checked by themselves in
            // the last loop.
            if (child->isHidden() || child->objectName().startsWith(QStringLiteral("lbEq"))) continue;
            EXPECT_TRUE(page->rect().contains(child->geometry())) << child->objectName().toStdString();
            shown.push_back(child);
        }
        // The inner loop starts at i + 1, so each pair is compared once and no box with itself;
        // five boxes give ten comparisons. Boxes that touch edge to edge do not intersect.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " / " << shown[j]->objectName().toStdString();
    }
    for (const EqPanelCase& c : kEqPanels) {
        auto* panel = window.ControlAs<TMyPEQGain>(QString::fromLatin1(c.name));
        // Cuts off the six letters "peqPeq": peqPeqInA leaves InA, which gives the title name
        // lbEqInA.
        const QString suffix = QString::fromLatin1(c.name).mid(6);
        auto* title = window.ControlAs<TLabel>(QStringLiteral("lbEq") + suffix);
        ASSERT_NE(title, nullptr) << c.name;
        // The title and the band number have different parents, so the band's top is converted
        // into the coordinates of the title's parent. mapTo() requires that parent to be an
        // ancestor of the panel.
        const QPoint panelTop = panel->mapTo(title->parentWidget(), QPoint(0, panel->NumberLabel(0)->y()));
        // bottom() is the last row of points the title covers, y + height - 1. Together with the
        // next comparison this keeps the title in the strip between the panel's top edge and its
        // first band.
        EXPECT_LE(title->geometry().bottom(), panelTop.y()) << c.name;
        EXPECT_GE(title->y(), panel->mapTo(title->parentWidget(), QPoint(0, 0)).y()) << c.name;
    }
}

// FormResize at a size: the window is shown and resized as a user does.
class Resized : public ::testing::Test {
protected:
    // The window is shown at its own size first and resized afterwards, so a real change of size
    // reaches the handler. Both steps need processEvents(), because showing and resizing are
    // completed by events.
    void ResizeTo(int width, int height) {
        FWindow = std::make_unique<TfmMain>();
        FWindow->show();
        QApplication::processEvents();
        FWindow->resize(width, height);
        QApplication::processEvents();
        // Guards the numbers that follow: if a size limit or the screen kept the window smaller or
        // larger, each of them would be off for a reason unrelated to the layout. A failure here
        // returns from ResizeTo only.
        ASSERT_EQ(FWindow->size(), QSize(width, height));
    }
    // Positions are relative to the control's parent. The lookup result is used unchecked, so the
    // name must exist and belong to a widget.
    QRect Geometry(const char* name) { return FWindow->ControlAs<QWidget>(QString::fromLatin1(name))->geometry(); }
    std::unique_ptr<TfmMain> FWindow;
};

TEST_F(Resized, AtTheDesignSizeEveryValueIsItsDesignValueAndNothingScrolls) {
    ResizeTo(1125, 725);
    // The design size still fits without scrolling; SmallerScrollsAndKeepsTheDesignValues covers
    // the other side of that border.
    EXPECT_FALSE(FWindow->AutoScroll());
    EXPECT_EQ(Geometry("grpPreset").topLeft(), QPoint(10, 558));
    EXPECT_EQ(Geometry("sHeadBase").width(), 1117);
    EXPECT_EQ(Geometry("fftDrawInA").size(), QSize(1030, 231));
    EXPECT_EQ(Geometry("fftDrawOut4").width(), 1075);
    EXPECT_EQ(Geometry("fftGainInA").topLeft().x(), 377);
    EXPECT_EQ(Geometry("grpParamInA").topLeft(), QPoint(20, 268));
    EXPECT_EQ(Geometry("grpMain").size(), QSize(1112, 629));
    EXPECT_EQ(Geometry("lbN60InA").topLeft(), QPoint(1046, 222));
    EXPECT_EQ(Geometry("pbLevelBackupOut2").x(), 1070);
    EXPECT_EQ(Geometry("vrbEqShowAllOut3").x(), 923);
    EXPECT_EQ(Geometry("vrbEqShowAllOut4").x(), 923 + 45) << "the effect page's wider view ends 45 further right";
}

TEST_F(Resized, OnePixelWiderChangesOnlyTheWidthRules) {
    ResizeTo(1126, 725);
    // One point beyond the design width tells direct rules from divided ones. The curve view takes
    // the whole point, 1030 to 1031, while a half or a third of one point rounds down to 0 and
    // leaves the other positions alone.
    EXPECT_FALSE(FWindow->AutoScroll());
    EXPECT_EQ(Geometry("fftDrawInA").width(), 1031);
    EXPECT_EQ(Geometry("fftGainInA").x(), 377);
    EXPECT_EQ(Geometry("grpParamInA").x(), 20);
    EXPECT_EQ(Geometry("grpPreset").topLeft(), QPoint(10, 558));
}

TEST_F(Resized, TallerSpreadsTheScaleLabelsAndPushesTheParametersDown) {
    ResizeTo(1125, 800);
    // The nine labels are spread evenly from 33 to 294 with fractions dropped. The step is 261 / 8
    // = 32.625, so the second lies at 65.625, taken as 65, and the third at 98.25, taken as 98.
    // This is why the gaps alternate between 32 and 33.
    const int tops[9] = {33, 65, 98, 130, 163, 196, 228, 261, 294};
    const char* labels[9] = {"lbClipOut2", "lb12Out2", "lb5Out2", "lb0Out2", "lbN5Out2",
                             "lbN15Out2", "lbN25Out2", "lbN40Out2", "lbN60Out2"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Geometry(labels[i]).y(), tops[i]) << labels[i];
    // The 75 points of extra height go straight into the curve view, 231 + 75 = 306, and push what
    // lies below it down by the same amount: the preset group from 558 to 633 and the parameters
    // from 268 to 343.
    EXPECT_EQ(Geometry("fftDrawInB").height(), 306);
    EXPECT_EQ(Geometry("fftGainOut4").height(), 306);
    EXPECT_EQ(Geometry("grpPreset").y(), 633);
    EXPECT_EQ(Geometry("grpParamOut3").y(), 343);
    EXPECT_EQ(Geometry("pbLevelBackupInA").height(), 285);
    EXPECT_EQ(Geometry("grpMain").height(), 704);
}

TEST_F(Resized, WiderSpreadsTheVolumeViewsAndCentresTheGroups) {
    ResizeTo(1300, 725);
    // Of the 175 points of extra width this view moves by a third and grows by a third, each
    // rounded down to 58: 377 becomes 435 and 360 becomes 418.
    EXPECT_EQ(Geometry("fftGainInA").x(), 435);
    EXPECT_EQ(Geometry("fftGainInA").width(), 418);
    EXPECT_EQ(Geometry("fftGainOut4").x(), 848);
    EXPECT_EQ(Geometry("fftGainInB").x(), 23);
    EXPECT_EQ(Geometry("lbFftGainInA").x(), 648);
    // Centred groups move by half of the extra width, 175 / 2 rounded down to 87: 10 becomes 97
    // here and 20 becomes 107 for the parameter group.
    EXPECT_EQ(Geometry("grpPreset").x(), 97);
    EXPECT_EQ(Geometry("grpParamGain").x(), 107);
    EXPECT_EQ(Geometry("bmbMenuLink").x(), 1195);
    EXPECT_EQ(Geometry("lbWorkingStatus").width(), 435);
    EXPECT_EQ(Geometry("sHeadBase").width(), 1292);
    EXPECT_EQ(Geometry("lbN5Out1").x(), 1221);
}

TEST_F(Resized, SmallerScrollsAndKeepsTheDesignValues) {
    ResizeTo(1000, 600);
    // Below the design size the layout no longer shrinks. The controls keep the places they have
    // at 1125 by 725 and the form scrolls instead.
    EXPECT_TRUE(FWindow->AutoScroll());
    EXPECT_EQ(Geometry("grpPreset").topLeft(), QPoint(10, 558));
    EXPECT_EQ(Geometry("fftDrawInA").size(), QSize(1030, 231));
    EXPECT_EQ(Geometry("fftGainInA").x(), 377);
    EXPECT_EQ(Geometry("fftGainInA").width(), 360);
    EXPECT_EQ(Geometry("lbN60InA").topLeft(), QPoint(1046, 222));
    EXPECT_EQ(Geometry("grpParamGain").x(), 20);
}

TEST_F(Resized, AMissingScaleLabelEndsTheLayoutAtOnce) {
    ResizeTo(1125, 725);
    // Deleting a widget also takes it out of its parent, so the next lookup by name finds nothing
    // and the window will not delete it a second time.
    delete FWindow->ControlAs<QWidget>(QStringLiteral("lbN25Out3"));
    FWindow->resize(1200, 800);
    QApplication::processEvents();
    // A complete layout at a height of 800 would put this group at 633. That it is still at 558,
    // and the first page's view unchanged too, shows that the layout gives up before it moves
    // either of them.
    EXPECT_EQ(Geometry("grpPreset").topLeft(), QPoint(10, 558));
    EXPECT_EQ(Geometry("fftDrawInA").size(), QSize(1030, 231));
}

// Hiding the page area to repaint it used to take the focus away from the
// box being edited on every resize.
TEST_F(Resized, TheControlBeingEditedKeepsTheFocus) {
    ResizeTo(1125, 725);
    // A widget has the keyboard focus only in the active window, so the window is activated before
    // the box is given the focus.
    FWindow->activateWindow();
    QApplication::processEvents();
    auto* edit = FWindow->ControlAs<ValueBox>(QStringLiteral("cvdLimitBackupInB"));
    ASSERT_NE(edit, nullptr);
    // The case is worth something only while the box lies inside grpMain, the area whose
    // repainting is at stake. If the box moves elsewhere, another one has to be chosen here.
    ASSERT_TRUE(FWindow->ControlAs<QWidget>(QStringLiteral("grpMain"))->isAncestorOf(edit));
    edit->SetFocus();
    ASSERT_TRUE(edit->Edit().hasFocus());
    // Changes both width and height, so the width rules and the height rules run while the box has
    // the focus.
    FWindow->resize(1300, 800);
    QApplication::processEvents();
    EXPECT_TRUE(edit->Edit().hasFocus());
}

}  // namespace
}  // namespace qv8
