/*
 * Builds reference document windows from fixed spec rows, each showing either a notice drawn at
 * run time or rich text read from a resource. The constructor nests the content in a page and the
 * page in a scroll area, then sizes and places them. Each later resize runs the placement again.
 * Showing a window draws the notice if it is still missing and refreshes the caption, while hiding
 * it resets state and size for the next showing. Keys and the wheel both end in the same two
 * scroll helpers.
 */
#include "dialogs/DocumentWindows.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "mainwindow/TfmMain.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GpOfficeImage.h"
#include "qv8/widgets/gdiplus/RTFLabel.h"

namespace qv8 {

namespace {

constexpr int kContentTop = 10;

// Kind by row, Chinese edition first.
const DocumentSpec kSpecs[3][2] = {
    {{"fmIrCode", "SID_INFRARED_CODE", {733, 705}, {733, 666}, 730, 50, {623, 657}, nullptr, false},
     {"fmIrCodeEnglish", "SID_INFRARED_CODE", {733, 710}, {733, 710}, 730, 50, {623, 657}, nullptr, true}},
    {{"fmRs232Code", "SID_RS232_CODE", {755, 666}, {755, 666}, 750, 50, {630, 1850}, ":/documents/rs232_chinese.rtf",
      false},
     {"fmRs232CodeEnglish", "SID_RS232_CODE", {744, 666}, {755, 666}, 750, 50, {630, 1800},
      ":/documents/rs232_english.rtf", true}},
    {{"fmWorkingStatus", "SID_WORK_STATUS_HELP", {700, 677}, {700, 677}, 600, 10, {600, 601},
      ":/documents/working_status_chinese.rtf", false},
     {"fmWorkingStatusEnglish", "SID_WORK_STATUS_HELP", {700, 677}, {700, 677}, 600, 10, {600, 618},
      ":/documents/working_status_english.rtf", true}},
};

// The infrared code table has no source: its picture is a plain notice.
QByteArray NoticePicture(QSize size, bool english) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    // A one-pixel outline extends one pixel past the given width and height, so the minus one
    // keeps the right and bottom edges inside the image.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    QFont font(ResolveFontFamily(english ? QStringLiteral("Tahoma") : QStringLiteral("SimSun")));
    // A pixel size ties the text to the image's own pixels rather than to the screen's resolution.
    font.setPixelSize(16);
    painter.setFont(font);
    const QString notice =
        english ? QStringLiteral("Infrared Code Table\n\nThe infrared remote-control codes of the QV-8 are not "
                                 "included with this editor.\nPlease refer to the documentation that came with "
                                 "the remote control.")
                : QStringLiteral("红外遥控码表\n\n本编辑器不包含 QV-8 的红外遥控码。\n请参阅遥控器随附的说明书。");
    painter.drawText(QRect(30, 30, size.width() - 60, size.height() - 60), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     notice);
    // Painting must be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A resource that cannot be opened gives an empty array, so the caller gets no error and the label
// receives empty text.
QByteArray ResourceBytes(const char* name) {
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The enum's order must match the table's rows, because its value is the row index. The reference
// points into a static table, so a window can keep it for its whole life.
const DocumentSpec& DocumentSpecOf(DocumentKind kind, bool english) {
    return kSpecs[static_cast<int>(kind)][english ? 1 : 0];
}

TfmDocument::TfmDocument(TfmMain& main, const DocumentSpec& spec, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      FMain(main),
      FSpec(spec) {
    setObjectName(QString::fromLatin1(spec.name));
    setSizeGripEnabled(true);
    FScroller = new QScrollArea(this);
    FScroller->setObjectName(QStringLiteral("Scroller"));
    FScroller->setFrameShape(QFrame::NoFrame);
    // The page keeps the size PlaceContent gives it; a resizable widget would be stretched by the
    // scroll area instead.
    FScroller->setWidgetResizable(false);
    FScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The window takes the keys itself: its steps are not the scroll area's.
    FScroller->setFocusPolicy(Qt::NoFocus);
    // Wheel events reach the viewport first, so eventFilter has to watch it to replace the scroll
    // area's own step.
    FScroller->viewport()->installEventFilter(this);
    // The window's colour fills the area beside and below the page too.
    QPalette palette = FScroller->viewport()->palette();
    palette.setColor(QPalette::Window, ToQColor(clWindow));
    FScroller->viewport()->setPalette(palette);
    FScroller->viewport()->setAutoFillBackground(true);
    FPage = new QWidget;
    FPage->setObjectName(QStringLiteral("Page"));
    FPage->setPalette(palette);
    FPage->setAutoFillBackground(true);
    // The page was made without a parent; the scroll area takes ownership of it here.
    FScroller->setWidget(FPage);
    if (spec.document != nullptr) {
        BuildRichText();
    } else {
        BuildPicture();
    }
    resize(spec.storedSize);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first placement
    // is made directly. FContent must exist by now.
    PlaceContent();
}

// The picture is drawn when the window is first shown (LoadPicture): most
// runs never open these windows.
void TfmDocument::BuildPicture() {
    FPicture = new gdiplus::TGpOfficeImage(FPage);
    FPicture->setObjectName(QStringLiteral("GpOfficeImage"));
    FPicture->resize(FSpec.contentSize);
    FContent = FPicture;
}

void TfmDocument::LoadPicture() {
    // Rich-text windows have no FPicture. The flag keeps later showings, including a return from
    // minimised, from drawing the notice again.
    if (FPicture == nullptr || FPictureLoaded) return;
    FPictureLoaded = true;
    gdiplus::TGDIPPicture picture;
    picture.LoadFromBytes(NoticePicture(FSpec.contentSize, FSpec.english));
    FPicture->SetPicture(&picture);
}

void TfmDocument::BuildRichText() {
    auto* label = new gdiplus::TRTFLabel(FPage);
    label->setObjectName(QStringLiteral("RTFLabel"));
    label->resize(FSpec.contentSize);
    label->SetWordWrap(true);
    label->SetTransparent(true);
    label->SetRichText(ResourceBytes(FSpec.document));
    FContent = label;
}

// At the threshold the left edge is still baseLeft, so the content does not jump as the window
// widens. With threshold 750 and base 50, a width of 755 gives 50 + 5 / 2 = 52 in whole pixels.
int TfmDocument::ContentLeft(int width) const {
    if (width < FSpec.centringThreshold) return FSpec.baseLeft;
    return FSpec.baseLeft + (width - FSpec.centringThreshold) / 2;
}

// The page reaches as far right as the content plus the base margin: wider
// than the window, it scrolls.
void TfmDocument::PlaceContent() {
    FScroller->setGeometry(rect());
    const int left = ContentLeft(width());
    FContent->move(left, kContentTop);
    // The vertical margin is used above and below: content 657 high makes a page of 10 + 657 + 10
    // = 677, which scrolls in a window 666 high.
    FPage->resize(left + FContent->width() + FSpec.baseLeft, kContentTop + FContent->height() + kContentTop);
}

int TfmDocument::VerticalPosition() const { return FScroller->verticalScrollBar()->value(); }
int TfmDocument::HorizontalPosition() const { return FScroller->horizontalScrollBar()->value(); }

// The scroll bars keep the position within their range.
void TfmDocument::ScrollVertical(int delta) {
    QScrollBar* bar = FScroller->verticalScrollBar();
    bar->setValue(bar->value() + delta);
}

void TfmDocument::ScrollHorizontal(int delta) {
    QScrollBar* bar = FScroller->horizontalScrollBar();
    bar->setValue(bar->value() + delta);
}

void TfmDocument::showEvent(QShowEvent* event) {
    LoadPicture();
    setWindowTitle(FMain.GetText(QString::fromLatin1(FSpec.captionKey)));
    QDialog::showEvent(event);
}

void TfmDocument::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceContent();
}

void TfmDocument::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;  // minimised, not closed
    // The normal state comes before the resize, so that the size is meant for a normal window and
    // not for a maximised one.
    setWindowState(Qt::WindowNoState);
    resize(FSpec.restoredSize);
}

void TfmDocument::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // A page step is the full window height. With a page of 1870 in a window 666 high, the
        // first Page Down moves to 666 and the second stops at the end of the range.
        case Qt::Key_PageUp: ScrollVertical(-height()); break;
        case Qt::Key_PageDown: ScrollVertical(height()); break;
        case Qt::Key_Up: ScrollVertical(-kLineStep); break;
        case Qt::Key_Down: ScrollVertical(kLineStep); break;
        case Qt::Key_Left: ScrollHorizontal(-kLineStep); break;
        case Qt::Key_Right: ScrollHorizontal(kLineStep); break;
        // Other keys go to QDialog and skip the accept below, which keeps its own handling such as
        // Esc to close.
        default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

// One wheel event is one step of 30 pixels, whatever its size.
bool TfmDocument::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FScroller->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) ScrollVertical(delta > 0 ? -kLineStep : kLineStep);
        // The event is consumed even when its vertical delta is zero, so the scroll area never
        // adds its own movement and a purely sideways wheel does nothing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qv8
