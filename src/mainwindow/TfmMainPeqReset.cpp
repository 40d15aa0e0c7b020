// The reset and show-all buttons beside each equaliser page's curve view.
#include "controls/LMyFFTDraw.h"
#include "mainwindow/BandControls.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMain.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {

using namespace BandControls;

// The reset itself waits for the user's confirmation in the reset window,
// which calls ResetChannelPeq.
void TfmMain::vrbEqResetInAClick(QObject* sender) {
    auto* button = qobject_cast<TPxDemoButton*>(sender);
    if (button == nullptr || FWindows == nullptr) return;
    const int page = EqPageOf(*button);
    if (page >= 0) FWindows->ShowPeqResetWindow(page);
}

// The lamp has toggled itself; the view prints every band's parameters
// beside its handle while it is lit.
void TfmMain::vrbEqShowAllInAClick(QObject* sender) {
    auto* lamp = qobject_cast<TPxPowerButton*>(sender);
    if (lamp == nullptr) return;
    const int page = EqPageOf(*lamp);
    if (page < 0) return;
    auto* view = PageControl<LMyFFTDraw>("fftDraw", page);
    auto* group = PageControl<TPbGroupBox>("grpFft", page);
    if (view == nullptr || group == nullptr) return;
    view->SetParameterDisplay(lamp->Active());
    view->UpdateCurvePage();
    group->update();
}

}  // namespace qv8
