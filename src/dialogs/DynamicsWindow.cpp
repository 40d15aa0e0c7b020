/*
 * Builds and shows a fixed-size dialog out of parts a subclass asks for: a row of slider groups, a
 * plot and translated texts. A slider movement goes through the OnChange bound in AddSliderRow to
 * one of four virtual handlers. A showing requested by the program runs FormShow first and then
 * places the window. AddPlot has to run before Plot() is used, because it creates the plot.
 */
#include "dialogs/DynamicsWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "dialogs/FixedDialogFrame.h"
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;

namespace {

constexpr int kSliderPageSize = 10;

}  // namespace

DynamicsWindow::DynamicsWindow(TfmMain& main, const char* name, int clientWidth, int clientHeight, int channel,
                               QWidget* parent)
    : QDialog(parent), FMain(main), FChannel(channel) {
    setObjectName(QString::fromLatin1(name));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::Close);
    setFixedSize(clientWidth, clientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(style::kWindow));
    setPalette(palette);
}

DynamicsWindow::~DynamicsWindow() = default;

void DynamicsWindow::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
}

// Positions inside the box follow from its size. In a 60 by 200 box the slider stands at x 18 from
// y 28 to 162 and the read-out starts at y 170. The box has to be taller than 66 pixels for the
// slider to have any height.
gdiplus::TGpTrackBar* DynamicsWindow::AddSliderGroup(const SliderGroup& spec, QRect where) {
    const int width = where.width();
    const int height = where.height();
    auto* box = F::Section(this, spec.group, {where.left(), where.top(), width, height});
    F::Label(box, spec.label, {2, 6, width - 4, 16}, {}, Qt::AlignHCenter, style::kText, style::kFontSize);
    auto* slider = F::Slider(box, spec.slider, {width / 2 - 12, 28, 24, height - 66}, 0, spec.min, spec.max,
                             spec.position, kSliderPageSize);
    F::Readout(box, spec.readout, {4, height - 30, width - 8, 22}, 0, QString::fromLatin1(spec.readoutText));
    return slider;
}

void DynamicsWindow::AddSliderRow(const SliderGroup (&groups)[4], QRect first, int gap) {
    using Handler = void (DynamicsWindow::*)(QObject*);
    // Same order as the groups passed in, threshold first and ratio last. Calls through these
    // pointers are virtual, so they reach the subclass's handlers.
    const Handler handlers[4] = {&DynamicsWindow::isThresholdChange, &DynamicsWindow::isAttackChange,
                                 &DynamicsWindow::isReleaseChange, &DynamicsWindow::isRatioChange};
    // Each step is one width plus the gap: from x 10, with groups 60 wide and a gap of 5, the
    // boxes start at 10, 75, 140 and 205.
    QRect where = first;
    for (int i = 0; i < 4; ++i) {
        gdiplus::TGpTrackBar* slider = AddSliderGroup(groups[i], where);
        slider->OnChange = [this, handler = handlers[i]](QObject* sender) { (this->*handler)(sender); };
        where.translate(first.width() + gap, 0);
    }
}

void DynamicsWindow::AddPlot(const char* name, QRect where, double axisMin, double axisSpan) {
    FPlot = std::make_unique<TransferPlot>(this, name, where, axisMin, axisSpan);
}

void DynamicsWindow::ApplyText(const char* key) { setWindowTitle(FMain.GetText(QString::fromLatin1(key))); }

void DynamicsWindow::ApplyLabelText(const char* label, const char* key) {
    if (auto* caption = ControlAs<TLabel>(QString::fromLatin1(label)))
        caption->SetCaption(FMain.GetText(QString::fromLatin1(key)));
}

// The window opens centred on the screen the first time only; from then on
// it reopens where it was, as the other windows do (the place keeper has
// put it there before this handler runs). Centring again would also place
// the frame rather than the inside once the window manager has framed it,
// a title bar lower at each opening.
void DynamicsWindow::showEvent(QShowEvent* event) {
    // A spontaneous show event comes from the window system, as when a minimised window is
    // restored; it must neither renew the texts nor move the window.
    if (!event->spontaneous()) {
        FormShow();
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!FPlaced && screen != nullptr) {
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        }
        // Set even when no screen was found, so only the first showing can centre the window.
        FPlaced = true;
    }
    QDialog::showEvent(event);
}

}  // namespace qv8
