/*
 * Shows a colour and lets the user change it through a dialog. The button and a double-click both
 * end in RunDialog, which alone reports a change; SetColor only stores and repaints. Painting
 * derives the swatch from FColor and the enabled state, so whatever changes either one asks for an
 * update.
 */
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"

#include <QPainter>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorForm.h"

namespace qv8::plot {

TvComponentEditorColorPicker::TvComponentEditorColorPicker(QWidget* parent)
    : TGuardedEvents(parent), FButton(new QPushButton(QStringLiteral("..."), this)) {
    QFont bold = FButton->font();
    bold.setBold(true);
    FButton->setFont(bold);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultWidth, kDefaultHeight);
    // Qt holds back the resize event of a widget not yet shown, so the button is placed here by
    // hand.
    PlaceButton();
    connect(FButton, &QPushButton::clicked, this, Guarded(this, [this] { RunDialog(); }));
}

void TvComponentEditorColorPicker::SetColor(TColor value) {
    if (FColor == value) return;
    FColor = value;
    update();
}

void TvComponentEditorColorPicker::Disable() {
    setEnabled(false);
    update();
}

void TvComponentEditorColorPicker::Enable() {
    setEnabled(true);
    update();
}

void TvComponentEditorColorPicker::RunDialog() {
    TvParentedDialog dialog(new TvColorDialog(this));
    dialog->SetColor(FColor);
    if (!dialog->Execute()) return;
    // Stored directly rather than through SetColor, so confirming the colour already shown is
    // reported as well. A cancelled dialog has returned before this.
    FColor = dialog->Color();
    NotifyUserChange(this);
    update();
    if (FOnChange) FOnChange(this);
}

void TvComponentEditorColorPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    // Disabling changes only what is drawn; FColor stays and shows again after Enable.
    canvas.Brush().SetColor(isEnabled() ? FColor : clBtnFace);
    canvas.Pen().SetColor(clBlack);
    canvas.Rectangle(0, 0, width() - kButtonWidth - 1, height());
}

void TvComponentEditorColorPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButton();
}

void TvComponentEditorColorPicker::PlaceButton() {
    FButton->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
}

void TvComponentEditorColorPicker::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    RunDialog();
}

}  // namespace qv8::plot
