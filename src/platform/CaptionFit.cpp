#include "qv8/platform/CaptionFit.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

namespace qv8 {

namespace {

// An icon and three buttons of 24 pixels with their gaps, and the margins.
constexpr int kTitleBarRoom = 120;

}  // namespace

int CaptionNeedsWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarRoom;
}

TMessageBox::TMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                         QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {}

// Qt sizes the box (a fixed size) whenever it shows or its text changes;
// each time, it is widened to its caption.
void TMessageBox::resizeEvent(QResizeEvent* event) {
    QMessageBox::resizeEvent(event);
    const int needed = CaptionNeedsWidth(windowTitle());
    if (width() < needed) setFixedWidth(needed);
}

}  // namespace qv8
