#pragma once

#include <QImage>
#include <QPainter>

class QIODevice;

#include <vector>

#include "qv8/platform/Color.h"

namespace qv8 {

class TCanvas;

// A list of pictures of one fixed size, drawn by index: the classic image
// list. Pictures keep an alpha channel; a masked add turns the pixels of the
// mask colour transparent. The disabled look is the classic embossed one: the
// picture's darker pixels drawn in the button highlight colour one pixel down
// and right, then in the button shadow colour in place.
class TCustomImageList {
public:
    TCustomImageList(int width = 16, int height = 16) : FWidth(width), FHeight(height) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    // A new size drops every picture.
    void SetSize(int width, int height);
    void Clear() { FImages.clear(); }
    // Scaled to the list's size; answers the new picture's index.
    int Add(const QImage& image);
    // Cuts the image into pictures of the list's width from the left (a
    // narrower image gives one picture, its right part transparent), the
    // pixels of maskColor transparent; answers the first new index, -1 for a
    // null image.
    int AddMasked(const QImage& image, TColor maskColor);
    const QImage& Picture(int index) const { return FImages[static_cast<std::size_t>(index)]; }

    // The list's own stream format: "IL", version 0x0101, the picture
    // count, width and height (16-bit each, little-endian), a 16-bit zero,
    // then the 32-bit length of a PNG that holds the pictures side by side
    // in one row (no PNG for an empty list). A row wider than a PNG may be
    // (1,000,000 pixels) is broken into as few rows as fit, filled row by
    // row, each as long as the first but the last. Write answers false, writing
    // nothing, for a list Read would refuse, and false when the device
    // refuses the bytes.
    bool Write(QIODevice& device) const;
    // Empties the list, then reads one written as above; false (the list
    // left empty) when the bytes are no image list, are cut short, or hold
    // a list that is not Streamable.
    bool Read(QIODevice& device);
    static constexpr int kMaxStreamedPictures = 4096;
    static constexpr int kMaxStreamedSide = 1024;
    // At most kMaxStreamedPictures pictures, sides of at most
    // kMaxStreamedSide, and pictures of some pixels that hold at most 16 Mi
    // of them together (a PNG of some 65 MiB at most).
    static bool Streamable(int count, int width, int height);

    // Nothing for an index outside the list.
    void Draw(QPainter& painter, int x, int y, int index) const;
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

private:
    QImage DisabledSilhouette(int index, TColor color) const;

    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
};

}  // namespace qv8
