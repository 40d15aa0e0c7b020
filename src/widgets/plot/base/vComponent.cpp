#include "widgets/plot/base/vComponent.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Metafile.h"
#include "platform/TextFile.h"
#include "widgets/plot/base/vGeneral.h"
#include "widgets/plot/base/vImageExport.h"
#include "widgets/plot/base/vPropertiesText.h"
#include "widgets/plot/base/vThemes.h"
#include "widgets/plot/opc/vOPCItems.h"

namespace qv8::plot {

// ---- TvUpdateObject ----

TvUpdateObject::TvUpdateObject() : QObject(QCoreApplication::instance()) {
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TvUpdateObject::Tick);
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
    if (FComponents.empty()) FTimer.stop();
}

void TvUpdateObject::ScheduleAt(double due) {
    const double wait = std::max(0.0, std::ceil(due - MonotonicMilliseconds()));
    const int milliseconds = static_cast<int>(std::min(wait, 1000.0));
    if (FTimer.isActive() && FTimer.remainingTime() <= milliseconds) return;
    FTimer.start(milliseconds);
}

void TvUpdateObject::Tick() {
    const std::vector<TvComponent*> components = FComponents;
    for (TvComponent* component : components) {
        if (std::find(FComponents.begin(), FComponents.end(), component) == FComponents.end()) continue;
        if (component->UpdateActive() || !component->NeedsRepaint()) continue;
        const int rate = component->UpdateFrameRate();
        const double due = component->LastUpdate() + (rate > 0 ? 1000.0 / rate : 0.0);
        if (MonotonicMilliseconds() >= due)
            component->RepaintNow();
        else
            ScheduleAt(due);
    }
}

// ---- TvComponent ----

TvComponent::TvComponent(QWidget* parent) : TPublishedWidget(parent), FLastUpdate(MonotonicMilliseconds()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    FErrorFont.SetColor(clRed);
    FErrorFont.SetStyle(TFontStyle::fsBold);
    TvUpdateObject::Instance().Register(this);
}

TvComponent::~TvComponent() { TvUpdateObject::Instance().Unregister(this); }

void TvComponent::SetAutoFrameRate(bool value) {
    if (FAutoFrameRate == value) return;
    FAutoFrameRate = value;
    if (value)
        InvalidateBackGround();
    else
        EndUpdate();
}

void TvComponent::SetUpdateFrameRate(int value) {
    if (FUpdateFrameRate == value) return;
    FUpdateFrameRate = value;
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
    FNeedsRepaint = false;
    FLastUpdate = MonotonicMilliseconds();
    InvalidateWindow();
}

bool TvComponent::FrameIntervalPassed() const {
    return MonotonicMilliseconds() >= FLastUpdate + 1000.0 / FUpdateFrameRate;
}

void TvComponent::RepaintThrottled() {
    if (FAutoFrameRate && FUpdateFrameRate != 0 && !FrameIntervalPassed()) {
        TvUpdateObject::Instance().ScheduleAt(FLastUpdate + 1000.0 / FUpdateFrameRate);
        return;
    }
    RepaintNow();
}

void TvComponent::InvalidateChange() {
    if (FUpdateActive) {
        FNeedsRepaint = true;
    } else if (FAutoFrameRate) {
        FNeedsRepaint = true;
        RepaintThrottled();
    } else {
        RepaintNow();
    }
}

void TvComponent::InvalidateBackGround() {
    FBackGroundChanged = true;
    InvalidateChange();
}

void TvComponent::InvalidateKind(int kind) {
    if (kind == 0) InvalidateChange();
    if (kind == 1) InvalidateBackGround();
}

void TvComponent::RepaintAll() { InvalidateBackGround(); }

void TvComponent::BeginUpdate() { FUpdateActive = true; }

void TvComponent::EndUpdate() {
    FUpdateActive = false;
    if (FNeedsRepaint) RepaintThrottled();
}

// ---- Painting ----

void TvComponent::Paint(QPainter& window) {
    Lock();
    try {
        TBitmap page(width(), height());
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
        if (FOnPaint) FOnPaint(this, canvas);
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
    if (!FBackGroundBitmap) FBackGroundBitmap = std::make_unique<TBitmap>(width(), height());
    return *FBackGroundBitmap;
}

void TvComponent::PaintBackGround(TCanvas& canvas, TColor color) {
    FBackGroundChanged = false;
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

void TvComponent::SavePropertiesToFile(const QString& fileName) { SaveComponentProperties(*this, fileName); }

void TvComponent::LoadPropertiesFromFile(const QString& fileName) { LoadComponentProperties(*this, fileName); }

bool TvComponent::OPCOutputData(const QString&, const QVariant&) { return false; }

bool TvComponent::RequestEdit(const QString& propName) {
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

void TvComponent::AsUser(const std::function<void()>& handler) {
    FUserGenerated = true;
    try {
        handler();
    } catch (const Exception&) {
    }
    FUserGenerated = false;
}

void TvComponent::keyPressEvent(QKeyEvent* event) {
    AsUser([&] {
        int key = FireKeyEvent(FOnKeyDown, this, *event);
        const TShiftState shift = ShiftStateFrom(event->modifiers());
        int result = 0;
        vWantSpecialKey(key, result);
        if (key != 0) vKeyDown(key, shift);
        QChar character = event->text().isEmpty() ? QChar() : event->text().at(0);
        if (!character.isNull()) vKeyPress(character);
    });
}

void TvComponent::keyReleaseEvent(QKeyEvent* event) {
    if (IsHeldKeyRelease(*event)) return;
    AsUser([&] {
        int key = FireKeyEvent(FOnKeyUp, this, *event);
        if (key != 0) vKeyUp(key, ShiftStateFrom(event->modifiers()));
    });
}

void TvComponent::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TMouseButton button = MouseButtonOf(event->button());
    const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
    FPressedInside = button == TMouseButton::mbLeft;
    AsUser([&] { vMouseDown(button, shift, at.x(), at.y()); });
    AsUser([&] {
        if (FOnMouseDown) FOnMouseDown(this, button, shift, at.x(), at.y());
    });
}

void TvComponent::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TMouseButton button = MouseButtonOf(event->button());
    const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
    AsUser([&] { vMouseUp(button, shift, at.x(), at.y()); });
    AsUser([&] {
        if (FOnMouseUp) FOnMouseUp(this, button, shift, at.x(), at.y());
        const bool click = FPressedInside && button == TMouseButton::mbLeft && rect().contains(at);
        FPressedInside = false;
        if (click && FOnClick) FOnClick(this);
    });
}

void TvComponent::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
    AsUser([&] { vMouseMove(shift, at.x(), at.y()); });
    AsUser([&] {
        if (FOnMouseMove) FOnMouseMove(this, shift, at.x(), at.y());
    });
}

void TvComponent::mouseDoubleClickEvent(QMouseEvent* event) {
    AsUser([&] { vDoubleClick(); });
    AsUser([&] {
        if (FOnDblClick) FOnDblClick(this);
    });
    // The press of the second click still reaches the mouse-down hook.
    mousePressEvent(event);
}

void TvComponent::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    AsUser([&] {
        handled = vMouseWheel(event->angleDelta().y(), ShiftStateFrom(event->modifiers(), event->buttons()),
                              event->position().toPoint());
    });
    event->setAccepted(handled);
}

void TvComponent::focusInEvent(QFocusEvent* event) {
    AsUser([&] { vDoSetFocus(); });
    if (FOnEnter) FOnEnter(this);
    TPublishedWidget::focusInEvent(event);
}

void TvComponent::focusOutEvent(QFocusEvent* event) {
    AsUser([&] { vDoKillFocus(); });
    if (FOnExit) FOnExit(this);
    TPublishedWidget::focusOutEvent(event);
}

void TvComponent::changeEvent(QEvent* event) {
    TPublishedWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange: InvalidateBackGround(); break;
        default: break;
    }
}

// ---- TvWinComponent ----

TvWinComponent::TvWinComponent(QWidget* parent)
    : TvComponent(parent),
      FOPCItemManager(std::make_unique<TvOPCItemManager>(this)),
      FThemes(std::make_unique<TvThemes>()) {
    connect(&FTimer, &QTimer::timeout, this, &TvWinComponent::OnTimer);
}

TvWinComponent::~TvWinComponent() {
    FDestroying = true;
    FTimer.stop();
    FOPCItemManager.reset();
}

void TvWinComponent::Lock() {
    if (!FDestroying) FDataCriticalSection.lock();
}

void TvWinComponent::Unlock() {
    if (!FDestroying) FDataCriticalSection.unlock();
}

void TvWinComponent::TimerStart(int firstInterval, int interval) {
    if (FTimer.isActive()) return;
    FTimerInterval = interval;
    if (firstInterval != 0) {
        FTimerFirstMessage = true;
        FTimer.start(firstInterval);
    } else if (interval != 0) {
        FTimer.start(interval);
    }
}

void TvWinComponent::TimerStop() { FTimer.stop(); }

void TvWinComponent::OnTimer() {
    if (FTimerFirstMessage) {
        FTimerFirstMessage = false;
        FTimer.start(FTimerInterval);
    }
    FireInternalTimer();
}

void TvWinComponent::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    if (value) {
        if (!FTransparentBitmap) FTransparentBitmap = std::make_unique<TBitmap>(width(), height());
        RequestTransparentCapture();
    } else {
        FTransparentBitmap.reset();
    }
    InvalidateBackGround();
}

void TvWinComponent::RequestTransparentCapture() {
    if (!FTransparent || FNeedsTransparentCapture) return;
    FNeedsTransparentCapture = true;
    InvalidateBackGround();
}

void TvWinComponent::RepaintAll() {
    TvComponent::RepaintAll();
    RequestTransparentCapture();
}

void TvWinComponent::SetBounds(int left, int top, int width, int height) {
    if (left == x() && top == y() && width == this->width() && height == this->height()) return;
    TvComponent::SetBounds(left, top, width, height);
}

void TvWinComponent::resizeEvent(QResizeEvent* event) {
    TvComponent::resizeEvent(event);
    SizeChanged();
}

void TvWinComponent::moveEvent(QMoveEvent* event) {
    TvComponent::moveEvent(event);
    RequestTransparentCapture();
}

void TvWinComponent::SizeChanged() {
    if (width() > 0 && height() > 0) {
        if (FTransparentBitmap) FTransparentBitmap->SetSize(width(), height());
        BackGroundBitmap().SetSize(width(), height());
    }
    RequestTransparentCapture();
    InvalidateBackGround();
}

void TvWinComponent::PaintBackGround(TCanvas& canvas, TColor color) {
    if (FPaintDCTransparent) return;
    if (!FTransparent) {
        TvComponent::PaintBackGround(canvas, color);
        return;
    }
    if (!FTransparentBitmap) FTransparentBitmap = std::make_unique<TBitmap>(width(), height());
    if (FNeedsTransparentCapture) CaptureTransparentBackGround();
    canvas.Draw(0, 0, *FTransparentBitmap);
}

void TvWinComponent::CaptureTransparentBackGround() {
    if (!FNeedsTransparentCapture) return;
    QWidget* parent = parentWidget();
    TCanvas& capture = FTransparentBitmap->Canvas();
    if (!parent || !isVisible()) {
        // What lies behind cannot be seen yet: the colour stands in until a
        // later paint succeeds.
        capture.Brush().SetStyle(TBrushStyle::bsSolid);
        capture.Brush().SetColor(BackGroundColor());
        capture.FillRect({0, 0, width(), height()});
        return;
    }
    QImage behind(width(), height(), QImage::Format_RGB32);
    behind.fill(ToQColor(BackGroundColor()));
    parent->render(&behind, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    capture.Painter().drawImage(0, 0, behind);
    FNeedsTransparentCapture = false;
}

bool TvWinComponent::OPCOutputData(const QString& propertyName, const QVariant& value) {
    return FOPCItemManager->OutgoingData(propertyName, value);
}

void TvWinComponent::SaveImageToJPEG(const QString& fileName, int compression, bool progressive) {
    CheckJPEGCompression(compression);
    SaveFileBytes(fileName, EncodeJPEG(PaintedImage(), compression, progressive));
}

void TvWinComponent::SaveImageToPNG(const QString& fileName, int compression) {
    CheckPNGCompression(compression);
    SaveFileBytes(fileName, EncodePNG(PaintedImage(), compression));
}

QByteArray TvWinComponent::GetBytesJPEG(int compression, bool progressive) {
    const std::lock_guard lock(FDataCriticalSection);
    CheckJPEGCompression(compression);
    return EncodeJPEG(PaintedImage(), compression, progressive, TvJPEGPerformance::BestSpeed);
}

QByteArray TvWinComponent::GetBytesPNG(int compression) {
    const std::lock_guard lock(FDataCriticalSection);
    CheckPNGCompression(compression);
    return EncodePNG(PaintedImage(), compression);
}

QByteArray TvWinComponent::CreateJPEGImage(int compression, bool progressive) {
    CheckJPEGCompression(compression);
    return EncodeJPEG(PaintedImage(), compression, progressive);
}

void TvWinComponent::LoadThemes() { FThemes->LoadThemes(TPublishedObject(this).ClassName()); }

void TvWinComponent::ApplyScheme(int categoryIndex, int schemeIndex) {
    FThemes->ApplyScheme(this, categoryIndex, schemeIndex);
}

int TvWinComponent::OPCAddItem() { return FOPCItemManager->Add(); }
int TvWinComponent::OPCItemCount() const { return FOPCItemManager->Count(); }
void TvWinComponent::OPCRemoveAllItems() { FOPCItemManager->Clear(); }
void TvWinComponent::OPCDeleteItem(int index) { FOPCItemManager->Delete(index); }
void TvWinComponent::OPCItemActivate(int index) { FOPCItemManager->Item(index)->Activate(); }
void TvWinComponent::OPCItemDeactivate(int index) { FOPCItemManager->Item(index)->Deactivate(); }
void TvWinComponent::OPCItemUpdateResume(int index) { FOPCItemManager->Item(index)->UpdateResume(); }
void TvWinComponent::OPCItemUpdateSuspend(int index) { FOPCItemManager->Item(index)->UpdateSuspend(); }
void TvWinComponent::OPCItemLoaded(int index) { FOPCItemManager->Item(index)->Loaded(); }
void TvWinComponent::SetOPCItemData(int index, const QVariant& value) { FOPCItemManager->Item(index)->SetData(value); }
void TvWinComponent::SetOPCItemComputerName(int index, const QString& value) {
    FOPCItemManager->Item(index)->SetComputerName(value);
}
void TvWinComponent::SetOPCItemServerName(int index, const QString& value) {
    FOPCItemManager->Item(index)->SetServerName(value);
}
void TvWinComponent::SetOPCItemItemName(int index, const QString& value) {
    FOPCItemManager->Item(index)->SetItemName(value);
}
void TvWinComponent::SetOPCItemPropertyName(int index, const QString& value) {
    FOPCItemManager->Item(index)->SetPropertyName(value);
}
void TvWinComponent::SetOPCItemAutoConnect(int index, bool value) {
    FOPCItemManager->Item(index)->SetAutoConnect(value);
}
void TvWinComponent::SetOPCItemUpdateRate(int index, int value) { FOPCItemManager->Item(index)->SetUpdateRate(value); }
QString TvWinComponent::GetOPCItemComputerName(int index) const { return FOPCItemManager->Item(index)->ComputerName(); }
QString TvWinComponent::GetOPCItemServerName(int index) const { return FOPCItemManager->Item(index)->ServerName(); }
QString TvWinComponent::GetOPCItemItemName(int index) const { return FOPCItemManager->Item(index)->ItemName(); }
QString TvWinComponent::GetOPCItemPropertyName(int index) const { return FOPCItemManager->Item(index)->PropertyName(); }
bool TvWinComponent::GetOPCItemAutoConnect(int index) const { return FOPCItemManager->Item(index)->AutoConnect(); }
int TvWinComponent::GetOPCItemUpdateRate(int index) const { return FOPCItemManager->Item(index)->UpdateRate(); }
QVariant TvWinComponent::GetOPCItemData(int index) const { return FOPCItemManager->Item(index)->Data(); }
int TvWinComponent::GetOPCItemQuality(int index) const { return FOPCItemManager->Item(index)->Quality(); }
TDateTime TvWinComponent::GetOPCItemTimeStamp(int index) const { return FOPCItemManager->Item(index)->TimeStamp(); }

bool TvWinComponent::OPCInputData(const QString&, const QVariant&) { return false; }

}  // namespace qv8::plot
