#!/usr/bin/env bash
# Compiles every installed header with GCC and clang, as they come and under
# the strict defines of many Qt projects, then builds examples/consumer, a
# program of its own on the three control libraries, both ways a project can
# use them, and runs it offscreen:
#   - against the package installed from the build directory into a scratch
#     prefix (find_package),
#   - through add_subdirectory of this tree, which must build the libraries
#     only.
# Each with the compiler's default C++ standard and CMAKE_AUTOMOC on, as a
# user's project would have them; any warning in its configure or build
# fails the check.
# Usage: scripts/check-consumer.sh [build dir]   (default build/, built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# Fixed folders under the build directory, emptied first: the compiler cache
# then recognises the same compilations from one run to the next.
scratch=$build/consumer
rm -rf "$scratch"
mkdir -p "$scratch"

# Configures and builds the consumer project in $1 into $2 (extra options
# after), logging to $2.log, and fails on any warning in the log.
build_consumer() {
  local source=$1 binary=$2
  shift 2
  if ! { cmake -S "$source" -B "$binary" -G Ninja -Werror=dev -Werror=deprecated \
           "-DCMAKE_CXX_FLAGS=-Wall -Wextra" $(scripts/compiler-cache.sh) "$@" &&
         cmake --build "$binary" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } >"$binary.log" 2>&1; then
    cat "$binary.log"
    echo "the consumer project in $source does not build" >&2
    return 1
  fi
  if grep -n -E -i 'warning' "$binary.log" || grep -n 'AUTOGEN:' "$binary.log"; then
    echo "the consumer project in $source builds with warnings (above; $binary.log)" >&2
    return 1
  fi
}

# Runs the consumer built in $1 offscreen. Its own line says whether the
# libraries work; what else it says (Qt's offscreen platform, which cannot
# raise a window, says so for each tool window shown) is logged to $1.run.log
# and shown when the run fails, as ctest shows a test's output.
run_consumer() {
  if ! QT_QPA_PLATFORM=offscreen timeout 60 "$1/qv8_consumer" 2>"$1.run.log"; then
    cat "$1.run.log" >&2
    echo "the consumer built in $1 fails (above; $1.run.log)" >&2
    return 1
  fi
}

# The defines with which KDE's builds and many Qt projects compile: no
# implicit conversions between QString, char* and QByteArray, no Qt keywords
# (signals, slots, emit, foreach), QStringBuilder for every QString `+`.
# A program built so includes the libraries' headers all the same.
qt_strict_defines=(
  -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY
  -DQT_NO_URL_CAST_FROM_STRING -DQT_NO_KEYWORDS -DQT_NO_FOREACH
  -DQT_USE_QSTRINGBUILDER -DQT_NO_NARROWING_CONVERSIONS_IN_CONNECT
)

# Every installed header in one file, checked by both compilers (syntax
# only: seconds) with the warnings a program's build turns on, once as they
# come and once under Qt's strict defines, so that a header that warns or
# fails either way fails here and not in a user's build.
check_installed_headers() {
  local include=$1 headers=$scratch/all-headers.cpp compiler defines extra log
  (cd "$include" && find qv8 -name '*.h' | LC_ALL=C sort | sed 's/.*/#include "&"/') >"$headers"
  for compiler in g++ clang++; do
    for defines in plain strict; do
      log=$scratch/all-headers.$compiler.$defines.log
      extra=()
      if [[ $defines == strict ]]; then extra=("${qt_strict_defines[@]}"); fi
      # shellcheck disable=SC2046 # the flags pkg-config prints are separate words
      if ! "$compiler" -std=c++20 -fPIC -fsyntax-only -Wall -Wextra "${extra[@]}" -I"$include" \
             $(pkg-config --cflags Qt6Widgets Qt6PrintSupport) "$headers" >"$log" 2>&1 || [[ -s $log ]]; then
        cat "$log"
        echo "the installed headers do not compile cleanly with $compiler -Wall -Wextra${extra[*]:+ ${extra[*]}} (above; $log)" >&2
        return 1
      fi
    done
  done
}

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log"
check_installed_headers "$scratch/prefix/include"
build_consumer examples/consumer/installed "$scratch/installed" "-DCMAKE_PREFIX_PATH=$PWD/$scratch/prefix"
run_consumer "$scratch/installed"

# A component the package does not have is named in the reason CMake gives.
missing=$scratch/missing-component
mkdir -p "$missing/source"
cat >"$missing/source/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(qv8_missing_component LANGUAGES CXX)
find_package(Qv8 COMPONENTS plot chart)
if(Qv8_FOUND)
  message(FATAL_ERROR "Qv8 was found with a component it does not have")
endif()
CMAKE
cmake -S "$missing/source" -B "$missing/build" "-DCMAKE_PREFIX_PATH=$PWD/$scratch/prefix" >"$missing.log" 2>&1 || {
  cat "$missing.log"
  exit 1
}
if ! grep -q 'no component chart' "$missing.log"; then
  cat "$missing.log"
  echo "find_package(Qv8 COMPONENTS plot chart) does not name the missing component" >&2
  exit 1
fi

build_consumer examples/consumer/subdirectory "$scratch/subdirectory"
run_consumer "$scratch/subdirectory"
# Through add_subdirectory the program's own file sees the libraries' include
# folder, not the editor's sources.
includes=$(awk '/^build [^:]*main\.cpp\.o:/ { found = 1 } found && /INCLUDES =/ { print; exit }' "$scratch/subdirectory/build.ninja")
if [[ -z $includes || $includes == *"$PWD/src"* ]]; then
  echo "the program's include folders through add_subdirectory: ${includes:-none found}; $PWD/src must not be among them" >&2
  exit 1
fi
# Built through add_subdirectory: the libraries and the program, nothing else.
built=$(find "$scratch/subdirectory" -name CMakeFiles -prune -o -type f \( -name '*.a' -o -perm -u+x \) -printf '%f\n' |
  sort | paste -sd' ')
expected="libqv8_gdiplus.a libqv8_panels.a libqv8_platform.a libqv8_platform_sys.a libqv8_plot.a qv8_consumer"
if [[ $built != "$expected" ]]; then
  echo "add_subdirectory built: $built; expected: $expected" >&2
  exit 1
fi
