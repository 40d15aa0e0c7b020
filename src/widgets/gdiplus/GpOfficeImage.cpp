/*
 * Shows one picture in a widget and tracks whether the pointer is over it. Changes to the picture
 * or its placement request a repaint; the paint event then wraps its painter in a canvas, and
 * DrawPicture fills the rectangle that PictureRect works out from the current widget size.
 */
#include "qv8/widgets/gdiplus/GpOfficeImage.h"

#include <QPainter>

namespace qv8::gdiplus {

TGpOfficeImage::TGpOfficeImage(QWidget* parent)
    : TGuardedEvents(parent),
      FIPicture(std::make_unique<TGDIPPicture>()),
      FOfficeHint(std::make_unique<TGpHintInfo>()) {
    // Picture() hands out the object itself, so changes made directly on it must trigger a repaint
    // too.
    FIPicture->SetOnChange([this](TGraphic&) { update(); });
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    resize(128, 128);
}

TGpOfficeImage::~TGpOfficeImage() = default;

void TGpOfficeImage::SetPicture(const TGDIPPicture* value) {
    FIPicture->Assign(value);
    update();
}

void TGpOfficeImage::SetOfficeHint(const TGpHintInfo* value) {
    if (value == nullptr) return;
    FOfficeHint->SetTitle(value->Title());
    FOfficeHint->SetNotes(value->Notes());
    FOfficeHint->SetShowHelp(value->ShowHelp());
}

void TGpOfficeImage::SetCenter(bool value) {
    if (FCenter == value) return;
    FCenter = value;
    update();
}

void TGpOfficeImage::SetStretch(bool value) {
    if (FStretch == value) return;
    FStretch = value;
    update();
}

std::uint32_t TGpOfficeImage::GetVersionNr() const { return (1u << 24) | (1u << 16); }

// Built from the virtual GetVersionNr, so a subclass that overrides the number changes this text
// as well.
QString TGpOfficeImage::Version() const {
    const std::uint32_t nr = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4").arg(nr >> 24).arg((nr >> 16) & 0xFF).arg((nr >> 8) & 0xFF).arg(nr & 0xFF);
}

TRect TGpOfficeImage::PictureRect() const {
    if (FIPicture->Empty()) return {};
    if (FStretch) return Rect(0, 0, width(), height());
    FIPicture->GetImageSizes();
    const int w = FIPicture->Width();
    const int h = FIPicture->Height();
    // In a control 128 wide, a picture 48 wide starts at (128 - 48) / 2 = 40, and one 131 wide at
    // -3 / 2 = -1.
    const int x = FCenter ? (width() - w) / 2 : 0;
    const int y = FCenter ? (height() - h) / 2 : 0;
    return Bounds(x, y, w, h);
}

void TGpOfficeImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    DrawPicture(canvas);
}

void TGpOfficeImage::DrawPicture(TCanvas& canvas) {
    const TRect target = PictureRect();
    if (target.IsEmpty()) return;
    FIPicture->Draw(canvas, target);
}

void TGpOfficeImage::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Set before the event is fired, so that a handler asking MouseInControl sees the new state;
    // leaveEvent keeps the same order.
    FMouseInControl = true;
    FireAfterCrossing(this, TCrossing::PointerEnter, OnMouseEnter);
}

void TGpOfficeImage::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    FMouseInControl = false;
    FireAfterCrossing(this, TCrossing::PointerLeave, OnMouseLeave);
}

}  // namespace qv8::gdiplus
