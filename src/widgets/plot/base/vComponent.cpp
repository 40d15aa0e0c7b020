/*
 * Gives plot components their repaint control, painting, image export and input dispatch. A
 * property change ends in InvalidateChange or InvalidateBackGround; the repaint then happens at
 * once, waits for the frame rate, or is held until EndUpdate. Held repaints are marked in
 * FNeedsRepaint and picked up by one timer object shared by the registered components. Painting
 * goes through the vPaintTo hook, whether the target is the window, a bitmap, a metafile or a
 * foreign painter. Qt input events are turned into calls of the v-hooks and the user's handlers,
 * either of which may free the component.
 */
#include "qv8/widgets/plot/base/vComponent.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "qv8/platform/Clock.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Metafile.h"
#include "qv8/platform/TextFile.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"

namespace qv8::plot {

// ---- TvUpdateObject ----

TvUpdateObject::TvUpdateObject() : QObject(QCoreApplication::instance()) {
    // Each shot is armed by ScheduleAt, and Tick arms the next one only while some component still
    // has to wait.
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, Guarded(this, [this] { Tick(); }));
}

TvUpdateObject& TvUpdateObject::Instance() {
    // Made once the application object exists, and owned by it.
    static QPointer<TvUpdateObject> instance;
    if (!instance) instance = new TvUpdateObject();
    return *instance;
}

void TvUpdateObject::Register(TvComponent* component) { FComponents.push_back(component); }

void TvUpdateObject::Unregister(TvComponent* component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component), FComponents.end());
    // With no component left there is nothing a pending shot could repaint.
    if (FComponents.empty()) FTimer.stop();
}

// The wait is rounded up so that the shot does not come just before the frame is due: 12.3 ms
// becomes 13. It is capped at one second; if that is too early, Tick finds the component not yet
// due and schedules again. A shot already due sooner is kept, since it serves the later request in
// the same way.
void TvUpdateObject::ScheduleAt(double due) {
    const double wait = std::max(0.0, std::ceil(due - MonotonicMilliseconds()));
    const int milliseconds = static_cast<int>(std::min(wait, 1000.0));
    if (FTimer.isActive() && FTimer.remainingTime() <= milliseconds) return;
    FTimer.start(milliseconds);
}

void TvUpdateObject::Tick() {
    // A repaint may register or free components, so the loop runs over a copy and looks each
    // pointer up in the live list before using it.
    const std::vector<TvComponent*> components = FComponents;
    for (TvComponent* component : components) {
        if (std::find(FComponents.begin(), FComponents.end(), component) == FComponents.end()) continue;
        // A component between BeginUpdate and EndUpdate keeps its mark; EndUpdate asks for the
        // repaint itself.
        if (component->UpdateActive() || !component->NeedsRepaint()) continue;
        const int rate = component->UpdateFrameRate();
        // A rate of 20 makes the next frame due 50 ms after the last one; a rate of 0 makes it due
        // at once.
        const double due = component->LastUpdate() + (rate > 0 ? 1000.0 / rate : 0.0);
        if (MonotonicMilliseconds() >= due)
            component->RepaintNow();
        else
            ScheduleAt(due);
    }
}

// ---- TvComponent ----

TvComponent::TvComponent(QWidget* parent) : TGuardedEvents(parent), FLastUpdate(MonotonicMilliseconds()) {
    // Tells Qt not to erase the widget before painting, because Paint covers the whole area with a
    // finished page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The move hook also serves moves without a button (hints, hot objects),
    // which Qt sends only to a widget that tracks the mouse.
    setMouseTracking(true);
    FErrorFont.SetColor(clRed);
    FErrorFont.SetStyle(TFontStyle::fsBold);
    TvUpdateObject::Instance().Register(this);
}

TvComponent::~TvComponent() { TvUpdateObject::Instance().Unregister(this); }

void TvComponent::SetAutoFrameRate(bool value) {
    if (FAutoFrameRate == value) return;
    FAutoFrameRate = value;
    // The same call follows each change here to the frame rate settings, FUpdateActive or
    // FNeedsRepaint. Keep that pairing when adding code that writes one of them.
    RefreshChangesJoinRepaint();
    if (value)
        InvalidateBackGround();
    else
        EndUpdate();
}

void TvComponent::SetUpdateFrameRate(int value) {
    if (FUpdateFrameRate == value) return;
    FUpdateFrameRate = value;
    RefreshChangesJoinRepaint();
    InvalidateBackGround();
}

void TvComponent::SetBorderStyle(TvBevelStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    InvalidateBackGround();
}

void TvComponent::SetBackGroundColor(TColor value) {
    if (FBackGroundColor == value) return;
    FBackGroundColor = value;
    InvalidateBackGround();
}

void TvComponent::SetCachedDrawing(bool value) {
    if (FCachedDrawing == value) return;
    FCachedDrawing = value;
    if (!value) FBackGroundBitmap.reset();
    InvalidateBackGround();
}

void TvComponent::SetErrorActive(bool value) {
    if (FErrorActive == value) return;
    FErrorActive = value;
    InvalidateBackGround();
}

void TvComponent::SetErrorFont(const TFont& value) {
    FErrorFont = value;
    InvalidateChange();
}

void TvComponent::SetBackGroundPicture(const TBitmap* picture) {
    // An empty picture counts as none, and any other is copied, so the caller keeps ownership of
    // its bitmap.
    if (!picture || picture->Empty()) {
        FBackGroundPicture.reset();
    } else {
        FBackGroundPicture = std::make_unique<TBitmap>();
        FBackGroundPicture->Assign(*picture);
    }
    InvalidateBackGround();
}

void TvComponent::SetEnabled(bool value) {
    TPublishedWidget::SetEnabled(value);
    InvalidateBackGround();
}

QPoint TvComponent::GetCenterPoint() const { return {width() / 2 + FOffsetX, height() / 2 + FOffsetY}; }

bool TvComponent::IsDesigning() const {
    bool designing = false;
    if (FOnGetDesigning) FOnGetDesigning(const_cast<TvComponent*>(this), designing);
    return designing;
}

// ---- Repaints ----

void TvComponent::InvalidateWindow() { update(); }

void TvComponent::RepaintNow() {
    // The mark is cleared and the time taken when the repaint is requested, not when Qt delivers
    // the paint event, so the frame interval runs from request to request.
    FNeedsRepaint = false;
    RefreshChangesJoinRepaint();
    FLastUpdate = MonotonicMilliseconds();
    InvalidateWindow();
}

bool TvComponent::FrameIntervalPassed() const {
    // The rate must not be 0 here, as the interval would become infinite; RepaintThrottled tests
    // for that first.
    return MonotonicMilliseconds() >= FLastUpdate + 1000.0 / FUpdateFrameRate;
}

void TvComponent::RepaintThrottled() {
    if (FAutoFrameRate && FUpdateFrameRate != 0 && !FrameIntervalPassed()) {
        // Tick repaints only components marked in FNeedsRepaint, so the mark must be set before
        // coming here. At a rate of 25, a change 10 ms after the last repaint waits for the other
        // 30 ms.
        TvUpdateObject::Instance().ScheduleAt(FLastUpdate + 1000.0 / FUpdateFrameRate);
        return;
    }
    RepaintNow();
}

void TvComponent::RequestChangeRepaint() {
    // Inside an update block the request is only noted; with automatic frame rate it is noted and
    // then throttled; otherwise it is carried out directly, without regard to the rate.
    if (FUpdateActive) {
        FNeedsRepaint = true;
        RefreshChangesJoinRepaint();
    } else if (FAutoFrameRate) {
        // A held repaint already due on the shared timer, which paints it
        // once its frame has passed, is joined in InvalidateChange.
        FNeedsRepaint = true;
        RefreshChangesJoinRepaint();
        RepaintThrottled();
    } else {
        RepaintNow();
    }
}

void TvComponent::InvalidateBackGround() {
    // Set before the repaint is requested; PaintBackGround clears it once the background is being
    // drawn again.
    FBackGroundChanged = true;
    InvalidateChange();
}

void TvComponent::InvalidateKind(int kind) {
    if (kind == 0) InvalidateChange();
    if (kind == 1) InvalidateBackGround();
}

void TvComponent::RepaintAll() { InvalidateBackGround(); }

void TvComponent::BeginUpdate() {
    // A flag, not a count: the first EndUpdate ends the block, however many BeginUpdate calls came
    // before it.
    FUpdateActive = true;
    RefreshChangesJoinRepaint();
}

void TvComponent::EndUpdate() {
    FUpdateActive = false;
    RefreshChangesJoinRepaint();
    if (FNeedsRepaint) RepaintThrottled();
}

void TvComponent::SetBounds(int left, int top, int width, int height) {
    TPublishedWidget::SetBounds(std::clamp(left, -kMaxPosition, kMaxPosition), std::clamp(top, -kMaxPosition, kMaxPosition),
                                std::clamp(width, 0, kMaxExtent), std::clamp(height, 0, kMaxExtent));
}

// ---- Painting ----

void TvComponent::Paint(QPainter& window) {
    Lock();
    try {
        // The picture is built on an off-screen page and copied to the window in one step, so
        // half-drawn states are not seen.
        TBitmap page(width(), height());
        // A bitmap the system could not give leaves the plot blank.
        if (page.Image().isNull()) throw Exception(QString());
        TCanvas& canvas = page.Canvas();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        try {
            vPaintTo(canvas);
        } catch (const Exception& error) {
            TRect client{0, 0, width(), height()};
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(clBlack);
            canvas.FillRect(client);
            canvas.Font().SetColor(clWhite);
            DrawTextWithFlags(canvas, error.Message(), client, clBlack, true, TextFlags::WordBreak);
        }
        // The user's own drawing failing is reported once the painting is
        // over; the picture keeps what was drawn.
        if (FOnPaint) RunGuardedPainting(this, [&] { FOnPaint(this, canvas); });
        canvas.Release();
        window.drawImage(0, 0, page.Image());
    } catch (const Exception&) {
    }
    Unlock();
}

void TvComponent::paintEvent(QPaintEvent*) {
    QPainter window(this);
    Paint(window);
}

QImage TvComponent::PaintedImage() {
    TBitmap page(width(), height());
    // Unlike Paint, this draws no error page: an exception from vPaintTo reaches the caller, so no
    // image of a failed drawing is saved.
    vPaintTo(page.Canvas());
    page.Canvas().Release();
    return page.Image().copy();
}

void TvComponent::vPaintToDC(int x, int y, bool transparent, QPainter& painter) {
    FPaintDCTransparent = transparent;
    painter.save();
    painter.translate(x, y);
    painter.setClipRect(0, 0, width(), height());
    Lock();
    const bool cached = FCachedDrawing;
    // Caching is switched off so that the background is drawn on the given painter. The field is
    // set directly because SetCachedDrawing would drop the bitmap and request a repaint.
    FCachedDrawing = false;
    try {
        TCanvas canvas(painter);
        vPaintTo(canvas);
    } catch (const Exception&) {
    }
    FCachedDrawing = cached;
    Unlock();
    painter.restore();
    FPaintDCTransparent = false;
}

void TvComponent::SaveImageToBitmap(const QString& fileName) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in memory first, so an encoding failure leaves an existing file
    // untouched.
    if (!PaintedImage().save(&buffer, "BMP")) throw Exception(QStringLiteral("Cannot encode the bitmap"));
    SaveFileBytes(fileName, bytes);
}

void TvComponent::SaveImageToMetaFile(const QString& fileName) {
    TMetafile metafile(width(), height());
    {
        TMetafileCanvas canvas(metafile, QStringLiteral("Varnex"), QString());
        vPaintTo(canvas.Canvas());
    }
    metafile.SaveToFile(fileName);
}

TBitmap& TvComponent::BackGroundBitmap() {
    // Made on first use at the widget's current size; an existing bitmap is handed back as it is.
    if (!FBackGroundBitmap) FBackGroundBitmap = std::make_unique<TBitmap>(width(), height());
    return *FBackGroundBitmap;
}

void TvComponent::PaintBackGround(TCanvas& canvas, TColor color) {
    FBackGroundChanged = false;
    // A picture fills the whole widget and replaces both the colour and the border.
    if (FBackGroundPicture && FBackGroundPicture->Width() > 0) {
        canvas.StretchDraw({0, 0, width(), height()}, *FBackGroundPicture);
        return;
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect({0, 0, width(), height()});
    PaintBorder(canvas);
}

void TvComponent::PaintBorder(TCanvas& canvas) { DrawBevelBorder(canvas, {0, 0, width(), height()}, FBorderStyle); }

// The namespace is needed because the plain name would find this member instead of the free
// function.
TTypeKind TvComponent::GetPropertyKind(const QString& path) { return plot::GetPropertyKind(this, path); }

void TvComponent::SavePropertiesToFile(const QString& fileName) { SaveComponentProperties(*this, fileName); }

void TvComponent::LoadPropertiesFromFile(const QString& fileName) { LoadComponentProperties(*this, fileName); }

bool TvComponent::OPCOutputData(const QString&, const QVariant&) { return false; }

bool TvComponent::RequestEdit(const QString& propName) {
    // Editing is allowed unless a handler clears the flag.
    bool canEdit = true;
    if (FOnRequestEdit) FOnRequestEdit(this, propName, canEdit);
    return canEdit;
}

void TvComponent::ChangeProtected(const QString& propName) {
    if (FOnChangeProtected) FOnChangeProtected(this, propName);
}

void TvComponent::FireInternalTimer() {
    if (FOnInternalTimer) FOnInternalTimer(this);
}

// ---- Input ----

void TvComponent::vDoSetFocus() {
    FHasFocus = true;
    InvalidateChange();
}

void TvComponent::vDoKillFocus() {
    FHasFocus = false;
    // The real release may go to another window, so the hook gets a left release at 0, 0 that can
    // end a drag in progress. FOnMouseUp is not fired for it.
    vMouseUp(TMouseButton::mbLeft, TShiftState(), 0, 0);
    InvalidateChange();
}

void TvComponent::vWantSpecialKey(int&, int&) {}
void TvComponent::vKeyUp(int&, TShiftState) {}
void TvComponent::vKeyDown(int&, TShiftState) {}
void TvComponent::vKeyPress(QChar&) {}
void TvComponent::vMouseDown(TMouseButton, TShiftState, int, int) {}
void TvComponent::vMouseUp(TMouseButton, TShiftState, int, int) {}
void TvComponent::vMouseMove(TShiftState, int, int) {}
void TvComponent::vDoubleClick() {}
bool TvComponent::vMouseWheel(int, TShiftState, QPoint) { return false; }

bool TvComponent::AsUser(const std::function<void()>& handler) {
    // The handler may free the component, so FUserGenerated is reset only while the guarded
    // pointer is still set. A false result tells the caller to touch no member any more.
    const QPointer<TvComponent> alive(this);
    FUserGenerated = true;
    try {
        handler();
    } catch (...) {
        if (alive) FUserGenerated = false;
        throw;
    }
    if (!alive) return false;
    FUserGenerated = false;
    return true;
}

// Every key reaches the component first, Esc too. An Esc that neither the
// OnKeyDown handler nor the component used (a use sets the key to 0, as the
// data view does when Esc drops its zoom box) goes on to the window: a
// dialog closes on it whichever of its controls was clicked last.
void TvComponent::keyPressEvent(QKeyEvent* event) {
    const QPointer<TvComponent> alive(this);
    int key = 0;
    AsUser([&] {
        // The user's handler comes before the hooks and can change the key. Setting it to 0 skips
        // vKeyDown, but the character is taken from the event and still goes to vKeyPress.
        key = FireKeyEvent(FOnKeyDown, this, *event);
        if (!alive) return;
        const TShiftState shift = ShiftStateFrom(event->modifiers());
        int result = 0;
        vWantSpecialKey(key, result);
        if (key != 0) vKeyDown(key, shift);
        QChar character = event->text().isEmpty() ? QChar() : event->text().at(0);
        if (alive && !character.isNull()) vKeyPress(character);
    });
    // Qt passes an ignored key event on to the parent widget.
    if (alive && key == VK_ESCAPE) event->ignore();
}

void TvComponent::keyReleaseEvent(QKeyEvent* event) {
    if (IsHeldKeyRelease(*event)) return;
    AsUser([&] {
        // 0 also when the handler freed the component.
        int key = FireKeyEvent(FOnKeyUp, this, *event);
        if (key != 0) vKeyUp(key, ShiftStateFrom(event->modifiers()));
    });
}

void TvComponent::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TMouseButton button = MouseButtonOf(event->button());
    const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
    // A press of any other button clears the flag, so a right press during a left click cancels
    // the click.
    FPressedInside = button == TMouseButton::mbLeft;
    // For the mouse the hook runs before the user's handler, the reverse of the keys. They are
    // separate AsUser calls so that the handler is skipped when the hook freed the component.
    if (!AsUser([&] { vMouseDown(button, shift, at.x(), at.y()); })) return;
    AsUser([&] {
        if (FOnMouseDown) FOnMouseDown(this, button, shift, at.x(), at.y());
    });
}

void TvComponent::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TMouseButton button = MouseButtonOf(event->button());
    const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
    if (!AsUser([&] { vMouseUp(button, shift, at.x(), at.y()); })) return;
    AsUser([&] {
        if (!FireSurvived(this, FOnMouseUp, button, shift, at.x(), at.y())) return;
        // A click needs a left press and a left release inside the widget; dragging out before
        // letting go fires FOnMouseUp alone.
        const bool click = FPressedInside && button == TMouseButton::mbLeft && rect().contains(at);
        FPressedInside = false;
        if (click && FOnClick) FOnClick(this);
    });
}

void TvComponent::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
    if (!AsUser([&] { vMouseMove(shift, at.x(), at.y()); })) return;
    AsUser([&] {
        if (FOnMouseMove) FOnMouseMove(this, shift, at.x(), at.y());
    });
}

void TvComponent::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!AsUser([&] { vDoubleClick(); })) return;
    const bool survived = AsUser([&] {
        if (FOnDblClick) FOnDblClick(this);
    });
    if (!survived) return;
    // The press of the second click still reaches the mouse-down hook.
    mousePressEvent(event);
}

void TvComponent::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    AsUser([&] {
        handled = vMouseWheel(event->angleDelta().y(), ShiftStateFrom(event->modifiers(), event->buttons()),
                              event->position().toPoint());
    });
    // An unhandled wheel turn is left unaccepted, so Qt offers it to the parent, such as a
    // scrolling area.
    event->setAccepted(handled);
}

void TvComponent::focusInEvent(QFocusEvent* event) {
    if (!AsUser([&] { vDoSetFocus(); })) return;
    FireAfterCrossing(this, TCrossing::FocusEnter, FOnEnter);
    TPublishedWidget::focusInEvent(event);
}

void TvComponent::focusOutEvent(QFocusEvent* event) {
    if (!AsUser([&] { vDoKillFocus(); })) return;
    FireAfterCrossing(this, TCrossing::FocusLeave, FOnExit);
    TPublishedWidget::focusOutEvent(event);
}

void TvComponent::changeEvent(QEvent* event) {
    TPublishedWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        // Colours and look may depend on these states, so a plain repaint over an old cached
        // background would not be enough.
        case QEvent::StyleChange: InvalidateBackGround(); break;
        default: break;
    }
}

}  // namespace qv8::plot
