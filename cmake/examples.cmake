# examples/: a host of the DLL in plain C, built as any C host of it is built (the public header,
# the system's libraries, nothing of the module) and placed beside the DLL it loads. Built by the
# default build of the Windows presets; cmake/win32_tests.cmake runs it under Wine. Included by
# cmake/win32.cmake.
enable_language(C)

add_executable(funcplug_example examples/windows_host.c)
target_include_directories(funcplug_example PRIVATE include)
target_link_libraries(funcplug_example PRIVATE version)
# The host's own flags in place of the module's (its floating-point rules and C++ warnings).
set_target_properties(funcplug_example PROPERTIES OUTPUT_NAME windows_host
  C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
  COMPILE_OPTIONS "-Wall;-Wextra;-pedantic")
add_dependencies(funcplug_example funcplug)
