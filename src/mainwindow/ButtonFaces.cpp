#include "mainwindow/ButtonFaces.h"

#include <QHash>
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

// The four faces of one button size. The window has a few sizes and many
// buttons of each, so the faces are drawn once per size and shared (the
// button library copies an image only when it draws into it).
struct FaceSet {
    QImage up;
    QImage hot;
    QImage down;
    QImage disabled;
};

const FaceSet& FacesOfSize(QSize size) {
    static QHash<quint64, FaceSet> sets;  // GUI thread only
    const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
    auto it = sets.constFind(key);
    if (it == sets.constEnd())
        it = sets.insert(key, {ButtonFaces::Up(size), ButtonFaces::Hot(size), ButtonFaces::Down(size),
                               ButtonFaces::Disabled(size)});
    return *it;
}

}  // namespace

QImage ButtonFaces::Up(QSize size) { return Face(size, QColor(0x6A, 0x70, 0x7A), QColor(0x3C, 0x40, 0x47), QColor(0x1E, 0x20, 0x24)); }
QImage ButtonFaces::Down(QSize size) { return Face(size, QColor(0x1E, 0x5A, 0x8C), QColor(0x12, 0x32, 0x52), QColor(0x50, 0xB0, 0xFF)); }
QImage ButtonFaces::Hot(QSize size) { return Face(size, QColor(0x82, 0x89, 0x94), QColor(0x4C, 0x51, 0x59), QColor(0x1E, 0x20, 0x24)); }
QImage ButtonFaces::Disabled(QSize size) { return Face(size, QColor(0x55, 0x58, 0x5C), QColor(0x44, 0x46, 0x4A), QColor(0x30, 0x32, 0x35)); }

void ButtonFaces::Apply(TPbBmpButton& button) {
    const QSize size = button.size();
    if (size.isEmpty()) return;
    const FaceSet& set = FacesOfSize(size);
    TPbButtonBitmaps& faces = *button.Bitmaps();
    faces.SetUpImage(set.up);
    faces.SetUpAndFocusedImage(set.up);
    faces.SetHotImage(set.hot);
    faces.SetDownImage(set.down);
    faces.SetStayDownImage(set.down);
    faces.SetDisabledImage(set.disabled);
}

}  // namespace qv8
