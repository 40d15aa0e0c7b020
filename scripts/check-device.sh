#!/usr/bin/env bash
# The slower checks of the device side: the device-side tests in an
# AddressSanitizer + UndefinedBehaviorSanitizer build (clang), and every
# fuzz target run once over its seed corpus as a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DQV8_GUI=OFF -DQV8_BENCH=OFF \
  -DQV8_SANITIZE=ON -DQV8_FUZZ=ON
cmake --build build-asan --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  echo "fuzz regression: $target"
  "build-asan/fuzz/fuzz_$target" -runs=0 "$corpus"
done
