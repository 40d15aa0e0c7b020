#pragma once

#include <functional>

#include <QListWidget>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rect.h"

namespace qv8::plot {

// Asks for how entry Index is drawn: with a colour box or not, its colour
// and its text (the entry's own string when not changed).
using TvListBoxGetDataEvent =
    std::function<void(int Index, bool& DrawColorBox, TColor& AColor, QString& AText)>;

// The editors' list of objects: each entry carries an object that the list
// does not own (DeleteSelectedObject excepted), is drawn with an optional
// colour box, and the selected entry can be dragged to another place.
// OnClick fires when the user changes the selection, OnDblClick on a
// double-click.
class TvComponentEditorListBox : public TGuardedEvents<QListWidget> {
    Q_OBJECT

public:
    static constexpr TColor kSelectedBrush = 0x808000;
    static constexpr TColor kSelectedFont = 0xFFFFFF;

    explicit TvComponentEditorListBox(QWidget* parent = nullptr);

    void AddObject(const QString& text, QObject* object);
    QObject* Object(int index) const;
    int ItemIndex() const { return currentRow(); }
    // Selecting from code does not fire OnClick.
    void SetItemIndex(int value);

    void SelectLast();
    // Removes the selected entry and frees its object; the same place, or
    // the new last entry, stays selected.
    void DeleteSelectedObject();
    // Removes the entry of the object without freeing it.
    void DeleteObjectIndex(QObject* object);
    // Moves the selected entry to the entry at y (in the list's pixels),
    // or to the end for a drop below the last one. Drops from elsewhere
    // are ignored.
    void DragDrop(QObject* source, int x, int y);

    // Draws entry index into rect, as the list shows it.
    void DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) const;

    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    void SetOnGetData(TvListBoxGetDataEvent value) { FOnGetData = std::move(value); }
    void SetOnItemMove(TNotifyEvent value) { FOnItemMove = std::move(value); }

protected:
    // Clicks, drags and the painting of the entries reach the list through
    // its viewport, past event(): guarded here as event() is.
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TItemPainter;
    int ItemHeight() const;

    bool FBlockingEvents = false;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TvListBoxGetDataEvent FOnGetData;
    TNotifyEvent FOnItemMove;
};

}  // namespace qv8::plot
