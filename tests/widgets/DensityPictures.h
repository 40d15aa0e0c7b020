#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace qv8 {

// What the screen shows of the control, one pixel of the screen a pixel.
inline QImage ScreenPixels(QWidget& control) {
    QImage picture = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    return picture;
}

// The control as a surface of the given pixel ratio shows it.
inline QImage RenderAtRatio(QWidget& control, qreal ratio) {
    QImage image(static_cast<int>(std::ceil(control.width() * ratio)), static_cast<int>(std::ceil(control.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    control.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// The picture at one pixel per point as a denser surface shows it: each of
// its pixels takes the colour of the point its centre lies in (a centre on
// the border between two points, the first: as the rasteriser fills).
inline QImage Densified(const QImage& single, qreal ratio) {
    QImage result(static_cast<int>(std::ceil(single.width() * ratio)), static_cast<int>(std::ceil(single.height() * ratio)),
                  QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            const int sx = std::min(single.width() - 1, static_cast<int>(std::ceil((x + 0.5) / ratio)) - 1);
            const int sy = std::min(single.height() - 1, static_cast<int>(std::ceil((y + 0.5) / ratio)) - 1);
            result.setPixel(x, y, single.pixel(sx, sy));
        }
    return result;
}

inline int PixelsDiffering(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// How many 2 x 2 blocks of the picture, aligned on even rows and columns
// within area, have some pixels that match and some that do not: a picture
// drawn at one pixel per point and doubled has none.
template <typename Match>
int BlocksSplitBy(const QImage& picture, const QRect& area, Match match) {
    int split = 0;
    const QRect within = area.intersected(picture.rect());
    for (int y = within.top() & ~1; y + 1 <= within.bottom(); y += 2)
        for (int x = within.left() & ~1; x + 1 <= within.right(); x += 2) {
            int matching = 0;
            for (const QPoint at : {QPoint(x, y), QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)})
                matching += match(picture.pixel(at)) ? 1 : 0;
            if (matching != 0 && matching != 4) ++split;
        }
    return split;
}

// A control made at a size of its own.
template <typename Control>
std::unique_ptr<QWidget> Sized(std::unique_ptr<Control> control, int width, int height) {
    control->resize(width, height);
    return std::unique_ptr<QWidget>(std::move(control));
}

// Without text, a control's picture on a denser surface is its picture at
// one pixel per point, scaled.
inline void ExpectTheSamePictureScaled(QWidget& control) {
    const QImage single = RenderAtRatio(control, 1);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(PixelsDiffering(RenderAtRatio(control, ratio), Densified(single, ratio)), 0);
    }
}

// A sheet of controls, one a row, each as surfaces of ratio 1, 1.5 and 2
// show it side by side, to be looked at.
class TDensitySheet {
public:
    void Add(QWidget& control) {
        std::vector<QImage> row;
        for (const qreal ratio : {1.0, 1.5, 2.0}) row.push_back(RenderAtRatio(control, ratio));
        FRows.push_back(std::move(row));
    }
    bool Save(const QString& file) const {
        constexpr int kGap = 6;
        int width = 0;
        int height = kGap;
        for (const std::vector<QImage>& row : FRows) {
            int rowWidth = kGap;
            for (const QImage& picture : row) rowWidth += picture.width() + kGap;
            width = std::max(width, rowWidth);
            height += row.back().height() + kGap;
        }
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(Qt::darkCyan);
        QPainter painter(&sheet);
        int y = kGap;
        for (const std::vector<QImage>& row : FRows) {
            int x = kGap;
            for (const QImage& picture : row) {
                painter.drawImage(x, y, picture);
                x += picture.width() + kGap;
            }
            y += row.back().height() + kGap;
        }
        painter.end();
        return sheet.save(file);
    }

private:
    std::vector<std::vector<QImage>> FRows;
};

}  // namespace qv8
