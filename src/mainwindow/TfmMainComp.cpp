// The compressor and gate windows' edits: they change the model through
// the main window, which keeps its own threshold sliders in step.
#include <QString>

#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"

namespace qv8 {

void TfmMain::SetCompParam(int channel, int selector, int value) {
    CompressorWords comp = FUnitControl->GetComp(channel);
    switch (selector) {
        case 0: {
            const QString digit = QString::number(channel - 1);
            auto* page = ControlAs<TrackBar>(QStringLiteral("isCompThresholdOut") + digit);
            auto* backup = ControlAs<TrackBar>(QStringLiteral("isCompThresholdBackupOut") + digit);
            if (page == nullptr || backup == nullptr) return;
            // The sliders' own change handlers send nothing for this move.
            FNoSend = 1;
            page->SetPosition(value);
            backup->SetPosition(value);
            FNoSend = 0;
            comp.threshold = static_cast<std::uint16_t>(value - page->Min());
            break;
        }
        case 1: comp.attack = static_cast<std::uint16_t>(value); break;
        case 2: comp.release = static_cast<std::uint16_t>(value); break;
        case 3: comp.ratio = static_cast<std::uint16_t>(value); break;
        default: break;
    }
    FUnitControl->SetComp(channel, comp);
}

void TfmMain::SetGateParam(int channel, int hold, int attack, int release, int threshold) {
    const auto word = [](int value) { return static_cast<std::uint16_t>(value); };
    // The gate goes out in the compressor's frame layout: hold where the ratio goes.
    FUnitControl->SetGate(channel, CompressorWords{word(hold), word(attack), word(release), word(threshold)});
}

}  // namespace qv8
