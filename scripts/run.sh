#!/usr/bin/env bash
# Sets up a fresh machine, builds the system and runs the server on a demo hot folder until Ctrl-C.
#
# Everything the server keeps lies below ./demo-server (or $QX_DEMO_DIR): its data folders in
# "root", the demo hot folder in "HotFolder". The watchdog listens on port 50700 (or
# $QX_DEMO_WATCHDOG_PORT) and starts the other programs on their default ports.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${QX_BUILD_DIR:-$root/build}"
"$build/bin/qx-version"

demo="$(mkdir -p "${QX_DEMO_DIR:-$root/demo-server}" && cd "${QX_DEMO_DIR:-$root/demo-server}" && pwd)"
port="${QX_DEMO_WATCHDOG_PORT:-50700}"
hotfolder="$demo/HotFolder"
mkdir -p "$demo/root/tmp"
chmod 700 "$demo/root"
export QX_ROOT="$demo/root" QX_IPC_DIR="$demo/root/ipc" TMPDIR="$demo/root/tmp"

# The processes of this server: every process whose environment names this server's root.
server_processes() {
  local entry
  for entry in /proc/[0-9]*; do
    if { tr '\0' '\n' < "$entry/environ"; } 2>/dev/null | grep -qxF "QX_ROOT=$QX_ROOT"; then
      echo "${entry#/proc/}"
    fi
  done
}

if [ -n "$(server_processes)" ]; then
  echo "A server on $QX_ROOT is running already (processes $(server_processes | tr '\n' ' '))." >&2
  exit 1
fi

"$build/bin/QuarrixServerWatchdog" -w "$port" &
watchdog=$!

# Whether the watchdog itself listens on its port (not whoever else may hold it).
watchdog_listens() {
  local hex inode fd
  hex="$(printf '0100007F:%04X' "$port")"
  for inode in $(awk -v local="$hex" '$2 == local && $4 == "0A" { print $10 }' /proc/net/tcp 2>/dev/null); do
    for fd in /proc/"$watchdog"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# A watchdog that cannot start ends at once and says why on standard error: stop here with it.
waited=0
until watchdog_listens; do
  if ! kill -0 "$watchdog" 2>/dev/null; then
    status=0
    wait "$watchdog" || status=$?
    [ "$status" -ne 0 ] || status=1
    echo "The watchdog could not start (exit status $status); its message is above." >&2
    exit "$status"
  fi
  if [ "$waited" -ge 300 ]; then
    echo "The watchdog does not listen on port $port after 30 s; going on." >&2
    break
  fi
  sleep 0.1
  waited=$((waited + 1))
done

stop() {
  trap - INT TERM
  echo
  echo "Stopping the server..."
  kill -TERM "$watchdog" 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
  # The watchdog quits the programs it started; anything still running after 15 s is ended.
  local waited=0
  while [ -n "$(server_processes)" ] && [ "$waited" -lt 150 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  local left
  left="$(server_processes)"
  if [ -n "$left" ]; then
    echo "Ending what did not quit: $(echo "$left" | tr '\n' ' ')"
    kill -KILL $left 2>/dev/null || true
  fi
  echo "Stopped."
  exit "${1:-0}"
}
trap 'stop 0' INT TERM

# The hot folder is added once; the engine keeps it below the root from then on.
if [ ! -e "$demo/root/.demo-hotfolder-added" ]; then
  if ! "$build/bin/qx-demo-hotfolder" --watchdog-port "$port" --folder "$hotfolder" --name Demo; then
    stop 1
  fi
  touch "$demo/root/.demo-hotfolder-added"
fi

cat <<TEXT

The server runs (watchdog on port $port, data in $demo/root).
Drop PDF files into:
  $hotfolder/in
Results appear by outcome (success, warning, error, failure, fix, nonpdf, noncritical):
  $hotfolder/<outcome>/out        the processed PDF
  $hotfolder/<outcome>/reports    its PDF and XML reports
  $hotfolder/<outcome>/original   the file as it was dropped
Press Ctrl-C to stop the server.
TEXT
wait "$watchdog" || true
stop 0
