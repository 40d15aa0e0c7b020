#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "qv8/platform/Rect.h"

namespace qv8 {

// The small window of its own that a control floats in once it is undocked
// and dropped where no dock site takes it: a caption strip (the control's
// caption and a close cross) above the control. Dragging the strip drags the
// control as in a dock drag, so it can be docked again or moved; clicking
// the cross hides the window. The window hides when its control leaves it
// (docked again) or is freed, and frees itself when the event loop next
// runs, also when that happened before the application's loop started (in
// a window's constructor); it is freed with the window the control was
// taken from (for a control taken from a floating window, the window that
// one belongs to).
class TFloatingDockHost : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCaptionHeight = 16;

    // Floats control in a new window whose outer rectangle is frame (screen
    // coordinates), and shows it. A control that floats already keeps its
    // window, moved and sized to frame.
    static TFloatingDockHost* Float(QWidget& control, const QRect& frame);
    // The window control floats in, or none.
    static TFloatingDockHost* HostOf(const QWidget* control);

    QWidget* Control() const { return FControl; }
    // The outer size that holds a control of size client.
    static QSize FrameSizeFor(QSize client);
    TRect CaptionRect() const;
    TRect CloseButtonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    explicit TFloatingDockHost(QWidget& control);
    void PlaceControl();
    void FreeOnceQtIsDone();

    QPointer<QWidget> FControl;
    bool FClosePressed = false;
};

}  // namespace qv8
