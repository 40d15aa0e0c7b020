#pragma once

#include <QMessageBox>
#include <QString>

namespace qv8 {

// The width a window needs for its whole caption in the title bar: the text
// in a bold application font (the usual title-bar face) and the room the
// window manager's title bar takes beside it (an icon, up to three buttons
// and the margins). Qt's own sizing of a message box leaves only 50 pixels
// beside the text, so a short message under a longer caption ("Password
// Error!!" under "UnLock Setting") had its caption cut.
int CaptionNeedsWidth(const QString& caption);

// A message box at least as wide as its caption needs; otherwise Qt's box.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace qv8
