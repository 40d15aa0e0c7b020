#pragma once

#include <QImage>
#include <QSize>

namespace qv8 {

class TPbBmpButton;

// The editor's own button faces, drawn for each size a button has: a
// rounded body on the buttons' transparent colour, raised when up, lit blue
// when down (a latched switch or the chosen page), lighter under the pointer.
class ButtonFaces {
public:
    static QImage Up(QSize size);
    static QImage Down(QSize size);
    static QImage Hot(QSize size);
    static QImage Disabled(QSize size);

    // Gives the button the four faces of its current size.
    static void Apply(TPbBmpButton& button);
};

}  // namespace qv8
