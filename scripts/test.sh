#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${QX_BUILD_DIR:-$root/build}"
cd "$build"
# Most tests spend their time waiting on child processes, sockets and the display, so twice as
# many run as there are cores (the stress script proves them under more load than that).
ctest --output-on-failure -j "$(( 2 * $(nproc) ))" --timeout 300
