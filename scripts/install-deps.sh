#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with. This is the one list of
# dependencies: a package missing here is missing on the next machine. Quick when all are present.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # base library
  zlib1g-dev aglfn locales
  # SOAP
  gsoap libgsoap-dev
  # the engine's sealed settings (AES-GCM)
  nettle-dev
  # PDF library stand-in
  libqpdf-dev qpdf
  # logger, network kit, colour, archives, images
  libsqlite3-dev libcurl4-openssl-dev liblcms2-dev libminizip-dev libpng-dev libboost-dev
  # the desktop's opener for documents, folders and local web pages
  xdg-utils
  # checks the desktop entry the monitor installs
  desktop-file-utils
  # the desktop's GUI back end, and the private X display its tests run on
  libgtk-3-dev libxtst-dev xvfb xauth
  # the window manager the desktop's tests run windows under, which decorates them as a user's
  # desktop does
  openbox
  # a small XEmbed notification area, in which the tests show the watchdog's tray icon; the
  # StatusNotifier item the icon is where a host shows such items, and the private session bus
  # its tests run a watcher on
  trayer libayatana-appindicator3-dev dbus-daemon
  # the accessibility bus of a desktop session, and the AT-SPI library through which the tests read
  # what a screen reader reads of the monitor's windows
  at-spi2-core libatspi2.0-dev
  # the desktop's images, drawn at build time, and its guides, typeset as PDF at build time
  libcairo2-dev libpango1.0-dev fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
