/*
 * Shows a rich-text document by loading its bytes into a private rich-edit control and letting
 * that format itself onto the painter. FRichText is the document and the control is only working
 * space, overwritten by each draw and by Print. A caller therefore fills the control between
 * BeginUpdate and EndUpdate, while paint events leave it alone, and the last EndUpdate takes the
 * result over through ShowRTF.
 */
#include "qv8/widgets/gdiplus/RTFLabel.h"

#include <QPaintEvent>
#include <QPainter>

#include "qv8/platform/Rounding.h"

namespace qv8::gdiplus {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr int kDefaultDpi = 96;
}  // namespace

TRTFLabel::TRTFLabel(QWidget* parent) : TGuardedEvents(parent), FRichEdit(std::make_unique<TRichEdit>()) {
    FRichEdit->SetWordWrap(false);
}

TRTFLabel::~TRTFLabel() = default;

void TRTFLabel::Loaded() { FRichEdit->SetWordWrap(false); }

void TRTFLabel::SetRichTextString(const QString& value) {
    QByteArray bytes;
    bytes.reserve(value.size());
    for (const QChar c : value) bytes.append(static_cast<char>(c.unicode() & 0xFF));
    FRichText = bytes;
}

void TRTFLabel::SetWordWrap(bool value) {
    FWordWrap = value;
    if (HasParent()) FRichEdit->SetWordWrap(value);
}

void TRTFLabel::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    update();
}

void TRTFLabel::SetColor(TColor value) {
    if (FColor == value) return;
    FColor = value;
    update();
}

TRichEdit* TRTFLabel::RTF() {
    if (!HasParent()) return nullptr;
    // Only the control is emptied: FRichText keeps the old document until ShowRTF replaces it.
    FRichEdit->Clear();
    FRichEdit->SetSelAttributes(FRichEdit->DefAttributes());
    return FRichEdit.get();
}

void TRTFLabel::ShowRTF() {
    if (!HasParent()) return;
    ++FShowRTFCount;
    FRichText = FRichEdit->SaveToBytes();
    update();
}

void TRTFLabel::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count stays at zero or above. With
    // nested pairs only the outermost one calls ShowRTF.
    if (FUpdateCount == 0) return;
    --FUpdateCount;
    if (FUpdateCount == 0) ShowRTF();
}

void TRTFLabel::CopyFromRichEdit(const TRichEdit& richEdit) {
    FRichText = richEdit.SaveToBytes();
    update();
}

void TRTFLabel::CopyToRichEdit(TRichEdit& richEdit) const {
    richEdit.SetPlainText(false);
    richEdit.LoadFromBytes(FRichText);
}

void TRTFLabel::PaintTo(TCanvas& canvas) { DrawRichText(canvas.Painter(), Rect(0, 0, width(), height())); }

void TRTFLabel::Print(const QString& caption) {
    if (!HasParent()) return;
    CopyToRichEdit(*FRichEdit);
    FRichEdit->Print(caption);
}

TRect TRTFLabel::TwipsRect(const TRect& pixels, int dpiX, int dpiY) {
    if (dpiX <= 0) dpiX = kDefaultDpi;
    if (dpiY <= 0) dpiY = kDefaultDpi;
    // At 96 dpi a pixel is 15 twips, so 200 x 100 pixels from (0, 0) become (15, 15, 3000, 1500).
    const int left = Round((pixels.Left + 1) * kTwipsPerInch / dpiX);
    const int top = Round((pixels.Top + 1) * kTwipsPerInch / dpiY);
    return {left, top, left + Round((pixels.Width() - 1) * kTwipsPerInch / dpiX),
            top + Round((pixels.Height() - 1) * kTwipsPerInch / dpiY)};
}

void TRTFLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FTransparent) painter.fillRect(rect(), ToQColor(FColor));
    // Drawing reloads the control, which during an update would wipe out what the caller is
    // building. FPainting stops a paint that is set off from within a paint.
    if (FUpdateCount > 0 || FPainting) return;
    FPainting = true;
    if (HasParent()) DrawRichText(painter, Rect(0, 0, width(), height()));
    FPainting = false;
}

void TRTFLabel::DrawRichText(QPainter& painter, const TRect& rect) {
    CopyToRichEdit(*FRichEdit);
    const int dpiX = painter.device() != nullptr ? painter.device()->logicalDpiX() : kDefaultDpi;
    const int dpiY = painter.device() != nullptr ? painter.device()->logicalDpiY() : kDefaultDpi;
    // A transparent label lends the control its parent's window colour, so the text's background
    // matches what surrounds it.
    FRichEdit->SetColor(FTransparent && parentWidget() != nullptr
                            ? FromQColor(parentWidget()->palette().color(QPalette::Window))
                            : FColor);
    FRichEdit->FormatRange(painter, dpiX, dpiY, TwipsRect(rect, dpiX, dpiY));
}

}  // namespace qv8::gdiplus
