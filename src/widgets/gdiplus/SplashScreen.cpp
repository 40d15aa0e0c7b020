/*
 * Shows a splash window, paints its layers and closes it on a timeout or when the main form
 * appears. The component creates a fresh window for each showing and deletes it in Hide; while
 * shown, changes to its texts, list or progress description lead back to a repaint. A translucent
 * fill selects layered mode, where everything including the progress bar is drawn into an image;
 * otherwise the window paints directly and the bar is a real child widget. To catch the main
 * form's appearance, the component swaps the form's show handler for its own and must give it
 * back. Fades and forced repaints block the calling thread.
 */
#include "qv8/widgets/gdiplus/SplashScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rounding.h"

namespace qv8::gdiplus {

namespace {
// Fades count opacity from 0 to 255 and pauses in milliseconds. A layered fade from 5 to 255 in
// steps of 20 takes 13 steps, the last one shortened from 20 to 10.
constexpr int kFadeStep = 20;
constexpr int kFadeWait = 5;
constexpr std::uint8_t kFadeStart = 5;
constexpr std::uint8_t kFadeOutEnd = 10;
constexpr int kFocusDelay = 20;
}  // namespace

// ---- The window ----

TSplashScreenWindow::TSplashScreenWindow(TGpSmoothSplashScreen* splash, bool stayOnTop)
    : TGuardedEvents(nullptr), FSplashScreen(splash) {
    // The window has to stay out of the way of the program starting behind it: no frame, no
    // taskbar entry of its own as a tool window, and no focus taken when it appears or is clicked.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The component deletes the window in Hide. Deletion on close would leave it holding a
    // dangling pointer.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // A child of the window, so Qt deletes it along with the window.
    FSplashProgressBar = new TGpSplashProgressBar(this);
    FSplashProgressBar->hide();
}

void TSplashScreenWindow::SetOpacity(std::uint8_t value) {
    // Kept as a byte beside Qt's fraction, so that the fades can step and compare exact whole
    // numbers.
    FOpacity = value;
    setWindowOpacity(value / 255.0);
}

// Has to run before the window is first shown, as Qt needs to know about the translucent
// background when it creates the native window.
void TSplashScreenWindow::MakeLayered() {
    FForcedTransparent = true;
    setAttribute(Qt::WA_TranslucentBackground);
    FMainBuffer = QImage(size(), QImage::Format_ARGB32);
}

// Both ways end in repaint(), which paints at once instead of waiting for the event loop. A
// program busy starting up may not return to that loop for a while.
void TSplashScreenWindow::Refresh() {
    if (FForcedTransparent) RefreshLayered();
    else repaint();
}

void TSplashScreenWindow::RefreshLayered() {
    if (FSplashScreen == nullptr) return;
    raise();
    DrawLayeredBuffer(devicePixelRatioF());
    PushLayered();
}

// The buffer holds as many pixels as the surface it is shown on, so that a
// denser screen shows the texts and edges as sharp as its pixels allow, not
// the picture of a pixel per point enlarged.
void TSplashScreenWindow::DrawLayeredBuffer(qreal ratio) {
    // Rounded up so that a fractional scale loses no edge: 301 points at a ratio of 1.5 need 451.5
    // pixels and get 452. The image is allocated anew when the size differs and reused otherwise.
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    if (FMainBuffer.size() != pixels) FMainBuffer = QImage(pixels, QImage::Format_ARGB32);
    // With the ratio set on the image, the drawing code keeps working in points and needs no
    // scaling of its own.
    FMainBuffer.setDevicePixelRatio(ratio);
    // Clears to full transparency; translucent parts would otherwise build up over the previous
    // picture.
    FMainBuffer.fill(0);
    TGPGraphics g(FMainBuffer);
    FSplashScreen->DrawContent(g, size(), true, this);
}

void TSplashScreenWindow::PushLayered() {
    setWindowOpacity(FOpacity / 255.0);
    repaint();
}

void TSplashScreenWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (FForcedTransparent) {
        // A grab or a move to another screen may show it at another ratio.
        const qreal ratio = painter.deviceTransform().m11();
        if (FSplashScreen != nullptr && !qFuzzyCompare(ratio, FMainBuffer.devicePixelRatio())) DrawLayeredBuffer(ratio);
        // Copies the pixels with their alpha instead of blending them, so transparent parts of the
        // image become transparent parts of the window.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, FMainBuffer);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    // The pointer is empty once Hide has detached the window, and a paint arriving after that
    // leaves plain white.
    if (FSplashScreen == nullptr) return;
    TGPGraphics g(painter);
    FSplashScreen->DrawContent(g, size(), false, this);
}

void TSplashScreenWindow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (FSplashScreen != nullptr && FSplashScreen->OnClick) FSplashScreen->OnClick(FSplashScreen);
}

// ---- The component ----

TGpSmoothSplashScreen::TGpSmoothSplashScreen(QObject* owner)
    : QObject(owner),
      FBasicProgramInfo(std::make_unique<TBasicProgramInfo>()),
      FFill(std::make_unique<TGDIPFill>()),
      FProgressBar(std::make_unique<TGDIPSplashProgress>()),
      FItems(std::make_unique<TSplashItems>(this)),
      FListItems(std::make_unique<TSplashListItems>(this)),
      FTopLayerItems(std::make_unique<TGpSplashTopLayerItems>(this)) {
    // Replaceable, so that fades can run without real waiting. A negative pause becomes 0, since
    // the cast to unsigned would turn it into a huge one.
    Sleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(std::max(ms, 0))); };
    FCloseTimer.setSingleShot(false);
    connect(&FCloseTimer, &QTimer::timeout, this, Guarded(this, [this] { CloseTimerTick(); }));
    FFocusTimer.setInterval(kFocusDelay);
    // The timer stops itself, so each start gives one focus change. The delay lets the show that
    // triggered it finish first, and the main form is looked up at the tick, so a form cleared
    // meanwhile is left out.
    connect(&FFocusTimer, &QTimer::timeout, this, Guarded(this, [this] {
        FFocusTimer.stop();
        if (FMainForm != nullptr) FocusForm(FMainForm->FormWidget());
    }));
    FFocusFormTimer.setInterval(kFocusDelay);
    connect(&FFocusFormTimer, &QTimer::timeout, this, Guarded(this, [this] {
        FFocusFormTimer.stop();
        FocusForm(FNewFocusForm);
    }));
    // Changes to the program texts and the two item lists repaint at once, while the progress
    // description first has to be carried over to the bar widget.
    FBasicProgramInfo->OnChange = [this](QObject*) { Refresh(); };
    FItems->OnChange = [this] { Refresh(); };
    FListItems->OnChange = [this] { Refresh(); };
    FProgressBar->OnChange = [this](QObject*) { SyncProgressBar(); };
    FListItemsSettings.HTMLFont.SetName(QStringLiteral("Tahoma"));
}

TGpSmoothSplashScreen::~TGpSmoothSplashScreen() {
    // The window refers back to this component: it goes first, at once.
    OnClose = nullptr;
    // Turns off the fade in Hide, so destruction does not wait for it.
    DisplayStyle = dsNormal;
    Hide();
    // Hide returns early when no window is shown, and the form may be hooked even then, for
    // instance after SetMainForm. Without this call the form would keep a handler pointing at a
    // destroyed component.
    GiveBackShow();
}

// Puts MainFormShowHook in the form's show slot and keeps the previous handler. One form can be
// hooked at a time, so an earlier one is released first, before its saved handler would be
// overwritten. Null or the form already hooked changes nothing.
void TGpSmoothSplashScreen::TakeOverShow(ISplashMainForm* form) {
    if (form == nullptr || form == FHookedForm) return;
    GiveBackShow();
    FHookedForm = form;
    FOldMainFormShow = form->OnShow();
    form->OnShow() = [this](QObject* sender) { MainFormShowHook(sender); };
}

// Puts the saved handler back, replacing whatever the slot holds by then. The hooked form must
// still exist. Calling it with nothing hooked is harmless, which lets Hide, SetMainForm and the
// destructor all call it.
void TGpSmoothSplashScreen::GiveBackShow() {
    if (FHookedForm == nullptr) return;
    ISplashMainForm* form = FHookedForm;
    FHookedForm = nullptr;
    form->OnShow() = std::move(FOldMainFormShow);
    FOldMainFormShow = nullptr;
}

void TGpSmoothSplashScreen::SetMainForm(ISplashMainForm* form) {
    if (FMainForm != nullptr && CloseOnMainFormShow) GiveBackShow();
    FMainForm = form;
    if (CloseOnMainFormShow && form != nullptr) TakeOverShow(form);
}

void TGpSmoothSplashScreen::Loaded() {
    // The program's version texts would come from its version resource; a
    // program on this desktop carries none, so the stored texts stay.
    if (AutoShow) Show();
}

// Both arguments are ignored; the display settings decide the place.
void TGpSmoothSplashScreen::Show(int, int) { Show(); }

void TGpSmoothSplashScreen::Show() {
    if (FShowing) return;
    // Called before the window is built, so the handler can still change texts, fill, size or
    // position for this showing.
    if (OnBeforeShow) OnBeforeShow(this);
    // An owner that is itself a main form takes precedence over one set through SetMainForm.
    if (auto* ownerForm = dynamic_cast<ISplashMainForm*>(parent())) FMainForm = ownerForm;
    if (CloseOnMainFormShow && FMainForm != nullptr) TakeOverShow(FMainForm);
    ShowSplashWindow();
}

// With AutoAdaptPictureSize and a picture present, the window fits the picture plus half the
// border, rounded up, on each side: 200 by 100 with a border of 3 gives 204 by 104. Otherwise the
// stored size applies.
QSize TGpSmoothSplashScreen::WindowSize() const {
    const TGpGDIPPicture* picture = FFill->Picture();
    if (AutoAdaptPictureSize && !picture->Empty()) {
        const int h = (FFill->BorderWidth() + 1) / 2;
        return {picture->Width() + 2 * h, picture->Height() + 2 * h};
    }
    return {Width, Height};
}

void TGpSmoothSplashScreen::ShowSplashWindow() {
    if (FShowing) return;
    // Either end of the gradient being translucent is enough to need the layered window.
    const bool layered = FFill->Opacity() < 255 || FFill->OpacityTo() < 255;
    FSplashWindow = new TSplashScreenWindow(this, StayOnTop);
    FSplashWindow->resize(WindowSize());
    if (DisplayLocation == dlCenter) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            FSplashWindow->move(area.x() + (area.width() - FSplashWindow->width()) / 2,
                                area.y() + (area.height() - FSplashWindow->height()) / 2);
        }
    } else {
        FSplashWindow->move(DisplayPosX, DisplayPosY);
    }
    // The callbacks are connected before SetAppearance, which applies the position, so
    // OnProgressPositionChanged already fires once or more while the window is being set up.
    TGpSplashProgressBar* bar = FSplashWindow->ProgressBar();
    bar->OnPositionChanged = [this](QObject*, double value) {
        if (OnProgressPositionChanged) OnProgressPositionChanged(this, value);
    };
    bar->OnChange = [this](QObject*) {
        if (OnProgressChange) OnProgressChange(this);
    };
    bar->SetAppearance(FProgressBar.get());
    // Comes after SetAppearance, which sets the bar's visibility from the description. In layered
    // mode DrawContent paints the bar into the image instead.
    if (layered) bar->hide();
    std::uint8_t opacity = 255;
    // The low opacity is set before show(), otherwise a fading window would flash up in full
    // first.
    if (DisplayStyle == dsFadeInOut) opacity = kFadeStart;
    FSplashWindow->SetOpacity(opacity);
    if (layered) FSplashWindow->MakeLayered();
    FSplashWindow->show();
    // Set before the first refresh, since Refresh does nothing while this is false.
    FShowing = true;
    SetWindowRegion();
    FSplashWindow->Refresh();
    // Lets the window appear before anything else runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A handler run by processEvents may have called Hide, which deletes the window.
    if (FSplashWindow == nullptr) return;
    if (DisplayStyle == dsFadeInOut) {
        if (layered) FadeWindow(kFadeStep, kFadeWait, 255);
        else {
            // The plain window rises in steps of 5, the last one shortened to stop at MaxOpacity.
            // With a maximum of 255 this takes 50 steps and about a quarter of a second. The
            // layered fade above runs to 255 instead.
            int step = kFadeStart;
            while (FSplashWindow->Opacity() < MaxOpacity) {
                step = std::min<int>(MaxOpacity - FSplashWindow->Opacity(), step);
                FSplashWindow->SetOpacity(static_cast<std::uint8_t>(FSplashWindow->Opacity() + step));
                Sleep(kFadeWait);
            }
        }
    }
    // Started after the fade, so the timeout counts from the moment the window is fully visible.
    FCloseTimer.setInterval(TimeOut);
    if (CloseOnTimeout) FCloseTimer.start();
}

// Cuts the window to rounded corners with a mask. For the one-sided types, a plain rectangle is
// laid over part of the rounded one to square the corners that should stay sharp. Without
// rounding, the window keeps its rectangular shape.
void TGpSmoothSplashScreen::SetWindowRegion() {
    if (FSplashWindow == nullptr || FFill->Rounding() <= 0 || FFill->RoundingType() == rtNone) return;
    const int w = 2 * FFill->Rounding();
    const QRect r = FSplashWindow->rect();
    const int l = r.left();
    const int t = r.top();
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the outer edge.
    const int right = r.right() + 1;
    const int b = r.bottom() + 1;
    QPainterPath path;
    // The two shapes overlap. Under the default odd-even rule the overlap would count as outside
    // and become a hole.
    path.setFillRule(Qt::WindingFill);
    auto rounded = [&](int x1, int y1, int x2, int y2) { path.addRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), w / 2.0, w / 2.0); };
    auto plain = [&](int x1, int y1, int x2, int y2) { path.addRect(QRectF(x1, y1, x2 - x1, y2 - y1)); };
    switch (FFill->RoundingType()) {
    // For rtTop the plain part starts one corner diameter below the top: with a rounding of 8 it
    // covers everything from 16 down, including both lower corners.
    case rtTop: rounded(l, t, right + 1, b); plain(l, t + w, right, b); break;
    case rtBottom: rounded(l, t, right + 1, b); plain(l, t, right, b - w); break;
    case rtBoth: rounded(0, 0, right - l, b - t); break;
    case rtLeft: rounded(l, t, right, b + 1); plain(l + w, t, right, b); break;
    case rtRight: rounded(l, t, right, b + 1); plain(l, t, right - w, b); break;
    case rtNone: return;
    }
    FSplashWindow->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Closes the window in a fixed order: stop the timer, fade, mark as hidden, give the form its
// handler back, delete the window, then report. A call while nothing is shown does nothing and
// does not raise OnClose.
void TGpSmoothSplashScreen::Hide() {
    if (!FShowing) return;
    FCloseTimer.stop();
    if (DisplayStyle == dsFadeInOut && FSplashWindow != nullptr && FSplashWindow->isVisible())
        FadeWindow(kFadeStep, FSplashWindow->Layered() ? kFadeWait : 3 * kFadeWait, kFadeOutEnd);
    FShowing = false;
    GiveBackShow();
    if (FSplashWindow != nullptr) {
        // The member is emptied before the deletion, so code reached from here finds no window
        // instead of one half destroyed.
        TSplashScreenWindow* window = FSplashWindow;
        FSplashWindow = nullptr;
        window->DetachFromSplash();
        window->hide();
        delete window;
    }
    // Comes last, when all state is settled, so the handler may show the splash again.
    if (OnClose) OnClose(this);
}

// Raises the opacity to max, doing nothing if the window is absent, hidden or already there. The
// pause is three times wait for both kinds of window, whereas FadeOut triples it for the plain one
// alone.
void TGpSmoothSplashScreen::FadeIn(int step, int wait, int max) {
    if (FSplashWindow == nullptr || !FSplashWindow->isVisible() || FSplashWindow->Opacity() >= max) return;
    FadeWindow(step, 3 * wait, max);
}

void TGpSmoothSplashScreen::FadeOut(int step, int wait, int min) {
    if (FSplashWindow == nullptr || !FSplashWindow->isVisible() || FSplashWindow->Opacity() <= min) return;
    FadeWindow(step, FSplashWindow->Layered() ? wait : 3 * wait, min);
}

// Steps the opacity toward target, the last step cut short to land on it.
void TGpSmoothSplashScreen::FadeWindow(int step, int pause, int target) {
    step = std::max(step, 1);
    target = std::clamp(target, 0, 255);
    while (FSplashWindow->Opacity() != target) {
        const int current = FSplashWindow->Opacity();
        // Computed as an int so that passing the target shows before the cast to a byte could
        // wrap: from 245 with step 20 the next value is 265, and the opacity is set to 255.
        const int next = current < target ? current + step : current - step;
        if ((current < target && next >= target) || (current > target && next <= target)) {
            FSplashWindow->SetOpacity(static_cast<std::uint8_t>(target));
            break;
        }
        FSplashWindow->SetOpacity(static_cast<std::uint8_t>(next));
        Sleep(pause);
    }
}

void TGpSmoothSplashScreen::Refresh() {
    if (FShowing && FSplashWindow != nullptr) FSplashWindow->Refresh();
}

// Calls may be nested, and the one that brings the count to 0 repaints. The count does not go
// below 0, so a surplus call just refreshes.
void TGpSmoothSplashScreen::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) Refresh();
}

// Schedules a paint for the event loop instead of painting now. In a layered window such a paint
// shows the image as last drawn; Refresh is what draws it anew.
void TGpSmoothSplashScreen::InvalidateWindow() {
    if (FSplashWindow != nullptr && FShowing) FSplashWindow->update();
}

void TGpSmoothSplashScreen::MainFormShowHook(QObject* sender) {
    // Copied before Hide, because giving the handler back to the form empties FOldMainFormShow.
    TShowHandler own = FOldMainFormShow;
    Hide();
    // The form's own handler runs after the splash is gone, so it still gets the show event that
    // the hook intercepted.
    if (own) own(sender);
    if (FocusParentForm && FMainForm != nullptr) FFocusTimer.start();
}

void TGpSmoothSplashScreen::CloseTimerTick() {
    // Hide clears FShowing, so the earlier state is remembered to decide about the focus.
    const bool wasShowing = FShowing;
    Hide();
    if (FocusParentForm && FMainForm != nullptr && wasShowing) FFocusTimer.start();
}

// The focus moves after a short delay. A second call within that time replaces the form and starts
// the delay again.
void TGpSmoothSplashScreen::SetFocusToForm(QWidget* form) {
    FNewFocusForm = form;
    FFocusFormTimer.start();
}

// Brings the form forward and gives it the focus directly.
void TGpSmoothSplashScreen::FocusForm(QWidget* form) {
    if (form == nullptr) return;
    form->raise();
    form->activateWindow();
    form->setFocus(Qt::OtherFocusReason);
}

// Carries the description over to the bar of a shown window. The position is first clamped to the
// bar's old range; SetAppearance at the end applies it again after the new bounds, so 150 in a
// range just widened to 200 arrives in full. With the progress animation off, several of these
// calls report a position, so one change can raise OnProgressPositionChanged repeatedly.
void TGpSmoothSplashScreen::SyncProgressBar() {
    if (!FShowing || FSplashWindow == nullptr || FSplashWindow->ProgressBar() == nullptr) return;
    TGpSplashProgressBar* bar = FSplashWindow->ProgressBar();
    const TGDIPSplashProgress& d = *FProgressBar;
    bar->SetPosition(d.Position());
    bar->SetGlowAnimation(d.GlowAnimation());
    bar->SetStep(d.Step());
    bar->SetProgressAnimation(d.ProgressAnimation());
    bar->SetMaximum(d.Maximum());
    bar->SetMinimum(d.Minimum());
    bar->setGeometry(d.Left(), d.Top(), d.Width(), d.Height());
    bar->SetAppearance(&d);
    if (FSplashWindow->Layered()) {
        // SetAppearance may have made the widget visible again, but in a layered window the bar
        // belongs in the image, which is then redrawn.
        bar->hide();
        Refresh();
    }
}

void TGpSmoothSplashScreen::SetComponentStyle(TStylePreset style) {
    struct TColors {
        TColor Color, ColorTo, Mirror, MirrorTo, Border;
        bool MirrorVertical;
    };
    constexpr TColor btnFace = 0xFF00000F;
    // Indexed by the preset's value, with an empty row in the place of tsCustom, so the order of
    // the rows must follow the enumeration.
    static const TColors kStyles[] = {
        {0xFDEADA, 0xE4AE88, clNone, clNone, 0xDFD2C5, false}, {0xF7F3F3, 0xE6D8D8, clNone, clNone, 0x927476, false},
        {0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x6B7760, false}, {0xFFFFFF, 0xC9D1D5, clNone, clNone, 0x808080, false},
        {0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFF2E7, 0xE3B28D, true}, {0xCFC6C1, 0xC5BBB4, 0xC5BBB4, 0xECECE5, 0x000000, true},
        {btnFace, btnFace, clNone, clNone, 0x000000, false},   {0xFFFFFF, 0xD9E9EC, clNone, clNone, 0x828F92, false},
        {},                                                    {0xF6F1EE, 0xE7DCD5, 0xE7DCD5, 0xF4F4EE, 0x74706F, true},
        {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDDE99, false}, {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D, false},
        {btnFace, btnFace, clNone, clNone, 0x808080, false},   {0xFDF6EF, 0xF0DAC7, clNone, clNone, 0xC7B29F, false},
        {0xFFFFFF, 0xEDE5E0, clNone, clNone, 0xD2CDC8, false}, {0xBFBFBF, 0x919191, clNone, clNone, 0x6D6D6D, false},
    };
    // Applies to every call, including tsCustom and values outside the table, which leave the
    // colours as they are.
    FFill->SetGradientType(gtVertical);
    if (style == tsCustom || style < 0 || style > tsOffice2010Black) return;
    const TColors& c = kStyles[style];
    FFill->SetColor(c.Color);
    FFill->SetColorTo(c.ColorTo);
    FFill->SetColorMirror(c.Mirror);
    FFill->SetColorMirrorTo(c.MirrorTo);
    FFill->SetBorderColor(c.Border);
    // The other presets leave the mirror's gradient direction at whatever it was before.
    if (c.MirrorVertical) FFill->SetGradientMirrorType(gtVertical);
}

// ---- Painting ----

TRect TGpSmoothSplashScreen::ContentArea(QSize size) const {
    TRect area{0, 0, size.width() - 1, size.height() - 1};
    if (FFill->BorderColor() != clNone) {
        const int h = (FFill->BorderWidth() + 1) / 2;
        area = area.Inflated(-h, -h);
    }
    return area;
}

// The order of the calls is the stacking order: each layer covers the ones before it, so items lie
// over the top layer items.
void TGpSmoothSplashScreen::DrawContent(TGPGraphics& g, QSize size, bool layered, TSplashScreenWindow* window) {
    DrawSplashBackground(g, size);
    DrawProgramInfo(g, size);
    DrawListItems(g);
    DrawTopLayerItems(g, size);
    DrawItems(g);
    // A plain window's bar is a child widget that paints itself. In layered mode that widget is
    // hidden, so the description's flag is asked instead; the widget still supplies place, range
    // and current position. Draw leaves out the glow, which belongs to the widget's own painting.
    if (layered && FProgressBar->Visible() && window != nullptr && window->ProgressBar() != nullptr) {
        const TGpSplashProgressBar* bar = window->ProgressBar();
        bar->Appearance()->Draw(g, Bounds(bar->x(), bar->y(), bar->width(), bar->height()), bar->Minimum(),
                                bar->Maximum(), bar->Position());
    }
}

void TGpSmoothSplashScreen::DrawSplashBackground(TGPGraphics& g, QSize size) {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    FFill->Fill(&g, TGPRectF{0, 0, static_cast<float>(size.width() - 1), static_cast<float>(size.height() - 1)});
}

void TGpSmoothSplashScreen::DrawProgramInfo(TGPGraphics& g, QSize size) {
    const TRect content = ContentArea(size);
    const int shadow = FFill->ShadowColor() != clNone ? FFill->ShadowOffset() : 0;
    TRect area{content.Left, content.Top, content.Width() - shadow, content.Height() - shadow};
    // Half the corner radius comes off each side, which moves the headings away from rounded
    // corners.
    const int inset = FFill->Rounding() / 2;
    area = area.Inflated(-inset, -inset);
    area.Right -= 5;

    TSplashHeadingText& name = FBasicProgramInfo->ProgramName();
    TSplashHeadingText& version = FBasicProgramInfo->ProgramVersion();
    THeadingSizes sizes;
    // The headings are handled in two passes, because the layout needs the sizes of all three
    // texts. This pass fills in the sizes, LayoutHeadings turns them into positions, and the calls
    // after it draw.
    DrawGradientText(&g, name.Text(), 0, 0, sizes.wN, sizes.hN, name.Style(TextRendering), true, name.Font());
    DrawGradientText(&g, version.Text(), 0, 0, sizes.wV, sizes.hV, version.Style(TextRendering), true, version.Font());
    const QString& copy = FBasicProgramInfo->CopyRight;
    const QSize copySize = CopyRightExtent(*FBasicProgramInfo);
    sizes.wC = copySize.width();
    sizes.hC = copySize.height();
    const THeadingLayout at = LayoutHeadings(*FBasicProgramInfo, area, sizes);
    // Receive the sizes that the drawing pass reports again; they are not needed any more.
    int w = 0;
    int h = 0;
    DrawGradientText(&g, name.Text(), at.NameX, at.NameY, w, h, name.Style(TextRendering), false, name.Font());
    DrawGradientText(&g, version.Text(), at.VersionX, at.VersionY, w, h, version.Style(TextRendering), false,
                     version.Font());
    TGradientTextStyle copyStyle;
    copyStyle.Rendering = TextRendering;
    copyStyle.StartColor = FBasicProgramInfo->CopyRightFont().Color();
    copyStyle.GradientType = gtSolid;
    DrawGradientText(&g, copy, at.CopyX, at.CopyY, w, h, copyStyle, false, FBasicProgramInfo->CopyRightFont());
}

// Measuring and drawing both take their options from here, so line gap, wrapping and images match
// and the measured size holds for the drawn text.
THtmlTextOptions TGpSmoothSplashScreen::HtmlOptions(const TRect& bounds, bool measureOnly, TColor urlColor,
                                                    TColor shadowColor, int shadowOffset) const {
    THtmlTextOptions options;
    options.Bounds = bounds;
    options.Images = Images;
    options.Pictures = PictureContainer.data();
    options.MeasureOnly = measureOnly;
    options.LineGap = 2;
    options.IconScale = 1.0;
    options.Wrap = true;
    options.LinkColor = urlColor;
    options.ShadowColor = shadowColor;
    options.ShadowShift = shadowOffset;
    return options;
}

void TGpSmoothSplashScreen::DrawListItems(TGPGraphics& g) {
    const TSplashListItemsSettings& s = FListItemsSettings;
    const int width = s.Rect.Width;
    const int height = s.Rect.Height;
    // The callback gives the layout the height of an entry when wrapped to the list's width. The
    // result is the index of the first entry to draw; a negative one means there is nothing to
    // draw.
    const int first = LayoutListItems(*FListItems, s, [&](const TSplashListItem& item) {
        THtmlTextResult measured;
        DrawHtmlText(g, s.HTMLFont, item.HTMLText,
                     HtmlOptions(Rect(0, 0, width, height), true, s.HTMLURLColor, s.HTMLShadowColor,
                                 s.HTMLShadowOffset),
                     measured);
        return measured.LaidOutHeight;
    });
    if (first < 0) return;
    g.SetTextRenderingHint(static_cast<TextRenderingHint>(TextRendering == tAntiAlias          ? TextRenderingHintAntiAlias
                                                          : TextRendering == tAntiAliasGridFit ? TextRenderingHintAntiAliasGridFit
                                                                                               : TextRenderingHintClearTypeGridFit));
    for (int i = first; i < FListItems->Count(); ++i) {
        const TSplashListItem* item = FListItems->Items(i);
        if (item->HTMLText.isEmpty()) continue;
        const TRect r = item->DisplayRect;
        THtmlTextResult drawn;
        // Takes the entry's place from DisplayRect but the full size of the list as its box, so
        // the text wraps at the same width as when it was measured.
        DrawHtmlText(g, s.HTMLFont, item->HTMLText,
                     HtmlOptions(Rect(r.Left, r.Top, r.Left + width, r.Top + height), false, s.HTMLURLColor,
                                 s.HTMLShadowColor, s.HTMLShadowOffset),
                     drawn);
    }
}

// Each visible item gets its fill, then its text. The text is measured inside the item's rectangle
// first, since its aligned position depends on its size.
void TGpSmoothSplashScreen::DrawTopLayerItems(TGPGraphics& g, QSize size) {
    const TRect content = ContentArea(size);
    const TGPRectF area{static_cast<float>(content.Left), static_cast<float>(content.Top),
                        static_cast<float>(content.Width()), static_cast<float>(content.Height())};
    for (int i = 0; i < FTopLayerItems->Count(); ++i) {
        TGpSplashTopLayerItem* item = FTopLayerItems->Items(i);
        if (!item->Visible) continue;
        TGDIPFill* fill = item->Fill();
        if (fill->Rounding() > 0 && fill->RoundingType() != rtNone) g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPRectF r = TopLayerItemRect(*item, area);
        // Without a border the rectangle is made one unit taller, and the text below is placed in
        // this enlarged rectangle.
        if (fill->BorderColor() == clNone || fill->BorderWidth() == 0) r.Height += 1;
        fill->Fill(&g, r);
        const TGpSplashHTMLText& html = item->HTMLText;
        if (html.Text.isEmpty()) continue;
        THtmlTextResult measured;
        DrawHtmlText(g, html.Font, html.Text,
                     HtmlOptions(Rect(0, 0, Round(r.Width), Round(r.Height)), true, html.URLColor, html.ShadowColor,
                                 html.ShadowOffset),
                     measured);
        int x = html.Left;
        int y = html.Top;
        // For the named locations the offset is worked out in a box starting at 0,0 and then moved
        // to the item's place. With cpCustom, Left and Top are used unchanged, so they count from
        // the window's corner and not from the item's.
        if (html.Location != cpCustom) {
            ItemOffsetForLocation(x, y, TGPRectF{0, 0, r.Width, r.Height}, html.Location, measured.LaidOutHeight,
                                  measured.LaidOutWidth);
            x += Round(r.X);
            y += Round(r.Y);
        }
        THtmlTextResult drawn;
        DrawHtmlText(g, html.Font, html.Text,
                     HtmlOptions(Rect(x, y, x + measured.LaidOutWidth, y + measured.LaidOutHeight), false,
                                 html.URLColor, html.ShadowColor, html.ShadowOffset),
                     drawn);
    }
}

void TGpSmoothSplashScreen::DrawItems(TGPGraphics& g) {
    for (int i = 0; i < FItems->Count(); ++i) {
        const TSplashItem* item = FItems->Items(i);
        if (!item->Visible) continue;
        int x = item->PosX;
        // The item's own picture takes precedence over the image list, and a negative ImageIndex
        // means no image. Either one moves the text right by its width plus PictureGap: at PosX 10
        // with a picture 32 wide, the text starts at 42 plus the gap. Without a picture it starts
        // at PosX itself.
        if (!item->Picture()->Empty()) {
            DrawKeyedPicture(g, item->PosX, item->PosY, *item->Picture());
            x += item->Picture()->Width() + PictureGap;
        } else if (Images != nullptr && item->ImageIndex >= 0) {
            Images->Draw(g.Painter(), item->PosX, item->PosY, item->ImageIndex);
            x += Images->Width() + PictureGap;
        }
        if (item->Text.isEmpty()) continue;
        TGradientTextStyle style;
        style.Rendering = TextRendering;
        style.StartColor = item->Font.Color();
        style.GradientType = gtSolid;
        int w = 0;
        int h = 0;
        // The text shares its top edge with the picture; it is not centred against it.
        DrawGradientText(&g, item->Text, x, item->PosY, w, h, style, false, item->Font);
    }
}

}  // namespace qv8::gdiplus
