// The output delays: the main output's left and right, the centre and the
// woofer, each on its output page and as a twin on the volume page. A delay
// shows in milliseconds and metres at every step and is sent when the user
// lets go of the slider (SliderHold).
//
// The right delay of the main output and the volume page's centre and
// woofer twins are guarded and mirrored like the others, so a delay behaves
// the same whichever page it is moved on.
#include "mainwindow/LevelTexts.h"
#include "mainwindow/NoSendScope.h"
#include "mainwindow/SliderHold.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/ControlTag.h"

namespace qv8 {

namespace {

// What a delay slider's tag stands for: the names' side and page, and the
// model's delay selector.
struct DelayRoute {
    const char* slider;
    const char* msReadout;
    const char* metresReadout;
    int page;
    int selector;
};

const DelayRoute* RouteOfTag(int tag) {
    static constexpr DelayRoute kLeft{"isLDelay", "cvdLDelay", "cvdLMeter", 2, 7};
    static constexpr DelayRoute kRight{"isRDelay", "cvdRDelay", "cvdRMeter", 2, 8};
    static constexpr DelayRoute kCentre{"isDelay", "cvdDelay", "cvdMeter", 3, 3};
    static constexpr DelayRoute kWoofer{"isDelay", "cvdDelay", "cvdMeter", 4, 4};
    switch (tag) {
    case 0: return &kLeft;
    case 1: return &kRight;
    case 3: return &kCentre;
    case 4: return &kWoofer;
    default: return nullptr;
    }
}

constexpr const char* kDelaySliders[] = {"isLDelayOut1",       "isRDelayOut1",       "isDelayOut2",
                                         "isDelayOut3",        "isLDelayBackupOut1", "isRDelayBackupOut1",
                                         "isDelayBackupOut2",  "isDelayBackupOut3"};

}  // namespace

void TfmMain::BindLevelHandlers() {
    FSliderHold = new SliderHold(*this);
    BindDelayHandlers();
    BindEchoHandlers();
    BindGainHandlers();
    BindLimitHandlers();
}

void TfmMain::isLDelayOut1Change(QObject* sender) { DelayChange(sender, false); }

void TfmMain::isLDelayBackupOut1Change(QObject* sender) { DelayChange(sender, true); }

void TfmMain::DelayChange(QObject* sender, bool onVolumePage) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const DelayRoute* route = RouteOfTag(TagOf(*bar));
    if (route == nullptr) return;
    auto* twin = PageControl<TrackBar>(route->slider, route->page, !onVolumePage);
    auto* ms = PageControl<ValueBox>(route->msReadout, route->page, onVolumePage);
    auto* metres = PageControl<ValueBox>(route->metresReadout, route->page, onVolumePage);
    if (twin == nullptr || ms == nullptr || metres == nullptr) return;

    const int position = bar->Position();
    {
        const NoSendScope mirror(*this);
        twin->SetPosition(position);
    }
    ms->SetText(LevelTexts::DelayMs(position));
    metres->SetText(LevelTexts::DelayMetres(position));
    if (NoSend() || FSliderHold->Holding()) return;
    FUnitControl->SetDelay(route->selector, static_cast<std::uint16_t>(position));
}

void TfmMain::BindDelayHandlers() {
    for (const char* name : kDelaySliders) {
        auto* bar = ControlAs<TrackBar>(QString::fromLatin1(name));
        if (bar == nullptr) continue;
        if (QByteArray(name).contains("Backup"))
            bar->OnChange = [this](QObject* sender) { isLDelayBackupOut1Change(sender); };
        else
            bar->OnChange = [this](QObject* sender) { isLDelayOut1Change(sender); };
        FSliderHold->Guard(*bar);
    }
}

}  // namespace qv8
