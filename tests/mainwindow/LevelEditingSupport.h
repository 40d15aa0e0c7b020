#pragma once

// The main window with its sends recorded in place of a link, for the tests
// of the level, delay, echo and limiter handlers.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/LCmd.h"

namespace qv8::test {

struct SentFrame {
    std::uint8_t command;
    std::vector<std::uint8_t> payload;
    std::uint8_t noMerge;
};

// Every command the window hands to its send path: the model's setters and
// the handlers' own sends.
class RecordingMain : public TfmMain {
public:
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t) override {
        Sent.push_back({cmd.Command(), {cmd.Payload().begin(), cmd.Payload().end()}, noMerge});
        Framed.push_back(cmd.ToBytes(kFramed));
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        SendCommand(cmd, noMerge, framed);
    }
    // The frames of one command code, in order.
    std::vector<SentFrame> SentWith(std::uint8_t code) const {
        std::vector<SentFrame> found;
        for (const SentFrame& frame : Sent)
            if (frame.command == code) found.push_back(frame);
        return found;
    }
    void ClearSent() {
        Sent.clear();
        Framed.clear();
    }

    std::vector<SentFrame> Sent;
    std::vector<Bytes> Framed;
};

// The secondary windows, of which only the information window's messages count.
class MessageRecorder : public SecondaryWindows {
public:
    void StartConnect() override {}
    bool IsScanWindowVisible() const override { return false; }
    void ShowScanWindow() override {}
    void HideScanWindow() override {}
    void SetScanFound(bool) override {}
    void ScanLinkFailed() override {}
    void ShowUnlockWindow() override {}
    void SetUnlockResult(std::uint8_t) override {}
    bool IsTrafficMonitorVisible() const override { return false; }
    void AddTrafficLine(const QString&) override {}
    void ShowProgress(const QString&, int, int, bool) override {}
    void SetProgressPosition(int) override {}
    void FinishProgress() override {}
    void CloseProgress() override {}
    void HideProgress() override {}
    void KeepProgressWindowEnabled() override {}
    void ShowExitWindow() override {}
    void ShowPeqResetWindow(int) override {}
    void ShowInformation(const QString& message) override { Messages.push_back(message); }
    void ShowInformationThen(const QString& message, std::function<void()>) override { Messages.push_back(message); }
    void SetRecallName(int, const QString&) override {}
    void SetStoreName(int, const QString&) override {}
    void ShowFactoryWindow() override {}

    std::vector<QString> Messages;
};

// Shows page (0..6) alone, as its page button does.
inline void ShowOnlyPage(TfmMain& window, int page) {
    for (int p = 0; p <= 6; ++p) {
        for (const char* group : {"grpFft", "grpParam"}) {
            auto* widget = window.PageControl<QWidget>(group, p);
            if (widget == nullptr) continue;
            widget->setVisible(p == page);
            if (p == page) widget->raise();
        }
    }
}

class LevelEditingTest : public ::testing::Test {
protected:
    LevelEditingTest() { FWindow.SetSecondaryWindows(&FMessages); }

    template <typename T>
    T& Get(const char* name) {
        T* control = FWindow.ControlAs<T>(QString::fromLatin1(name));
        if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }
    TrackBar& Bar(const char* name) { return Get<TrackBar>(name); }
    QString Text(const char* name) { return Get<ValueBox>(name).Text(); }
    LUnitControl& Model() { return FWindow.UnitControl(); }

    // Changes the model as a device or file would, with nothing recorded.
    template <typename F>
    void Craft(F&& change) {
        FWindow.SetNoSend(true);
        change(Model());
        FWindow.SetNoSend(false);
        FWindow.ClearSent();
    }
    void RefreshAll() {
        FWindow.SetNoSend(true);
        FWindow.RefreshAllControls();
        FWindow.SetNoSend(false);
    }

    // The mouse pressed and released on a control's centre.
    static void MousePress(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(widget, QEvent::MouseButtonPress, widget.rect().center(), button);
    }
    static void MouseRelease(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(widget, QEvent::MouseButtonRelease, widget.rect().center(), button);
    }
    static void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), changed, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // The left button pressed and released on a slider's thumb, where a
    // press neither pages nor steps.
    static QPoint ThumbCentre(TrackBar& bar) {
        const TRect thumb = bar.GetThumbRect();
        return {(thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2};
    }
    static void PressThumb(TrackBar& bar) { SendMouse(bar, QEvent::MouseButtonPress, ThumbCentre(bar)); }
    static void MouseRelease(TrackBar& bar) { SendMouse(bar, QEvent::MouseButtonRelease, ThumbCentre(bar)); }
    // A key pressed (autoRepeat: a repeat of a held key) or released.
    static void Key(QWidget& widget, QEvent::Type type, int key, bool autoRepeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&widget, &event);
    }

    RecordingMain FWindow;
    MessageRecorder FMessages;
};

}  // namespace qv8::test
