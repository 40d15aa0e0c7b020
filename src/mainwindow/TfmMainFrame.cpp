// The frame of the main window: the menu, the function bar with the page
// buttons, the page area with its curve groups, and the preset bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "controls/LMyFFTDraw.h"
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/Pen.h"
#include "qv8/platform/StdGraphics.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;

namespace {

// Name and LatinName work as a pair: the first joins a control prefix to a page's suffix, the
// second turns the result into bytes for the factory's const char* parameter. The QByteArray is a
// temporary that lives until the end of the calling statement, so its constData() pointer must not
// be kept in a variable.
QString Name(const char* prefix, const QString& suffix) { return QString::fromLatin1(prefix) + suffix; }
QByteArray LatinName(const QString& name) { return name.toLatin1(); }

// The object name identifies the item whatever its caption says, and the tag travels in the
// action's data. Hidden items are created all the same, so they can be found by name and shown
// later. The menu owns the action.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, int tag = 0, bool visible = true,
                 bool checkable = false) {
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setData(tag);
    action->setVisible(visible);
    action->setCheckable(checkable);
    return action;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    auto* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The scale marks beside a level meter, top to bottom.
constexpr const char* kScalePrefixes[9] = {"lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN25", "lbN40", "lbN60"};
// The three arrays run in parallel: one index gives a mark's name prefix, its text and its top.
// The tops are 23 or 24 pixels apart although the values are not evenly spaced: 5 to 0 takes 23
// pixels, -40 to -60 takes 24. A mark added to one array needs its entry in the others and a
// larger loop bound in BuildCurveGroup.
constexpr const char* kScaleTexts[9] = {"Clip", "12", "5", "0", "-5", "-15", "-25", "-40", "-60"};
constexpr int kScaleTops[9] = {33, 56, 80, 103, 127, 151, 174, 198, 222};

}  // namespace

// Items are only created here, with no handler connected, so the object names and tags are what
// ties them to their actions.
void TfmMain::BuildMenu() {
    QMenuBar* bar = menuBar();
    QMenu* file = AddMenu(bar, "File", QStringLiteral("File"));
    AddItem(file, "Open", QStringLiteral("Open"));
    AddItem(file, "Save", QStringLiteral("Save"));
    file->addSeparator();
    AddItem(file, "Upload", QStringLiteral("Upload"));
    AddItem(file, "Download", QStringLiteral("Download"));
    file->addSeparator();
    AddItem(file, "FactoryDefault", QStringLiteral("Factory Default"), 0, false);
    file->addSeparator();
    AddItem(file, "Exit", QStringLiteral("Exit"));

    QMenu* link = AddMenu(bar, "Link", QStringLiteral("Link"));
    AddItem(link, "Connect", QStringLiteral("Connect"));
    // The separator is hidden together with the only item below it; showing Connect Help with its
    // dividing line means showing both.
    link->addSeparator()->setVisible(false);
    AddItem(link, "ConnectHelp", QStringLiteral("Connect Help"), 0, false);

    QMenu* network = AddMenu(bar, "NetworkSetup", QStringLiteral("Network"));
    AddItem(network, "LinkIpAddrSetting", QStringLiteral("Link IP Address"));
    AddItem(network, "UnitIpAddrChange", QStringLiteral("Change Unit IP Address"), 0, false);

    QMenu* action = AddMenu(bar, "Action", QStringLiteral("Lock"));
    AddItem(action, "LockSetup", QStringLiteral("Lock Setup"));

    QMenu* status = AddMenu(bar, "WorkingStatus", QStringLiteral("Working Status"));
    // These three items are not put in a QActionGroup here, so Qt does not by itself clear one
    // when another is checked. Memorize, tag 0, starts as the checked one.
    AddItem(status, "Memorize", QStringLiteral("Memorize"), 0, true, true)->setChecked(true);
    AddItem(status, "Forget", QStringLiteral("Forget"), 1, true, true);
    AddItem(status, "U01", QStringLiteral("U01"), 2, true, true);
    status->addSeparator();
    AddItem(status, "WorkingStatusHelp", QStringLiteral("Working Status Help"));

    QMenu* templates = AddMenu(bar, "Template", QStringLiteral("Template"));
    for (int i = 0; i < 6; ++i) {
        // The local array keeps the characters alive for the call, and AddItem copies them. For i
        // = 3 the item is named "Effect3", reads "Effect 3" and carries tag 3.
        const QByteArray name = "Effect" + QByteArray::number(i);
        AddItem(templates, name.constData(), QStringLiteral("Effect %1").arg(i), i);
    }

    QMenu* language = AddMenu(bar, "LanguageSel", QStringLiteral("Language"));
    AddItem(language, "ChineseSimplified", QStringLiteral("Chinese"), 0, true, true);
    // The hidden entry still takes tag 1, which is why English has tag 2.
    AddItem(language, "ChineseTraditional", QStringLiteral("Chinese (Traditional)"), 1, false, true);
    AddItem(language, "English", QStringLiteral("English"), 2, true, true);

    QMenu* help = AddMenu(bar, "Help", QStringLiteral("Help"));
    AddItem(help, "InfraredCode", QStringLiteral("Infrared Code"));
    help->addSeparator();
    AddItem(help, "Rs232Code", QStringLiteral("RS232 Code"));
    help->addSeparator()->setVisible(false);
    AddItem(help, "Block", QStringLiteral("Block"), 0, false);
    AddItem(help, "MemoShow", QStringLiteral("Memo Show"), 0, false);
    AddItem(help, "HidData", QStringLiteral("HidData"), 0, false);
    AddItem(help, "Rvb", QStringLiteral("Rvb"), 0, false);
    AddItem(help, "Allpass1", QStringLiteral("Allpass"), 0, false);
    AddItem(help, "Tone", QStringLiteral("Tone"), 0, false);
    AddItem(help, "EchoFbEq1", QStringLiteral("Echo Fb Eq"), 0, false);
    AddItem(help, "MicGate", QStringLiteral("Mic Gate"));

    // An action placed directly on the bar, not a menu: a click triggers it without opening a
    // list.
    auto* about = bar->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About"));
}

// The header shape is created before the button group, so it lies beneath it, and the group is
// made transparent to let the shape show through.
void TfmMain::BuildFunctionBar(QWidget* client) {
    auto* head = new TShape(client);
    head->setObjectName(QStringLiteral("sHeadBase"));
    head->setGeometry(4, 2, 1117, 44);
    head->SetBrushColor(style::kHeader);
    TPen pen;
    pen.SetColor(0x1E1A18);
    head->SetPen(pen);

    auto* bar = F::Group(client, "grpFunction", {4, 2, 1112, 44}, style::kHeader);
    bar->SetTransparent(true);
    struct PageButton {
        const char* name;
        int tag;
    };
    // The order here is the order on screen, while the tag is the page number: the volume button
    // comes first but has tag 6.
    constexpr PageButton kPages[] = {{"bmbMenuGain", 6}, {"bmbMenuInA", 0},  {"bmbMenuInB", 1}, {"bmbMenuOut1", 2},
                                     {"bmbMenuOut2", 3}, {"bmbMenuOut3", 4}, {"bmbMenuOut4", 5}};
    int left = 8;
    for (const PageButton& page : kPages) {
        auto* button = F::Button(bar, page.name, {left, 7, 100, 30}, page.tag, 1, false, {}, page.tag == kVolumePage);
        TFont font = button->Font();
        font.SetSize(10);
        font.SetColor(page.tag == kVolumePage ? style::kLime : style::kWhite);
        button->SetFont(font);
        // Each button is 100 wide with a gap of 4. The seventh starts at 8 + 6 * 104 = 632 and
        // ends at 732, short of the status text at 760; an eighth would run into it.
        left += 104;
    }
    F::Label(bar, "lbWorkingStatus", {760, 14, 260, 18}, {}, Qt::AlignLeft, style::kText);
    F::Button(bar, "bmbMenuLink", {1020, 7, 86, 30}, 0, 0, false);
    F::Label(bar, "lbStatus", {760, 30, 100, 12})->setVisible(false);
}

// Creation order is stacking order: the background images come first so that the groups lie above
// them. The right-hand images start at 1077, over the last 5 pixels of the left-hand ones, which
// leaves no gap at the seam.
void TfmMain::BuildMainArea(QWidget* client) {
    auto* main = F::Group(client, "grpMain", {4, 50, 1112, 629}, style::kWindow);
    F::Image(main, "imLeftUpBase", {0, 0, 1082, 232});
    F::Image(main, "imRightUpBase", {1077, 0, 35, 232});
    F::Image(main, "imLeftDownBase", {0, 232, 1082, 397});
    F::Image(main, "imRightDownBase", {1077, 232, 35, 397});
    BuildCurveGroups(main);
    BuildMicrophonePage(main);
    BuildMusicPage(main);
    BuildMainOutputPage(main);
    BuildOutputPage(main, 3);
    BuildOutputPage(main, 4);
    BuildEffectPage(main);
    BuildVolumePage(main);
    BuildPresetBar(main);
}

// All these groups share one rectangle at the top of the main area. Those for pages 0 to 5 are
// built hidden; the volume group is not hidden here.
void TfmMain::BuildCurveGroups(QWidget* grpMain) {
    for (int page = 0; page <= 5; ++page) BuildCurveGroup(grpMain, page);
    BuildVolumeCurveGroup(grpMain);
}

void TfmMain::BuildCurveGroup(QWidget* grpMain, int page) {
    const QString sfx = PageParts::Suffix(page);
    auto* group = F::Group(grpMain, LatinName(Name("grpFft", sfx)).constData(), {0, 0, 1112, 260}, style::kCurveGroup);
    group->setVisible(false);
    F::Label(group, LatinName(Name("lbFftChannel", sfx)).constData(), {12, 5, 220, 18}, {}, Qt::AlignLeft,
             style::kAccent, 10);
    F::Label(group, LatinName(Name("lbFftParam", sfx)).constData(), {240, 6, 520, 16}, {}, Qt::AlignLeft, style::kDimText,
             8)
        ->setVisible(false);
    // Page 5, the effect, has no meter, so its curve view reaches 10 + 1075 = 1085. On the other
    // pages it stops at 1040, leaving room for the marks at 1046 and the meter at 1070.
    const bool hasMeter = page <= 4;
    const int shift = PageParts::EqButtonsShift(page);
    F::DemoButton(group, LatinName(Name("vrbEqBypass", sfx)).constData(), {772 + shift, 3, 72, 21}, page);
    F::DemoButton(group, LatinName(Name("vrbEqReset", sfx)).constData(), {847 + shift, 3, 72, 21}, page);
    F::Lamp(group, LatinName(Name("vrbEqShowAll", sfx)).constData(), {923 + shift, 3, 110, 21}, page);
    F::CurveView(group, LatinName(Name("fftDraw", sfx)).constData(), {10, 26, hasMeter ? 1030 : 1075, 231}, page);
    // Whatever is built below this line does not exist for page 5, so a lookup of its scale marks
    // or meter finds nothing.
    if (!hasMeter) return;
    for (int i = 0; i < 9; ++i) {
        F::Label(group, LatinName(Name(kScalePrefixes[i], sfx)).constData(), {1046, kScaleTops[i], 22, 12},
                 QString::fromLatin1(kScaleTexts[i]), Qt::AlignRight, style::kDimText, 7);
    }
    F::LevelMeter(group, LatinName(Name("pbLevelBackup", sfx)).constData(), {1070, 36, 14, 210}, false);
}

// From left to right the views are the music, the microphone and the effect, not channel order.
// Each caption starts at the middle of its view, as in 23 + 360 / 2 = 203, and has to move with
// it.
void TfmMain::BuildVolumeCurveGroup(QWidget* grpMain) {
    auto* group = F::Group(grpMain, "grpFftGain", {0, 0, 1112, 260}, style::kCurveGroup);
    F::Label(group, "lbFftGainInB", {203, 5, 70, 18}, {}, Qt::AlignLeft, style::kAccent, 10);
    F::Label(group, "lbFftGainInA", {557, 5, 70, 18}, {}, Qt::AlignLeft, style::kAccent, 10);
    F::Label(group, "lbFftGainOut4", {912, 5, 70, 18}, {}, Qt::AlignLeft, style::kAccent, 10);
    // No tag: the three views share the curve handlers and keep tag 0.
    F::CurveView(group, "fftGainInB", {23, 26, 360, 231}, 0);
    F::CurveView(group, "fftGainInA", {377, 26, 360, 231}, 0);
    F::CurveView(group, "fftGainOut4", {732, 26, 360, 231}, 0);
}

// The bar is a child of the main group and not of a page, so changing pages does not hide it.
void TfmMain::BuildPresetBar(QWidget* grpMain) {
    auto* bar = F::Group(grpMain, "grpPreset", {10, 558, 1092, 66}, style::kParamGroup);
    F::Label(bar, "lPstNum", {12, 8, 64, 18}, {}, Qt::AlignHCenter, style::kDimText);
    auto* number = F::Label(bar, "lbPstNum", {12, 30, 64, 26}, QStringLiteral("F01"), Qt::AlignHCenter, 0x00FFFF, 14);
    number->SetTransparent(false);
    number->SetColor(0x201810);
    F::Label(bar, "lPstName", {84, 8, 120, 18}, {}, Qt::AlignHCenter, style::kDimText);
    auto* name = F::Label(bar, "lbPstName", {84, 30, 120, 26}, {}, Qt::AlignHCenter, 0x00FFFF, 12);
    name->SetTransparent(false);
    name->SetColor(0x201810);
    F::Button(bar, "bStore", {216, 22, 76, 30}, 0, 0, false);
    F::Button(bar, "bRecall", {298, 22, 76, 30}, 0, 0, false);
    F::Label(bar, "lbAllMute", {388, 8, 92, 18}, {}, Qt::AlignHCenter, style::kDimText);
    F::Button(bar, "bmbAllMute", {394, 28, 80, 26}, 0, 1, true);

    struct Extra {
        const char* label;
        const char* slider;
        const char* number;
        int tag;
        int start;
    };
    // These names must match the third slider and the number of each entry in kVolumeGroups:
    // VolumeChange returns early when one control of a group is missing, so a wrong name here
    // would also stop the sliders on the channel and volume pages. That handler takes the channel
    // from its group, not from the tag, so the effect slider's tag 4 still sets channel 5. The
    // effect starts at 70, like its slider on the effect page.
    constexpr Extra kExtras[] = {{"lbMicVolExtra", "isMicVolExtra", "lbMicVolExtraNum", 7, 0},
                                 {"lbGainExtraInB", "isGainExtraInB", "lbGainExtraNumInB", 1, 0},
                                 {"lbGainExtraOut4", "isGainExtraOut4", "lbGainExtraNumOut4", 4, 70}};
    int left = 500;
    for (const Extra& extra : kExtras) {
        F::Label(bar, extra.label, {left, 8, 190, 18}, {}, Qt::AlignLeft, style::kDimText);
        F::Slider(bar, extra.slider, {left, 32, 150, 20}, extra.tag, 0, 100, extra.start);
        F::Label(bar, extra.number, {left + 154, 33, 34, 18}, QString::number(extra.start), Qt::AlignRight,
                 style::kText);
        // The sets start at 500, 696 and 892; the last number ends at 892 + 154 + 34 = 1080, just
        // inside the bar's width of 1092.
        left += 196;
    }
}

}  // namespace qv8
