# Release packages, one command a build:
#   cmake --build --preset win32 --target package    -> funcplug-<version>-win32.zip
#   cmake --build --preset win64 --target package    -> funcplug-<version>-win64.zip
#   cmake --build --preset native --target package   -> funcplug-<version>-linux-<cpu>.tar.gz
# each written into the build folder with SHA256SUMS beside it. A package holds the plug-in and the
# command-line host (symbols stripped), the C header when the source tree has one, the README, the
# function reference and the licence, in one folder named like the package.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(FUNCPLUG_PACKAGE_SYSTEM win64)
  else()
    set(FUNCPLUG_PACKAGE_SYSTEM win32)
  endif()
  set(FUNCPLUG_ARCHIVE_FORMAT zip)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" FUNCPLUG_PACKAGE_SYSTEM)
  set(FUNCPLUG_ARCHIVE_FORMAT tar.gz)
endif()

# The Windows binaries are linked without symbols, so the DLL the tests run is the DLL that ships.
# (Stripping afterwards would stamp the PE header with the time of stripping.) The native library
# keeps its symbols in the build folder for profilers and is stripped in the package.
if(WIN32)
  foreach(target funcplug funcplug_host)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
  endforeach()
else()
  set(CPACK_STRIP_FILES ON)
  set(CMAKE_INSTALL_SO_NO_EXE OFF)  # 755 for the library on every distribution (Debian's default is 644)
endif()

# The import library of the DLL is for linking against it; hosts load the DLL by name.
install(TARGETS funcplug funcplug_host
  RUNTIME DESTINATION . LIBRARY DESTINATION .
  ARCHIVE DESTINATION lib COMPONENT import_library EXCLUDE_FROM_ALL)
# The C header goes in when the source tree has one at packaging time.
install(CODE "if(EXISTS \"${CMAKE_SOURCE_DIR}/include/funcplug.h\")
  file(INSTALL \"${CMAKE_SOURCE_DIR}/include/funcplug.h\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/include\")
endif()")
install(FILES README.md LICENSE ${CMAKE_BINARY_DIR}/FUNCTIONS.md DESTINATION .)

# The function reference on its own: the README's section, which a test keeps equal to the catalogue.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/FUNCTIONS.md
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md -DOUTPUT=${CMAKE_BINARY_DIR}/FUNCTIONS.md
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/function_reference.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/function_reference.cmake
  COMMENT "Extracting the function reference from README.md"
  VERBATIM)
add_custom_target(funcplug_reference ALL DEPENDS ${CMAKE_BINARY_DIR}/FUNCTIONS.md)

# CPack stages the files; cmake/package_archive.cmake archives them with fixed order, times, owners
# and modes, so that two builds of the same sources give the same package bytes, and writes
# SHA256SUMS. (The External generator also leaves its description of the components,
# funcplug-<version>-<system>.json, in the build folder: no part of a release.)
set(CPACK_PACKAGE_NAME funcplug)
set(CPACK_PACKAGE_VENDOR Veltrano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME funcplug-${PROJECT_VERSION}-${FUNCPLUG_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/package_archive.cmake)
set(CPACK_FUNCPLUG_ARCHIVE_FORMAT ${FUNCPLUG_ARCHIVE_FORMAT})
set(CPACK_FUNCPLUG_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
