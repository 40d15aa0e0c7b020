#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

namespace LabelEnums {
Q_NAMESPACE

// Where a label places its text in its height (the platform's text layout
// structure already owns the name TTextLayout).
enum class TLabelLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TLabelLayout)

}  // namespace LabelEnums

using namespace LabelEnums;

// The platform label that the library's labels build on: a caption drawn
// with the classic text rules, its font and colours, automatic size and the
// notifications of font, caption, mouse and parent colour changes.
// A label is a lightweight control: it always lies below its windowed
// siblings, as the classic non-windowed controls do, and keeps creation order
// among the labels of its parent.
class TCustomLabel : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(qv8::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(qv8::LabelEnums::TLabelLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("stored Color", "IsColorStored")
    Q_CLASSINFO("default ParentColor", "True")
    Q_CLASSINFO("default AutoSize", "True")
    Q_CLASSINFO("default Layout", "tlTop")
    Q_CLASSINFO("default ShowAccelChar", "True")
    Q_CLASSINFO("default Transparent", "False")
    Q_CLASSINFO("default WordWrap", "False")

    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")
public:
    explicit TCustomLabel(QWidget* parent = nullptr);

    // A number of the owner's choosing.
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // A layout loader calls Loading before it sets the stored properties and
    // Loaded after them; meanwhile the label neither re-sizes nor reacts to
    // font changes.
    void Loading() { FLoading = true; }
    virtual void Loaded();
    bool IsLoading() const { return FLoading; }

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value);
    TColor Color() const { return FColor; }
    // Also stops following the parent's colour.
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    Q_INVOKABLE bool IsColorStored() const { return !FParentColor; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TLabelLayout Layout() const { return FLayout; }
    virtual void SetLayout(TLabelLayout value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

protected:
    virtual QString GetLabelText() const { return FCaption; }
    // Fits the size to the text; run when the size depends on what changed.
    virtual void AdjustBounds() = 0;
    virtual void Paint(TCanvas& canvas) = 0;

    // The notifications; descendants that handle them call these first.
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Takes the parent's "Color" while ParentColor is set.
    virtual void ParentColorChanged();

    // The platform label's text measuring: the rectangle DrawText computes
    // for the label text in Font, with DT_NOPREFIX added unless
    // ShowAccelChar. An empty text measures as one blank, so an empty label
    // keeps a line's height.
    TRect CalcTextRect(const TRect& rect, unsigned flags) const;
    unsigned PrefixFlags() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int FTag = 0;
    void KeepBelowWindowedSiblings();

    QString FCaption;
    TFont FFont;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAutoSize = true;
    TLabelLayout FLayout = TLabelLayout::tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
    bool FLoading = false;
};

}  // namespace qv8
