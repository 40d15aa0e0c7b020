#pragma once

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/ButtonState.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Palette.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCommon.h"

class QMouseEvent;

namespace qv8 {

// The enumerations the shape button publishes, readable by name.
namespace PbShapeButtonEnums {
Q_NAMESPACE

enum class TBorderStyle : std::uint8_t { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

enum class TPbCaptionPosition : std::uint8_t { cpCentered, cpXY };
Q_ENUM_NS(TPbCaptionPosition)

}  // namespace PbShapeButtonEnums

using namespace PbShapeButtonEnums;

// 0 to 2 rings of bevel.
using TPbBevelWidth = std::uint8_t;

// The colour a bitmap leaves out: that of its bottom-left pixel.
TColor TransparentColorOf(const TBitmap& bitmap);

// A monochrome bitmap of the image's size: white where the image has the
// colour, black everywhere else.
std::unique_ptr<TBitmap> MakeMask(const TBitmap& image, TColor color);

// A new palette with the entries of palette; none for none and for a palette
// without entries. Raises Exception when the palette cannot be read or gives
// fewer entries than it counts, EOutOfResources when the copy cannot be made.
HPALETTE CopyPalette(const TPalette* palette);

// A windowless button shaped like its bitmap: the pixels of the bitmap's
// transparent colour lie outside it. Raised and pressed images with a bevel
// that follows the shape's edge, and the hit-test mask, are built from Bitmap
// whenever it or a bevel property changes. A disabled button draws its raised
// image unchanged and its caption in the grey text colour.
class TPbShapeButton : public TGuardedEvents<QWidget> {
    Q_OBJECT
    QV8_PUBLISH_DRAG
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(qv8::TColor BevelHighlightColor READ BevelHighlightColor WRITE SetBevelHighlightColor)
    Q_PROPERTY(qv8::TColor BevelShadowColor READ BevelShadowColor WRITE SetBevelShadowColor)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(QImage Bitmap READ BitmapImage WRITE SetBitmapImage)
    Q_PROPERTY(QImage BitmapUp READ BitmapUpImage WRITE SetBitmapUpImage)
    Q_PROPERTY(QImage BitmapDown READ BitmapDownImage WRITE SetBitmapDownImage)
    Q_PROPERTY(qv8::PbShapeButtonEnums::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(qv8::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool PreciseClick READ PreciseClick WRITE SetPreciseClick)
    Q_PROPERTY(bool PreciseShowHint READ PreciseShowHint WRITE SetPreciseShowHint)
    Q_PROPERTY(qv8::PbShapeButtonEnums::TPbCaptionPosition CaptionPosition READ CaptionPosition WRITE
                   SetCaptionPosition)
    Q_PROPERTY(int CaptionX READ CaptionX WRITE SetCaptionX)
    Q_PROPERTY(int CaptionY READ CaptionY WRITE SetCaptionY)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_CLASSINFO("default AutoSize", "True")
    Q_CLASSINFO("default BevelHighlightColor", "0xFF000014")
    Q_CLASSINFO("default BevelShadowColor", "0xFF000010")
    Q_CLASSINFO("default BevelWidth", "2")
    Q_CLASSINFO("stored Bitmap", "IsBitmapStored")
    Q_CLASSINFO("stored BitmapUp", "IsBitmapUpStored")
    Q_CLASSINFO("stored BitmapDown", "IsBitmapDownStored")
    Q_CLASSINFO("default BorderStyle", "bsSingle")
    Q_CLASSINFO("default BorderColor", "0xFF000015")
    Q_CLASSINFO("default PreciseClick", "True")
    Q_CLASSINFO("default PreciseShowHint", "True")
    Q_CLASSINFO("default CaptionPosition", "cpCentered")
    Q_CLASSINFO("default CaptionX", "0")
    Q_CLASSINFO("default CaptionY", "0")
    Q_CLASSINFO("stored Font", "IsFontStored")
    Q_CLASSINFO("default ParentFont", "True")
    Q_CLASSINFO("default ParentShowHint", "True")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")
public:
    explicit TPbShapeButton(QWidget* parent = nullptr);

    // A number of the owner's choosing.
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    ~TPbShapeButton() override;

    TPbAboutInfo About() const { return FAboutInfo; }
    void SetAbout(TPbAboutInfo) {}
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TColor BevelHighlightColor() const { return FBevelHighlightColor; }
    void SetBevelHighlightColor(TColor value);
    TColor BevelShadowColor() const { return FBevelShadowColor; }
    void SetBevelShadowColor(TColor value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    const TBitmap& Bitmap() const { return *FBitmap; }
    // Copies the picture and rebuilds the images and the mask.
    void SetBitmap(const TBitmap& value);
    const TBitmap& BitmapUp() const { return *FBitmapUp; }
    const TBitmap& BitmapDown() const { return *FBitmapDown; }
    // The stored images, as a layout reads them back.
    void SetBitmapUp(const TBitmap& value);
    void SetBitmapDown(const TBitmap& value);
    // The three pictures as images, for stored layouts; a null image is an
    // empty picture. The colour table of an indexed Bitmap image becomes
    // its palette.
    QImage BitmapImage() const { return FBitmap->Image(); }
    void SetBitmapImage(const QImage& value);
    QImage BitmapUpImage() const { return FBitmapUp->Image(); }
    void SetBitmapUpImage(const QImage& value);
    QImage BitmapDownImage() const { return FBitmapDown->Image(); }
    void SetBitmapDownImage(const QImage& value);
    Q_INVOKABLE bool IsBitmapStored() const { return !FBitmap->Empty(); }
    Q_INVOKABLE bool IsBitmapUpStored() const { return !FBitmapUp->Empty(); }
    Q_INVOKABLE bool IsBitmapDownStored() const { return !FBitmapDown->Empty(); }
    // The palette query: Bitmap's palette, none for a full-colour picture.
    HPALETTE GetPalette() const { return FBitmapPalette; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    bool PreciseClick() const { return FPreciseClick; }
    void SetPreciseClick(bool value) { FPreciseClick = value; }
    bool PreciseShowHint() const { return FPreciseShowHint; }
    void SetPreciseShowHint(bool value) { FPreciseShowHint = value; }
    TPbCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(TPbCaptionPosition value);
    int CaptionX() const { return FCaptionX; }
    void SetCaptionX(int value) { SetCaptionXY(value, FCaptionY); }
    int CaptionY() const { return FCaptionY; }
    void SetCaptionY(int value) { SetCaptionXY(FCaptionX, value); }
    void SetCaptionXY(int x, int y);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    const TFont& Font() const { return FFont; }
    // Gives the button its own font: ParentFont becomes false.
    void SetFont(const TFont& value);
    // While set, Font follows the parent's font.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value) { FParentShowHint = value; }

    TButtonState State() const { return FState; }
    bool HasHitTestMask() const { return FHitTestMask != nullptr; }

    // Whether (x, y) lies inside the shape; everywhere without a mask.
    bool PtInMask(int x, int y) const;
    // Whether a press at (x, y) belongs to the button at all.
    bool HitTest(int x, int y) const { return !FPreciseClick || PtInMask(x, y); }

    // Sizes the control to the bitmap and 4 pixels while AutoSize is set.
    void SetBounds(int left, int top, int width, int height);

    // While a layout is being read the images are not rebuilt; Loaded
    // finishes by making the mask from the stored images.
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }
    void Loaded();

    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }

    virtual void Click();

    // A character typed with Alt in the window: the caption's accelerator
    // clicks an enabled button. True when it was taken.
    virtual bool DialogChar(QChar character);

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Paint(TCanvas& canvas);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int FTag = 0;
    enum class TBevelMode { bmUp, bmDown };

    void BitmapChanged();
    void BuildBevelImage(TBevelMode mode, TBitmap& destination) const;
    TColor BevelColor(TBevelMode mode, int side, bool borderRing) const;
    bool InsideClient(int x, int y) const { return x >= 0 && x < width() && y >= 0 && y <= height(); }
    bool InsideForPress(int x, int y) const { return FPreciseClick ? PtInMask(x, y) : InsideClient(x, y); }
    void SetStateAndRepaint(TButtonState state);
    void HideHintAndCursorOutside(bool inside);
    bool EffectiveShowHint() const;
    TRect GetCaptionRect(TCanvas& canvas) const;
    void AdoptParentFont();
    void SystemColorsMayHaveChanged();

    TPbAboutInfo FAboutInfo = TPbAboutInfo::aiComponentInfo;
    bool FAutoSize = false;
    TPbBevelWidth FBevelWidth = 2;
    TColor FBevelHighlightColor = clBtnHighlight;
    TColor FBevelShadowColor = clBtnShadow;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TBitmap> FBitmapUp;
    std::unique_ptr<TBitmap> FBitmapDown;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TColor FBorderColor = cl3DDkShadow;
    bool FDragging = false;
    std::unique_ptr<TBitmap> FHitTestMask;
    bool FPrevCursorSaved = false;
    bool FPrevCursorSet = false;
    QCursor FPrevCursor;
    bool FPrevShowHintSaved = false;
    bool FPrevShowHint = false;
    bool FPrevParentShowHint = false;
    bool FPreciseClick = true;
    bool FPreciseShowHint = true;
    TPbCaptionPosition FCaptionPosition = TPbCaptionPosition::cpCentered;
    int FCaptionX = 0;
    int FCaptionY = 0;
    TButtonState FState = TButtonState::bsUp;

    QString FCaption;
    TFont FFont;
    bool FParentFont = true;
    HPALETTE FBitmapPalette;
    qint64 FSystemPaletteKey = 0;
    TCaptionAccelerator FAccelerator;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FLoading = false;
    TNotifyEvent FOnClick;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
};

}  // namespace qv8
