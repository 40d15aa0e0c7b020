// The limiters of the microphone, the music and the effect: the ceiling of
// the channel's volume, never below it. Each channel shows its limit twice,
// on the volume page (seen) and on its own page (a hidden group), and both
// hold the same value as the model. The user steps it with "-" and "+",
// which repeat every 200 ms while held, or types it into the volume page's
// box.
#include <QStringList>

#include <algorithm>
#include <optional>

#include "mainwindow/ButtonHoldWatch.h"
#include "mainwindow/LevelTexts.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/FocusMove.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

QString LimitLatin1(const char* text) { return QString::fromLatin1(text); }

constexpr const char* kTypedLimits[] = {"cvdMicLimitBackup", "cvdLimitBackupInB", "cvdLimitBackupOut4"};
constexpr const char* kAddButtons[] = {"bmbMicLimitAdd", "bmbMicLimitAddBackup", "shpLimitAddInB",
                                       "shpLimitAddBackupInB", "shpLimitAddOut4", "shpLimitAddBackupOut4"};
constexpr const char* kSubButtons[] = {"bmbMicLimitSub", "bmbMicLimitSubBackup", "shpLimitSubInB",
                                       "shpLimitSubBackupInB", "shpLimitSubOut4", "shpLimitSubBackupOut4"};

// A whole decimal number, blanks around it allowed (the read-outs are
// padded), an optional sign; nothing else.
std::optional<int> WholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    const bool signedText = trimmed.startsWith(u'-') || trimmed.startsWith(u'+');
    const QString digits = signedText ? trimmed.mid(1) : trimmed;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

bool TfmMain::FindLimitGroup(int channel, bool onVolumePage, TUpDown*& upDown, ValueBox*& readout) const {
    if (channel == 0) {
        const QString backup = onVolumePage ? LimitLatin1("Backup") : QString();
        upDown = ControlAs<TUpDown>(LimitLatin1("udMicLimit") + backup);
        readout = ControlAs<ValueBox>(LimitLatin1("cvdMicLimit") + backup);
    } else if (channel == 1 || channel == 5) {
        upDown = PageControl<TUpDown>("udLimit", channel, onVolumePage);
        readout = PageControl<ValueBox>("cvdLimit", channel, onVolumePage);
    } else {
        return false;
    }
    return upDown != nullptr && readout != nullptr;
}

void TfmMain::shpLimitAddInBClick(QObject* sender) { LimitStep(sender, +1); }

void TfmMain::shpLimitSubInBClick(QObject* sender) { LimitStep(sender, -1); }

// One step from the value shown, kept within the range and not below the
// channel's volume; stored and sent even when it did not change.
void TfmMain::LimitStep(QObject* sender, int step) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    if (button == nullptr) return;
    // The connect button takes the focus: a limit box that had it applies
    // its typed text in its exit handler, before the step reads the value.
    if (auto* link = ControlAs<QWidget>(LimitLatin1("bmbMenuLink"))) SetFocus(link);
    const int channel = TagOf(*button);
    TUpDown* primary = nullptr;
    TUpDown* other = nullptr;
    ValueBox* primaryBox = nullptr;
    ValueBox* otherBox = nullptr;
    if (!FindLimitGroup(channel, false, primary, primaryBox) || !FindLimitGroup(channel, true, other, otherBox)) return;

    const int low = primary->Min();
    int value = std::clamp(primary->Position() + step, low, primary->Max());
    const int volume = FUnitControl->GetGain(channel);
    if (value - low < volume) value = std::min(volume + low, primary->Max());
    ShowLimit(channel, value - low, *primary, *other, *primaryBox, *otherBox);
}

void TfmMain::ShowLimit(int channel, int value, TUpDown& first, TUpDown& second, ValueBox& firstBox,
                        ValueBox& secondBox) {
    first.SetPosition(value);
    second.SetPosition(value);
    FUnitControl->SetLimit(channel, static_cast<std::uint8_t>(value));
    const QString text = LevelTexts::Padded3(value);
    firstBox.SetText(text);
    secondBox.SetText(text);
}

void TfmMain::cvdLimitBackupInBExit(QObject* sender) {
    if (auto* edit = qobject_cast<ValueBox*>(sender)) ApplyLimitText(*edit);
}

void TfmMain::cvdLimitBackupInBKeyDown(QObject* sender, int key) {
    if (key == VK_RETURN) cvdLimitBackupInBExit(sender);
}

// The typed limit, at most the range's top and at least the channel's
// volume. An empty box shows the stored limit again; text that is not a
// whole number is refused with a message and changes nothing. Applied
// whatever the box shows, also the value it already holds: Enter leaves the
// focus in the box, so leaving it afterwards sends the same value again,
// which the device takes as it is.
void TfmMain::ApplyLimitText(ValueBox& edit) {
    const int channel = TagOf(edit);
    TUpDown* own = nullptr;
    TUpDown* other = nullptr;
    ValueBox* ownBox = nullptr;
    ValueBox* otherBox = nullptr;
    if (!FindLimitGroup(channel, true, own, ownBox) || !FindLimitGroup(channel, false, other, otherBox)) return;

    const QString text = edit.Text();
    if (text.isEmpty()) {
        const QString shown = LevelTexts::Padded3(FUnitControl->GetLimit(channel));
        edit.SetText(shown);
        otherBox->SetText(shown);
        return;
    }
    const std::optional<int> typed = WholeNumber(text);
    if (!typed) {
        if (FWindows != nullptr)
            FWindows->ShowInformation(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    own->SetPosition(std::min(*typed, own->Max()));
    const int value = std::min<int>(std::max<int>(own->Position(), FUnitControl->GetGain(channel)), own->Max());
    ShowLimit(channel, value, *own, *other, edit, *otherBox);
}

// Holding a step button repeats its step through the channel page's button
// of the same kind.
void TfmMain::bmbMicLimitAddBackupMouseDown(QObject* sender) { StartLimitRepeat(sender, true); }

void TfmMain::bmbMicLimitSubBackupMouseDown(QObject* sender) { StartLimitRepeat(sender, false); }

void TfmMain::StartLimitRepeat(QObject* sender, bool up) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    if (button == nullptr) return;
    FLimitRepeatChannel = TagOf(*button);
    if (auto* timer = ControlAs<TTimer>(up ? LimitLatin1("tmLimitUp") : LimitLatin1("tmLimitDown"))) timer->SetEnabled(true);
    FLimitHold->Watch(*button);
}

void TfmMain::StopLimitRepeat() {
    for (const char* name : {"tmLimitUp", "tmLimitDown"})
        if (auto* timer = ControlAs<TTimer>(LimitLatin1(name))) timer->SetEnabled(false);
    FLimitHold->Stop();
}

void TfmMain::tmLimitUpTimer() { LimitRepeatTick(true); }

void TfmMain::tmLimitDownTimer() { LimitRepeatTick(false); }

void TfmMain::LimitRepeatTick(bool up) {
    QString name;
    if (FLimitRepeatChannel == 0) name = up ? LimitLatin1("bmbMicLimitAdd") : LimitLatin1("bmbMicLimitSub");
    else name = PageControlName(up ? "shpLimitAdd" : "shpLimitSub", FLimitRepeatChannel);
    if (auto* button = ControlAs<TPbBmpButton>(name)) button->Click();
}

void TfmMain::BindLimitHandlers() {
    FLimitHold = new ButtonHoldWatch(*this, [this] { StopLimitRepeat(); });
    auto bindButtons = [this](const char* const(&names)[6], bool up) {
        for (const char* name : names) {
            auto* button = ControlAs<TPbBmpButton>(LimitLatin1(name));
            if (button == nullptr) continue;
            button->SetOnClick(
                [this, up](QObject* sender) { up ? shpLimitAddInBClick(sender) : shpLimitSubInBClick(sender); });
            button->SetOnMouseDown([this, up](QObject* sender, TMouseButton, TShiftState, int, int) {
                up ? bmbMicLimitAddBackupMouseDown(sender) : bmbMicLimitSubBackupMouseDown(sender);
            });
            button->SetOnMouseUp([this](QObject*, TMouseButton, TShiftState, int, int) { StopLimitRepeat(); });
        }
    };
    bindButtons(kAddButtons, true);
    bindButtons(kSubButtons, false);
    if (auto* timer = ControlAs<TTimer>(LimitLatin1("tmLimitUp"))) timer->SetOnTimer([this](QObject*) { tmLimitUpTimer(); });
    if (auto* timer = ControlAs<TTimer>(LimitLatin1("tmLimitDown"))) timer->SetOnTimer([this](QObject*) { tmLimitDownTimer(); });
    for (const char* name : kTypedLimits) {
        auto* edit = ControlAs<ValueBox>(LimitLatin1(name));
        if (edit == nullptr) continue;
        edit->OnExit = [this](QObject* sender) { cvdLimitBackupInBExit(sender); };
        edit->OnKeyDown = [this](QObject* sender, int& key, TShiftState) { cvdLimitBackupInBKeyDown(sender, key); };
    }
}

}  // namespace qv8
