#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/ImageList.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"
#include "qv8/widgets/gdiplus/GDIPPictureContainer.h"
#include "qv8/widgets/gdiplus/GpHintInfo.h"
#include "qv8/widgets/gdiplus/HtmlText.h"
#include "qv8/widgets/gdiplus/SplashContent.h"
#include "qv8/widgets/gdiplus/SplashProgress.h"

namespace qv8::gdiplus {

namespace SplashScreenEnums {
Q_NAMESPACE
enum TDisplayStyle { dsNormal, dsFadeInOut };
Q_ENUM_NS(TDisplayStyle)
enum TDisplayLocation { dlFixedPos, dlCenter };
Q_ENUM_NS(TDisplayLocation)
}  // namespace SplashScreenEnums
using namespace SplashScreenEnums;

using TShowHandler = std::function<void(QObject* sender)>;

// The form a splash screen closes on: when it is shown it calls a copy of
// its OnShow handler (the handler may be replaced while it runs), and it
// lets the splash take that handler over for a while. A form that ends
// before the splash screen first calls SetMainForm(nullptr) on it, so that
// its handler is handed back while it still exists.
class ISplashMainForm {
public:
    virtual ~ISplashMainForm() = default;
    virtual QWidget* FormWidget() = 0;
    virtual TShowHandler& OnShow() = 0;
};

class TGpSmoothSplashScreen;

// The borderless splash window: frameless, never activated, on top. In
// layered mode (a fill that is not fully opaque) it paints an ARGB buffer
// over a translucent background and takes its constant alpha as the
// window's opacity; otherwise it paints the content directly.
class TSplashScreenWindow : public TGuardedEvents<QWidget> {
    Q_OBJECT
public:
    TSplashScreenWindow(TGpSmoothSplashScreen* splash, bool stayOnTop);

    bool Layered() const { return FForcedTransparent; }
    std::uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(std::uint8_t value);
    TGpSplashProgressBar* ProgressBar() const { return FSplashProgressBar; }
    const QImage& MainBuffer() const { return FMainBuffer; }
    // Layered: draws the content into the buffer and shows it; otherwise
    // repaints.
    void Refresh();
    void MakeLayered();
    void DetachFromSplash() { FSplashScreen = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TGpSmoothSplashScreen;
    void RefreshLayered();
    void DrawLayeredBuffer(qreal ratio);
    void PushLayered();

    TGpSmoothSplashScreen* FSplashScreen;
    TGpSplashProgressBar* FSplashProgressBar = nullptr;
    bool FForcedTransparent = false;
    QImage FMainBuffer;
    std::uint8_t FOpacity = 5;
};

// Shows a splash window while the program starts and takes it away after a
// time-out or when the main form is shown. Destroying the component while
// its window shows closes the window first.
class TGpSmoothSplashScreen : public QObject, public IComponentStyle, public ISplashContentOwner {
    Q_OBJECT
    Q_PROPERTY(bool StayOnTop MEMBER StayOnTop)
    Q_PROPERTY(QString Version READ Version STORED false)
    Q_PROPERTY(bool AutoShow MEMBER AutoShow)
    Q_PROPERTY(bool AutoAdaptPictureSize MEMBER AutoAdaptPictureSize)
    Q_PROPERTY(bool CloseOnMainFormShow MEMBER CloseOnMainFormShow)
    Q_PROPERTY(bool CloseOnTimeout MEMBER CloseOnTimeout)
    Q_PROPERTY(int TimeOut MEMBER TimeOut)
    Q_PROPERTY(int PictureGap MEMBER PictureGap)
    Q_PROPERTY(qv8::gdiplus::SplashScreenEnums::TDisplayStyle DisplayStyle MEMBER DisplayStyle)
    Q_PROPERTY(qv8::gdiplus::SplashScreenEnums::TDisplayLocation DisplayLocation MEMBER DisplayLocation)
    Q_PROPERTY(int DisplayPosX MEMBER DisplayPosX)
    Q_PROPERTY(int DisplayPosY MEMBER DisplayPosY)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(int Height MEMBER Height)
    Q_PROPERTY(quint8 MaxOpacity MEMBER MaxOpacity)
    Q_PROPERTY(qv8::gdiplus::SplashEnums::TGpSmoothSplashScreenTextRenderingHint TextRendering MEMBER TextRendering)
    Q_CLASSINFO("default StayOnTop", "True")
    Q_CLASSINFO("default AutoShow", "True")
    Q_CLASSINFO("default AutoAdaptPictureSize", "True")
    Q_CLASSINFO("default CloseOnMainFormShow", "True")
    Q_CLASSINFO("default CloseOnTimeout", "False")
    Q_CLASSINFO("default TimeOut", "1000")
    Q_CLASSINFO("default PictureGap", "5")

public:
    explicit TGpSmoothSplashScreen(QObject* owner = nullptr);
    ~TGpSmoothSplashScreen() override;

    bool StayOnTop = true;
    bool AutoShow = true;
    bool AutoAdaptPictureSize = true;
    bool CloseOnMainFormShow = true;
    bool CloseOnTimeout = false;
    int TimeOut = 1000;
    int PictureGap = 5;
    TDisplayStyle DisplayStyle = dsFadeInOut;
    TDisplayLocation DisplayLocation = dlCenter;
    int DisplayPosX = 0;
    int DisplayPosY = 0;
    int Width = 600;
    int Height = 400;
    std::uint8_t MaxOpacity = 255;
    TGpSmoothSplashScreenTextRenderingHint TextRendering = tClearType;
    // A reference only: a container that goes away is forgotten.
    QPointer<TGDIPPictureContainer> PictureContainer;
    const TCustomImageList* Images = nullptr;
    // After the splash closes, bring the main form forward with the focus.
    bool FocusParentForm = false;

    QString Version() const { return QStringLiteral("1.2.0.0"); }
    TBasicProgramInfo& BasicProgramInfo() { return *FBasicProgramInfo; }
    TGDIPFill& Fill() { return *FFill; }
    TGDIPSplashProgress& ProgressBar() { return *FProgressBar; }
    TSplashItems& Items() { return *FItems; }
    TSplashListItems& ListItems() { return *FListItems; }
    TSplashListItemsSettings& ListItemsSettings() { return FListItemsSettings; }
    TGpSplashTopLayerItems& TopLayerItems() { return *FTopLayerItems; }

    TSplashScreenWindow* SplashWindow() const { return FSplashWindow; }
    bool Showing() const { return FShowing; }
    ISplashMainForm* MainForm() const { return FMainForm; }
    // Gives a previous form its own handler back and takes over the new
    // one's (once, whatever was taken before).
    void SetMainForm(ISplashMainForm* form);

    // After the stored settings have been set: reads the version texts and,
    // with AutoShow, shows.
    void Loaded();
    void Show();
    void Show(int x, int y);
    void Hide();
    void FadeIn(int step, int wait, int max);
    void FadeOut(int step, int wait, int min);
    void Refresh() override;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void InvalidateWindow() override;
    // 20 ms later the form is brought forward and given the focus.
    void SetFocusToForm(QWidget* form);
    void SetComponentStyle(TStylePreset style) override;
    QString GetThemeID() const { return QStringLiteral("TGpSmoothSplashScreen"); }

    // The window's size for the current fill and settings.
    QSize WindowSize() const;
    // Draws the content steps onto g (the window's size is size).
    void DrawContent(TGPGraphics& g, QSize size, bool layered, TSplashScreenWindow* window);

    std::function<void(QObject*)> OnProgressChange;
    std::function<void(QObject*, double)> OnProgressPositionChanged;
    std::function<void(QObject*)> OnClick;
    std::function<void(QObject*)> OnBeforeShow;
    std::function<void(QObject*)> OnClose;
    // The pause between fade steps (milliseconds); tests replace it.
    std::function<void(int)> Sleep;

private:
    void ShowSplashWindow();
    void FadeWindow(int step, int pause, int target);
    void SetWindowRegion();
    void MainFormShowHook(QObject* sender);
    void CloseTimerTick();
    void SyncProgressBar();
    void TakeOverShow(ISplashMainForm* form);
    void GiveBackShow();
    void FocusForm(QWidget* form);
    TRect ContentArea(QSize size) const;

    void DrawSplashBackground(TGPGraphics& g, QSize size);
    void DrawProgramInfo(TGPGraphics& g, QSize size);
    void DrawListItems(TGPGraphics& g);
    void DrawTopLayerItems(TGPGraphics& g, QSize size);
    void DrawItems(TGPGraphics& g);
    THtmlTextOptions HtmlOptions(const TRect& bounds, bool measureOnly, TColor urlColor, TColor shadowColor,
                                 int shadowOffset) const;

    std::unique_ptr<TBasicProgramInfo> FBasicProgramInfo;
    std::unique_ptr<TGDIPFill> FFill;
    std::unique_ptr<TGDIPSplashProgress> FProgressBar;
    std::unique_ptr<TSplashItems> FItems;
    std::unique_ptr<TSplashListItems> FListItems;
    TSplashListItemsSettings FListItemsSettings;
    std::unique_ptr<TGpSplashTopLayerItems> FTopLayerItems;

    TSplashScreenWindow* FSplashWindow = nullptr;
    bool FShowing = false;
    ISplashMainForm* FMainForm = nullptr;
    // The form whose handler is taken over, and its own handler.
    ISplashMainForm* FHookedForm = nullptr;
    TShowHandler FOldMainFormShow;
    QTimer FCloseTimer;
    QTimer FFocusTimer;
    QTimer FFocusFormTimer;
    QPointer<QWidget> FNewFocusForm;
    int FUpdateCount = 0;
};

}  // namespace qv8::gdiplus
