#pragma once

#include "../support/RecordingSink.h"
#include "mainwindow/TfmMain.h"

namespace qv8::test {

// Takes the main window's place as the model's send operation for as long as
// it lives: every command the model sends is kept, and the model still obeys
// the window's no-send flag.
class WindowSendRecorder : public RecordingSink {
public:
    explicit WindowSendRecorder(TfmMain& window) : FWindow(window) { FWindow.UnitControl().SetCommandSink(this); }
    ~WindowSendRecorder() override { FWindow.UnitControl().SetCommandSink(&FWindow); }
    WindowSendRecorder(const WindowSendRecorder&) = delete;
    WindowSendRecorder& operator=(const WindowSendRecorder&) = delete;

    bool NoSend() const override { return FWindow.NoSend(); }

private:
    TfmMain& FWindow;
};

}  // namespace qv8::test
