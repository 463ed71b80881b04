#!/usr/bin/env bash
# Runs the example host and compares what it prints, line for line, with the expected lines (the
# host writes CR LF; the comparison ignores the CR).
#
#   check_example.sh EXPECTED_FILE COMMAND...
set -euo pipefail
expected=$1; shift
actual=$("$@" | tr -d '\r')
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
  echo "example host: its output differs from $expected (- expected, + printed)"
  exit 1
fi
echo "example host: $(wc -l < "$expected") lines as expected"
