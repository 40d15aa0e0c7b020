#include "qv8/platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstring>

namespace qv8 {

namespace {

// Qt's translations name a file's type ("Folder", "%1 File", "Drive") in
// the file dialog's context, where older Qt asked for them; the icon
// provider that asks today finds nothing under its own context and stays in
// English. Its texts are looked up in the file dialog's context too.
class QtBaseTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        QString text = QTranslator::translate(context, source, disambiguation, n);
        if (!text.isEmpty() || context == nullptr || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return text;
        text = QTranslator::translate("QFileDialog", source, disambiguation, n);
        return text.isEmpty() ? QTranslator::translate("QFileDialog", source, nullptr, n) : text;
    }
};

}  // namespace

bool UseQtLocale(const QString& locale) {
    static QPointer<QTranslator> installed;
    QLocale::setDefault(QLocale(locale));
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (locale.isEmpty() || QCoreApplication::instance() == nullptr) return false;
    auto* translator = new QtBaseTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace qv8
