#!/usr/bin/env bash
# The shipped DLL as a file: exactly the exports the Windows host lists from the catalogue, only
# system DLLs imported, the version resource (tests/windows/check_dlls.py); none of the switches of
# the test build; and in the 32-bit DLL no instruction on SSE registers, since every computation
# belongs on the x87 unit.
#
#   check_dll_file.sh DLL OBJDUMP HOST_COMMAND...
set -euo pipefail
dll=$1 objdump=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" list --names | tr -d '\r' > "$work/names.txt"
/usr/bin/python3 "$(dirname "$0")/check_dlls.py" "$work/names.txt" "$dll"
if grep -q FUNCPLUG_TEST "$dll"; then echo "FAIL $dll: carries the test build's switches"; exit 1; fi
if [[ $("$objdump" -f "$dll") == *'file format pei-i386'* ]]; then
  sse=$("$objdump" -d "$dll" | grep -cE '%xmm|%ymm' || true)
  if [[ $sse -ne 0 ]]; then echo "FAIL $dll: $sse instructions on SSE registers"; exit 1; fi
  echo "$dll: no SSE instruction"
fi
