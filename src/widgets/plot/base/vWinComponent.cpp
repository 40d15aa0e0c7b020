/*
 * Gives a widget an interval timer, a see-through background, image export, and access to its
 * themes and OPC items. Transparency works in two stages: moves, size changes and full repaints
 * only mark the stored picture of the ancestors as stale, and the next background paint takes it
 * again and draws it. The timer can wait a different time before its first tick. Theme and item
 * calls are handed on to the two objects the component owns. Teardown sets a flag that turns
 * locking off before the timer and the item manager go.
 */
#include "qv8/widgets/plot/base/vComponent.h"

#include <QPainter>

#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/base/vImageExport.h"
#include "qv8/widgets/plot/base/vThemes.h"
#include "qv8/widgets/plot/opc/vOPCItems.h"

namespace qv8::plot {

// ---- TvWinComponent ----

TvWinComponent::TvWinComponent(QWidget* parent)
    : TvComponent(parent),
      FOPCItemManager(std::make_unique<TvOPCItemManager>(this)),
      FThemes(std::make_unique<TvThemes>()),
      FTimer(CreateIntervalTimer()) {
    FTimer->SetOnTimeout([this] { OnTimer(); });
}

// The item manager reads and writes its own data; the callbacks only wrap the general reader and
// writer in the stream types it takes. DoWriteToStream is asked once, when the property is
// defined, not when the write callback runs.
void TvWinComponent::DefineProperties(TFiler& filer) {
    filer.DefineProperty(
        QStringLiteral("OPCItems"),
        [this](TComponentReader& reader) {
            TvComponentStreamReader items(reader);
            FOPCItemManager->ReadFromStream(items);
        },
        [this](TComponentWriter& writer) {
            TvComponentStreamWriter items(writer);
            FOPCItemManager->WriteToStream(items);
        },
        FOPCItemManager->DoWriteToStream());
}

// The order matters. The flag comes first so that Lock and Unlock do nothing during teardown, then
// the timer stops so that no tick reaches a half-destroyed component. The manager, which was given
// a pointer to this component, is released while the component's other members still exist.
TvWinComponent::~TvWinComponent() {
    FDestroying = true;
    FTimer->Stop();
    FOPCItemManager.reset();
}

// Must be paired with Unlock. Both test the same flag, so calls made from within the destructor
// leave the mutex alone.
void TvWinComponent::Lock() {
    if (!FDestroying) FDataCriticalSection.lock();
}

void TvWinComponent::Unlock() {
    if (!FDestroying) FDataCriticalSection.unlock();
}

// Does nothing while the timer runs, so a new period needs TimerStop first. TimerStart(500, 100)
// ticks first after 500 and then every 100; TimerStart(0, 100) uses 100 from the beginning; two
// zeros start nothing.
void TvWinComponent::TimerStart(int firstInterval, int interval) {
    if (FTimer->IsActive()) return;
    FTimerInterval = interval;
    if (firstInterval != 0) {
        FTimerFirstMessage = true;
        FTimer->Start(firstInterval);
    } else if (interval != 0) {
        FTimer->Start(interval);
    }
}

void TvWinComponent::TimerStop() { FTimer->Stop(); }

void TvWinComponent::OnTimer() {
    // The switch to the regular interval comes before the tick is passed on, so a handler that
    // calls TimerStop has the last word. Restarting afterwards would undo its stop.
    if (FTimerFirstMessage) {
        FTimerFirstMessage = false;
        FTimer->Start(FTimerInterval);
    }
    FireInternalTimer();
}

void TvWinComponent::SetTransparent(bool value) {
    if (FTransparent == value) return;
    // Set before the capture is requested, since RequestTransparentCapture returns at once while
    // the component is opaque.
    FTransparent = value;
    if (value) {
        if (!FTransparentBitmap) FTransparentBitmap = std::make_unique<TBitmap>(width(), height());
        RequestTransparentCapture();
    } else {
        FTransparentBitmap.reset();
    }
    // Needed although the request also invalidates: that call is not made when transparency is
    // switched off, and does nothing when a capture is already pending.
    InvalidateBackGround();
}

// Only marks the picture as stale; PaintBackGround does the copying. Several requests before the
// next paint therefore cost one capture.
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
    // The parameters width and height hide the member functions of the same name, hence this->.
    if (left == x() && top == y() && width == this->width() && height == this->height()) return;
    TvComponent::SetBounds(left, top, width, height);
}

void TvWinComponent::resizeEvent(QResizeEvent* event) {
    TvComponent::resizeEvent(event);
    SizeChanged();
}

// A move changes what lies beneath the component even when its size stays the same, so the stored
// picture no longer fits.
void TvWinComponent::moveEvent(QMoveEvent* event) {
    TvComponent::moveEvent(event);
    RequestTransparentCapture();
}

void TvWinComponent::SizeChanged() {
    // With a zero width or height the bitmaps keep their last size; they are resized once both are
    // positive again.
    if (width() > 0 && height() > 0) {
        if (FTransparentBitmap) FTransparentBitmap->SetSize(width(), height());
        BackGroundBitmap().SetSize(width(), height());
    }
    RequestTransparentCapture();
    InvalidateBackGround();
}

// Three outcomes: nothing is drawn when FPaintDCTransparent is set, an opaque component leaves the
// work to the base class, and a transparent one draws the stored picture, refreshed first if it is
// stale.
void TvWinComponent::PaintBackGround(TCanvas& canvas, TColor color) {
    if (FPaintDCTransparent) return;
    if (!FTransparent) {
        TvComponent::PaintBackGround(canvas, color);
        return;
    }
    // The capture below draws into this bitmap without testing it, so it has to exist by now.
    if (!FTransparentBitmap) FTransparentBitmap = std::make_unique<TBitmap>(width(), height());
    if (FNeedsTransparentCapture) CaptureTransparentBackGround();
    canvas.Draw(0, 0, *FTransparentBitmap);
}

// What lies beneath: every ancestor from the window down paints its own
// part of the component's area, without its other children. The window
// and ancestors that fill their background paint it; the others (a row or
// panel that only holds widgets) paint nothing, so what the one below them
// drew (a page control's page) shows through.
void TvWinComponent::PaintAncestorsBehind(QImage& behind) const {
    QList<QWidget*> ancestors;
    // Prepending puts the outermost ancestor first, so inner ones paint over it. The walk ends at
    // the window, since a window's own parent is not what lies beneath it.
    for (QWidget* at = parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget()) ancestors.prepend(at);
    for (QWidget* ancestor : ancestors) {
        // The same area in each ancestor's own coordinates. A 100 by 50 component at (30, 20) in a
        // panel that sits at (10, 10) in the window gives (30, 20) for the panel and (40, 30) for
        // the window; both land at (0, 0) of the image.
        const QRect area(mapTo(ancestor, QPoint(0, 0)), size());
        const bool fills = ancestor->isWindow() || ancestor->autoFillBackground();
        // The flags leave out DrawChildren. With it, rendering an ancestor would also render this
        // component, which is in the middle of painting its own background.
        ancestor->render(&behind, QPoint(), QRegion(area),
                         fills ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
}

void TvWinComponent::CaptureTransparentBackGround() {
    if (!FNeedsTransparentCapture) return;
    QWidget* parent = parentWidget();
    TCanvas& capture = FTransparentBitmap->Canvas();
    // The parent is copied only when the four probe points near the corners
    // can be seen; otherwise the colour stands in until a later paint
    // succeeds.
    const QRegion visible = visibleRegion();
    // For a 100 by 50 component the points are (5, 5), (95, 5), (5, 45) and (95, 45).
    const bool seen = parent && visible.contains(QPoint(5, 5)) && visible.contains(QPoint(width() - 5, 5)) &&
                      visible.contains(QPoint(5, height() - 5)) && visible.contains(QPoint(width() - 5, height() - 5));
    if (!seen) {
        capture.Brush().SetStyle(TBrushStyle::bsSolid);
        capture.Brush().SetColor(BackGroundColor());
        capture.FillRect({0, 0, width(), height()});
        // FNeedsTransparentCapture stays set here, which is what makes the next background paint
        // try again.
        return;
    }
    QImage behind(width(), height(), QImage::Format_RGB32);
    // A new QImage has undefined contents, and an ancestor may paint nothing, so the colour fills
    // whatever they leave open.
    behind.fill(ToQColor(BackGroundColor()));
    PaintAncestorsBehind(behind);
    capture.Painter().drawImage(0, 0, behind);
    FNeedsTransparentCapture = false;
}

bool TvWinComponent::OPCOutputData(const QString& propertyName, const QVariant& value) {
    return FOPCItemManager->OutgoingData(propertyName, value);
}

// The image is checked, painted and encoded before SaveFileBytes is called, so an exception in
// those steps leaves an existing file as it was.
void TvWinComponent::SaveImageToJPEG(const QString& fileName, int compression, bool progressive) {
    CheckJPEGCompression(compression);
    SaveFileBytes(fileName, EncodeJPEG(PaintedImage(), compression, progressive));
}

void TvWinComponent::SaveImageToPNG(const QString& fileName, int compression) {
    CheckPNGCompression(compression);
    SaveFileBytes(fileName, EncodePNG(PaintedImage(), compression));
}

// Holds the data mutex while painting and encoding, and the guard releases it on an exception too.
// It locks the mutex directly, so unlike Lock it does not look at FDestroying. The encoder is
// asked for speed here.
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

// Same steps as GetBytesJPEG, but without taking the mutex and with the encoder's default
// performance setting.
QByteArray TvWinComponent::CreateJPEGImage(int compression, bool progressive) {
    CheckJPEGCompression(compression);
    return EncodeJPEG(PaintedImage(), compression, progressive);
}

// The class name selects the files: "Gauge" leads to Gauge.xml and GaugeUser.xml. Earlier themes
// are dropped even when neither exists.
void TvWinComponent::LoadThemes() { FThemes->LoadThemes(TPublishedObject(this).ClassName()); }

// Empties the table only; properties set by an applied scheme keep their values.
void TvWinComponent::ClearThemes() { FThemes->Clear(); }
// Category and scheme indexes are positions in the loaded table, so they have to be fetched again
// after LoadThemes or ClearThemes.
int TvWinComponent::GetThemeCategoryCount() const { return FThemes->CategoryCount(); }
QString TvWinComponent::GetThemeCategoryName(int categoryIndex) const { return FThemes->CategoryName(categoryIndex); }
int TvWinComponent::GetThemeCategorySchemeCount(int categoryIndex) const { return FThemes->SchemeCount(categoryIndex); }
QString TvWinComponent::GetThemeCategorySchemeName(int categoryIndex, int schemeIndex) const {
    return FThemes->SchemeName(categoryIndex, schemeIndex);
}
bool TvWinComponent::GetThemeCategorySchemeIsUser(int categoryIndex, int schemeIndex) const {
    return FThemes->SchemeIsUser(categoryIndex, schemeIndex);
}

// The component itself is the target, so the scheme's paths start at its own published properties.
void TvWinComponent::ApplyScheme(int categoryIndex, int schemeIndex) {
    FThemes->ApplyScheme(this, categoryIndex, schemeIndex);
}

int TvWinComponent::OPCAddItem() { return FOPCItemManager->Add(); }
int TvWinComponent::OPCItemCount() const { return FOPCItemManager->Count(); }
void TvWinComponent::OPCRemoveAllItems() { FOPCItemManager->Clear(); }
void TvWinComponent::OPCDeleteItem(int index) { FOPCItemManager->Delete(index); }
// Here and in the item calls below, the result of Item is used at once, so the index must belong
// to an existing item.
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

// Answers false for every name and value and changes nothing.
bool TvWinComponent::OPCInputData(const QString&, const QVariant&) { return false; }

}  // namespace qv8::plot
