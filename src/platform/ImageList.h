#pragma once

#include <QImage>
#include <QPainter>

#include <vector>

namespace qv8 {

// A list of pictures of one size, drawn by index (the classic image list as
// far as the libraries draw from one).
class TCustomImageList {
public:
    TCustomImageList(int width = 16, int height = 16) : FWidth(width), FHeight(height) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    // Scaled to the list's size; answers the new picture's index.
    int Add(const QImage& image) {
        FImages.push_back(image.scaled(FWidth, FHeight).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return Count() - 1;
    }
    // Nothing for an index outside the list.
    void Draw(QPainter& painter, int x, int y, int index) const {
        if (index < 0 || index >= Count()) return;
        painter.drawImage(x, y, FImages[static_cast<std::size_t>(index)]);
    }

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
};

}  // namespace qv8
