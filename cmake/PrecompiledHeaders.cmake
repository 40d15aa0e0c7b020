# Precompiled headers: the standard, Qt and GoogleTest headers most files
# include are parsed once a build into a precompiled header that every target
# of the same kind reuses, instead of once in every unity batch.
#
# A precompiled header can only be reused by a compilation with the flags it
# was made with (position-independent code above all: Qt asks for -fPIC, so
# whatever reaches Qt at compile time builds with it, the device side
# without). So there are four of them, each made by a target of its own:
#
#   qv8_precompiled_std        device-side libraries, tools and benchmarks
#   qv8_precompiled_tests      their test programs (+ GoogleTest)
#   qv8_precompiled_qt         everything that reaches Qt (+ Qt)
#   qv8_precompiled_qt_tests   the tests of the Qt parts (+ Qt, GoogleTest)
#
# QtTest stays out: its headers test macros (QT_TESTCASE_BUILDDIR) that every
# test program defines differently.
#
# qv8_use_precompiled_headers(), called once after every target is defined,
# gives each target of the project the one that matches it. A target or a
# source file whose own flags differ from its kind's (another optimisation
# level, say) parses its headers itself: DISABLE_PRECOMPILE_HEADERS on the
# target, SKIP_PRECOMPILE_HEADERS on the file. gcc builds stop on a
# precompiled header refused for a mismatch (-Werror=invalid-pch), clang
# builds always do.
#
# The headers are only ever added in front of a file: no file may rely on
# them, so every file keeps the includes it needs. -DQV8_PRECOMPILED_HEADERS=OFF
# compiles without them, which is how a missing include shows.
#
# On by default with clang only. Measured on this code, clang's sanitizer
# builds compile a unity batch in a third to two thirds of the time with
# them; gcc's optimised build with full debug information spends its time
# optimising and writing debug information, not parsing, and loading its
# precompiled header (some 200 MB) cost as much as the parsing it spared or
# more, so there they only help a build without optimisation.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(qv8_precompiled_headers_default ON)
else()
  set(qv8_precompiled_headers_default OFF)
endif()
option(QV8_PRECOMPILED_HEADERS "Precompile the standard, Qt and test headers most files include"
  ${qv8_precompiled_headers_default})

set(QV8_PRECOMPILED_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdlib>
  <cstring> <functional> <limits> <map> <memory> <mutex> <optional> <span>
  <string> <string_view> <thread> <utility> <vector>)
set(QV8_PRECOMPILED_QT_HEADERS
  <QAction> <QApplication> <QByteArray> <QDialog> <QDir> <QFile> <QFontMetrics>
  <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QObject>
  <QPainter> <QPointer> <QString> <QStringList> <QTimer> <QVariant> <QWidget>)
set(QV8_PRECOMPILED_TEST_HEADERS <gtest/gtest.h>)

# A target that makes one precompiled header for the targets that reuse it:
# compiled with the flags of the targets LINKed, and able to find the headers
# of the targets named in HEADERS_OF without taking their macros (gcc refuses
# a precompiled header made with a macro its user does not define).
function(qv8_add_precompiled_header_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;HEADERS_OF;HEADERS")
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Makes the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE qv8_warnings ${arg_LINK})
  foreach(library IN LISTS arg_HEADERS_OF)
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
  # clang otherwise stamps the header's modification time into the
  # precompiled header, and a copy of it from the compiler cache is then
  # refused as out of date.
  target_compile_options(${name} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()

# TRUE when a compilation of `target` sees Qt's headers and flags: Qt is
# among its own link libraries or the public ones of a project library it
# links, at any depth.
function(qv8_target_reaches_qt target out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  set(seen "")
  set(reaches FALSE)
  while(pending AND NOT reaches)
    list(POP_FRONT pending library)
    if(library MATCHES "^Qt6::")
      set(reaches TRUE)
    elseif(TARGET ${library} AND NOT library IN_LIST seen)
      list(APPEND seen ${library})
      get_target_property(imported ${library} IMPORTED)
      if(NOT imported)
        # Private dependencies of static libraries come as $<LINK_ONLY:...>,
        # which carry no compile flags and so do not match.
        get_target_property(public ${library} INTERFACE_LINK_LIBRARIES)
        if(public)
          list(APPEND pending ${public})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${reaches} PARENT_SCOPE)
endfunction()

function(qv8_project_targets directory out)
  get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    qv8_project_targets(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(qv8_takes_precompiled_headers target out)
  get_target_property(type ${target} TYPE)
  get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" AND NOT disabled AND NOT own AND NOT reused)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The target whose precompiled header matches the flags of `target`.
function(qv8_precompiled_header_for target out)
  qv8_target_reaches_qt(${target} qt)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(test FALSE)
  if(libraries MATCHES "GTest::")
    set(test TRUE)
  endif()
  if(qt AND test AND TARGET qv8_precompiled_qt_tests)
    set(source qv8_precompiled_qt_tests)
  elseif(qt)
    set(source qv8_precompiled_qt)
  elseif(test)
    set(source qv8_precompiled_tests)
  else()
    set(source qv8_precompiled_std)
  endif()
  set(${out} ${source} PARENT_SCOPE)
endfunction()

function(qv8_use_precompiled_headers)
  if(NOT QV8_PRECOMPILED_HEADERS)
    return()
  endif()
  qv8_project_targets(${PROJECT_SOURCE_DIR} targets)

  set(std_headers ${QV8_PRECOMPILED_STD_HEADERS})
  set(test_headers ${QV8_PRECOMPILED_TEST_HEADERS})
  set(qt_headers ${QV8_PRECOMPILED_QT_HEADERS})
  qv8_add_precompiled_header_target(qv8_precompiled_std HEADERS ${std_headers})
  if(QV8_TESTS)
    qv8_add_precompiled_header_target(qv8_precompiled_tests
      LINK GTest::gtest HEADERS ${std_headers} ${test_headers})
  endif()
  if(QV8_GUI)
    # Qt Core brings -fPIC and the macros every Qt user has; the other
    # modules' macros differ from target to target.
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
    set(qt_modules Qt6::Gui Qt6::Widgets)
    qv8_add_precompiled_header_target(qv8_precompiled_qt LINK Qt6::Core
      HEADERS_OF ${qt_modules} HEADERS ${std_headers} ${qt_headers})
    if(QV8_GUI_TESTS)
      qv8_add_precompiled_header_target(qv8_precompiled_qt_tests LINK Qt6::Core GTest::gtest
        HEADERS_OF ${qt_modules} HEADERS ${std_headers} ${qt_headers} ${test_headers})
    endif()
  endif()

  foreach(target IN LISTS targets)
    qv8_takes_precompiled_headers(${target} takes)
    if(NOT takes)
      continue()
    endif()
    qv8_precompiled_header_for(${target} source)
    target_precompile_headers(${target} REUSE_FROM ${source})
    # gcc would otherwise quietly parse the headers again.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Werror=invalid-pch>)
  endforeach()
endfunction()
