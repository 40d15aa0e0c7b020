#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "qv8/platform/Exception.h"

namespace qv8 {

// Raw-data resources of the program, kept as Qt resources under
// kRawResourceRoot: a resource named "LOGO" is the file ":/rcdata/LOGO", one
// numbered 12 the file ":/rcdata/12". Names compare without regard to case,
// as the classic resource look-up does.
inline const QString kRawResourceRoot = QStringLiteral(":/rcdata");

// Raised for a resource that must exist and does not.
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const QString& name)
        : Exception(QStringLiteral("Resource %1 not found").arg(name)) {}
};

// The path of the named resource; none when there is no such resource.
std::optional<QString> FindRawResource(const QString& name);
// The bytes of the named resource; none when there is no such resource.
std::optional<QByteArray> LoadRawResource(const QString& name);
// The bytes of the numbered resource; raises EResNotFound when it is missing.
QByteArray LoadRawResource(int id);

}  // namespace qv8
