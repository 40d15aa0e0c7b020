#include <benchmark/benchmark.h>

#include "protocol/LCmd.h"

static void BM_Placeholder(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qv8::LCmd(1, 64));
}
BENCHMARK(BM_Placeholder);
