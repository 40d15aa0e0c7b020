# Fails when a source file names a header of the control libraries or their
# platform layer without the qv8/ prefix ("platform/Color.h" for
# "qv8/platform/Color.h"): without it, a program's own folder of the same
# name stands in for the libraries' header. Run as: cmake -DROOT=<source> -P this
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](platform|widgets)/")
  foreach(line IN LISTS lines)
    list(APPEND found "${file}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "Library headers named without the qv8/ prefix:\n  ${lines}")
endif()
