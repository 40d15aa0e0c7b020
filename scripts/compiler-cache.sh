#!/usr/bin/env bash
# Prints the CMake option that puts ccache in front of the compiler, when it is
# installed: later builds of the same sources on this machine then take the
# objects from the cache. Prints nothing otherwise.
#
# Files compiled with a precompiled header are only cached when ccache may
# ignore the header's __DATE__/__TIME__ and its macro definitions
# (sloppiness pch_defines,time_macros). The launcher sets both on top of
# whatever sloppiness this machine's ccache configuration already allows.
if command -v ccache >/dev/null 2>&1; then
  sloppiness=$(ccache --get-config sloppiness 2>/dev/null | tr -d ' ')
  sloppiness=$(printf '%s\n' ${sloppiness//,/ } pch_defines time_macros | sort -u | paste -sd, -)
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=$sloppiness;ccache"
fi
