#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "qv8/platform/DateTimeText.h"
#include "qv8/platform/NumberText.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "widgets/plot/FakePlotHost.h"

// The value texts and ticks of the axes and the classic routines under them.
// The input is a selector byte, eight bytes of a double and a text (a
// pattern or a text to read) or, for ticks, the axis settings. Every routine
// must return or raise the platform's conversion error, what is written in a
// known form must read back, and tick computation must end.
namespace {

using namespace qv8;
using namespace qv8::plot;

// Made once and never destroyed: Qt's own statics go first at exit.
QGuiApplication* application = nullptr;

// The host and its measuring canvas are made once. Each input gets axes of
// its own, so no input depends on what an earlier one left in an axis (its
// ticks, a label length grown to fit), and everything an input allocates is
// freed when it ends: an input that left memory behind would be run again
// by the fuzzer's leak check.
testing::TFakePlotHost& Host() {
    static auto* host = new testing::TFakePlotHost;
    return *host;
}

template <typename TAxis>
struct TInputAxis {
    explicit TInputAxis(const QString& name) : Axis(Host().MakeAxis<TAxis>(name)) {}
    ~TInputAxis() {
        Axis.reset();
        Host().Axes.clear();
        Host().Clear();
    }
    TAxis* operator->() const { return Axis.get(); }

    std::unique_ptr<TAxis> Axis;
};

double ValueOf(const std::uint8_t* data) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void FormatRoutines(const QString& text, double value) {
    try {
        Format(text, {value, std::int64_t(value == value && std::fabs(value) < 1e18 ? value : 0), text});
    } catch (const EConvertError&) {
    }
    FormatFloat(text.left(64), value);
    if (std::isfinite(value)) Check(StrToFloat(FloatToShortestText(value)) == value);
}

void DateTimeRoutines(const QString& text, double value) {
    const bool inCalendar = value > -693593 && value < 2958465;
    try {
        FormatDateTime(text.left(64), value);
    } catch (const EConvertError&) {
        Check(!inCalendar);
    }
    TDateTime read = 0;
    TryStrToDateTime(text, read);
    if (inCalendar) {
        // Between -1 and 0 two values name one moment, so the texts are
        // compared, not the values.
        const QString format = QStringLiteral("yyyy/m/d hh:nn:ss.zzz");
        const QString written = FormatDateTime(format, value);
        Check(FormatDateTime(format, StrToDateTime(written)) == written);
    }
}

void AxisTexts(std::uint8_t selector, const QString& text, double value) {
    const TInputAxis<TvPlotXAxis> axis(QStringLiteral("X"));
    axis->SetLabelsFormatStyle(static_cast<TvPlotTextFormat>(selector % 6));
    axis->SetLabelsPrecisionStyle(static_cast<TvPrecisionStyle>((selector >> 3) % 2));
    axis->SetLabelsPrecision((selector >> 4) - 2);
    axis->SetScaleType(selector & 0x80 ? ipstLog10 : ipstLinear);
    axis->SetDateTimeFormat(text.left(32));
    axis->SetSpan(std::fabs(value) / 7 + 1e-300);
    Check(!axis->GetLabelText(value).isNull());
    Check(!axis->GetCursorText(value).contains(QLatin1Char('\r')));
    axis->GetCursorValueText(value);
}

// Ticks for any range: the computation must end (at most 5000 ticks) and
// every shown tick must lie on the scale.
void AxisTicks(const std::uint8_t* data, std::size_t size, double min) {
    if (size < 28) return;
    const TInputAxis<TvPlotYAxis> axis(QStringLiteral("Y"));
    axis->SetScaleType(data[0] & 1 ? ipstLog10 : ipstLinear);
    axis->SetLabelsFormatStyle(static_cast<TvPlotTextFormat>((data[0] >> 1) % 6));
    axis->SetLabelsVisible((data[0] & 0x10) == 0);
    axis->SetMinorCount(static_cast<std::int8_t>(data[1]));
    axis->SetLabelsRotation(static_cast<TvRotationAngle>(data[2] % 4));
    axis->SetMinSpan(min, ValueOf(data + 3));
    axis->SetDesiredIncrement(ValueOf(data + 11));
    axis->SetDesiredStart(ValueOf(data + 19));
    axis->SetDrawRect({0, 0, 40, 1 + data[27] * 4});
    axis->CalculateTicks(Host().MeasureCanvas());
    Check(axis->TickListCount() <= 5001);
    for (int i = 0; i < axis->TickListCount(); ++i) Check(axis->Tick(i).Show == axis->PointOnScale(axis->Tick(i).Position));
}

}  // namespace

// Fontconfig keeps its caches for the life of the process, unreferenced.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    const std::uint8_t selector = data[0];
    const double value = ValueOf(data + 1);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 9), static_cast<qsizetype>(size - 9));
    switch (selector % 4) {
    case 0: FormatRoutines(text, value); break;
    case 1: DateTimeRoutines(text, value); break;
    case 2: AxisTexts(static_cast<std::uint8_t>(selector / 4), text, value); break;
    default: AxisTicks(data + 9, size - 9, value); break;
    }
    return 0;
}
