# The Windows product: funcplug.dll (32-bit) or funcplug64.dll (64-bit), the command-line host
# funcplug.exe / funcplug64.exe beside it, the example host in C, and the tests under Wine. Included by
# CMakeLists.txt when WIN32.
enable_language(RC)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(FUNCPLUG_WIN_NAME funcplug64)
else()
  set(FUNCPLUG_WIN_NAME funcplug)
endif()

# The C and C++ run-time go inside the DLL: it imports system DLLs only.
set(FUNCPLUG_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

# The .def file from the one catalogue table.
set(FUNCPLUG_DEF ${CMAKE_BINARY_DIR}/${FUNCPLUG_WIN_NAME}.def)
add_custom_command(
  OUTPUT ${FUNCPLUG_DEF}
  COMMAND ${CMAKE_CXX_COMPILER} -E -P -x c++ -I${CMAKE_SOURCE_DIR}/src
          ${CMAKE_SOURCE_DIR}/src/module/win32/funcplug.def.in -o ${FUNCPLUG_DEF}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/module/win32/funcplug.def.in ${CMAKE_SOURCE_DIR}/src/pfunc/catalogue.h
          ${CMAKE_SOURCE_DIR}/src/PluginAPI/entry_points.h
  COMMENT "Generating ${FUNCPLUG_WIN_NAME}.def from the catalogue"
  VERBATIM)
add_custom_target(funcplug_def DEPENDS ${FUNCPLUG_DEF})

add_library(funcplug SHARED $<TARGET_OBJECTS:funcplug_objects> $<TARGET_OBJECTS:funcplug_memory>
  src/module/win32/funcplug.rc)
add_dependencies(funcplug funcplug_def)
set_target_properties(funcplug PROPERTIES PREFIX "" OUTPUT_NAME ${FUNCPLUG_WIN_NAME} LINK_DEPENDS ${FUNCPLUG_DEF})
target_link_options(funcplug PRIVATE ${FUNCPLUG_STATIC_RUNTIME} ${FUNCPLUG_DEF})
target_link_libraries(funcplug PRIVATE user32 advapi32)
target_include_directories(funcplug PRIVATE ${FUNCPLUG_GENERATED_DIR})  # funcplug_version.h

add_executable(funcplug_host ${FUNCPLUG_HOST_SOURCES})
target_include_directories(funcplug_host PRIVATE include)
target_link_options(funcplug_host PRIVATE ${FUNCPLUG_STATIC_RUNTIME})
target_link_libraries(funcplug_host PRIVATE version)
set_target_properties(funcplug_host PROPERTIES OUTPUT_NAME ${FUNCPLUG_WIN_NAME})
add_dependencies(funcplug_host funcplug)

# The example host in C (examples/).
include(${CMAKE_CURRENT_LIST_DIR}/examples.cmake)

# The tests under Wine: ctest in this build's directory.
include(${CMAKE_CURRENT_LIST_DIR}/win32_tests.cmake)
