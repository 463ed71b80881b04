#!/usr/bin/env bash
# Builds and runs every test, one leg per build: the unit tests and the corpus natively with GCC
# and with Clang, the same under AddressSanitizer and UndefinedBehaviorSanitizer, a quick accuracy
# atlas with its page checked in headless Chromium, each Windows DLL under Wine (its unit tests,
# the corpus, the static checks: scripts/test_windows.sh), and the release packages (two clean
# builds give the same bytes; the packages and their DLLs checked: scripts/check_release.sh).
# Ends with one line per leg: its pass and fail counts and its time (scripts/test_legs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
scripts/install_deps.sh all
source scripts/test_legs.sh

leg native
cmake --preset native > /dev/null
cmake --build --preset native -j"$jobs"
counted ctest --test-dir build/native --output-on-failure -j"$jobs"

# The same library, host and tests built with Clang: the corpus must answer line for line as
# with GCC.
leg clang
CC=clang CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/clang -j"$jobs"
counted ctest --test-dir build/clang --output-on-failure -j"$jobs"

leg sanitizers
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUNCPLUG_SANITIZE=ON > /dev/null
cmake --build build/sanitize -j"$jobs"
# The host and the tests handle SIGFPE and SIGSEGV themselves: they are the faults under test.
counted env ASAN_OPTIONS=handle_sigfpe=0:handle_segv=0:handle_sigbus=0:detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

leg atlas
counted tests/atlas/run.sh

leg win64
counted scripts/test_windows.sh win64
leg win32
counted scripts/test_windows.sh win32

leg release
counted scripts/check_release.sh

summary
