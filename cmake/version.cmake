# The one version of funcplug is project(VERSION) in CMakeLists.txt. The version resource takes it
# from the generated funcplug_version.h, the release packages from PROJECT_VERSION.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project(VERSION) must have four numbers, as a version resource does: ${PROJECT_VERSION}")
endif()
string(REPLACE "." "," FUNCPLUG_VERSION_NUMBERS "${PROJECT_VERSION}")
set(FUNCPLUG_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/funcplug_version.h.in ${FUNCPLUG_GENERATED_DIR}/funcplug_version.h @ONLY)
