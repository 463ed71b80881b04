#!/usr/bin/env bash
# The public header in C: a C89 host built with it alone runs against the native plug-in, and the
# same file compiles for every target a Windows host builds for, with every compiler present
# (MinGW GCC, Clang in C mode, and Clang reading it as MSVC would), in C and as C++.
#
#   check_c_header.sh INCLUDE_DIR LIBFUNCPLUG_SO
set -euo pipefail
include=$1 library=$2
source=$(dirname "$0")/c_host.c
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strict=(-std=c89 -pedantic -Wall -Wextra -Werror)
passed=0 failed=0 skipped=()

check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@" 2> "$work/err"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $name"; cat "$work/err"; fi
}

# A plug-in built with the sanitizers runs only in a host linked with GCC's sanitizer run-time first.
sanitized=()
# (ldd read whole: with pipefail, grep -q quitting early would let ldd die of SIGPIPE and fail the test.)
[[ $(ldd "$library") == *libasan* ]] && sanitized=(-fsanitize=address,undefined)
for cc in gcc clang; do
  if ! command -v $cc > /dev/null; then skipped+=("$cc"); continue; fi
  if [[ ${#sanitized[@]} -gt 0 && $cc != gcc ]]; then
    check "$cc: compile" $cc "${strict[@]}" -I"$include" -c "$source" -o "$work/host_$cc.o"
    continue
  fi
  check "$cc: build" $cc "${strict[@]}" "${sanitized[@]}" -I"$include" "$source" "$library" \
    -Wl,-rpath,"$(dirname "$library")" -o "$work/host_$cc"
  [[ -x $work/host_$cc ]] && check "$cc: run" "$work/host_$cc"
done

cross=(
  "i686-w64-mingw32-gcc ${strict[*]}"
  "x86_64-w64-mingw32-gcc ${strict[*]}"
  "i686-w64-mingw32-g++ -x c++ -std=c++17 -Wall -Wextra -Werror"
  "x86_64-w64-mingw32-g++ -x c++ -std=c++17 -Wall -Wextra -Werror"
  "clang --target=i686-w64-windows-gnu ${strict[*]}"
  "clang --target=x86_64-w64-windows-gnu ${strict[*]}"
  "clang --target=i686-pc-windows-msvc -fms-compatibility -Wall -Werror"
  "clang --target=x86_64-pc-windows-msvc -fms-compatibility -Wall -Werror"
  "clang --target=i686-pc-windows-msvc -fms-compatibility -x c++ -Wall -Werror"
)
for command in "${cross[@]}"; do
  read -ra words <<< "$command"
  if ! command -v "${words[0]}" > /dev/null; then skipped+=("${words[0]}"); continue; fi
  check "$command" "${words[@]}" -c -I"$include" "$source" -o "$work/cross.o"
done

[[ ${#skipped[@]} -eq 0 ]] || echo "not installed, left out: ${skipped[*]}"
echo "c header: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
