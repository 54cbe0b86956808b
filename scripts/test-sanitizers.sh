#!/usr/bin/env bash
# Builds the tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan (or $QX_ASAN_BUILD_DIR) and runs them. Any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${QX_ASAN_BUILD_DIR:-$root/build-asan}"
# Warnings are the plain build's business: the instrumented code only adds false ones.
options=(-DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF -DQX_WERROR=OFF)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
# UBSan prints no stack by default, and a report without one rarely shows the caller at fault.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
