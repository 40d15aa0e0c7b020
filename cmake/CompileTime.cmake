# Ways of compiling the same code in less time. None of them changes what is
# compiled in: every source file of a target still ends up in it.
#
#   QV8_UNITY_BUILD           sources compiled in batches (below)
#   QV8_PRECOMPILED_HEADERS   the shared headers parsed once a build; on by
#                             default with clang only, where it pays
#                             (cmake/PrecompiledHeaders.cmake)

# Unity build: the sources of a target are compiled in batches, each batch one
# translation unit that includes its files one after another, so the Qt,
# standard and test headers are parsed once a batch instead of once a file.
#
# The rule this asks of the code: the files of one target share a translation
# unit, so no two of them may define the same name at file scope inside an
# anonymous namespace or as `static` (give such helpers a name that says whose
# they are), and no file may leave behind what trips the next one (a macro
# the next file also defines, a using-directive that makes its names
# ambiguous). Same-named aliases of the same type are harmless.
# A file that cannot follow the rule compiles alone:
#   qv8_compile_alone(SomeFile.cpp)
# which keeps the build going while the clash is mended.
option(QV8_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
if(QV8_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# Leaves the given sources of the current directory out of the unity batches.
function(qv8_compile_alone)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Linking: the gold linker, part of binutils wherever the default one is,
# links the test programs in about half the time. The output is the same
# program; -DQV8_GOLD_LINKER=OFF links with the compiler's default linker.
#
# A sanitizer build (QV8_SANITIZE) links with lld instead, or with the
# default linker where the compiler cannot use lld: clang asks the linker to
# export the AddressSanitizer runtime's symbols (--dynamic-list), and gold
# warns of each one it cannot export, tens of lines a program, among which a
# warning that matters would go unseen. lld passes over them without a word.
option(QV8_GOLD_LINKER "Link with the gold linker (lld in a sanitizer build) where the compiler can use it" ON)
if(QV8_GOLD_LINKER)
  include(CheckLinkerFlag)
  if(QV8_SANITIZE)
    check_linker_flag(CXX -fuse-ld=lld QV8_HAVE_LLD_LINKER)
    if(QV8_HAVE_LLD_LINKER)
      add_link_options(-fuse-ld=lld)
    endif()
  else()
    check_linker_flag(CXX -fuse-ld=gold QV8_HAVE_GOLD_LINKER)
    if(QV8_HAVE_GOLD_LINKER)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)
