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
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(scripts/compiler-cache.sh)
cmake --build build --parallel "$jobs"

phase "main tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$jobs"
