/*
 * A caption widget changed through its setters, since a new value may need a resize or a repaint.
 * Caption, font and AutoSize decide the size; alignment, colour and transparency affect painting
 * alone. Clicks reach the owner through one stored callback.
 */
#pragma once

#include <QWidget>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"

namespace qv8 {

// The classic static text: its caption in its font, aligned in its box, on
// its Color or (Transparent) on whatever lies beneath. With AutoSize it takes
// the size of its caption.
class TLabel : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Alignment", "taLeftJustify")
    Q_CLASSINFO("default AutoSize", "True")
    Q_CLASSINFO("default Transparent", "False")
    Q_CLASSINFO("default Color", "0xFF00000F")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return FAutoSize; }
    // Turning it on resizes at once; turning it off keeps the size of the moment.
    void SetAutoSize(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // Read-only: to change the font, alter a copy and pass it to SetFont, which also resizes and
    // repaints.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    // One handler at a time: a new one replaces the last, and an empty one turns clicks off.
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Does nothing while FAutoSize is false, so callers need not check.
    void AdjustSize();

    QString FCaption;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAutoSize = true;
    bool FTransparent = false;
    TColor FColor = clBtnFace;
    TFont FFont;
    int FTag = 0;
    TNotifyEvent FOnClick;
};

}  // namespace qv8
