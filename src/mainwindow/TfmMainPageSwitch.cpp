// Page switching: the seven page buttons show one page's curve group and
// parameter group at a time. Entering the volume page brings its three views
// up to date with the microphone, music and effect sums, whichever page they
// were last drawn on; nothing else is reset by a switch.
#include <QString>

#include "links/LComm.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/TfmMainLinkParts.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

void SetTextColour(TPbBmpButton& button, TColor colour) {
    TFont font = button.Font();
    font.SetColor(colour);
    button.SetFont(font);
}

// A page's button and its two groups, found by the page's suffix.
struct PageControls {
    TPbBmpButton* button;
    QWidget* curves;
    QWidget* parameters;

    bool Complete() const { return button != nullptr && curves != nullptr && parameters != nullptr; }
};

PageControls FindPage(const TfmMain& window, int page) {
    return {window.PageControl<TPbBmpButton>("bmbMenu", page), window.PageControl<QWidget>("grpFft", page),
            window.PageControl<QWidget>("grpParam", page)};
}

}  // namespace

void TfmMain::bmbMenuInAClick(QObject* sender) {
    auto* pressed = qobject_cast<TPbBmpButton*>(sender);
    if (pressed == nullptr) return;
    const int next = TagOf(*pressed);
    if (next == FPage) return;

    ForgiveSerialDelay();

    // Both pages are found before anything changes, so a tag that names no
    // page leaves the window as it was.
    const PageControls current = FindPage(*this, FPage);
    const PageControls target = FindPage(*this, next);
    if (!current.Complete() || target.curves == nullptr || target.parameters == nullptr) return;

    SetTextColour(*current.button, MainWindowStyle::kWhite);
    SetTextColour(*pressed, MainWindowStyle::kLime);

    target.parameters->raise();
    target.parameters->setVisible(true);
    target.curves->setVisible(true);
    current.parameters->setVisible(false);
    current.curves->setVisible(false);
    target.curves->raise();

    if (next == kVolumePage) DrawVolumeCurves();
    FPage = next;
}

// The watchdog itself is reset, not only the count the window shows: the
// next tick counts on from the watchdog's own count.
void TfmMain::ForgiveSerialDelay() {
    LCommProc* comm = FSendPath.CommProc();
    if (comm == nullptr) return;
    comm->SetSkipCount(1);
    FLinkParts->watchdog.Reset();
    FWatchdogCount = 0;
}

void TfmMain::WirePageButtons() {
    for (int page = 0; page <= kVolumePage; ++page) {
        if (auto* button = PageControl<TPbBmpButton>("bmbMenu", page))
            button->SetOnClick([this](QObject* sender) { bmbMenuInAClick(sender); });
    }
}

}  // namespace qv8
