/*
 * Shows a short text in a tool-tip window that does not take the activation. ActivateHint drives
 * it: it stores the text, measures it in the window's font, finds the screen under the requested
 * corner, lets PlaceOnMonitor fix the rectangle and then shows the window there. paintEvent later
 * draws the stored text centred within a light and a dark edge.
 */
#include "qv8/widgets/gdiplus/TrackHintWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "qv8/platform/Canvas.h"

namespace qv8::gdiplus {

TTrackHintWindow::TTrackHintWindow() : TGuardedEvents(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    FFont.SetName(QStringLiteral("Tahoma"));
}

void TTrackHintWindow::SetColor(TColor value) {
    FColor = value;
    update();
}

void TTrackHintWindow::SetText(const QString& value) {
    if (value == FText) return;
    FText = value;
    update();
}

TRect TTrackHintWindow::CalcHintRect(int, const QString& hint) const {
    const QSize extent = TextExtentOf(FFont, hint);
    return {0, 0, extent.width(), extent.height()};
}

// Only the rectangle's top-left corner is used; its size is set here. On a monitor 1920 wide
// starting at 0, Left 1900 and text 30 wide give Right 1946, so Left becomes 1920 - 46 - 2 = 1872
// and Right 1918.
TRect TTrackHintWindow::PlaceOnMonitor(TRect rect, int textWidth, int textHeight, const TRect& monitor) {
    rect.Right = rect.Left + textWidth + 16;
    rect.Bottom = rect.Top + textHeight + 4;
    if (rect.Right - monitor.Left > monitor.Width()) {
        rect.Left = monitor.Left + monitor.Width() - (rect.Right - rect.Left) - 2;
        rect.Right = rect.Left + textWidth + 16;
    }
    if (rect.Bottom - monitor.Top > monitor.Height()) {
        rect.Bottom = monitor.Top + monitor.Height() - 2;
        rect.Top = rect.Bottom - textHeight - 4;
    }
    return rect;
}

void TTrackHintWindow::ActivateHint(const TRect& rect, const QString& hint) {
    SetText(hint);
    const TRect text = CalcHintRect(0, hint);
    // Stands in as the monitor only when there is no screen at all; a corner outside every screen
    // falls back to the primary one.
    TRect monitor = rect;
    if (const QScreen* screen = QGuiApplication::screenAt(QPoint(rect.Left, rect.Top))) {
        const QRect area = screen->geometry();
        monitor = Bounds(area.x(), area.y(), area.width(), area.height());
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect area = primary->geometry();
        monitor = Bounds(area.x(), area.y(), area.width(), area.height());
    }
    const TRect placed = PlaceOnMonitor(rect, text.Width(), text.Height(), monitor);
    setGeometry(placed.ToQRect());
    show();
    raise();
    // SetText skips its repaint when the text is unchanged, so one is asked for here in any case.
    update();
}

void TTrackHintWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    const int right = width();
    const int bottom = height();
    canvas.Brush().SetColor(FColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(Rect(0, 0, right, bottom));
    canvas.Pen().SetColor(cl3DLight);
    canvas.MoveTo(0, bottom - 2);
    canvas.LineTo(0, 0);
    canvas.LineTo(right - 1, 0);
    canvas.Pen().SetColor(cl3DDkShadow);
    canvas.MoveTo(0, bottom - 1);
    canvas.LineTo(right - 1, bottom - 1);
    canvas.LineTo(right - 1, -1);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font() = FFont;
    const QSize extent = canvas.TextExtent(FText);
    canvas.TextOut((right - extent.width()) / 2, (bottom - extent.height()) / 2, FText);
}

}  // namespace qv8::gdiplus
