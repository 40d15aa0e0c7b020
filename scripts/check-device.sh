#!/usr/bin/env bash
# The slower checks of the device side: the device-side tests in an
# AddressSanitizer + UndefinedBehaviorSanitizer build (clang), the link and
# HID tests under ThreadSanitizer, and every fuzz target run once over its
# seed corpus as a regression test (those of the GUI platform layer from a
# second, small build).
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

# Fuzz targets of the GUI platform layer; built apart below, since the build
# above leaves Qt's GUI parts out.
gui_fuzzers=(ini_file registry_values number_text translation_file properties_text scheme_file image_header_size picture_bytes fill_stream fill_ini safe_format plot_value_text html_text rtf_reader plot_channel_file annotation_file plot_component_file picture_files rich_edit_text panel_settings)

for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  [[ " ${gui_fuzzers[*]} " == *" $target "* ]] && continue
  echo "fuzz regression: $target"
  "build-asan/fuzz/fuzz_$target" -runs=0 "$corpus"
done

# Only the platform library and the GUI fuzz targets are built here.
cmake -S . -B build-fuzz-gui -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DQV8_GUI=ON -DQV8_BENCH=OFF -DQV8_TESTS=OFF \
  -DQV8_SANITIZE=ON -DQV8_FUZZ=ON
cmake --build build-fuzz-gui --parallel "$jobs" --target "${gui_fuzzers[@]/#/fuzz_}"
for target in "${gui_fuzzers[@]}"; do
  echo "fuzz regression: $target"
  "build-fuzz-gui/fuzz/fuzz_$target" -runs=0 "fuzz/corpus/$target/"
done

# The link workers and the HID read threads under ThreadSanitizer, also as
# the editor runs them on Qt's event loop.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQV8_GUI=ON -DQV8_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan --parallel "$jobs" --target links_tests hid_tests mainwindow_glue_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-qt.supp"
build-tsan/tests/links/links_tests --gtest_brief=1
build-tsan/tests/links/hid/hid_tests --gtest_brief=1
QT_QPA_PLATFORM=offscreen build-tsan/tests/mainwindow/mainwindow_glue_tests --gtest_brief=1
