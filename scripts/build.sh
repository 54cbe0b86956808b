#!/usr/bin/env bash
# Configures and builds the whole tree into ./build (or $QX_BUILD_DIR).
# QX_WERROR=ON turns compiler warnings into errors (CI sets it); QX_BUILD_BENCH=OFF leaves the
# benchmarks out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Paths relative to the checkout, so a fresh clone in another folder (as CI makes) reuses the
# compiler cache of earlier builds instead of compiling everything again.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# The test programs' precompiled header is cached only when ccache may take its macros and
# timestamps as they are.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
build="${QX_BUILD_DIR:-$root/build}"
options=()
if [ -n "${QX_WERROR:-}" ]; then options+=("-DQX_WERROR=$QX_WERROR"); fi
if [ -n "${QX_BUILD_BENCH:-}" ]; then options+=("-DQX_BUILD_BENCH=$QX_BUILD_BENCH"); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QX_BUILD_TYPE:-RelWithDebInfo}" "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
