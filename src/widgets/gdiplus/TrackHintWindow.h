#pragma once

#include <QString>
#include <QWidget>

#include "qv8/platform/Color.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

namespace qv8::gdiplus {

// The small borderless window that shows a track bar's value while its
// thumb is dragged, placed at the pointer and kept on its monitor.
class TTrackHintWindow : public TGuardedEvents<QWidget> {
    Q_OBJECT
public:
    TTrackHintWindow();

    TFont& Font() { return FFont; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    const QString& Text() const { return FText; }
    void SetText(const QString& value);

    // (0, 0, text width, text height) in the window's font, as its canvas
    // measures the text it draws.
    TRect CalcHintRect(int maxWidth, const QString& hint) const;
    // Sizes the rectangle to the text plus margins, keeps it on the monitor
    // nearest its top-left corner and shows the window there without
    // activating it.
    void ActivateHint(const TRect& rect, const QString& hint);
    // Hides the window.
    void ReleaseHandle() { hide(); }

    // The hint rectangle for text of that size on a monitor: moved left or up
    // so that it stays 2 pixels inside the monitor's right or bottom edge.
    static TRect PlaceOnMonitor(TRect rect, int textWidth, int textHeight, const TRect& monitor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFont FFont;
    TColor FColor = clInfoBk;
    QString FText;
};

}  // namespace qv8::gdiplus
