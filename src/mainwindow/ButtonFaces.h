#pragma once

#include <QImage>
#include <QSize>

namespace qv8 {

class TPbBmpButton;

// The editor's own button faces, drawn for each size a button has and at
// the pixel ratio of its screen (so that their rounded frames are as fine
// as the screen): a rounded body on the buttons' transparent colour, raised
// when up, lit blue when down (a latched switch or the chosen page), lighter
// under the pointer.
class ButtonFaces {
public:
    static QImage Up(QSize size, qreal ratio = 1);
    static QImage Down(QSize size, qreal ratio = 1);
    static QImage Hot(QSize size, qreal ratio = 1);
    static QImage Disabled(QSize size, qreal ratio = 1);

    // Gives the button the four faces of its current size and screen.
    static void Apply(TPbBmpButton& button);
};

}  // namespace qv8
