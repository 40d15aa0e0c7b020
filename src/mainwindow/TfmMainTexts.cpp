// Texts: the lookup by key in the current language and the pass that puts
// the texts of the current language on the window.
#include <QAction>
#include <QMenu>

#include <iterator>

#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/QtTranslations.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "texts/TextTables.h"

namespace qv8 {

namespace {

// Puts the window's texts in the current language by walking constant tables that pair a control's
// name with a text key. ApplyLanguage resolves each name through Control and each key through
// GetText, then adds the texts that depend on state: the connection, buttons held down, the
// working status and the equalizer panels. A choice in the language menu stores the language in
// FLanguage first and runs that pass afterwards, because GetText reads FLanguage on each lookup.
// TextKeys walks the same tables to list the keys the pass uses, so a table entry needs adding
// only once.
struct KeyedText {
    const char* control;
    const char* key;
};

// Menus and menu items together; SetCaption tells them apart by class. The "Connect" item is
// absent because its text depends on FConnected, so ApplyLanguage sets it separately.
constexpr KeyedText kMenuTexts[] = {
    {"File", "SID_FILE"},
    {"Open", "SID_OPEN"},
    {"Save", "SID_SAVE"},
    {"Upload", "SID_UPLOAD"},
    {"Download", "SID_DOWNLOAD"},
    {"FactoryDefault", "SID_RETRUN_FACTORY"},
    {"Exit", "SID_EXIT"},
    {"Link", "SID_CONNECT"},
    {"ConnectHelp", "SID_CONNECT_HELP"},
    {"NetworkSetup", "SID_SET_NETWORK"},
    {"LinkIpAddrSetting", "SID_LINK_IP"},
    {"UnitIpAddrChange", "SID_CHANGE_IP"},
    {"Action", "SID_LOCK"},
    {"LockSetup", "SID_LOCK_SETUP"},
    {"WorkingStatus", "SID_WORK_STATUS"},
    {"Memorize", "SID_MEMORIZE"},
    {"Forget", "SID_FORGET"},
    {"U01", "SID_U01"},
    {"WorkingStatusHelp", "SID_WORK_STATUS_HELP"},
    {"Template", "SID_TEMPLATE"},
    {"Effect0", "SID_MIC_EFF_EFFECT0"},
    {"Effect1", "SID_MIC_EFF_EFFECT1"},
    {"Effect2", "SID_MIC_EFF_EFFECT2"},
    {"Effect3", "SID_MIC_EFF_EFFECT3"},
    {"Effect4", "SID_MIC_EFF_EFFECT4"},
    {"Effect5", "SID_MIC_EFF_EFFECT5"},
    {"LanguageSel", "SID_LANGUAGE"},
    {"ChineseSimplified", "SID_CHINESE_SIMPLIFIED"},
    {"ChineseTraditional", "SID_CHINESE_TRODITIONAL"},
    {"English", "SID_ENGLISH"},
    {"Help", "SID_HELP"},
    {"InfraredCode", "SID_INFRARED_CODE"},
    {"Rs232Code", "SID_RS232_CODE"},
    {"Block", "SID_BLOCK"},
    {"About", "SID_ABOUT"},
};

// These items also stand in kMenuTexts: there they get their caption, here their status tip. Only
// a QAction has a status tip, so an entry naming a menu or a widget would be skipped.
constexpr KeyedText kMenuHints[] = {
    {"Memorize", "SID_MEMORY_MEG"}, {"Forget", "SID_FORGET_MEG"}, {"U01", "SID_U01_MEG"}};

// The fixed texts of the function bar, the preset bar and the pages.
constexpr KeyedText kControlTexts[] = {
    {"bmbMenuGain", "SID_PANEL_GAIN"}, {"bmbMenuInA", "SID_PANEL_MIC"}, {"bmbMenuInB", "SID_PANEL_MUSIC"},
    {"bmbMenuOut1", "SID_PANEL_MAIN"}, {"bmbMenuOut2", "SID_PANEL_CNT"}, {"bmbMenuOut3", "SID_PANEL_SUB"},
    {"bmbMenuOut4", "SID_PANEL_EFFECT"}, {"lPstNum", "SID_PST_NUM"}, {"lPstName", "SID_PST_NAME"},
    {"bStore", "SID_BT_STORE"}, {"bRecall", "SID_BT_RECALL"}, {"bmbAllMute", "SID_BT_ALL_MUTE"},
    {"lbAllMute", "SID_MIC_MUSIC"}, {"lbMicVolExtra", "SID_VOL_MIC"}, {"lbGainExtraInB", "SID_VOL_MUSIC"},
    {"lbGainExtraOut4", "SID_VOL_EFFECT"},
    // The volume page.
    {"lbFftGainInA", "SID_PANEL_MIC"}, {"lbFftGainInB", "SID_PANEL_MUSIC"}, {"lbFftGainOut4", "SID_PANEL_EFFECT"},
    {"lbMicVolBackup", "SID_VOL_MIC"}, {"lbMicLimitBackup", "SID_MIC_LIMIT"}, {"lbGainBackupInB", "SID_VOL_MUSIC"},
    {"lbLimitBackupInB", "SID_MUSIC_LIMIT"}, {"lbGainBackupOut4", "SID_VOL_EFFECT"},
    {"lbLimitBackupOut4", "SID_OUT5_LIMIT"}, {"lbBackupOut1", "SID_PANEL_MAIN"}, {"lbGainLBackupOut1", "SID_OUT1_LEVEL"},
    {"lbGainRBackupOut1", "SID_OUT1R_LEVEL"}, {"bmbMuteLBackupOut1", "SID_OUT1_MUTE"},
    {"bmbMuteRBackupOut1", "SID_OUT1_MUTE"}, {"lbCompBackupOut1", "SID_OUT1_COMP"},
    {"bmbCompBackupOut1", "SID_OUT1_COMP_BN"}, {"lbLDelayBackupOut1", "SID_OUT1_L_DELAY"},
    {"lbRDelayBackupOut1", "SID_OUT1_R_DELAY"}, {"lbBackupOut2", "SID_PANEL_CNT"},
    {"lbDelayBackupOut2", "SID_OUT4_L_DELAY"}, {"lbGainBackupOut2", "SID_OUT2_LEVEL"},
    {"bmbMuteBackupOut2", "SID_OUT2_MUTE"}, {"lbCompBackupOut2", "SID_OUT1_COMP"},
    {"bmbCompBackupOut2", "SID_OUT1_COMP_BN"}, {"lbBackupOut3", "SID_PANEL_SUB"}, {"lbGainBackupOut3", "SID_OUT2_LEVEL"},
    // The subwoofer twin's delay caption takes the subwoofer page's key, so
    // it follows the language like the rest of the group.
    {"lbDelayBackupOut3", "SID_OUT2_DELAY"}, {"bmbMuteBackupOut3", "SID_OUT2_MUTE"}, {"lbCompBackupOut3", "SID_OUT1_COMP"},
    {"bmbCompBackupOut3", "SID_OUT1_COMP_BN"}, {"lbBackupInSelect", "SID_MUSIC_SEL"},
    {"lbBackupInSelectDigital", "SID_MUSIC_SEL_DIGITAL"}, {"bmbBackupIn0", "SID_MUSIC_SEL0"},
    // The microphone page.
    {"lbMicVol", "SID_VOL_MIC_ALL"}, {"lbMicLimit", "SID_MIC_LIMIT"}, {"lbGain1InA", "SID_VOL_MIC1"},
    {"lbGain2InA", "SID_VOL_MIC2"}, {"lbGain3InA", "SID_VOL_MIC3"}, {"lbGain4InA", "SID_VOL_MIC4"},
    {"bmbMute1InA", "SID_OUT1_MUTE"}, {"bmbMute2InA", "SID_OUT1_MUTE"}, {"bmbMute3InA", "SID_OUT1_MUTE"},
    {"bmbMute4InA", "SID_OUT1_MUTE"}, {"lbFftChannelInA", "SID_PANEL_MIC"}, {"lbFftParamInA", "SID_PARAM"},
    {"vrbEqResetInA", "SID_RESET_EQ"}, {"vrbEqBypassInA", "SID_BYPASS_EQ"}, {"vrbEqShowAllInA", "SID_SHOW_ALL_EQ"},
    {"lbFbtInA", "SID_MIC_FBQ"}, {"bmbFbtLevel0InA", "SID_MIC_FBT0"}, {"bmbFbtLevel1InA", "SID_MIC_FBT1"},
    {"bmbFbtLevel2InA", "SID_MIC_FBT2"}, {"bmbFbtLevel3InA", "SID_MIC_FBT3"}, {"bmbFbtLevel4InA", "SID_MIC_FBT4"},
    {"bmbFbtLevel5InA", "SID_MIC_FBT5"}, {"bmbFbtLevel6InA", "SID_MIC_FBT6"}, {"lbGateInA", "SID_MIC_GATE"},
    {"lbLowCutFreqInA", "SID_MIC_HPF"}, {"lbLowCutSlopInA", "SID_MIC_HPSLOP"}, {"bmbLowCutBypassInA", "SID_MIC_HPBYPASS"},
    {"lbEqInA", "SID_MIC_PEQ"}, {"lbEqParamInA", "SID_MIC_PARAM"}, {"lbEqFreqInA", "SID_MIC_PEQFREQ"},
    {"lbEqBwInA", "SID_MIC_PEQBW"}, {"lbEqGainInA", "SID_MIC_PEQGAIN"},
    // The music page.
    {"lbFftChannelInB", "SID_PANEL_MUSIC"}, {"lbFftParamInB", "SID_PARAM"}, {"vrbEqResetInB", "SID_RESET_EQ"},
    {"vrbEqBypassInB", "SID_BYPASS_EQ"}, {"vrbEqShowAllInB", "SID_SHOW_ALL_EQ"}, {"lbGateInB", "SID_MUSIC_GATE"},
    {"lbGainInB", "SID_MUSIC_LEVEL"}, {"lbLimitInB", "SID_MUSIC_LIMIT"}, {"lbLowCutInB", "SID_MUSIC_HPF"},
    {"lbLowCutSlopInB", "SID_MUSIC_HPSLOP"}, {"bmbLowCutBypassInB", "SID_MUSIC_HPBYPASS"}, {"lbEqInB", "SID_MUSIC_PEQ"},
    {"lbEqParamInB", "SID_MUSIC_PARAM"}, {"lbEqFreqInB", "SID_MUSIC_PEQFREQ"}, {"lbEqBwInB", "SID_MUSIC_PEQBW"},
    {"lbEqGainInB", "SID_MUSIC_PEQGAIN"}, {"lbInSelect", "SID_MUSIC_SEL"},
    {"lbInSelectDigital", "SID_MUSIC_SEL_DIGITAL"}, {"bmbIn0", "SID_MUSIC_SEL0"},
    // The main output page.
    {"lbFftChannelOut1", "SID_PANEL_MAIN"}, {"lbFftParamOut1", "SID_PARAM"}, {"vrbEqResetOut1", "SID_RESET_EQ"},
    {"vrbEqBypassOut1", "SID_BYPASS_EQ"}, {"vrbEqShowAllOut1", "SID_SHOW_ALL_EQ"},
    {"vrbStereoOut1", "SID_OUT5_ECHO_STEREO"}, {"vrbMonoOut1", "SID_OUT5_ECHO_MONO"}, {"lbEqOut1", "SID_OUT1_PEQ"},
    {"lbEqParamOut1", "SID_OUT1_PARAM"}, {"lbEqFreqOut1", "SID_OUT1_PEQFREQ"}, {"lbEqBwOut1", "SID_OUT1_PEQBW"},
    {"lbEqGainOut1", "SID_OUT1_PEQGAIN"}, {"lbGainLOut1", "SID_OUT1_LEVEL"}, {"lbGainROut1", "SID_OUT1R_LEVEL"},
    {"bmbMuteLOut1", "SID_OUT1_MUTE"}, {"bmbMuteROut1", "SID_OUT1_MUTE"}, {"lbLDelayOut1", "SID_OUT1_L_DELAY"},
    {"lbRDelayOut1", "SID_OUT1_R_DELAY"}, {"lbCompOut1", "SID_OUT1_COMP"}, {"bmbCompOut1", "SID_OUT1_COMP_BN"},
    // The centre and subwoofer pages.
    {"lbFftChannelOut2", "SID_PANEL_CNT"}, {"lbFftChannelOut3", "SID_PANEL_SUB"}, {"lbFftParamOut2", "SID_PARAM"},
    {"lbFftParamOut3", "SID_PARAM"}, {"vrbEqResetOut2", "SID_RESET_EQ"}, {"vrbEqResetOut3", "SID_RESET_EQ"},
    {"vrbEqBypassOut2", "SID_BYPASS_EQ"}, {"vrbEqBypassOut3", "SID_BYPASS_EQ"},
    {"vrbEqShowAllOut2", "SID_SHOW_ALL_EQ"}, {"vrbEqShowAllOut3", "SID_SHOW_ALL_EQ"}, {"lbEqOut2", "SID_OUT2_PEQ"},
    {"lbEqOut3", "SID_OUT2_PEQ"}, {"lbEqParamOut2", "SID_OUT4_PARAM"}, {"lbEqParamOut3", "SID_OUT4_PARAM"},
    {"lbEqFreqOut2", "SID_OUT4_PEQFREQ"}, {"lbEqFreqOut3", "SID_OUT4_PEQFREQ"}, {"lbEqBwOut2", "SID_OUT4_PEQBW"},
    {"lbEqBwOut3", "SID_OUT4_PEQBW"}, {"lbEqGainOut2", "SID_OUT4_PEQGAIN"}, {"lbEqGainOut3", "SID_OUT4_PEQGAIN"},
    {"lbGainOut2", "SID_OUT2_LEVEL"}, {"lbGainOut3", "SID_OUT2_LEVEL"}, {"bmbMuteOut2", "SID_OUT2_MUTE"},
    {"bmbMuteOut3", "SID_OUT2_MUTE"}, {"lbDelayOut2", "SID_OUT2_DELAY"}, {"lbDelayOut3", "SID_OUT2_DELAY"},
    {"lbCompOut2", "SID_OUT4_COMP"}, {"lbCompOut3", "SID_OUT4_COMP"}, {"bmbCompOut2", "SID_OUT4_COMP_BN"},
    {"bmbCompOut3", "SID_OUT4_COMP_BN"}, {"lbLowCutOut2", "SID_OUT3_HPF"}, {"lbLowCutOut3", "SID_OUT3_HPF"},
    {"lbLowCutSlopOut2", "SID_OUT3_HPSLOP"}, {"lbLowCutSlopOut3", "SID_OUT3_HPSLOP"},
    {"bmbLowCutBypassOut2", "SID_OUT3_LPBYPASS"}, {"bmbLowCutBypassOut3", "SID_OUT3_LPBYPASS"},
    {"lbHighCutOut2", "SID_OUT3_LPF"}, {"lbHighCutOut3", "SID_OUT3_LPF"}, {"lbHighCutSlopOut2", "SID_OUT3_LPSLOP"},
    {"lbHighCutSlopOut3", "SID_OUT3_LPSLOP"}, {"bmbHighCutBypassOut2", "SID_OUT3_LPBYPASS"},
    {"bmbHighCutBypassOut3", "SID_OUT3_LPBYPASS"},
    // The effect page.
    {"lbFftChannelOut4", "SID_ECHO_CURVE"}, {"lbFftParamOut4", "SID_EFFECT_PARAM"}, {"vrbEqResetOut4", "SID_RESET_EQ"},
    {"vrbEqBypassOut4", "SID_BYPASS_EQ"}, {"vrbEqShowAllOut4", "SID_SHOW_ALL_EQ"}, {"lbEqOut4", "SID_OUT3_PEQ"},
    {"lbEqFreqNameOut4", "SID_OUT5_PEQFREQ"}, {"lbEqBwNameOut4", "SID_OUT5_PEQBW"},
    {"lbEqGainNameOut4", "SID_OUT5_PEQGAIN"}, {"lbGainOut4", "SID_OUT5_GAIN"}, {"lbEchoGain", "SID_OUT5_ECHO"},
    {"lbEchoStyle", "SID_OUT5_ECHO_MODE"}, {"lbEchoRepeat2", "SID_OUT5_REPEAT2"}, {"lbEchoDelay2", "SID_OUT5_DELAY2"},
    {"lbEchoDouble", "SID_OUT5_DOUBLE"}, {"lbRevInv", "SID_OUT5_RVB_INV"}, {"lbRvbGain", "SID_OUT5_RVB"},
    {"lbRvbTime", "SID_OUT5_TIME"}, {"lbRvbPreDelay", "SID_OUT5_PREDLY"}, {"lbRvbHighCut", "SID_OUT5_LPF"},
    {"lbRvbLowCut", "SID_OUT5_HPF"}, {"lbRvbStereo", "SID_OUT5_STEREO"},
};

// Texts that follow a button's down state: {button, key when down, key when up}.
struct StateText {
    // Must name a TPbBmpButton, since the text is picked by its Down(); a name that resolves to
    // another class is passed over.
    const char* control;
    const char* whenDown;
    const char* whenUp;
};

// Only captions that depend on their own button belong here. "bmbEchoMono" is handled apart in
// ApplyLanguage because its state also decides the captions of two labels.
constexpr StateText kStateTexts[] = {
    {"bmbInvInA", "SID_MIC_INV_ON", "SID_MIC_INV_OFF"},
    {"bmbGateInA", "SID_MIC_GATE_ON", "SID_MIC_GATE_OFF"},
    {"bmbGateInB", "SID_MUSIC_GATE_ON", "SID_MUSIC_GATE_OFF"},
    {"bmbPhaseLOut1", "SID_OUT1_INV_ON", "SID_OUT1_INV_OFF"},
    {"bmbPhaseROut1", "SID_OUT1_INV_ON", "SID_OUT1_INV_OFF"},
    {"bmbPhaseLBackupOut1", "SID_OUT1_INV_ON", "SID_OUT1_INV_OFF"},
    {"bmbPhaseRBackupOut1", "SID_OUT1_INV_ON", "SID_OUT1_INV_OFF"},
    {"bmbPhaseBackupOut2", "SID_OUT2_INV_ON", "SID_OUT2_INV_OFF"},
    {"bmbPhaseBackupOut3", "SID_OUT2_INV_ON", "SID_OUT2_INV_OFF"},
    {"bmbPhaseOut2", "SID_OUT4_INV_ON", "SID_OUT4_INV_OFF"},
    {"bmbPhaseOut3", "SID_OUT4_INV_ON", "SID_OUT4_INV_OFF"},
    {"bmbEchoInv", "SID_OUT5_ECHO_INV_ON", "SID_OUT5_ECHO_INV_OFF"},
    {"bmbRvbInv", "SID_OUT5_RVB_INV_ON", "SID_OUT5_RVB_INV_OFF"},
};

// Walked twice on a language change: once to hand each panel its strings, once to repaint it.
constexpr const char* kEqPanels[] = {"peqPeqInA", "peqPeqInB", "peqPeqOut1", "peqPeqOut2", "peqPeqOut3", "peqPeqOut4"};
// Indexed by the working status, so the order is part of the meaning: 0 gives SID_MEMORIZE, 1
// SID_FORGET, 2 SID_U01. The range check in ShowWorkingStatus has to be widened together with this
// table.
constexpr const char* kWorkingStatusKeys[] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};

// A label's caption as it reads: "&&" shows one "&", a lone "&" marks the
// accelerator and is not shown.
QString LabelText(const QString& text) {
    // Examples: "&File" becomes "File", "A&&B" becomes "A&B", and a final "&" as in "A&" stays,
    // since nothing follows it.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the marker and copies the next character unseen, so the second "&" of a pair
        // is taken as text and not as another marker. The bound keeps text[i] below within the
        // string.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// One entry point for the mixed tables: the class of the control decides where the text goes. A
// null control is ignored, so a name that finds nothing costs only its own caption.
void SetCaption(QObject* control, const QString& text) {
    if (control == nullptr) return;
    // The test is by class name, namespace included, and also holds for derived classes. Renaming
    // or moving TLabel would not fail to compile; labels would just fall through to the last
    // branch and show their "&" marks.
    if (control->inherits("qv8::TLabel")) {
        control->setProperty("Caption", LabelText(text));
        return;
    }
    // Menus and actions get the text with its "&" intact, because Qt itself turns it into the
    // accelerator. Other controls are reached through their "Caption" property; on an object that
    // declares none, setProperty merely stores a dynamic property and nothing visible changes.
    if (auto* menu = qobject_cast<QMenu*>(control)) menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control)) action->setText(text);
    else control->setProperty("Caption", text);
}

QString Latin(const char* text) { return QString::fromLatin1(text); }

// The language items by their tag, with the language each selects. The
// Traditional Chinese item stays hidden, but a choice of it works alike.
struct LanguageItem {
    // Object name of the menu item, used to connect it, to find it for its check mark, and nowhere
    // as a text key.
    const char* action;
    Language language;
};

// The position in this table is the tag: 0 is Simplified Chinese, 1 Traditional Chinese, 2
// English. Reordering the rows without changing the data of the menu items would make an item
// select another's language.
constexpr LanguageItem kLanguageItems[] = {
    {"ChineseSimplified", Language::ChineseGB}, {"ChineseTraditional", Language::ChineseBIG5}, {"English", Language::English}};

}  // namespace

// Lists the keys that ApplyLanguage and ShowWorkingStatus look up, each once. Table keys are
// picked up automatically, but a key written as a literal in those methods must be added here by
// hand.
QStringList TfmMain::TextKeys() {
    QStringList keys;
    for (const KeyedText& item : kMenuTexts) keys << Latin(item.key);
    for (const KeyedText& item : kMenuHints) keys << Latin(item.key);
    for (const KeyedText& item : kControlTexts) keys << Latin(item.key);
    // Both keys go in, since either may be shown depending on the button at the time of the pass.
    for (const StateText& item : kStateTexts) keys << Latin(item.whenDown) << Latin(item.whenUp);
    for (const char* key : kWorkingStatusKeys) keys << Latin(key);
    // Keys chosen in code and not through a table. Some are already in the list by now, such as
    // SID_CONNECT from the menu table; the removal of duplicates below takes care of that.
    keys << QStringLiteral("SID_CONNECT") << QStringLiteral("SID_DISCONNECT") << QStringLiteral("SID_LINK")
         << QStringLiteral("SID_UNLINK") << QStringLiteral("SID_OUT5_ECHO_STEREO") << QStringLiteral("SID_OUT5_ECHO_MONO")
         << QStringLiteral("SID_OUT5_REPEAT_STEREO") << QStringLiteral("SID_OUT5_REPEAT_MONO")
         << QStringLiteral("SID_OUT5_DELAY_STEREO") << QStringLiteral("SID_OUT5_DELAY_MONO")
         << QStringLiteral("SID_WORK_STATUS") << QStringLiteral("SID_EQ_BYPASS");
    // Yields SID_EQ_TYPE0 to SID_EQ_TYPE4, the same range that ApplyLanguage hands to the panels;
    // the two loops must change together.
    for (int type = 0; type <= 4; ++type) keys << QStringLiteral("SID_EQ_TYPE%1").arg(type);
    // Shared captions repeat a key many times, SID_OUT1_MUTE for one. The first occurrence is
    // kept, so the order of the tables survives.
    keys.removeDuplicates();
    return keys;
}

QString TfmMain::GetText(const QString& key) const {
    // FLanguage holds the language as a key string, converted anew on each call, so a change of
    // FLanguage takes effect at the next lookup. A key that names no language falls back to
    // Simplified Chinese.
    const auto language = LanguageFromKey(FLanguage);
    return FTexts.GetText(language.value_or(Language::ChineseGB), key);
}

// Can be run again at any time to refresh the texts: it reads the button states, FConnected and
// the working status but changes none of them. The controls and FUnitControl must exist before the
// first call.
void TfmMain::ApplyLanguage() {
    auto text = [this](const char* key) { return GetText(Latin(key)); };
    const auto language = LanguageFromKey(FLanguage).value_or(Language::ChineseGB);
    // The last arm serves Simplified Chinese, which is also the fallback for an unknown FLanguage,
    // so the Qt locale and the texts from GetText agree in that case too.
    UseQtLocale(language == Language::English       ? QStringLiteral("en_US")
                : language == Language::ChineseBIG5 ? QStringLiteral("zh_TW")
                                                    : QStringLiteral("zh_CN"));
    for (const KeyedText& item : kMenuTexts) SetCaption(Control(Latin(item.control)), text(item.key));
    for (const KeyedText& item : kMenuHints) {
        if (auto* action = ControlAs<QAction>(Latin(item.control))) action->setStatusTip(text(item.key));
    }
    for (const KeyedText& item : kControlTexts) SetCaption(Control(Latin(item.control)), text(item.key));

    // The two captions run opposite ways: while connected, the menu item takes SID_DISCONNECT and
    // the button SID_LINK. Both reflect FConnected only at the moment of this pass.
    SetCaption(Control(QStringLiteral("Connect")), text(FConnected ? "SID_DISCONNECT" : "SID_CONNECT"));
    SetCaption(Control(QStringLiteral("bmbMenuLink")), text(FConnected ? "SID_LINK" : "SID_UNLINK"));
    // Down() is read and left alone, so a language change keeps each switch as it is and only
    // rewords it.
    for (const StateText& item : kStateTexts) {
        if (auto* button = ControlAs<TPbBmpButton>(Latin(item.control)))
            button->SetCaption(text(button->Down() ? item.whenDown : item.whenUp));
    }
    const bool stereo = ControlAs<TPbBmpButton>(QStringLiteral("bmbEchoMono"))->Down();
    // Down stands for stereo here, whatever the button's name suggests. The one state words three
    // captions, the button and the repeat and delay labels, so they cannot disagree after the
    // pass.
    SetCaption(Control(QStringLiteral("bmbEchoMono")), text(stereo ? "SID_OUT5_ECHO_STEREO" : "SID_OUT5_ECHO_MONO"));
    SetCaption(Control(QStringLiteral("lbEchoRepeat")), text(stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));
    SetCaption(Control(QStringLiteral("lbEchoDelay")), text(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));

    // The status line is joined from two translated texts, so no table can hold it; it is rebuilt
    // from the model's present status.
    ShowWorkingStatus(FUnitControl->GetWorkingStatus());

    // The panels keep their own copies of these words, so a new language reaches them only by
    // being handed over, five type names and the bypass text for each panel.
    for (const char* name : kEqPanels) {
        auto* panel = ControlAs<TMyPEQGain>(Latin(name));
        if (panel == nullptr) continue;
        // The std::string is a temporary, but it lives until the end of the full expression, and
        // text() has already built its QString from the pointer by then.
        for (int type = 0; type <= 4; ++type) panel->SetEqTypeString(text(("SID_EQ_TYPE" + std::to_string(type)).c_str()), type);
        panel->SetBypassString(text("SID_EQ_BYPASS"));
        // Comes after the strings are set, so that whatever the panel does with the change finds
        // the new words.
        panel->ChangeLanguage();
    }
}

// The item of the current language is the checked one, so a choice of the
// current language is told by the language itself: Qt may already have
// flipped the chosen item's check mark when it reports the choice. Exactly
// one item is checked afterwards, and only a change of language rewrites the
// texts.
void TfmMain::ChineseSimplifiedClick(QObject* sender) {
    // All three language items arrive here; which one was chosen is told by the sender's tag
    // alone.
    auto* chosen = qobject_cast<QAction*>(sender);
    if (chosen == nullptr) return;
    // The menu keeps an item's tag as its data.
    const int tag = chosen->data().toInt();
    // Tags 0 to 2 are valid, and anything else returns before the language or a check mark
    // changes. An item without data reads as 0, which is Simplified Chinese.
    if (tag < 0 || tag >= static_cast<int>(std::size(kLanguageItems))) return;
    const qv8::Language language = kLanguageItems[tag].language;
    // Has to be compared before FLanguage is overwritten below. If the stored key names no
    // language, the comparison is false for each choice, so even choosing the fallback language
    // rewrites the texts and stores a proper key.
    const bool unchanged = LanguageFromKey(FLanguage) == language;
    // GetText goes by FLanguage, so this must precede ApplyLanguage or the pass would write the
    // old language again.
    FLanguage = LanguageKey(language);
    FTexts.SetLanguage(language);
    auto* item = ControlAs<QAction>(Latin(kLanguageItems[tag].action));
    // Runs before the early return because choosing the current item again may have cleared its
    // mark. setChecked emits toggled and not triggered, so setting the marks does not call this
    // handler again.
    for (const LanguageItem& other : kLanguageItems)
        if (auto* action = ControlAs<QAction>(Latin(other.action))) action->setChecked(action == item);
    if (unchanged) return;
    ApplyLanguage();
    // Asks for a repaint of each panel; update() only schedules it, so the drawing happens after
    // this handler returns to the event loop.
    for (const char* name : kEqPanels)
        if (auto* panel = ControlAs<TMyPEQGain>(Latin(name))) panel->update();
}

// Meant to run once, after the menu exists: a second call would connect each item again and handle
// each choice twice.
void TfmMain::WireLanguageMenu() {
    for (const LanguageItem& item : kLanguageItems) {
        // The action is captured and passed on as the sender, which gives the handler its tag.
        // With this as the context object, Qt drops the connection when the window is destroyed.
        if (auto* action = ControlAs<QAction>(Latin(item.action)))
            connect(action, &QAction::triggered, this, [this, action] { ChineseSimplifiedClick(action); });
    }
}

// Shows the status as "<heading> : <name>"; status 1, for instance, joins the texts of
// SID_WORK_STATUS and SID_FORGET.
void TfmMain::ShowWorkingStatus(int status) {
    // Keeps the index within the three entries of kWorkingStatusKeys. An unknown status leaves the
    // label with its previous text, which after a language change is still in the old language.
    if (status < 0 || status > 2) return;
    SetCaption(Control(QStringLiteral("lbWorkingStatus")),
               GetText(QStringLiteral("SID_WORK_STATUS")) + QStringLiteral(" : ") + GetText(Latin(kWorkingStatusKeys[status])));
}

}  // namespace qv8
