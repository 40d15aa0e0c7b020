#pragma once

#include <QImage>
#include <QObject>

#include <vector>

#include "qv8/platform/Canvas.h"

namespace qv8::gdiplus {

// A list of images of one size that controls draw by index: the tick
// images of a track bar and the small buttons of a round panel. The
// platform has no image list of its own, so the library brings the little
// it needs. Controls refer to a list, they do not own it; a list that goes
// away is dropped by them.
class TGpImageList : public QObject {
    Q_OBJECT
public:
    TGpImageList(int width, int height, QObject* parent = nullptr);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    void Add(const QImage& image) { FImages.push_back(image); }
    // Draws image index with its top-left at (x, y), in grey when not
    // enabled; an index outside the list draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
};

}  // namespace qv8::gdiplus
