// The platform's settings files: an ini text of n sections loaded and every
// value read back, which must take time in proportion to n. The smoke run
// (SmokeRun.h) takes the smallest n only.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "qv8/platform/IniFile.h"
#include "qv8/platform/IniStorage.h"
#include "SmokeRun.h"

namespace {

using qv8::bench::Sizes;

QByteArray IniText(int sections) {
    QByteArray text;
    for (int i = 0; i < sections; ++i) text += "[Section " + QByteArray::number(i) + "]\nColor=123\nSize=45\n";
    return text;
}

void IniLoadSections(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    qv8::TIniMemoryStorage storage(IniText(sections));
    for (auto _ : state) {
        const qv8::TMemIniFile ini(storage);
        benchmark::DoNotOptimize(ini.SectionExists(QStringLiteral("Section 0")));
    }
    state.SetComplexityN(sections);
}
BENCHMARK(IniLoadSections)
    ->ArgsProduct({Sizes({3000, 10000, 30000}, {3000})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void IniReadEveryValue(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    qv8::TIniMemoryStorage storage(IniText(sections));
    const qv8::TMemIniFile ini(storage);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < sections; ++i) sum += ini.ReadInteger(QStringLiteral("section %1").arg(i), QStringLiteral("SIZE"), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(sections);
}
BENCHMARK(IniReadEveryValue)
    ->ArgsProduct({Sizes({3000, 10000, 30000}, {3000})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
