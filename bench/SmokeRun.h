#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// The benchmark smoke run (bench/CMakeLists.txt) shows that each case still
// runs to its end, and measures nothing: it sets QV8_BENCH_SMOKE in the
// environment, and each case then runs at a small size of its own. A real
// run, without the variable, measures the full sizes.
namespace qv8::bench {

inline bool IsSmokeRun() {
    static const bool smoke = std::getenv("QV8_BENCH_SMOKE") != nullptr;
    return smoke;
}

// full in a real run, smoke in the smoke run.
template <typename T>
T FullOrSmoke(T full, T smoke) {
    return IsSmokeRun() ? smoke : full;
}

// The sizes of a family of cases, for ArgsProduct: full in a real run,
// smoke in the smoke run.
inline std::vector<std::int64_t> Sizes(std::vector<std::int64_t> full, std::vector<std::int64_t> smoke) {
    return IsSmokeRun() ? smoke : full;
}

}  // namespace qv8::bench
