#!/usr/bin/env bash
# Prints the CMake option that puts ccache in front of the compiler, when it is
# installed: later builds of the same sources on this machine then take the
# objects from the cache. Prints nothing otherwise.
if command -v ccache >/dev/null 2>&1; then
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
