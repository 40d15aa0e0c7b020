#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/DateTime.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/PropertyWalker.h"
#include "qv8/widgets/plot/base/vTypes.h"

namespace qv8::plot {

class TvComponent;
class TvOPCItemManager;
class TvThemes;

using TvPaintEvent = std::function<void(QObject* sender, TCanvas& canvas)>;
using TChangePropertyEvent = std::function<void(QObject* sender, const QString& propName)>;
using TRequestEditEvent = std::function<void(QObject* sender, const QString& propName, bool& canEdit)>;
using TGetDesigningEvent = std::function<void(QObject* sender, bool& designing)>;

// The library-wide repaint timer: components whose repaint was held back by
// their frame rate are repainted once their interval has passed. One object
// serves the whole run; it is created with the first component (after the
// application object exists) and lives until the application ends. The
// flush of a held change is scheduled for the component's last repaint plus
// one frame, so a held change is never more than a frame late.
class TvUpdateObject : public QObject {
    Q_OBJECT
public:
    static TvUpdateObject& Instance();

    void Register(TvComponent* component);
    void Unregister(TvComponent* component);
    int Count() const { return static_cast<int>(FComponents.size()); }

    // Asks for a tick at the monotonic time due (milliseconds).
    void ScheduleAt(double due);
    // Repaints every component whose held repaint is due.
    void Tick();

private:
    TvUpdateObject();

    std::vector<TvComponent*> FComponents;
    QTimer FTimer;
};

// The base of every instrument component: paints off screen through
// vPaintTo and copies the page to the window in one step; property changes
// request a plain (InvalidateChange) or a background repaint
// (InvalidateBackGround), batched by BeginUpdate/EndUpdate and throttled to
// UpdateFrameRate under AutoFrameRate; painting and data access are
// bracketed by Lock/Unlock; keys, mouse and focus reach overridable hooks,
// with UserGenerated set while they run.
//
// The throttle measures with the monotonic clock, so a wall clock that is
// set back never holds repaints.
//
// Published are the classic Left, Top, Width, Height, Visible, Enabled, Tag,
// Hint and Cursor and the component's own properties; ShowHint, PopupMenu,
// Anchors and Constraints of the classic control have no counterpart here
// (Qt's own tooltip, menu and layout settings serve instead) and are not
// part of the properties files.
class TvComponent : public TGuardedEvents<TPublishedWidget> {
    Q_OBJECT
    Q_PROPERTY(bool OptionSaveAllProperties READ OptionSaveAllProperties WRITE SetOptionSaveAllProperties)
    Q_PROPERTY(bool AutoFrameRate READ AutoFrameRate WRITE SetAutoFrameRate)
    Q_PROPERTY(int UpdateFrameRate READ UpdateFrameRate WRITE SetUpdateFrameRate)
    Q_CLASSINFO("default OptionSaveAllProperties", "False")
    Q_CLASSINFO("default AutoFrameRate", "False")
    Q_CLASSINFO("default UpdateFrameRate", "60")
public:
    explicit TvComponent(QWidget* parent = nullptr);
    ~TvComponent() override;

    // A component is never larger than a screen can show (8K, 7680 pixels
    // either way), nor placed further out than a few screens: a size from a
    // file would otherwise take gigabytes of bitmap, and positions near the
    // integer limits overflow where the drawing adds sizes to them.
    static constexpr int kMaxExtent = 7680;
    static constexpr int kMaxPosition = 1 << 20;
    void SetBounds(int left, int top, int width, int height) override;

    // ---- Properties ----
    bool OptionSaveAllProperties() const { return FOptionSaveAllProperties; }
    void SetOptionSaveAllProperties(bool value) { FOptionSaveAllProperties = value; }
    bool AutoFrameRate() const { return FAutoFrameRate; }
    void SetAutoFrameRate(bool value);
    int UpdateFrameRate() const { return FUpdateFrameRate; }
    void SetUpdateFrameRate(int value);
    TvBevelStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TvBevelStyle value);
    TColor BackGroundColor() const { return FBackGroundColor; }
    virtual void SetBackGroundColor(TColor value);
    int OffsetX() const { return FOffsetX; }
    int OffsetY() const { return FOffsetY; }
    bool CachedDrawing() const { return FCachedDrawing; }
    virtual void SetCachedDrawing(bool value);
    bool ErrorActive() const { return FErrorActive; }
    void SetErrorActive(bool value);
    const QString& ErrorText() const { return FErrorText; }
    void SetErrorText(const QString& value) { FErrorText = value; }
    TColor ErrorBackGroundColor() const { return FErrorBackGroundColor; }
    void SetErrorBackGroundColor(TColor value) { FErrorBackGroundColor = value; }
    const TFont& ErrorFont() const { return FErrorFont; }
    void SetErrorFont(const TFont& value);
    // A picture stretched over the whole background in place of the colour.
    void SetBackGroundPicture(const TBitmap* picture);
    void SetEnabled(bool value) override;

    bool HasFocus() const { return FHasFocus; }
    bool UserGenerated() const { return FUserGenerated; }
    bool BackGroundChanged() const { return FBackGroundChanged; }
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }
    bool UpdateActive() const { return FUpdateActive; }
    bool NeedsRepaint() const { return FNeedsRepaint; }
    double LastUpdate() const { return FLastUpdate; }
    QPoint GetCenterPoint() const;

    // ---- Events ----
    void SetOnPaint(TvPaintEvent value) { FOnPaint = std::move(value); }
    void SetOnChangeProtected(TChangePropertyEvent value) { FOnChangeProtected = std::move(value); }
    void SetOnRequestEdit(TRequestEditEvent value) { FOnRequestEdit = std::move(value); }
    void SetOnGetDesigning(TGetDesigningEvent value) { FOnGetDesigning = std::move(value); }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
    bool IsDesigning() const;

    // ---- Repaints ----
    void RepaintNow();
    void RepaintThrottled();
    // A repaint already pending takes every further change at the cost of
    // this test.
    void InvalidateChange() {
        if (!ChangeJoinsPendingRepaint()) RequestChangeRepaint();
    }
    // Whether a change now would only join a repaint already pending, which
    // will show it too. Every change of the plot objects asks, so the answer
    // is kept by each writer of the fields it depends on.
    bool ChangeJoinsPendingRepaint() const { return FChangesJoinRepaint; }
    void InvalidateBackGround();
    // Kind 0 a plain change, 1 a background change, others nothing.
    void InvalidateKind(int kind);
    virtual void RepaintAll();
    // The bracket does not nest: the first EndUpdate ends it.
    virtual void BeginUpdate();
    virtual void EndUpdate();

    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // ---- Drawing and export ----
    // Draws the component onto canvas; descendants draw their whole face.
    virtual void vPaintTo(TCanvas& canvas) = 0;
    // Paints the component at (x, y) of a foreign painter, clipped to its
    // size, with the cache off; failures are swallowed.
    // With transparent set the background is left as the painter has it.
    void vPaintToDC(int x, int y, bool transparent, QPainter& painter);
    // Both raise on a failed save and leave an existing file as it was.
    void SaveImageToBitmap(const QString& fileName);
    void SaveImageToMetaFile(const QString& fileName);
    // The component's page at its size, painted without lock or OnPaint.
    QImage PaintedImage();

    // The kind of the writable published property the dotted path names
    // (see vPropertiesText.h).
    TTypeKind GetPropertyKind(const QString& path);

    // The background cache of descendants, created on first use at the
    // component's size.
    TBitmap& BackGroundBitmap();

    // ---- Properties text (see vPropertiesText.h) ----
    virtual void SavePropertiesToFile(const QString& fileName);
    virtual void LoadPropertiesFromFile(const QString& fileName);

    // ---- Private timer ----
    virtual bool TimerActive() const = 0;
    virtual void TimerStart(int firstInterval, int interval) = 0;
    virtual void TimerStop() = 0;
    void SetOnInternalTimer(TNotifyEvent value) { FOnInternalTimer = std::move(value); }

    // Writes a user-facing property's change to bound OPC items; true when
    // any item took it.
    virtual bool OPCOutputData(const QString& propertyName, const QVariant& value);

protected:
    // Asks OnRequestEdit whether the property may change.
    bool RequestEdit(const QString& propName);
    // Tells OnChangeProtected of a changed property.
    void ChangeProtected(const QString& propName);
    void FireInternalTimer();

    // Marks the window for a repaint; tests count these.
    virtual void InvalidateWindow();
    virtual void PaintBackGround(TCanvas& canvas, TColor color);
    virtual void PaintBorder(TCanvas& canvas);

    // Hooks, empty here.
    virtual void vDoSetFocus();
    virtual void vDoKillFocus();
    virtual void vWantSpecialKey(int& charCode, int& result);
    virtual void vKeyUp(int& key, TShiftState shift);
    virtual void vKeyDown(int& key, TShiftState shift);
    virtual void vKeyPress(QChar& key);
    virtual void vMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void vMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void vMouseMove(TShiftState shift, int x, int y);
    virtual void vDoubleClick();
    virtual bool vMouseWheel(int wheelDelta, TShiftState shift, QPoint mousePos);

    // The off-screen paint of a paint event: a failing vPaintTo shows its
    // message white on black.
    void Paint(QPainter& window);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Runs a user-input handler with UserGenerated set. An error raised
    // inside (by the library, or by a handler a program gave it) goes on to
    // the event guard, which shows it: dropped, a failing toolbar action or
    // click handler would look like success. False when the work freed the
    // component (a handler may free it).
    bool AsUser(const std::function<void()>& handler);

private:
    bool FrameIntervalPassed() const;
    void RequestChangeRepaint();
    void RefreshChangesJoinRepaint() {
        FChangesJoinRepaint = FNeedsRepaint && (FUpdateActive || (FAutoFrameRate && FUpdateFrameRate != 0));
    }

    TvPaintEvent FOnPaint;
    bool FUpdateActive = false;
    int FUpdateFrameRate = 60;
    double FLastUpdate = 0;
    bool FNeedsRepaint = false;
    bool FChangesJoinRepaint = false;
    std::unique_ptr<TBitmap> FBackGroundBitmap;
    std::unique_ptr<TBitmap> FBackGroundPicture;
    TColor FBackGroundColor = clBtnFace;
    bool FBackGroundChanged = true;
    TvBevelStyle FBorderStyle = ibsNone;
    int FOffsetY = 0;
    int FOffsetX = 0;
    bool FShowDisabledState = false;
    bool FHasFocus = false;
    TChangePropertyEvent FOnChangeProtected;
    TRequestEditEvent FOnRequestEdit;
    bool FAutoFrameRate = false;
    bool FLoading = false;
    TGetDesigningEvent FOnGetDesigning;
    bool FCachedDrawing = true;
    bool FOptionSaveAllProperties = false;
    bool FUserGenerated = false;
    bool FErrorActive = false;
    QString FErrorText = QStringLiteral("Error");
    TColor FErrorBackGroundColor = 0;
    TFont FErrorFont;
    TNotifyEvent FOnInternalTimer;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    bool FPressedInside = false;

protected:
    // Set while painting into a foreign painter transparently.
    bool FPaintDCTransparent = false;
};

// Adds the lock, the private timer, transparency over the parent and the
// OPC items and themes of a windowed component. On the platform's component
// stream it stores its OPC items as "OPCItems" when it has any.
class TvWinComponent : public TvComponent, public IStoredComponent {
    Q_OBJECT
public:
    explicit TvWinComponent(QWidget* parent = nullptr);
    ~TvWinComponent() override;

    void DefineProperties(TFiler& filer) override;

    void Lock() override;
    void Unlock() override;

    bool TimerActive() const override { return FTimer->IsActive(); }
    void TimerStart(int firstInterval, int interval) override;
    void TimerStop() override;

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    void RequestTransparentCapture();
    bool TransparentCapturePending() const { return FNeedsTransparentCapture; }
    void RepaintAll() override;
    void SetBounds(int left, int top, int width, int height) override;

    // JPEG and PNG export of the component's picture at its size; the
    // compression is checked before anything is drawn. The byte forms paint
    // under the component's lock.
    void SaveImageToJPEG(const QString& fileName, int compression, bool progressive);
    void SaveImageToPNG(const QString& fileName, int compression);
    QByteArray GetBytesJPEG(int compression, bool progressive);
    QByteArray GetBytesPNG(int compression);
    // The JPEG bytes of the picture (for the clipboard), best quality.
    QByteArray CreateJPEGImage(int compression, bool progressive);

    // The component's themes, read from its class's scheme files; indexes
    // outside the lists raise the list index error.
    void LoadThemes();
    void ClearThemes();
    int GetThemeCategoryCount() const;
    QString GetThemeCategoryName(int categoryIndex) const;
    int GetThemeCategorySchemeCount(int categoryIndex) const;
    QString GetThemeCategorySchemeName(int categoryIndex, int schemeIndex) const;
    bool GetThemeCategorySchemeIsUser(int categoryIndex, int schemeIndex) const;
    void ApplyScheme(int categoryIndex, int schemeIndex);

    TvOPCItemManager& OPCItems() { return *FOPCItemManager; }
    // The OPC items by index; an index outside the list raises the list
    // index error.
    int OPCAddItem();
    int OPCItemCount() const;
    void OPCRemoveAllItems();
    void OPCDeleteItem(int index);
    void OPCItemActivate(int index);
    void OPCItemDeactivate(int index);
    void OPCItemUpdateResume(int index);
    void OPCItemUpdateSuspend(int index);
    void OPCItemLoaded(int index);
    void SetOPCItemData(int index, const QVariant& value);
    void SetOPCItemComputerName(int index, const QString& value);
    void SetOPCItemServerName(int index, const QString& value);
    void SetOPCItemItemName(int index, const QString& value);
    void SetOPCItemPropertyName(int index, const QString& value);
    void SetOPCItemAutoConnect(int index, bool value);
    void SetOPCItemUpdateRate(int index, int value);
    QString GetOPCItemComputerName(int index) const;
    QString GetOPCItemServerName(int index) const;
    QString GetOPCItemItemName(int index) const;
    QString GetOPCItemPropertyName(int index) const;
    bool GetOPCItemAutoConnect(int index) const;
    int GetOPCItemUpdateRate(int index) const;
    QVariant GetOPCItemData(int index) const;
    int GetOPCItemQuality(int index) const;
    TDateTime GetOPCItemTimeStamp(int index) const;
    TvThemes& Themes() { return *FThemes; }
    bool OPCOutputData(const QString& propertyName, const QVariant& value) override;
    // A property value arriving from OPC; true when the component consumed
    // it itself (nothing here).
    virtual bool OPCInputData(const QString& propertyName, const QVariant& value);

protected:
    void PaintBackGround(TCanvas& canvas, TColor color) override;
    // Copies what the ancestors paint under the control into the capture.
    virtual void CaptureTransparentBackGround();
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void OnTimer();
    void SizeChanged();
    void PaintAncestorsBehind(QImage& behind) const;

    std::recursive_mutex FDataCriticalSection;
    bool FDestroying = false;
    bool FTransparent = false;
    std::unique_ptr<TBitmap> FTransparentBitmap;
    bool FNeedsTransparentCapture = false;
    std::unique_ptr<TvOPCItemManager> FOPCItemManager;
    std::unique_ptr<TvThemes> FThemes;
    // From the platform's timer source, so that tests run the hint delays
    // on a clock of their own.
    std::unique_ptr<TIntervalTimer> FTimer;
    bool FTimerFirstMessage = false;
    int FTimerInterval = 0;
};

// The base of the concrete components.
class TvCustomComponent : public TvWinComponent {
    Q_OBJECT
public:
    using TvWinComponent::TvWinComponent;
};

}  // namespace qv8::plot
