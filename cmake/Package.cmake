# Installs the three control libraries as a CMake package of their own:
#
#   cmake --install build --prefix /opt/qv8
#
# puts the static libraries under lib/, their headers under include/qv8/ in
# the folders they have here (so a program includes "qv8/widgets/plot/vXYPlot.h"
# as the code in this tree does; "widgets/plot/vXYPlot.h" finds it too), and
# the package under lib/cmake/Qv8/. A program then says
#
#   find_package(Qv8 REQUIRED COMPONENTS plot panels gdiplus)
#   target_link_libraries(my_program PRIVATE qv8::plot qv8::panels qv8::gdiplus)
#
# and gets the platform layer, the Qt modules and the C++ standard the
# headers need with them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(qv8_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Qv8)
set(qv8_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/qv8)

# The exported names: qv8::plot, qv8::panels, qv8::gdiplus, and the platform
# layer under them as qv8::platform and qv8::platform_sys.
set_target_properties(qv8_plot PROPERTIES EXPORT_NAME plot)
set_target_properties(qv8_panels PROPERTIES EXPORT_NAME panels)
set_target_properties(qv8_gdiplus PROPERTIES EXPORT_NAME gdiplus)
set_target_properties(qv8_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(qv8_platform_sys PROPERTIES EXPORT_NAME platform_sys)

install(TARGETS qv8_plot qv8_panels qv8_gdiplus qv8_platform qv8_platform_sys
  EXPORT Qv8Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${qv8_include_dir})

# Every header of the libraries, the private ones too: a public header may
# include any of them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform ${PROJECT_SOURCE_DIR}/src/widgets
  DESTINATION ${qv8_include_dir}
  FILES_MATCHING PATTERN "*.h"
  PATTERN "resources" EXCLUDE)

install(EXPORT Qv8Targets NAMESPACE qv8:: DESTINATION ${qv8_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/Qv8Config.cmake.in
  ${PROJECT_BINARY_DIR}/Qv8Config.cmake
  INSTALL_DESTINATION ${qv8_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Qv8ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Qv8Config.cmake ${PROJECT_BINARY_DIR}/Qv8ConfigVersion.cmake
  DESTINATION ${qv8_package_dir})
