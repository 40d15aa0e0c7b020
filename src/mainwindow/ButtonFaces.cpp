#include "mainwindow/ButtonFaces.h"

#include <QPainter>

#include <cmath>
#include <map>
#include <tuple>

#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

// The buttons' transparent colour (clOlive): the corners show the parent.
const QColor kTransparent(0x80, 0x80, 0x00);

QImage Face(QSize size, qreal ratio, QColor top, QColor bottom, QColor border) {
    QImage image(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kTransparent);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setBrush(fill);
    painter.setPen(border);
    // The frame is the outermost point all round; on a denser screen it is
    // drawn with that screen's pixels, a point wide.
    if (ratio == 1) painter.drawRoundedRect(QRect(0, 0, size.width() - 1, size.height() - 1), 4, 4);
    else painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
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

const FaceSet& FacesOfSize(QSize size, qreal ratio) {
    static std::map<std::tuple<int, int, qreal>, FaceSet> sets;  // GUI thread only
    const std::tuple<int, int, qreal> key(size.width(), size.height(), ratio);
    auto it = sets.find(key);
    if (it == sets.end())
        it = sets.emplace(key, FaceSet{ButtonFaces::Up(size, ratio), ButtonFaces::Hot(size, ratio),
                                       ButtonFaces::Down(size, ratio), ButtonFaces::Disabled(size, ratio)})
                 .first;
    return it->second;
}

}  // namespace

QImage ButtonFaces::Up(QSize size, qreal ratio) {
    return Face(size, ratio, QColor(0x6A, 0x70, 0x7A), QColor(0x3C, 0x40, 0x47), QColor(0x1E, 0x20, 0x24));
}
QImage ButtonFaces::Down(QSize size, qreal ratio) {
    return Face(size, ratio, QColor(0x1E, 0x5A, 0x8C), QColor(0x12, 0x32, 0x52), QColor(0x50, 0xB0, 0xFF));
}
QImage ButtonFaces::Hot(QSize size, qreal ratio) {
    return Face(size, ratio, QColor(0x82, 0x89, 0x94), QColor(0x4C, 0x51, 0x59), QColor(0x1E, 0x20, 0x24));
}
QImage ButtonFaces::Disabled(QSize size, qreal ratio) {
    return Face(size, ratio, QColor(0x55, 0x58, 0x5C), QColor(0x44, 0x46, 0x4A), QColor(0x30, 0x32, 0x35));
}

void ButtonFaces::Apply(TPbBmpButton& button) {
    const QSize size = button.size();
    if (size.isEmpty()) return;
    const FaceSet& set = FacesOfSize(size, button.devicePixelRatioF());
    TPbButtonBitmaps& faces = *button.Bitmaps();
    faces.SetUpImage(set.up);
    faces.SetUpAndFocusedImage(set.up);
    faces.SetHotImage(set.hot);
    faces.SetDownImage(set.down);
    faces.SetStayDownImage(set.down);
    faces.SetDisabledImage(set.disabled);
}

}  // namespace qv8
