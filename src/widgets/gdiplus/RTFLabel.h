#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rect.h"
#include "qv8/platform/RichEdit.h"

namespace qv8::gdiplus {

// A windowless label that shows a rich-text (RTF) document. The document is
// kept as bytes in RichText and drawn through a hidden rich-edit control of
// the label's own, reloaded at every paint. The control serves only while
// the label has a parent, as the label's window services need one.
class TRTFLabel : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QByteArray RichText READ RichText WRITE SetRichText)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion STORED false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TRTFLabel(QWidget* parent = nullptr);
    ~TRTFLabel() override;

    // After a stored layout has been read: the rich-edit control is hidden,
    // small and without word wrap.
    void Loaded();

    // The document, one byte of RTF per element; setting it does not
    // repaint.
    const QByteArray& RichText() const { return FRichText; }
    void SetRichText(const QByteArray& value) { FRichText = value; }
    // Keeps the low byte of each character.
    void SetRichTextString(const QString& value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    QString Version() const { return QStringLiteral("1.3.1.0"); }
    void SetVersion(const QString&) {}
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // The rich-edit control, cleared and with its default attributes, for
    // the caller to fill before ShowRTF or EndUpdate; none without a parent.
    TRichEdit* RTF();
    // Takes the rich-edit control's document over as RichText and repaints.
    void ShowRTF();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    void CopyFromRichEdit(const TRichEdit& richEdit);
    void CopyToRichEdit(TRichEdit& richEdit) const;
    // Draws the document onto canvas in the label's client rectangle.
    void PaintTo(TCanvas& canvas);
    void Print(const QString& caption);

    // The rectangle in twips the document is formatted in for the pixel
    // rectangle (l, t, r, b) on a device of dpiX by dpiY dots per inch: it
    // starts one pixel in from the left and top.
    static TRect TwipsRect(const TRect& pixels, int dpiX, int dpiY);

    // How often the document was taken over from the rich-edit control.
    int ShowRTFCount() const { return FShowRTFCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawRichText(QPainter& painter, const TRect& rect);
    bool HasParent() const { return parentWidget() != nullptr; }

    std::unique_ptr<TRichEdit> FRichEdit;
    QByteArray FRichText;
    int FUpdateCount = 0;
    bool FWordWrap = false;
    bool FPainting = false;
    bool FTransparent = false;
    TColor FColor = clBtnFace;
    int FTag = 0;
    int FShowRTFCount = 0;
};

}  // namespace qv8::gdiplus
