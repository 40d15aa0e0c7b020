# Warnings every target of the project is built with.
add_library(qv8_warnings INTERFACE)
target_compile_options(qv8_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
