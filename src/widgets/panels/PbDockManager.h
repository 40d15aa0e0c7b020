#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/DockTree.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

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

// The docking manager of a dock-site panel: the platform's dock tree (which
// lays the clients out, docks, undocks, resizes and closes them through the
// mouse) with grabbers at the left for a panel aligned to the top or bottom
// of its parent, at the top otherwise; each strip shows the client's
// caption and a close cross, and is repainted when the focus moves so that
// the active-caption colours follow it.
class TPbPanelDockManager : public TDockTree {
    Q_OBJECT

public:
    static constexpr int kGrabberSize = 14;

    // The dock site must be a TPbCustomPanel; any other widget is refused
    // with "Invalid class typecast". The manager becomes the site's Qt child.
    explicit TPbPanelDockManager(QWidget* dockSite);
    ~TPbPanelDockManager() override;

    TPbCustomPanel& Panel() const { return *FPanel; }
    const TFont& CaptionFont() const { return FCaptionFont; }

    TPbDockFrameLayout FrameLayout(const TRect& rect) const;
    TPbDockCaptionColors CaptionColors(const QWidget* control) const;
    // The client's caption: its "Caption" property where it has one,
    // otherwise its window title.
    static QString CaptionOf(const QWidget* control) { return DockClientCaption(control); }

    // Draws control's grabber strip for its frame rectangle rect: its
    // caption and close cross while the panel shows dock client captions,
    // otherwise the platform's grabber.
    void PaintDockFrame(TCanvas& canvas, const QWidget* control, const TRect& rect) override;

protected:
    bool GrabbersAtLeft() const override;
    TRect DockArea() const override;

private:
    bool OwnsFocus(const QWidget* widget) const;
    void PaintCaptionStrip(TCanvas& canvas, const QWidget* control, const TPbDockFrameLayout& layout);

    TPbCustomPanel* FPanel;
    TFont FCaptionFont;
};

}  // namespace qv8
