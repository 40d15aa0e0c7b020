#pragma once

#include <QImage>
#include <QWidget>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Brush.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Pen.h"

namespace qv8 {

// The classic shape: a figure filled with its brush and outlined with its pen
// (one black pixel and a white fill at first). Owners find shapes by name.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qv8::TShapeType Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Shape", "stRectangle")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TShape(QWidget* parent = nullptr);

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType value);
    const TBrush& Brush() const { return FBrush; }
    void SetBrush(const TBrush& value);
    // The fill colour alone: the commonest change.
    void SetBrushColor(TColor value);
    const TPen& Pen() const { return FPen; }
    void SetPen(const TPen& value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TShapeType FShape = TShapeType::stRectangle;
    TBrush FBrush;
    TPen FPen;
    int FTag = 0;
};

// The classic image: shows its picture at the top left, or stretched over
// the whole control.
class TImage : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Stretch", "False")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TImage(QWidget* parent = nullptr) : TGuardedEvents(parent) {}

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage FPicture;
    bool FStretch = false;
    int FTag = 0;
    TNotifyEvent FOnClick;
};

}  // namespace qv8
