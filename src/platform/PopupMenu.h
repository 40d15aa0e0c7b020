#pragma once

#include <QPoint>
#include <QString>

#include <vector>

class QAction;
class QMenu;

namespace qv8 {

// Every popup menu of the libraries is opened through the presenter in
// force, so that a test takes the menu and reads it (TMenuModel) instead of
// opening it, which would wait for a person to close it.
class TPopupMenuPresenter {
public:
    virtual ~TPopupMenuPresenter() = default;
    // Opens the menu at a screen position and returns at once.
    virtual void Popup(QMenu& menu, QPoint screen);
};

TPopupMenuPresenter& PopupMenuPresenter();
inline void PopupMenu(QMenu& menu, QPoint screen) { PopupMenuPresenter().Popup(menu, screen); }

class TPopupMenuOverride {
public:
    explicit TPopupMenuOverride(TPopupMenuPresenter& presenter);
    ~TPopupMenuOverride();
    TPopupMenuOverride(const TPopupMenuOverride&) = delete;
    TPopupMenuOverride& operator=(const TPopupMenuOverride&) = delete;

private:
    TPopupMenuPresenter* FPrevious;
};

// One item of a menu as a person would see it.
struct TMenuItemModel {
    QString Caption;
    bool Separator = false;
    bool Checkable = false;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    std::vector<TMenuItemModel> Items;  // a submenu's items
    QAction* Action = nullptr;
};

// What a menu offers, read without showing it.
class TMenuModel {
public:
    explicit TMenuModel(const QMenu& menu);

    const std::vector<TMenuItemModel>& Items() const { return FItems; }
    // The captions of the visible items of one level ("" for the top), with
    // "-" for a separator.
    std::vector<QString> Captions(const QString& path = QString()) const;
    // The item at a path of captions joined by '/' ("Channel/<All>"); none
    // when there is no such item.
    const TMenuItemModel* Find(const QString& path) const;
    // Triggers the item at the path, as a click would; false when there is
    // no such item or it is hidden or disabled.
    bool Click(const QString& path) const;

private:
    std::vector<TMenuItemModel> FItems;
};

}  // namespace qv8
