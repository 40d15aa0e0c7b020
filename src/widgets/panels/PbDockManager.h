#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <vector>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Rect.h"

class QWidget;

namespace qv8 {

class TPbCustomPanel;

// Where the pieces of one client's grabber strip lie, in dock-site
// coordinates.
struct TPbDockFrameLayout {
    TRect Grabber;        // the strip beside the client
    TRect Client;         // what is left for the client itself
    QPoint CaptionOrigin;  // reference point of the caption text
    bool CaptionUpwards = false;  // written bottom to top (grabber at the left)
    TRect CloseGlyph;     // the close cross, also the area a click closes in
    constexpr bool operator==(const TPbDockFrameLayout&) const = default;
};

// The brush and text colours of one client's grabber strip.
struct TPbDockCaptionColors {
    TColor Brush = clNone;
    TColor Text = clNone;
    constexpr bool operator==(const TPbDockCaptionColors&) const = default;
};

// The docking manager of a dock-site panel. It lays its docked clients out
// side by side (grabbers at the left, for a panel aligned to the top or
// bottom of its parent) or one below the other (grabbers at the top), each
// in an equal share of the panel's client area, gives each a grabber strip
// with the client's caption and a close cross, repaints the strips when the
// focus moves so that the active-caption colours follow it, and closes a
// client whose cross is clicked.
class TPbPanelDockManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kGrabberSize = 14;

    // The dock site must be a TPbCustomPanel; any other widget is refused
    // with "Invalid class typecast". The manager becomes the site's Qt child.
    explicit TPbPanelDockManager(QWidget* dockSite);
    ~TPbPanelDockManager() override;

    TPbCustomPanel& Panel() const { return *FPanel; }
    int GrabberSize() const { return FGrabberSize; }
    const TFont& CaptionFont() const { return FCaptionFont; }

    // Docks control (making it a child of the site) as the last client, or
    // undocks it; both lay the clients out again.
    void InsertControl(QWidget* control);
    void RemoveControl(QWidget* control);
    // The docked clients that still exist, in docking order.
    std::vector<QWidget*> Clients() const;
    // Places every shown client in its share of the site.
    void ResetBounds();
    // The frame rectangle (strip and client) that ResetBounds gives control;
    // empty when it is not a shown client.
    TRect ZoneRect(const QWidget* control) const;

    // Takes the grabber strip off the frame rectangle: at the left for a
    // panel aligned alTop or alBottom, at the top otherwise.
    void AdjustDockRect(const QWidget* control, TRect& rect) const;
    TPbDockFrameLayout FrameLayout(const TRect& rect) const;
    TPbDockCaptionColors CaptionColors(const QWidget* control) const;
    // The client's caption: its "Caption" property where it has one,
    // otherwise its window title.
    static QString CaptionOf(const QWidget* control);

    // Draws control's grabber strip for its frame rectangle rect: its
    // caption and close cross while the panel shows dock client captions,
    // otherwise two raised grabber bars and the close cross.
    void PaintDockFrame(TCanvas& canvas, const QWidget* control, const TRect& rect);
    // Draws the strips of all shown clients.
    void PaintSite(TCanvas& canvas);

    // The client whose close cross lies under point (site coordinates).
    QWidget* CloseGlyphAt(QPoint point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool GrabberAtLeft() const;
    bool IsClient(const QObject* object) const;
    bool OwnsFocus(const QWidget* widget) const;
    std::vector<QWidget*> ShownClients() const;
    TRect DockArea() const;
    void HandleSiteEvent(QEvent* event);
    void InvalidateSite();
    void PaintCaptionStrip(TCanvas& canvas, const QWidget* control, const TPbDockFrameLayout& layout);
    void PaintPlainGrabber(TCanvas& canvas, const TPbDockFrameLayout& layout);

    TPbCustomPanel* FPanel;
    TFont FCaptionFont;
    int FGrabberSize = kGrabberSize;
    std::vector<QPointer<QWidget>> FClients;
    QPointer<QWidget> FSurface;  // a child of the site, which may free it first
    QPointer<QWidget> FPressedClose;
};

// Draws the close cross (the classic symbol font's close glyph, 8 x 7
// pixels, strokes two pixels wide) in colour at the top-left of rect.
void DrawDockCloseGlyph(TCanvas& canvas, const TRect& rect, TColor colour);

}  // namespace qv8
