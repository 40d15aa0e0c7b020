/*
 * Builds a group box whose button counts its clicks in the label's caption.
 */
#include "PanelsWindow.h"

using namespace qv8;

// FGroup must stay declared before FLabel and FButton, whose initialisers use it as parent.
PanelsWindow::PanelsWindow()
    : FGroup(new TPbGroupBox(this)), FLabel(new TPbLabel(FGroup)), FButton(new TPbButton(FGroup)) {
    setWindowTitle("Panels");
    resize(260, 140);
    FGroup->setGeometry(10, 10, 240, 120);
    FGroup->SetCaption("Counter");
    FLabel->setGeometry(16, 30, 200, 20);
    FLabel->SetCaption("No clicks yet");
    FButton->setGeometry(16, 64, 90, 28);
    FButton->SetCaption("Click me");
    FButton->SetOnClick([this](QObject*) { FLabel->SetCaption(QString("Clicks: %1").arg(++FClicks)); });
}
