#!/usr/bin/env bash
# Builds the tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan (or $QX_ASAN_BUILD_DIR) and runs them. Any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Paths relative to the checkout, so a fresh clone in another folder (as CI makes) reuses the
# compiler cache of earlier builds instead of compiling everything again.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# The test programs' precompiled header is cached only when ccache may take its macros and
# timestamps as they are.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
bash "$root/scripts/install-deps.sh"
build="${QX_ASAN_BUILD_DIR:-$root/build-asan}"
# Warnings are the plain build's business: the instrumented code only adds false ones. -O1 with
# line tables only builds in little more than half the time of -O2 -g and still gives reports
# with file and line.
flags="-O1 -g1 -DNDEBUG"
options=(-DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF -DQX_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags")
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
# UBSan prints no stack by default, and a report without one rarely shows the caller at fault.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cd "$build"
# Most tests spend their time waiting on child processes, sockets and the display, so twice as
# many run as there are cores (the stress script proves them under more load than that).
ctest --output-on-failure -j "$(( 2 * $(nproc) ))" --timeout 600
