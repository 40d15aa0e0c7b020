/*
 * Supplies the geometry and painting of the frames around controls docked in a panel, on top of
 * the general docking of TDockTree. The panel's alignment decides whether the caption strip runs
 * along the top or up the left side, and FrameLayout turns that into the rectangles and text
 * origin that PaintCaptionStrip uses. The strip's colours depend on where the keyboard focus is,
 * so a focus change touching the panel invalidates the site. When the panel shows no client
 * captions, painting falls back to the base class.
 */
#include "qv8/widgets/panels/PbDockManager.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {

namespace {

TPbCustomPanel* PanelOf(QWidget* dockSite) {
    auto* panel = qobject_cast<TPbCustomPanel*>(dockSite);
    // A null site ends here too, since the cast of null yields null. The constructor calls this
    // for its base class argument, so a wrong site throws before anything is built.
    if (panel == nullptr) throw Exception(QStringLiteral("Invalid class typecast"));
    return panel;
}

// A client that can never hold the focus stands for the classic
// non-windowed control, whose strip always shows the active colours.
bool CanHoldFocus(const QWidget* control) {
    if (control->focusPolicy() != Qt::NoFocus || control->focusProxy() != nullptr) return true;
    // The search is recursive, so a plain container counts as focusable when an edit field sits
    // anywhere inside it.
    const auto descendants = control->findChildren<QWidget*>();
    return std::any_of(descendants.begin(), descendants.end(),
                       [](const QWidget* child) { return child->focusPolicy() != Qt::NoFocus; });
}

}  // namespace

TPbPanelDockManager::TPbPanelDockManager(QWidget* dockSite) : TDockTree(PanelOf(dockSite)), FPanel(PanelOf(dockSite)) {
    SetGrabberSize(kGrabberSize);
    FCaptionFont.SetName(QStringLiteral("Verdana"));
    FCaptionFont.SetSize(8);
    connect(qApp, &QApplication::focusChanged, this, Guarded(this, [this](QWidget* old, QWidget* now) {
        // Both ends matter: when focus leaves the panel only the old widget belongs to it, and
        // when focus arrives only the new one does. Either can be null.
        if (OwnsFocus(old) || OwnsFocus(now)) InvalidateSite();
    }));
}

TPbPanelDockManager::~TPbPanelDockManager() = default;

bool TPbPanelDockManager::GrabbersAtLeft() const {
    return FPanel->Align() == TAlign::alTop || FPanel->Align() == TAlign::alBottom;
}

TRect TPbPanelDockManager::DockArea() const {
    TRect area = FPanel->GetClientRect();
    FPanel->AdjustClientRect(area);
    return area;
}

TPbDockFrameLayout TPbPanelDockManager::FrameLayout(const TRect& rect) const {
    TPbDockFrameLayout layout;
    layout.Grabber = GrabberRect(rect);
    layout.Client = rect;
    // Starts from the whole frame and is narrowed in place; what remains is the client's part.
    AdjustDockRect(nullptr, layout.Client);
    layout.CloseGlyph = CloseButtonRect(rect);
    layout.CaptionUpwards = GrabbersAtLeft();
    // Upward text starts at the bottom of the strip with its baseline near the right edge: a
    // grabber with Right 20 and Bottom 100 gives (18, 97). Level text in a frame with Left 10 and
    // Top 5 starts at (12, 5).
    layout.CaptionOrigin = layout.CaptionUpwards ? QPoint(layout.Grabber.Right - 2, layout.Grabber.Bottom - 3)
                                                 : QPoint(rect.Left + 2, rect.Top);
    return layout;
}

bool TPbPanelDockManager::OwnsFocus(const QWidget* widget) const {
    // The panel is compared separately because isAncestorOf is false for the widget itself.
    return widget != nullptr && (widget == FPanel || FPanel->isAncestorOf(widget));
}

TPbDockCaptionColors TPbPanelDockManager::CaptionColors(const QWidget* control) const {
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a widget nested in the client counts as the client's own; with no focus widget at
    // all, a focusable client gets the inactive colours.
    const bool focused = focus != nullptr && (focus == control || control->isAncestorOf(focus));
    if (focused || !CanHoldFocus(control)) return {clActiveCaption, clCaptionText};
    return {clInactiveCaption, clInactiveCaptionText};
}

void TPbPanelDockManager::PaintDockFrame(TCanvas& canvas, const QWidget* control, const TRect& rect) {
    if (FPanel->ShowDockClientCaptions())
        PaintCaptionStrip(canvas, control, FrameLayout(rect));
    else
        TDockTree::PaintDockFrame(canvas, control, rect);
}

void TPbPanelDockManager::PaintCaptionStrip(TCanvas& canvas, const QWidget* control,
                                            const TPbDockFrameLayout& layout) {
    const TPbDockCaptionColors colors = CaptionColors(control);
    canvas.Font() = FCaptionFont;
    // Set after the font assignment, which replaces the whole font including its colour.
    canvas.Font().SetColor(colors.Text);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(colors.Brush);
    const QString caption = CaptionOf(control);
    if (layout.CaptionUpwards) {
        const unsigned savedAlign = canvas.TextAlign();
        // Makes the origin's x the baseline of the turned text, as FrameLayout computes it. The
        // previous alignment is put back afterwards, because the canvas belongs to the caller.
        canvas.SetTextAlign(TA_BASELINE);
        canvas.Font() = CreateRotatedFont(FCaptionFont, 90);
        canvas.Font().SetColor(clCaptionText);
        canvas.TextRect(layout.Grabber, layout.CaptionOrigin.x(), layout.CaptionOrigin.y(), caption);
        canvas.SetTextAlign(savedAlign);
    } else {
        canvas.TextRect(layout.Grabber, layout.CaptionOrigin.x(), layout.CaptionOrigin.y(), caption);
    }
    // Follows the text so that a long caption reaching under the button is wiped before the glyph
    // is drawn.
    canvas.FillRect(layout.CloseGlyph);
    DrawDockCloseGlyph(canvas, layout.CloseGlyph, canvas.Font().Color());
}

}  // namespace qv8
