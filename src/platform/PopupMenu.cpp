/*
 * Routes menu opening through a replaceable presenter and reads a menu's actions into a tree of
 * plain items. The tree is a snapshot taken when the model is built, while each item keeps a
 * pointer to its live action. Lookup by path serves both the caption listing and the click, which
 * triggers that action.
 */
#include "qv8/platform/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace qv8 {
namespace {

// Not owned; null means the desktop presenter.
TPopupMenuPresenter* gPresenter = nullptr;

std::vector<TMenuItemModel> ReadItems(const QMenu& menu) {
    std::vector<TMenuItemModel> items;
    for (QAction* action : menu.actions()) {
        TMenuItemModel item;
        item.Caption = action->text();
        item.Separator = action->isSeparator();
        item.Checkable = action->isCheckable();
        item.Checked = action->isChecked();
        item.Enabled = action->isEnabled();
        item.Visible = action->isVisible();
        item.Action = action;
        // Submenus are read to any depth, with the actions they hold at this moment.
        if (action->menu() != nullptr) item.Items = ReadItems(*action->menu());
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void TPopupMenuPresenter::Popup(QMenu& menu, QPoint screen) { menu.popup(screen); }

TPopupMenuPresenter& PopupMenuPresenter() {
    static TPopupMenuPresenter desktop;
    return gPresenter ? *gPresenter : desktop;
}

// Overrides nest, so they must end in reverse order of creation, and the presenter must outlive
// its override.
TPopupMenuOverride::TPopupMenuOverride(TPopupMenuPresenter& presenter) : FPrevious(gPresenter) {
    gPresenter = &presenter;
}

TPopupMenuOverride::~TPopupMenuOverride() { gPresenter = FPrevious; }

TMenuModel::TMenuModel(const QMenu& menu) : FItems(ReadItems(menu)) {}

const TMenuItemModel* TMenuModel::Find(const QString& path) const {
    const std::vector<TMenuItemModel>* level = &FItems;
    const TMenuItemModel* found = nullptr;
    // An empty path still splits into one empty caption, which is why Captions handles the top
    // level itself.
    for (const QString& caption : path.split(QLatin1Char('/'))) {
        found = nullptr;
        for (const TMenuItemModel& item : *level)
            if (!item.Separator && item.Caption == caption) {
                // Among equal captions the first wins, even when it is hidden.
                found = &item;
                break;
            }
        if (found == nullptr) return nullptr;
        level = &found->Items;
    }
    return found;
}

std::vector<QString> TMenuModel::Captions(const QString& path) const {
    const std::vector<TMenuItemModel>* level = &FItems;
    if (!path.isEmpty()) {
        const TMenuItemModel* parent = Find(path);
        if (parent == nullptr) return {};
        level = &parent->Items;
    }
    std::vector<QString> captions;
    for (const TMenuItemModel& item : *level)
        if (item.Visible) captions.push_back(item.Separator ? QStringLiteral("-") : item.Caption);
    return captions;
}

bool TMenuModel::Click(const QString& path) const {
    const TMenuItemModel* item = Find(path);
    // The flags are those of the snapshot, but the action must still exist.
    if (item == nullptr || !item->Visible || !item->Enabled || item->Action == nullptr) return false;
    item->Action->trigger();
    return true;
}

}  // namespace qv8
