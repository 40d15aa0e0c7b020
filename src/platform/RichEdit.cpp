#include "qv8/platform/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextOption>

#include "qv8/platform/Font.h"
#include "qv8/platform/RtfReader.h"
#include "qv8/platform/RtfWriter.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}  // namespace

TRichEdit::TRichEdit() {
    FDocument.setDocumentMargin(0);
    FSelAttributes = DefAttributes();
}

QTextCharFormat TRichEdit::DefAttributes() const {
    QTextCharFormat format;
    const TFont font;
    format.setFontFamilies({ResolveFontFamily(font.Name())});
    format.setFontPointSize(font.Size());
    return format;
}

void TRichEdit::LoadFromBytes(const QByteArray& bytes) {
    if (FPlainText)
        FDocument.setPlainText(QString::fromStdString(FromAnsi(bytes.toStdString())));
    else
        ReadRtf(bytes, FDocument);
}

QByteArray TRichEdit::SaveToBytes() const { return WriteRtf(FDocument); }

void TRichEdit::Clear() {
    FDocument.clear();
    FSelAttributes = DefAttributes();
}

void TRichEdit::FormatRange(QPainter& painter, int dpiX, int dpiY, const TRect& twips) {
    const QRectF area(twips.Left * dpiX / kTwipsPerInch, twips.Top * dpiY / kTwipsPerInch,
                      twips.Width() * dpiX / kTwipsPerInch, twips.Height() * dpiY / kTwipsPerInch);
    // The document lays itself out again at every change of its options,
    // width or layout unless its page size is empty. Empty until the last
    // step, it is laid out once, for the painter's device, the wrap and the
    // width together.
    FDocument.setPageSize(QSizeF(0, 0));
    QTextOption option = FDocument.defaultTextOption();
    option.setWrapMode(FWordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    FDocument.setDefaultTextOption(option);
    FDocument.documentLayout()->setPaintDevice(painter.device());
    FDocument.setTextWidth(area.width());
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.topLeft());
    FDocument.drawContents(&painter, QRectF(0, 0, area.width(), area.height()));
    painter.restore();
    // Release the layout's hold on the device, as the control drops its
    // cached formatting.
    FDocument.documentLayout()->setPaintDevice(nullptr);
}

void TRichEdit::Print(const QString& caption) {
    QPrinter printer;
    PrintTo(printer, caption);
}

void TRichEdit::PrintTo(QPagedPaintDevice& device, const QString& caption) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setDocName(caption);
    FDocument.print(&device);
}

}  // namespace qv8
