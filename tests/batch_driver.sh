#!/usr/bin/env bash
# A program that drives the batch host through pipes, writing one line and waiting for its answer
# before it writes the next, gets each answer at once: the host never holds an answer back while
# it waits for more input.
#
#   batch_driver.sh HOST_COMMAND...      (for instance: build/native/funcplug batch)
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: batch_driver.sh HOST_COMMAND..." >&2; exit 64; }
timeout=20  # seconds; an answer held back until the end of the input never comes in time

# Line sent, answer expected: a result, a fault, a directive, a module exception, an error.
exchanges=(
  $'getHypot\t3|4'   $'ok\t5'
  $'getSqrt\t-1'     $'fault\t0xC0000090\t-1'
  $'@cw\t0x137F'     $'ok\t0x137F'
  $'getSqrt\t-1'     $'ok\t0'
  $'getMean\t'       $'exception\t10\tMean\t'
  $'getSum\t1|2|3'   $'ok\t6'
  $'nosuch\t1'       $'error\tunknown export nosuch (closest: getSinh, getSum, getCosh)'
)

coproc HOST { "$@"; }
for ((i = 0; i < ${#exchanges[@]}; i += 2)); do
  printf '%s\n' "${exchanges[i]}" >&"${HOST[1]}"
  if ! IFS= read -r -t "$timeout" answer <&"${HOST[0]}"; then
    echo "FAIL no answer within $timeout s to: ${exchanges[i]}"
    kill "$HOST_PID" 2>/dev/null || true
    exit 1
  fi
  answer=${answer%$'\r'}
  if [[ "$answer" != "${exchanges[i + 1]}" ]]; then
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "${exchanges[i]}" "${exchanges[i + 1]}" "$answer"
    kill "$HOST_PID" 2>/dev/null || true
    exit 1
  fi
done
pid=$HOST_PID
exec {HOST[1]}>&-  # the end of the input ends the host
wait "$pid"
echo "batch driver: $(( ${#exchanges[@]} / 2 )) lines, each answered before the next was sent"
