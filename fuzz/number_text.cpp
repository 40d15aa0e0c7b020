#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "qv8/platform/NumberText.h"

// Reads arbitrary text as numbers and uses it as format patterns. A number
// the strict parser accepts is also read whole by the leading-number read,
// and every finite double written as shortest text reads back exactly. Bad
// Format patterns may only raise EConvertError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const qv8::TLeadingNumber leading = qv8::ReadLeadingNumber(text);
    if (leading.Length < 0 || leading.Length > text.size()) std::abort();
    double strict = 0;
    if (qv8::TryStrToFloat(text, strict)) {
        const qv8::TLeadingNumber whole = qv8::ReadLeadingNumber(text.trimmed());
        if (whole.Length != text.trimmed().size() || whole.Value != strict) std::abort();
        if (std::isfinite(strict) && qv8::StrToFloat(qv8::FloatToShortestText(strict)) != strict) std::abort();
    }

    const double value = leading.Value;
    (void)qv8::FormatFloat(text, value);
    for (int kind = 0; kind <= static_cast<int>(qv8::TFloatFormat::ffCurrency); ++kind)
        (void)qv8::FloatToStrF(value, static_cast<qv8::TFloatFormat>(kind), static_cast<int>(size % 20) - 1,
                               static_cast<int>(size % 22) - 2);
    try {
        (void)qv8::Format(text, {value, std::int64_t{static_cast<std::int64_t>(size)}, text});
    } catch (const qv8::EConvertError&) {
    }
    return 0;
}
