#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "platform/Color.h"
#include "platform/ControlEvents.h"

namespace qv8::standin {

// Stand-ins for the GDI+ library's slider and rounded edit box while that
// library is being finished: the same names, value rules and members the
// main window uses (Min, Max, Position with SetPosition's firing rule,
// PageSize, orientation, Tag, OnChange; Text, ReadOnly, font colour), drawn
// plainly. ValueControls.h names the classes the window uses, so swapping in
// the library's classes is one line there.

// An integer slider: SetPosition ignores its current value, clamps to
// Min .. Max, repaints and raises OnChange. Vertical bars have Min at the
// bottom.
class TGpTrackBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TGpTrackBar(QWidget* parent = nullptr);

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    virtual void SetPosition(int value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value) { FPageSize = value; }
    bool IsVertical() const { return FVertical; }
    void SetVertical(bool value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int PositionAt(QPoint point) const;
    QRect ThumbRect() const;

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FPageSize = 1;
    bool FVertical = false;
    int FTag = 0;
};

// A one-line edit box with rounded corners.
class TRoundEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TRoundEdit(QWidget* parent = nullptr);

    QString Text() const { return FEdit->text(); }
    void SetText(const QString& value) { FEdit->setText(value); }
    bool ReadOnly() const { return FEdit->isReadOnly(); }
    void SetReadOnly(bool value) { FEdit->setReadOnly(value); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    QLineEdit& Edit() const { return *FEdit; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* FEdit;
    TColor FFontColor = 0;
    int FTag = 0;
};

}  // namespace qv8::standin
