#pragma once

#include <QString>

#include <functional>

#include "qv8/platform/Exception.h"

namespace qv8::plot::testing {

// The message of the exception the action throws; empty when it throws none.
inline QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return QString();
}

}  // namespace qv8::plot::testing
