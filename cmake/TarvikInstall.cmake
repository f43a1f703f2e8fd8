# The package: namespaced names for the targets a program uses, their include directories,
# the install rules and the exported configuration behind find_package(Tarvik CONFIG).
#   Tarvik::platform  the windowing API (platform/api/*.h; natively also the headless window
#                     system's scripting API, platform/sim/sim.h and input.h)
#   Tarvik::host      the host runtime: the program API (host/program.h) and the control API
#                     (host/api/control_api.h)
#   Tarvik::module    the control module a host loads at run time (never linked)
#   Tarvik::tarvik    the tarvik command (native builds)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TARVIK_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tarvik)
set(TARVIK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvik)

# The public headers use C++20 (consteval, defaulted comparisons): a program that includes
# them is compiled as C++20 at least, whatever standard its own project asks for.
foreach(library tarvik_platform tarvik_host)
  target_include_directories(${library} INTERFACE
    $<BUILD_INTERFACE:${tarvik_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${TARVIK_INSTALL_INCLUDEDIR}>)
  target_compile_features(${library} INTERFACE cxx_std_20)
endforeach()

set_target_properties(tarvik_platform PROPERTIES EXPORT_NAME platform VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
set_target_properties(tarvik_host PROPERTIES EXPORT_NAME host VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
set_target_properties(tarvik PROPERTIES EXPORT_NAME module)
add_library(Tarvik::platform ALIAS tarvik_platform)
add_library(Tarvik::host ALIAS tarvik_host)
add_library(Tarvik::module ALIAS tarvik)
set(installed_targets tarvik_platform tarvik_host tarvik)
if(TARGET tarvik_tool)
  set_target_properties(tarvik_tool PROPERTIES EXPORT_NAME tarvik)
  add_executable(Tarvik::tarvik ALIAS tarvik_tool)
  list(APPEND installed_targets tarvik_tool)
endif()

# Installed, the libraries find each other beside themselves and the command finds them in
# the library folder (the build tree keeps its own paths).
if(NOT WIN32)
  file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(tarvik_host tarvik PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(TARGET tarvik_tool)
    set_target_properties(tarvik_tool PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
    target_compile_definitions(tarvik_tool PRIVATE TARVIK_INSTALLED_MODULE="${bin_to_lib}/$<TARGET_FILE_NAME:tarvik>"
      TARVIK_INSTALLED_EXAMPLES="${CMAKE_INSTALL_DATADIR}/tarvik/examples")
  endif()
endif()

install(TARGETS ${installed_targets} EXPORT TarvikTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${tarvik_SOURCE_DIR}/platform/api DESTINATION ${TARVIK_INSTALL_INCLUDEDIR}/platform FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${tarvik_SOURCE_DIR}/host/api DESTINATION ${TARVIK_INSTALL_INCLUDEDIR}/host FILES_MATCHING PATTERN "*.h")
install(FILES ${tarvik_SOURCE_DIR}/host/program.h DESTINATION ${TARVIK_INSTALL_INCLUDEDIR}/host)
# program.h answers base's Status and Result.
install(FILES ${tarvik_SOURCE_DIR}/base/result.h DESTINATION ${TARVIK_INSTALL_INCLUDEDIR}/base)
if(NOT WIN32)
  install(FILES ${tarvik_SOURCE_DIR}/platform/sim/sim.h ${tarvik_SOURCE_DIR}/platform/sim/input.h
    DESTINATION ${TARVIK_INSTALL_INCLUDEDIR}/platform/sim)
  # The scripted user's action types, which input.h takes from base/.
  install(FILES ${tarvik_SOURCE_DIR}/base/user_action.h ${tarvik_SOURCE_DIR}/base/key_stroke.h ${tarvik_SOURCE_DIR}/base/text.h
    DESTINATION ${TARVIK_INSTALL_INCLUDEDIR}/base)
  install(DIRECTORY ${tarvik_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvik/examples
    FILES_MATCHING PATTERN "*.scn" PATTERN "*.frm" PATTERN "*.frx" PATTERN "*.keys" PATTERN "embed" EXCLUDE)
endif()
install(FILES ${tarvik_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvik)

install(EXPORT TarvikTargets NAMESPACE Tarvik:: DESTINATION ${TARVIK_INSTALL_CMAKEDIR})
configure_package_config_file(${tarvik_SOURCE_DIR}/cmake/TarvikConfig.cmake.in
  ${tarvik_BINARY_DIR}/TarvikConfig.cmake INSTALL_DESTINATION ${TARVIK_INSTALL_CMAKEDIR})
write_basic_package_version_file(${tarvik_BINARY_DIR}/TarvikConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${tarvik_BINARY_DIR}/TarvikConfig.cmake ${tarvik_BINARY_DIR}/TarvikConfigVersion.cmake
  DESTINATION ${TARVIK_INSTALL_CMAKEDIR})
