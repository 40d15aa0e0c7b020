#!/usr/bin/env bash
# Builds the editor and starts it.
# Usage: scripts/run.sh            (build dir: build/)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target qv8-editor
exec build/src/app/qv8-editor
