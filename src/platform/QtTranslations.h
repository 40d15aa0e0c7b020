#pragma once

#include <QString>

namespace qv8 {

// Puts Qt's own windows and buttons (file dialogs, message box buttons,
// edit menus) into the language named by locale ("zh_CN", "zh_TW"), from
// the Qt translations the system has installed; an empty locale, or one
// without translations, leaves them in English. Answers whether a
// translation is in use.
bool UseQtTranslations(const QString& locale);

}  // namespace qv8
