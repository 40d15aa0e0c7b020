#pragma once

#include <QWidget>

#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"

// A framed group box holding a label and a button that counts its clicks.
class PanelsWindow : public QWidget {
public:
    PanelsWindow();

    qv8::TPbButton& Button() { return *FButton; }
    qv8::TPbLabel& Label() { return *FLabel; }

private:
    qv8::TPbGroupBox* FGroup;
    qv8::TPbLabel* FLabel;
    qv8::TPbButton* FButton;
    int FClicks = 0;
};
