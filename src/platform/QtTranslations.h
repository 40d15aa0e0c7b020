#pragma once

#include <QString>

namespace qv8 {

// Puts Qt's own windows (file dialogs, message box buttons, edit menus) into
// the language of locale ("zh_CN", "zh_TW", "en_US"): the default locale
// their dates and sizes are written in, and the Qt translations the system
// has installed for their texts. A locale without translations leaves the
// texts in English. Answers whether a translation is in use.
//
// The program's own value texts do not follow the locale: they are written
// with '.' whatever it is.
bool UseQtLocale(const QString& locale);

}  // namespace qv8
