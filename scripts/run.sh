#!/usr/bin/env bash
# Sets up a fresh machine, builds the system and runs it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${QX_BUILD_DIR:-$root/build}"
"$build/bin/qx-version"
