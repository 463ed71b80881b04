# The Windows tests, run by `ctest` in build/win32 and build/win64 under Wine:
#   - funcplug_tests.exe: the unit tests (tests/unit) and the Windows checks (tests/windows), with
#     GoogleTest built from its sources by this toolchain;
#   - the test build of the DLL (funcplug_test.dll / funcplug64_test.dll): the module's sources
#     with the switches of tests/windows/test_switches.cpp, for the checks of loading;
#   - the corpus through the Windows host, and the static checks of the shipped DLL;
#   - the example host in C (examples/windows_host.c), its output against the expected lines.
# Wine runs every program as the cross-compiling emulator, in a prefix of its own inside the
# build tree. Included by cmake/win32.cmake.

if(NOT FUNCPLUG_TESTS)
  return()
endif()
enable_testing()

# ---- Wine ---------------------------------------------------------------------------------------
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(FUNCPLUG_WINE_ARCH win64)
  find_program(FUNCPLUG_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(FUNCPLUG_WINE NAMES wine64 wine)
else()
  set(FUNCPLUG_WINE_ARCH win32)
  # Debian's 32-bit loader; /usr/bin/wine is a wrapper that chooses between the two.
  find_program(FUNCPLUG_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(FUNCPLUG_WINE NAMES wine)
endif()
find_program(FUNCPLUG_WINESERVER NAMES wineserver PATHS /usr/lib/wine)
set(FUNCPLUG_WINE_ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEARCH=${FUNCPLUG_WINE_ARCH} WINEDEBUG=-all)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND FUNCPLUG_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${FUNCPLUG_WINE_ENVIRONMENT} ${FUNCPLUG_WINE})
endif()

# Whether this machine runs the build's programs at all: a kernel without 32-bit support refuses
# the 32-bit loader. Then the programs are built, and no test is registered.
set(FUNCPLUG_WINE_RUNS OFF)
if(FUNCPLUG_WINE)
  execute_process(COMMAND ${FUNCPLUG_WINE} --version RESULT_VARIABLE wine_result OUTPUT_QUIET ERROR_QUIET)
  if(wine_result EQUAL 0)
    set(FUNCPLUG_WINE_RUNS ON)
  endif()
endif()
if(NOT FUNCPLUG_WINE_RUNS)
  message(STATUS "funcplug: ${FUNCPLUG_WINE_ARCH} programs do not run here (no Wine loader, or the kernel "
                 "refuses it): the ${FUNCPLUG_WINE_ARCH} tests are built but not registered with ctest")
endif()

# ---- GoogleTest from its sources ----------------------------------------------------------------
set(FUNCPLUG_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian: googletest)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${FUNCPLUG_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The toolchain's win32 thread model has no std::mutex: GoogleTest's injection point, found
# before its own, supplies the one class that needs it.
target_compile_options(gtest BEFORE PUBLIC "SHELL:-iquote ${CMAKE_SOURCE_DIR}/tests/windows/gtest_custom")
# The library's own code is not under test: its warnings are not ours.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

# ---- the test build of the DLL ------------------------------------------------------------------
add_library(funcplug_test_objects OBJECT ${FUNCPLUG_SOURCES} tests/windows/test_switches.cpp)
target_include_directories(funcplug_test_objects PRIVATE src include)
target_compile_definitions(funcplug_test_objects PRIVATE FUNCPLUG_TEST_SWITCHES)
add_library(funcplug_test SHARED $<TARGET_OBJECTS:funcplug_test_objects> $<TARGET_OBJECTS:funcplug_memory>)
add_dependencies(funcplug_test funcplug_def)
set_target_properties(funcplug_test PROPERTIES PREFIX "" OUTPUT_NAME ${FUNCPLUG_WIN_NAME}_test LINK_DEPENDS ${FUNCPLUG_DEF})
target_link_options(funcplug_test PRIVATE ${FUNCPLUG_STATIC_RUNTIME} ${FUNCPLUG_DEF})
target_link_libraries(funcplug_test PRIVATE user32 advapi32)

# ---- the test program ---------------------------------------------------------------------------
file(GLOB FUNCPLUG_UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*.cpp tests/windows/*_test.cpp)
add_executable(funcplug_tests ${FUNCPLUG_UNIT_TESTS} tests/windows/catch_raise.cpp tests/windows/start_up.cpp
  src/host/loader_win32.cpp $<TARGET_OBJECTS:funcplug_objects> $<TARGET_OBJECTS:funcplug_testing>)
target_include_directories(funcplug_tests PRIVATE src include tests)
target_link_options(funcplug_tests PRIVATE ${FUNCPLUG_STATIC_RUNTIME})
target_link_libraries(funcplug_tests PRIVATE gtest gtest_main user32 advapi32)
# The checks of loading and of the DLL's calls load these from beside the program.
add_dependencies(funcplug_tests funcplug funcplug_test funcplug_host)

if(NOT FUNCPLUG_WINE_RUNS)
  return()
endif()

# Tests that only make sense natively ("Suite.Name", each with its reason); the Windows run
# leaves them out. None today: every unit test runs on both.
set(FUNCPLUG_NATIVE_ONLY_TESTS)

# The prefix is made by the first program Wine runs (the listing of the tests). The fixture then
# gives it what the tests expect of the machine (prepare_prefix.sh), and keeps its server running
# between the tests' processes.
add_test(NAME wine_prefix COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/prepare_prefix.sh ${FUNCPLUG_WINE} ${FUNCPLUG_WINESERVER})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix ENVIRONMENT "${FUNCPLUG_WINE_ENVIRONMENT}")

include(GoogleTest)
set(native_only_filter)
if(FUNCPLUG_NATIVE_ONLY_TESTS)
  list(JOIN FUNCPLUG_NATIVE_ONLY_TESTS ":" native_only)
  set(native_only_filter TEST_FILTER "-${native_only}")
endif()
# The unit tests' processes through run_test_program.sh, which runs again a program that Wine
# ended before it ran (no output at all).
set_target_properties(funcplug_tests PROPERTIES CROSSCOMPILING_EMULATOR
  "${CMAKE_SOURCE_DIR}/tests/windows/run_test_program.sh;${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(funcplug_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 ${native_only_filter}
  PROPERTIES FIXTURES_REQUIRED wine_prefix)

# The whole corpus through one Windows host process: the same expected lines as the native host.
file(GLOB FUNCPLUG_CORPUS CONFIGURE_DEPENDS tests/corpus/*.tsv)
add_test(NAME corpus COMMAND ${CMAKE_SOURCE_DIR}/tests/run_corpus.sh -- ${CMAKE_CROSSCOMPILING_EMULATOR}
  $<TARGET_FILE:funcplug_host> batch -- ${FUNCPLUG_CORPUS} ${CMAKE_SOURCE_DIR}/tests/windows/windows.tsv)
set_tests_properties(corpus PROPERTIES FIXTURES_REQUIRED wine_prefix)

# A driver that writes one line and waits for its answer gets each answer at once.
add_test(NAME batch_driver COMMAND ${CMAKE_SOURCE_DIR}/tests/batch_driver.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
  $<TARGET_FILE:funcplug_host> batch)
set_tests_properties(batch_driver PROPERTIES FIXTURES_REQUIRED wine_prefix)

# The shipped DLL as a file: exports, imports, version resource (and no SSE in the 32-bit one).
add_test(NAME dll_file COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/check_dll_file.sh $<TARGET_FILE:funcplug>
  ${CMAKE_OBJDUMP} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:funcplug_host>)
set_tests_properties(dll_file PROPERTIES FIXTURES_REQUIRED wine_prefix)

# The example host: what it prints, line for line.
add_test(NAME example_host COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/check_example.sh
  ${CMAKE_SOURCE_DIR}/examples/windows_host.expected ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:funcplug_example>)
set_tests_properties(example_host PROPERTIES FIXTURES_REQUIRED wine_prefix)
