/*
 * Shrinks an edit's font until its text fits. Keep makes a filter owned by the edit, which refits
 * on a text change, resize or font change. Each fit starts again from the box's own font, so a
 * shorter text grows back.
 */
#include "mainwindow/ReadoutFit.h"

#include <QEvent>
#include <QFontMetrics>

#include "qv8/widgets/gdiplus/RoundControls.h"

namespace qv8 {

namespace {

constexpr int kLineEditMargin = 2;  // a one-line edit's own margin on each side
constexpr int kCursorWidth = 1;     // the edit keeps room for its cursor
constexpr int kSmallestPixelSize = 7;

// With no text margins, a contents width of 60 leaves 60 - 4 - 1 = 55 pixels.
int TextArea(const QLineEdit& edit) {
    const QMargins margins = edit.textMargins();
    return edit.contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin - kCursorWidth;
}

bool Holds(const QFont& font, const QString& text, int area) {
    return QFontMetrics(font).horizontalAdvance(text) <= area;
}

}  // namespace

ReadoutFit::ReadoutFit(gdiplus::TRoundEdit& box) : QObject(&box.Edit()), FBox(box) {
    box.Edit().installEventFilter(this);
    connect(&box.Edit(), &QLineEdit::textChanged, this, [this] { Fit(); });
}

void ReadoutFit::Keep(gdiplus::TRoundEdit& box) { (new ReadoutFit(box))->Fit(); }

bool ReadoutFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) Fit();
    return QObject::eventFilter(watched, event);
}

void ReadoutFit::Fit() {
    // The setFont below raises a FontChange, which eventFilter turns into a nested Fit; the flag
    // ends that one at once.
    if (FFitting) return;
    FFitting = true;
    QLineEdit& edit = FBox.Edit();
    const QString text = edit.text();
    const int area = TextArea(edit);
    QFont font = ToQFont(FBox.Font());
    // The platform's fonts are sized in pixels.
    for (int size = font.pixelSize(); !Holds(font, text, area) && size > kSmallestPixelSize;)
        font.setPixelSize(--size);
    if (edit.font() != font) edit.setFont(font);
    FFitting = false;
}

}  // namespace qv8
