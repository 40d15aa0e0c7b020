#include "widgets/panels/PbDockManager.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>

#include "platform/EventGuard.h"
#include "platform/Exception.h"
#include "widgets/panels/PbCommon.h"
#include "widgets/panels/PbPanel.h"

namespace qv8 {

namespace {

// The manager's drawing surface: it lies over the whole dock site, above the
// clients, draws only the grabber strips (which no client covers) and lets
// every mouse event through to the site beneath.
class TPbDockFrameSurface : public QWidget {
public:
    TPbDockFrameSurface(TPbPanelDockManager& manager, QWidget* site) : QWidget(site), FManager(manager) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TCanvas canvas(painter);
        FManager.PaintSite(canvas);
    }

private:
    TPbPanelDockManager& FManager;
};

TPbCustomPanel* PanelOf(QWidget* dockSite) {
    auto* panel = qobject_cast<TPbCustomPanel*>(dockSite);
    if (panel == nullptr) throw Exception(QStringLiteral("Invalid class typecast"));
    return panel;
}

// A client that can never hold the focus stands for the classic
// non-windowed control, whose strip always shows the active colours.
bool CanHoldFocus(const QWidget* control) {
    if (control->focusPolicy() != Qt::NoFocus || control->focusProxy() != nullptr) return true;
    const auto descendants = control->findChildren<QWidget*>();
    return std::any_of(descendants.begin(), descendants.end(),
                       [](const QWidget* child) { return child->focusPolicy() != Qt::NoFocus; });
}

// One raised bar of the plain grabber: highlight at the top and left,
// shadow at the bottom and right.
void DrawGrabberBar(TCanvas& canvas, const TRect& bar) {
    if (bar.IsEmpty()) return;
    DrawSideLines(canvas, bar, clBtnHighlight, clBtnShadow, TSides::All());
}

}  // namespace

void DrawDockCloseGlyph(TCanvas& canvas, const TRect& rect, TColor colour) {
    // Four one-pixel diagonals make the two strokes, each two pixels wide;
    // the cross stands two pixels in from the rectangle's top-left corner,
    // where the symbol font's glyph lies in its cell.
    const int x = rect.Left + 2;
    const int y = rect.Top + 2;
    struct TStroke {
        int FromX, ToX;
    };
    constexpr std::array<TStroke, 4> kStrokes{{{0, 7}, {1, 8}, {6, -1}, {7, 0}}};
    const TPen saved = canvas.Pen();
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    for (const TStroke& stroke : kStrokes) {
        canvas.MoveTo(x + stroke.FromX, y);
        canvas.LineTo(x + stroke.ToX, y + 7);
    }
    canvas.Pen() = saved;
}

TPbPanelDockManager::TPbPanelDockManager(QWidget* dockSite) : QObject(dockSite), FPanel(PanelOf(dockSite)) {
    FCaptionFont.SetName(QStringLiteral("Verdana"));
    FCaptionFont.SetSize(8);
    FSurface = new TPbDockFrameSurface(*this, FPanel);
    FSurface->setGeometry(FPanel->rect());
    FSurface->show();
    FPanel->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, Guarded(this, [this](QWidget* old, QWidget* now) {
        if (OwnsFocus(old) || OwnsFocus(now)) InvalidateSite();
    }));
}

TPbPanelDockManager::~TPbPanelDockManager() {
    FPanel->removeEventFilter(this);
    for (const QPointer<QWidget>& client : FClients) {
        if (client) client->removeEventFilter(this);
    }
    delete FSurface.data();
}

void TPbPanelDockManager::InsertControl(QWidget* control) {
    if (control == nullptr || IsClient(control)) return;
    if (control->parentWidget() != FPanel) control->setParent(FPanel);
    control->installEventFilter(this);
    FClients.emplace_back(control);
    control->show();
    ResetBounds();
}

void TPbPanelDockManager::RemoveControl(QWidget* control) {
    const auto found = std::find(FClients.begin(), FClients.end(), control);
    if (found == FClients.end()) return;
    control->removeEventFilter(this);
    FClients.erase(found);
    ResetBounds();
}

std::vector<QWidget*> TPbPanelDockManager::Clients() const {
    std::vector<QWidget*> clients;
    for (const QPointer<QWidget>& client : FClients) {
        if (client) clients.push_back(client);
    }
    return clients;
}

std::vector<QWidget*> TPbPanelDockManager::ShownClients() const {
    std::vector<QWidget*> shown;
    for (const QPointer<QWidget>& client : FClients) {
        if (client && client->parentWidget() == FPanel && !client->isHidden()) shown.push_back(client);
    }
    return shown;
}

bool TPbPanelDockManager::IsClient(const QObject* object) const {
    return std::any_of(FClients.begin(), FClients.end(),
                       [object](const QPointer<QWidget>& client) { return client == object; });
}

TRect TPbPanelDockManager::DockArea() const {
    TRect area = FPanel->GetClientRect();
    FPanel->AdjustClientRect(area);
    return area;
}

TRect TPbPanelDockManager::ZoneRect(const QWidget* control) const {
    const std::vector<QWidget*> shown = ShownClients();
    const auto found = std::find(shown.begin(), shown.end(), control);
    if (found == shown.end()) return {};
    const int count = static_cast<int>(shown.size());
    const int index = static_cast<int>(found - shown.begin());
    const TRect area = DockArea();
    if (GrabberAtLeft()) {
        const int width = area.Width();
        return {area.Left + width * index / count, area.Top, area.Left + width * (index + 1) / count, area.Bottom};
    }
    const int height = area.Height();
    return {area.Left, area.Top + height * index / count, area.Right, area.Top + height * (index + 1) / count};
}

void TPbPanelDockManager::ResetBounds() {
    for (QWidget* client : ShownClients()) {
        TRect bounds = ZoneRect(client);
        AdjustDockRect(client, bounds);
        client->setGeometry(bounds.IsEmpty() ? QRect(bounds.Left, bounds.Top, 0, 0) : bounds.ToQRect());
    }
    if (FSurface) {
        FSurface->setGeometry(FPanel->rect());
        FSurface->raise();
    }
    InvalidateSite();
}

bool TPbPanelDockManager::GrabberAtLeft() const {
    return FPanel->Align() == TAlign::alTop || FPanel->Align() == TAlign::alBottom;
}

void TPbPanelDockManager::AdjustDockRect(const QWidget*, TRect& rect) const {
    if (GrabberAtLeft())
        rect.Left += FGrabberSize;
    else
        rect.Top += FGrabberSize;
}

TPbDockFrameLayout TPbPanelDockManager::FrameLayout(const TRect& rect) const {
    const auto [left, top, right, bottom] = rect;
    TPbDockFrameLayout layout;
    if (GrabberAtLeft()) {
        layout.Grabber = {left, top, left + FGrabberSize, bottom};
        layout.Client = {left + FGrabberSize, top, right, bottom};
        layout.CaptionOrigin = QPoint(layout.Grabber.Right - 2, layout.Grabber.Bottom - 3);
        layout.CaptionUpwards = true;
        layout.CloseGlyph = {left + 1, top + 1, left + 12, top + 12};
    } else {
        layout.Grabber = {left, top, right, top + FGrabberSize};
        layout.Client = {left, top + FGrabberSize, right, bottom};
        layout.CaptionOrigin = QPoint(left + 2, top);
        layout.CloseGlyph = {right - 15, top + 1, right - 2, top + 12};
    }
    return layout;
}

bool TPbPanelDockManager::OwnsFocus(const QWidget* widget) const {
    return widget != nullptr && (widget == FPanel || FPanel->isAncestorOf(widget));
}

TPbDockCaptionColors TPbPanelDockManager::CaptionColors(const QWidget* control) const {
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = focus != nullptr && (focus == control || control->isAncestorOf(focus));
    if (focused || !CanHoldFocus(control)) return {clActiveCaption, clCaptionText};
    return {clInactiveCaption, clInactiveCaptionText};
}

QString TPbPanelDockManager::CaptionOf(const QWidget* control) {
    const QVariant caption = control->property("Caption");
    return caption.isValid() ? caption.toString() : control->windowTitle();
}

void TPbPanelDockManager::PaintDockFrame(TCanvas& canvas, const QWidget* control, const TRect& rect) {
    const TPbDockFrameLayout layout = FrameLayout(rect);
    if (FPanel->ShowDockClientCaptions())
        PaintCaptionStrip(canvas, control, layout);
    else
        PaintPlainGrabber(canvas, layout);
}

void TPbPanelDockManager::PaintCaptionStrip(TCanvas& canvas, const QWidget* control,
                                            const TPbDockFrameLayout& layout) {
    const TPbDockCaptionColors colors = CaptionColors(control);
    canvas.Font() = FCaptionFont;
    canvas.Font().SetColor(colors.Text);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(colors.Brush);
    const QString caption = CaptionOf(control);
    if (layout.CaptionUpwards) {
        const unsigned savedAlign = canvas.TextAlign();
        canvas.SetTextAlign(TA_BASELINE);
        canvas.Font() = CreateRotatedFont(FCaptionFont, 90);
        canvas.Font().SetColor(clCaptionText);
        canvas.TextRect(layout.Grabber, layout.CaptionOrigin.x(), layout.CaptionOrigin.y(), caption);
        canvas.SetTextAlign(savedAlign);
    } else {
        canvas.TextRect(layout.Grabber, layout.CaptionOrigin.x(), layout.CaptionOrigin.y(), caption);
    }
    canvas.FillRect(layout.CloseGlyph);
    DrawDockCloseGlyph(canvas, layout.CloseGlyph, canvas.Font().Color());
}

void TPbPanelDockManager::PaintPlainGrabber(TCanvas& canvas, const TPbDockFrameLayout& layout) {
    const TRect& strip = layout.Grabber;
    const TRect& glyph = layout.CloseGlyph;
    if (layout.CaptionUpwards) {
        DrawGrabberBar(canvas, {strip.Left + 3, glyph.Bottom + 2, strip.Left + 6, strip.Bottom - 2});
        DrawGrabberBar(canvas, {strip.Left + 7, glyph.Bottom + 2, strip.Left + 10, strip.Bottom - 2});
    } else {
        DrawGrabberBar(canvas, {strip.Left + 2, strip.Top + 3, glyph.Left - 2, strip.Top + 6});
        DrawGrabberBar(canvas, {strip.Left + 2, strip.Top + 7, glyph.Left - 2, strip.Top + 10});
    }
    DrawDockCloseGlyph(canvas, glyph, clBtnText);
}

void TPbPanelDockManager::PaintSite(TCanvas& canvas) {
    for (QWidget* client : ShownClients()) PaintDockFrame(canvas, client, ZoneRect(client));
}

QWidget* TPbPanelDockManager::CloseGlyphAt(QPoint point) const {
    for (QWidget* client : ShownClients()) {
        if (FrameLayout(ZoneRect(client)).CloseGlyph.Contains(point.x(), point.y())) return client;
    }
    return nullptr;
}

void TPbPanelDockManager::InvalidateSite() {
    FPanel->update();
    if (FSurface) FSurface->update();
}

bool TPbPanelDockManager::eventFilter(QObject* watched, QEvent* event) {
    return FilterGuarded(FPanel, [&] {
        if (watched == FPanel) {
            // Not while the site is being torn down: its panel part is gone.
            if (qobject_cast<TPbCustomPanel*>(watched) != nullptr) HandleSiteEvent(event);
        } else if (IsClient(watched)) {
            if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) ResetBounds();
        }
        return false;
    });
}

void TPbPanelDockManager::HandleSiteEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ChildRemoved:
        ResetBounds();
        break;
    case QEvent::MouseButtonPress: {
        // A click in the site may move the focus: repaint so the strips'
        // colours follow it.
        InvalidateSite();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        FPressedClose = mouse->button() == Qt::LeftButton ? CloseGlyphAt(mouse->position().toPoint()) : nullptr;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* pressed = FPressedClose;
        FPressedClose = nullptr;
        if (pressed != nullptr && mouse->button() == Qt::LeftButton &&
            CloseGlyphAt(mouse->position().toPoint()) == pressed)
            pressed->close();
        break;
    }
    default:
        break;
    }
}

}  // namespace qv8
