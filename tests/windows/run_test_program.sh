#!/usr/bin/env bash
# Runs a test program under Wine (the command line, emulator first) and passes on its output and
# status. Now and then on a loaded machine Wine ends a program, it seems before its code has run: a
# failing status after a few milliseconds, and not a byte of output. The test program writes its
# output unbuffered and prints before it tests anything, so silence with a failure is that start-up
# failure and never a test's own: the program is then run once more, and the first status is
# reported on stderr. A program that printed anything keeps its first status.
#
#   run_test_program.sh EMULATOR... PROGRAM ARGUMENTS...
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" > "$work/out" 2> "$work/err"
status=$?
if [[ $status -ne 0 && ! -s $work/out && ! -s $work/err ]]; then
  printf 'run_test_program.sh: exited with status %d before printing anything; run once more\n' "$status" >&2
  "$@" > "$work/out" 2> "$work/err"
  status=$?
fi
cat "$work/out"
cat "$work/err" >&2
exit "$status"
