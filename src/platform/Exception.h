#pragma once

#include <QString>

#include <stdexcept>

namespace qv8 {

// The general exception of the class libraries: a failure with a fixed
// English text, shown to the user as it is.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

}  // namespace qv8
