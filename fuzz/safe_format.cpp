#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qv8/platform/SafeFormat.h"

// Formats arbitrary patterns with the three argument sets the libraries use:
// nothing may throw or read past the pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    long long number = 0;
    std::memcpy(&number, data, sizeof number);
    double real = 0;
    std::memcpy(&real, data, sizeof real);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data + 8), static_cast<qsizetype>(size - 8));
    (void)qv8::SafeFormat(pattern, number);
    (void)qv8::SafeFormat(pattern, real);
    (void)qv8::SafeFormat(pattern, number, ~number);
    return 0;
}
