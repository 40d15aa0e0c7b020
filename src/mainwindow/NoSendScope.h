#pragma once

#include "mainwindow/TfmMain.h"

namespace qv8 {

// Holds the main window's sending back while a handler mirrors a value onto
// the twins of the control it serves, and puts the flag back as it was, so a
// refresh that set it keeps it. The twins' own handlers then show and store
// the value without sending it a second time: one edit, one frame.
class NoSendScope {
public:
    explicit NoSendScope(TfmMain& window) : FWindow(window), FWasSet(window.NoSend()) { FWindow.SetNoSend(true); }
    ~NoSendScope() { FWindow.SetNoSend(FWasSet); }
    NoSendScope(const NoSendScope&) = delete;
    NoSendScope& operator=(const NoSendScope&) = delete;

private:
    TfmMain& FWindow;
    bool FWasSet;
};

}  // namespace qv8
