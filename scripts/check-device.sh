#!/usr/bin/env bash
# The slower checks of the device side: the device-side tests in an
# AddressSanitizer + UndefinedBehaviorSanitizer build (clang), every fuzz
# target run once over its seed corpus as a regression test, and the link and
# HID tests under ThreadSanitizer.
#
# The sanitizer builds carry line tables only (no full debug information):
# enough for file and line in every sanitizer report, at a fraction of the
# compile and link time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

scripts/setup.sh
jobs=$(nproc)

# One ASan+UBSan build serves both the device-side tests and every fuzz
# target, those of the GUI platform layer and plot library included: it
# builds the Qt libraries the GUI fuzz targets need but leaves the tests of
# the Qt parts out (QV8_GUI_TESTS), and the target `checks` builds only what
# this configuration tests.
phase "ASan+UBSan build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_CXX_COMPILER=clang++ -DQV8_GUI=ON -DQV8_GUI_TESTS=OFF -DQV8_BENCH=OFF \
  -DQV8_SANITIZE=ON -DQV8_FUZZ=ON $(scripts/compiler-cache.sh)
# A warning of the compiler or the linker fails the build here, where it is
# seen, rather than passing unread among the lines of a build that succeeds.
build_log=build-asan/checks-build.log
cmake --build build-asan --parallel "$jobs" --target checks 2>&1 | tee "$build_log"
if grep -n 'warning:' "$build_log"; then
  echo "the sanitizer build warns (above; $build_log)" >&2
  exit 1
fi

phase "ASan+UBSan tests"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

# A replay that passes prints its target's name only. What a target says on
# the way (libFuzzer's statistics, the leak checker's tally of suppressions,
# the picture decoders' words about the damaged files of the corpus, Qt's
# offscreen platform) goes to a log of its own, shown when the replay fails,
# as ctest shows a test's output.
phase "fuzz replays"
replays=build-asan/fuzz-replays
mkdir -p "$replays"
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  echo "fuzz regression: $target"
  if ! "build-asan/fuzz/fuzz_$target" -runs=0 "$corpus" >"$replays/$target.log" 2>&1; then
    cat "$replays/$target.log"
    echo "the fuzz regression $target fails (above; $replays/$target.log)" >&2
    exit 1
  fi
done

# The link workers and the HID read threads under ThreadSanitizer, also as
# the editor runs them on Qt's event loop. Optimised as the editor ships
# (-O2, NDEBUG), with line tables for the reports.
phase "TSan build"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_COMPILER=clang++ -DQV8_GUI=ON -DQV8_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread $(scripts/compiler-cache.sh)
cmake --build build-tsan --parallel "$jobs" --target links_tests hid_tests mainwindow_glue_tests

phase "TSan runs"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-qt.supp"
build-tsan/tests/links/links_tests --gtest_brief=1
build-tsan/tests/links/hid/hid_tests --gtest_brief=1
QT_QPA_PLATFORM=offscreen build-tsan/tests/mainwindow/mainwindow_glue_tests --gtest_brief=1
