#include "mainwindow/ButtonFaces.h"

#include <QPainter>

#include "widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

// The buttons' transparent colour (clOlive): the corners show the parent.
const QColor kTransparent(0x80, 0x80, 0x00);

QImage Face(QSize size, QColor top, QColor bottom, QColor border) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kTransparent);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setBrush(fill);
    painter.setPen(border);
    painter.drawRoundedRect(QRect(0, 0, size.width() - 1, size.height() - 1), 4, 4);
    return image;
}

}  // namespace

QImage ButtonFaces::Up(QSize size) { return Face(size, QColor(0x6A, 0x70, 0x7A), QColor(0x3C, 0x40, 0x47), QColor(0x1E, 0x20, 0x24)); }
QImage ButtonFaces::Down(QSize size) { return Face(size, QColor(0x1E, 0x5A, 0x8C), QColor(0x12, 0x32, 0x52), QColor(0x50, 0xB0, 0xFF)); }
QImage ButtonFaces::Hot(QSize size) { return Face(size, QColor(0x82, 0x89, 0x94), QColor(0x4C, 0x51, 0x59), QColor(0x1E, 0x20, 0x24)); }
QImage ButtonFaces::Disabled(QSize size) { return Face(size, QColor(0x55, 0x58, 0x5C), QColor(0x44, 0x46, 0x4A), QColor(0x30, 0x32, 0x35)); }

void ButtonFaces::Apply(TPbBmpButton& button) {
    const QSize size = button.size();
    if (size.isEmpty()) return;
    TPbButtonBitmaps& faces = *button.Bitmaps();
    faces.SetUpImage(Up(size));
    faces.SetUpAndFocusedImage(Up(size));
    faces.SetHotImage(Hot(size));
    faces.SetDownImage(Down(size));
    faces.SetStayDownImage(Down(size));
    faces.SetDisabledImage(Disabled(size));
}

}  // namespace qv8
