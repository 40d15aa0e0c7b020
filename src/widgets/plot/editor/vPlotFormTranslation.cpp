/*
 * Replaces the visible texts of a form and its child widgets, from window title to menu actions,
 * with what the translation manager finds for each. Texts are overwritten in place, so a second
 * call looks up the results of the first.
 */
#include "qv8/widgets/plot/editor/vPlotFormTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/controls/vRadioGroup.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

void TranslatePlotForm(const TvPlotTranslationManager* translations, QWidget* form) {
    // An empty translation table could change nothing, so the walk over the widgets is spared.
    if (!form || !translations || translations->Count() == 0) return;
    const auto translate = [translations](const QString& text) { return translations->FindReplacement(text); };
    form->setWindowTitle(translate(form->windowTitle()));
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(translate(label->text()));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(translate(button->text()));
        else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(translate(group->title()));
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, translate(tabs->tabText(i)));
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // Changing the item text in place keeps the entries' order and the current choice.
            for (int i = 0; i < list->count(); ++i) list->setItemText(i, translate(list->itemText(i)));
        } else if (auto* check = qobject_cast<TvCheckBox*>(widget)) {
            check->SetCaption(translate(check->Caption()));
        } else if (auto* radios = qobject_cast<TvRadioGroup*>(widget)) {
            radios->SetCaption(translate(radios->Caption()));
            // Translated in a copy and set back as a whole.
            QStringList items = radios->Items();
            for (QString& item : items) item = translate(item);
            radios->SetItems(items);
        }
    }
    // The first level of every popup menu of the form.
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        // A menu whose parent is a menu is a submenu; its own entries stay as they are, while its
        // title is translated as an action of the parent menu.
        if (qobject_cast<QMenu*>(menu->parent())) continue;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) action->setText(translate(action->text()));
    }
}

}  // namespace qv8::plot
