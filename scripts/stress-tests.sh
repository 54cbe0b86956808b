#!/usr/bin/env bash
# Runs the whole test suite several times on a loaded machine, plain and sanitized, and lists
# every test that failed in any run with how often. A test that waits for a fixed time instead of
# the event it needs shows up here long before it fails in CI.
#   bash scripts/stress-tests.sh [runs] [build folder ...]
# Defaults: 5 runs over build/ and build-asan/ (each must have been built, e.g. by test.sh and
# test-sanitizers.sh). QX_STRESS_HOGS busy loops (default: one per core) run beside the tests,
# and the tests themselves run with twice as many jobs as there are cores.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
shift || true
builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then builds=("$root/build" "$root/build-asan"); fi
hogs="${QX_STRESS_HOGS:-$(nproc)}"
jobs=$(( 2 * $(nproc) ))
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

hog_pids=()
stop_hogs() { for p in "${hog_pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap stop_hogs EXIT
for _ in $(seq 1 "$hogs"); do
  ( while :; do :; done ) &
  hog_pids+=("$!")
done

failures="$(mktemp)"
for run in $(seq 1 "$runs"); do
  for build in "${builds[@]}"; do
    if [ ! -f "$build/CTestTestfile.cmake" ]; then
      echo "stress-tests: $build is not a built tree" >&2
      exit 2
    fi
    echo "== run $run/$runs in $build"
    # ctest leaves the list of an earlier run's failures when a run has none.
    rm -f "$build/Testing/Temporary/LastTestsFailed.log"
    ( cd "$build" && ctest -j "$jobs" --timeout 900 --output-on-failure >"$build/stress-run-$run.log" 2>&1 )
    grep -E "tests passed|tests failed|Total Test time" "$build/stress-run-$run.log" || true
    # ctest lists the failed tests of its last run as "<number>:<name>".
    if [ -f "$build/Testing/Temporary/LastTestsFailed.log" ]; then
      sed "s|^[0-9]*:|$(basename "$build") |" "$build/Testing/Temporary/LastTestsFailed.log" >>"$failures"
      rm -f "$build/Testing/Temporary/LastTestsFailed.log"
    fi
  done
done

if [ -s "$failures" ]; then
  echo "Tests that failed (count, build, test):"
  sort "$failures" | uniq -c | sort -rn
  rm -f "$failures"
  exit 1
fi
rm -f "$failures"
echo "No test failed in $runs runs over ${#builds[@]} builds."
