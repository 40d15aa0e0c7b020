# IEEE arithmetic for every target of this tree, whatever floating-point
# flags a program that adds it with add_subdirectory sets for its own
# (-ffast-math, -Ofast, -ffinite-math-only): the plot library tells a point
# it cannot draw by its NaN or infinite coordinate, and those flags let the
# compiler assume that no value is either, so that such a point was kept as
# an ordinary one and moved the axes. These options follow the program's
# CMAKE_CXX_FLAGS and the options it added before adding this tree on each
# command line, and the last of them wins. (The installed headers are
# compiled with the program's flags; their inline code tells NaN and
# infinity by the bits, see qv8/platform/FloatClass.h.)
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-fno-fast-math>)
