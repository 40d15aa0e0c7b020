# Fails when the README, the docs, the sources or the tests speak of another
# program (an "original" whose pictures or behaviour they follow): the
# project describes the system itself. Run as: cmake -DROOT=<source> -P this
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${ROOT}"
  "${ROOT}/README.md" "${ROOT}/docs/*.md" "${ROOT}/src/*" "${ROOT}/tests/*" "${ROOT}/tools/*" "${ROOT}/scripts/*"
  "${ROOT}/bench/*" "${ROOT}/fuzz/*" "${ROOT}/packaging/*")
list(FILTER files INCLUDE REGEX "(README\\.md|\\.md|\\.h|\\.cpp|\\.txt|\\.sh|\\.cmake|\\.rtf|\\.html|\\.rules)$")
list(FILTER files EXCLUDE REGEX "SpeaksOfItself\\.cmake$")
set(found "")
foreach(file IN LISTS files)
  file(READ "${ROOT}/${file}" text)
  # Lines joined, so a phrase broken over two lines is found too.
  string(REGEX REPLACE "[ \t]*\n[ \t]*(//|#)?[ \t]*" " " text "${text}")
  string(TOLOWER "${text}" text)
  if(text MATCHES "original[']s|original[ ](editor|program|application|document|picture|layout|skin)|as the original")
    list(APPEND found "${file}: \"${CMAKE_MATCH_0}\"")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "Text that speaks of another program:\n  ${lines}")
endif()
