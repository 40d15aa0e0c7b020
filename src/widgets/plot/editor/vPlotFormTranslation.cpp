#include "widgets/plot/editor/vPlotFormTranslation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

void TranslatePlotForm(const TvPlotTranslationManager* translations, QWidget* form) {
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
            for (int i = 0; i < list->count(); ++i) list->setItemText(i, translate(list->itemText(i)));
        }
    }
}

}  // namespace qv8::plot
