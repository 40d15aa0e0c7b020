#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Cursors.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/panels/PxClasses.h"

namespace qv8 {

// The screen cursor number of the family's hand-pointing cursor, registered
// when the application object is created: any control may show it with
// setCursor(ScreenCursor(crPxHandPoint)).
constexpr TCursor crPxHandPoint = 99;

// The windowed base of the image-drawn controls: update bracketing, the
// family's version text, and notifications for mouse enter and leave and for
// changes of font and caption.
class TPxCustomControl : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString Version READ Version WRITE SetVersion STORED false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")
public:
    explicit TPxCustomControl(QWidget* parent = nullptr);

    // A number of the owner's choosing (the editor's equaliser buttons carry
    // their channel in it).
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    const QString& Version() const { return FVersion; }
    void SetVersion(const QString& value) { FVersion = value; }

    void BeginUpdate();
    // Calls must pair with BeginUpdate; the count is not held at zero.
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // True while a stored layout sets the control's properties: no repaints.
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }

    // The properties descendants publish.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // When set, Color follows the parent's "Color" property.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);

    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent value) { FOnMouseEnter = std::move(value); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent value) { FOnMouseLeave = std::move(value); }
    const TNotifyEvent& OnFontChanged() const { return FOnFontChanged; }
    void SetOnFontChanged(TNotifyEvent value) { FOnFontChanged = std::move(value); }
    const TNotifyEvent& OnTextChanged() const { return FOnTextChanged; }
    void SetOnTextChanged(TNotifyEvent value) { FOnTextChanged = std::move(value); }

    // The control's canvas: the window's while Paint runs; between paints a
    // canvas that measures text and draws nowhere. Pen, brush and font carry
    // over from one to the other.
    TCanvas& Canvas();

protected:
    // Repaints at once, unless loading or inside an update bracket.
    virtual void UpdateControl();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoFontChanged();
    virtual void DoTextChanged();
    // The notifications of a new font and a new caption; descendants that
    // react to them call these first.
    virtual void FontChanged();
    virtual void TextChanged();
    // Draws the control on Canvas().
    virtual void Paint() {}

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AdoptParentColor();

    QString FVersion;
    int FTag = 0;
    int FUpdateCount = 0;
    bool FLoading = false;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    QString FCaption;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
    TNotifyEvent FOnFontChanged;
    TNotifyEvent FOnTextChanged;
    QImage FIdleImage;
    TCanvas FIdleCanvas;
    TCanvas* FPaintCanvas = nullptr;
};

// A control that composes its whole face in an off-screen bitmap and copies
// it to the window in one step, so that repainting never flickers.
// Descendants draw on GetBitmapCanvas() in their Paint, starting with
// ClearBitmapCanvas(), and call this class's Paint last.
class TPxCustomImageControl : public TPxCustomControl {
    Q_OBJECT
public:
    explicit TPxCustomImageControl(QWidget* parent = nullptr);

    TCanvas& GetBitmapCanvas() { return FBitmapImage.Canvas(); }
    const TBitmap& BitmapImage() const { return FBitmapImage; }

protected:
    // Sizes the off-screen face to the control and fills it with Color.
    void ClearBitmapCanvas();
    void Paint() override;

private:
    TBitmap FBitmapImage;
};

}  // namespace qv8
