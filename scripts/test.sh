#!/usr/bin/env bash
# Builds everything from a fresh clone and runs every test.
# Usage: scripts/test.sh            (build dir: build/)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

phase "setup"
scripts/setup.sh

phase "main build"
jobs=$(nproc)
# Optimised as the editor ships, with line tables only (-g1): file and line
# in every backtrace, in a fifth less compile time than full debug
# information. A build directory of its own (README, "Building by hand")
# gives a debugger session its variables.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" $(scripts/compiler-cache.sh)
cmake --build build --parallel "$jobs"

phase "main tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$jobs"

phase "benchmarks"
# Every benchmark program of the build, each case for a moment only and at
# a small size: a program that aborts or fails fails here
# (bench/CMakeLists.txt finds them and gives them their smoke sizes).
QT_QPA_PLATFORM=offscreen ctest --test-dir build -C BenchmarkSmoke -L benchmark --output-on-failure \
  --parallel "$jobs"

phase "consumer"
# A program of its own on the three control libraries, built against the
# installed package and through add_subdirectory, and run.
scripts/check-consumer.sh build
