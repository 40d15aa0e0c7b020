#pragma once

#include <QObject>

namespace qv8 {

namespace gdiplus {
class TRoundEdit;
}

// Keeps a read-out's whole text in sight. The pages' strips leave some
// read-outs narrower than their widest values ("100.00ms", " 101.5Hz",
// "-12.0dB"), and a one-line edit scrolls a text wider than itself, which
// cuts off its first digits: a value would read ten times too low. A text
// that does not fit is drawn in the largest smaller size of the box's font
// that holds it; a text that fits keeps the box's own size.
class ReadoutFit : public QObject {
public:
    // The fit lives with the box's inner edit.
    static void Keep(gdiplus::TRoundEdit& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReadoutFit(gdiplus::TRoundEdit& box);
    void Fit();

    gdiplus::TRoundEdit& FBox;
    bool FFitting = false;
};

}  // namespace qv8
