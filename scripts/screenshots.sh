#!/usr/bin/env bash
# Pictures of the main window's seven pages at 1125 x 725 in Simplified
# Chinese and in English, and of the effect page's stereo echo layout, and
# of the scan window finding the device simulator and the volume page with
# its meters moving, and of every control of the panel and GDI+ libraries
# enabled and disabled, drawn offscreen (no display needed), into
# docs/screenshots/.
# Usage: scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target mainwindow_tests user_path_tests control_gallery_tests
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen QV8_SCREENSHOT_DIR="$PWD/docs/screenshots" \
  build/tests/mainwindow/mainwindow_tests --gtest_filter='MainWindowScreenshots.*'
QT_QPA_PLATFORM=offscreen QV8_SCREENSHOT_DIR="$PWD/docs/screenshots" \
  build/tests/userpaths/user_path_tests --gtest_filter='UserPaths.TheScanWindowSearchesAgainAndConnects'
QT_QPA_PLATFORM=offscreen QV8_SCREENSHOT_DIR="$PWD/docs/screenshots" \
  build/tests/widgets/gallery/control_gallery_tests
ls docs/screenshots
