/*
 * Paints a bevelled panel and sets up a scroll area with its own client widget. The panel's
 * setters store a value and request a repaint; painting then fills the area, draws the bevels from
 * outside to inside and puts the caption on top.
 */
#include "qv8/platform/StdContainers.h"

#include <QPainter>

#include "qv8/platform/Canvas.h"

namespace qv8 {

namespace {
// One bevel ring on rect, then rect shrunk inside it.
void DrawBevel(TCanvas& canvas, TRect& rect, TPanelBevel bevel) {
    // No bevel leaves rect as it is, while bvSpace draws nothing but still takes up its one-pixel
    // ring.
    if (bevel == TPanelBevel::bvNone) return;
    if (bevel != TPanelBevel::bvSpace) {
        const bool raised = bevel == TPanelBevel::bvRaised;
        const TColor topLeft = raised ? clBtnHighlight : clBtnShadow;
        const TColor bottomRight = raised ? clBtnShadow : clBtnHighlight;
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(topLeft);
        // Right and Bottom lie just outside the rectangle, so the last column and row are one
        // less.
        canvas.MoveTo(rect.Left, rect.Bottom - 1);
        canvas.LineTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right - 1, rect.Top);
        canvas.Pen().SetColor(bottomRight);
        canvas.MoveTo(rect.Right - 1, rect.Top);
        canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
        canvas.LineTo(rect.Left - 1, rect.Bottom - 1);
    }
    rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}
}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) { resize(185, 41); }

void TPanel::SetCaption(const QString& value) {
    FCaption = value;
    update();
}

void TPanel::SetColor(TColor value) {
    FColor = value;
    update();
}

void TPanel::SetBevelInner(TPanelBevel value) {
    FBevelInner = value;
    update();
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    FBevelOuter = value;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    TRect rect{0, 0, width(), height()};
    canvas.Brush().SetColor(FColor);
    canvas.FillRect(rect);
    // The order matters, because each call shrinks rect: at 185 by 41 the inner bevel starts from
    // (1, 1, 184, 40).
    DrawBevel(canvas, rect, FBevelOuter);
    DrawBevel(canvas, rect, FBevelInner);
    if (FCaption.isEmpty()) return;
    // A clear brush lets the panel's colour show behind the caption.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.TextOut((width() - canvas.TextWidth(FCaption)) / 2, (height() - canvas.TextHeight(FCaption)) / 2,
                   FCaption);
}

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
    // The scroll area owns this widget. Creating it here means SetClientSize and Client find one
    // from the start.
    setWidget(new QWidget);
    // Otherwise Qt would fit the client to the viewport and override SetClientSize.
    setWidgetResizable(false);
}

void TScrollBox::SetClientSize(int width, int height) { widget()->resize(width, height); }

}  // namespace qv8
