/*
 * Exchanges raw bytes with the system clipboard under a MIME type. Without a GUI application,
 * reads find nothing and writes are dropped.
 */
#include "qv8/platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace qv8 {

namespace {

QClipboard* SystemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                  : nullptr;
}

}  // namespace

QString RegisterClipboardFormat(const QString& name) {
    // Percent-encoding leaves only ASCII, so "My Data" becomes application/x-qv8-My%20Data.
    return QStringLiteral("application/x-qv8-") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool ClipboardHasFormat(const QString& format) {
    const QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    return data != nullptr && data->hasFormat(format);
}

void SetClipboardData(const QString& format, const QByteArray& bytes) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return;
    auto* data = new QMimeData;
    data->setData(format, bytes);
    // The clipboard takes ownership of data and replaces its whole contents, including other
    // formats set before.
    clipboard->setMimeData(data);
}

std::optional<QByteArray> GetClipboardData(const QString& format) {
    if (!ClipboardHasFormat(format)) return std::nullopt;
    // The format check has already ruled out a null clipboard and null data.
    return SystemClipboard()->mimeData()->data(format);
}

}  // namespace qv8
