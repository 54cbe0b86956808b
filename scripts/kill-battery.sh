#!/usr/bin/env bash
# Runs the kill battery (libprocessmgr's KillBatteryTest: the whole server under a mixed load while
# each of its programs is killed in turn) a number of times in a row, default 10, and prints per
# run the history rows expected and found, the files whose files lie in another outcome's folders
# than theirs (misfiled), the history rows that tell another outcome than the file's (wrong_rows),
# the files the library opened more than once (run_twice), the files and the seconds. A run with
# any of these counts above 0 fails. Each run's central log
# (error.log and its roll-overs) and test output are kept in <out>/run-<n>.
#
#   scripts/kill-battery.sh [runs]
#
# QX_BUILD_DIR: the build to use (default ./build, built with scripts/build.sh);
# QX_KILL_BATTERY_FILES: files per run (default 300); QX_KILL_BATTERY_OUT: where the runs are kept
# (default <build>/kill-battery). Ends with 1 when any run missed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QX_BUILD_DIR:-$root/build}"
runs="${1:-10}"
out="${QX_KILL_BATTERY_OUT:-$build/kill-battery}"
tests="$build/libprocessmgr/libprocessmgr_tests"
if [ ! -x "$tests" ]; then
  echo "no test program at $tests: build the tree first (scripts/build.sh)" >&2
  exit 2
fi
export QX_KILL_BATTERY_FILES="${QX_KILL_BATTERY_FILES:-300}"

field() { sed -n "s/.*[[:space:]]$1=\([^[:space:]]*\).*/\1/p" <<<"$2"; }

misses=0
printf '%-4s %-14s %-11s %-9s %-11s %-10s %-6s %-8s %s\n' run rows_expected rows_found misfiled wrong_rows run_twice \
  files seconds result
for n in $(seq 1 "$runs"); do
  dir="$out/run-$n"
  rm -rf "$dir"
  mkdir -p "$dir"
  QX_KILL_BATTERY_KEEP="$dir" "$tests" --gtest_filter='KillBatteryTest.*' >"$dir/test.log" 2>&1
  status=$?
  line="$(grep -m1 '^KILL-BATTERY' "$dir/test.log" || true)"
  result=pass
  if [ "$status" -ne 0 ] || [ -z "$line" ]; then
    result="MISS (see $dir/test.log)"
    misses=$((misses + 1))
  fi
  printf '%-4s %-14s %-11s %-9s %-11s %-10s %-6s %-8s %s\n' "$n" "$(field rows_expected "$line")" \
    "$(field rows_found "$line")" "$(field misfiled "$line")" "$(field wrong_rows "$line")" "$(field run_twice "$line")" \
    "$(field files "$line")" "$(field seconds "$line")" "$result"
done
echo "$((runs - misses)) of $runs runs without a miss; central logs and output in $out"
[ "$misses" -eq 0 ]
