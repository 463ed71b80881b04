# Sourced by scripts/test.sh: the run is cut into legs, one per build, each ending in one line of
# the summary.
#   leg NAME          starts a leg (and ends the one before)
#   counted CMD...    runs a command of the leg, its output shown, and adds the counts it reports:
#                     ctest's "... F tests failed out of T", else every "NAME: P passed, F failed"
#                     line (the corpus runner, the atlas); a command that reports none counts as
#                     one check, passed or failed
#   summary           ends the last leg, prints one line per leg; fails if any leg failed
# A command that is not counted (a build) stops the run when it fails; the summary of the legs
# so far is still printed.

leg_lines=()
leg_name=""
leg_failures=0
total_passed=0
total_failed=0

leg() {
  end_leg
  leg_name=$1
  leg_started=$(date +%s)
  leg_passed=0
  leg_failed=0
  echo "== $leg_name"
}

counted() {
  local log status=0 total failed counts reported=0
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  counts=$(sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -1)
  if [[ -n $counts ]]; then
    read -r failed total <<< "$counts"
    leg_passed=$((leg_passed + total - failed))
    leg_failed=$((leg_failed + failed))
  else
    # Every "NAME: P passed, F failed" line the command printed (the corpus runner, the atlas).
    while read -r total failed; do
      reported=1
      leg_passed=$((leg_passed + total))
      leg_failed=$((leg_failed + failed))
    done < <(sed -n 's/^[a-z0-9 ]*: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log")
  fi
  if [[ -z $counts && $reported -eq 0 ]]; then
    # A check that reports no counts (the release check) is one check: it passed or it failed.
    if [[ $status -eq 0 ]]; then leg_passed=$((leg_passed + 1)); else leg_failed=$((leg_failed + 1)); fi
  elif [[ $status -ne 0 && $leg_failed -eq 0 ]]; then
    leg_failed=1
  fi
  rm -f "$log"
}

end_leg() {
  [[ -n $leg_name ]] || return 0
  local seconds=$(( $(date +%s) - leg_started ))
  leg_lines+=("$(printf '%-12s %5d passed, %d failed   %dm%02ds' "$leg_name" "$leg_passed" "$leg_failed" \
                 $((seconds / 60)) $((seconds % 60)))")
  total_passed=$((total_passed + leg_passed))
  total_failed=$((total_failed + leg_failed))
  [[ $leg_failed -eq 0 ]] || leg_failures=$((leg_failures + 1))
  leg_name=""
}

print_summary() {
  end_leg
  echo "== summary"
  local line
  for line in "${leg_lines[@]}"; do echo "$line"; done
  echo "total: $total_passed passed, $total_failed failed"
}

summary() {
  trap - EXIT
  print_summary
  [[ $leg_failures -eq 0 ]]
}

# A run stopped by a failing build still shows its legs.
trap 'status=$?; if [[ $status -ne 0 ]]; then [[ -z $leg_name ]] || leg_failed=$((leg_failed + 1)); print_summary; echo "stopped in a build step"; fi' EXIT
