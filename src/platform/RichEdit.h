#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include "qv8/platform/Color.h"
#include "qv8/platform/Rect.h"

class QPainter;
class QPagedPaintDevice;

namespace qv8 {

// The stand-in for the desktop's rich-edit control, as far as labels and
// document windows use one: it never shows itself, it loads its content from
// rich-text (RTF) bytes or plain text, saves it as RTF, renders the whole
// text onto a painter in a rectangle given in twips and prints itself.
class TRichEdit {
public:
    TRichEdit();

    QTextDocument& Document() { return FDocument; }
    const QTextDocument& Document() const { return FDocument; }

    // Plain-text mode loads bytes as text (GBK); off, as RTF.
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool value) { FPlainText = value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value) { FWordWrap = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }

    void LoadFromBytes(const QByteArray& bytes);
    QByteArray SaveToBytes() const;
    void Clear();
    // The format new text is typed in; the default attributes are the
    // control's own font.
    QTextCharFormat SelAttributes() const { return FSelAttributes; }
    void SetSelAttributes(const QTextCharFormat& format) { FSelAttributes = format; }
    QTextCharFormat DefAttributes() const;

    // Lays out and draws the whole text onto painter, whose device has dpiX
    // by dpiY dots per inch, into the rectangle given in twips (1440 per
    // inch); the text is clipped to it. With word wrap off lines are not
    // broken.
    void FormatRange(QPainter& painter, int dpiX, int dpiY, const TRect& twips);
    // Prints the text on the default printer with caption as the job's title.
    void Print(const QString& caption);
    // Prints onto the given device (a printer or a PDF writer), page by page.
    void PrintTo(QPagedPaintDevice& device, const QString& caption);

private:
    QTextDocument FDocument;
    QTextCharFormat FSelAttributes;
    bool FPlainText = false;
    bool FWordWrap = true;
    TColor FColor = clWindow;
};

}  // namespace qv8
