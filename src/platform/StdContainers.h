#pragma once

#include <QGroupBox>
#include <QScrollArea>
#include <QWidget>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"

namespace qv8 {

// The classic bevelled panel: filled with its Color, an outer and an inner
// one-pixel bevel, and a centred caption.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TPanelBevel BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(qv8::TPanelBevel BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Color", "0xFF00000F")
    Q_CLASSINFO("default BevelInner", "bvNone")
    Q_CLASSINFO("default BevelOuter", "bvRaised")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    TColor FColor = clBtnFace;
    TPanelBevel FBevelInner = TPanelBevel::bvNone;
    TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
    int FTag = 0;
};

// The plain group box: the system's frame with its caption.
class TGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

    QString Caption() const { return title(); }
    void SetCaption(const QString& value) { setTitle(value); }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

private:
    int FTag = 0;
};

// The scroll box: a window onto a larger client area, scrolled by its bars.
class TScrollBox : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TScrollBox(QWidget* parent = nullptr);

    // The widget the scrolled controls are placed on.
    QWidget* Client() const { return widget(); }
    // Sizes the client area; the bars appear where it is larger than the box.
    void SetClientSize(int width, int height);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

private:
    int FTag = 0;
};

}  // namespace qv8
