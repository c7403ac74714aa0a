#!/usr/bin/env bash
# Installs what the build, the tests, the fuzzers, the screenshots and the
# Debian package (make package, and its test) and the Windows build and its
# tests under Wine (make windows) need, from Debian's packages. Idempotent: installs nothing when everything is there.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-serialport-dev
  clang libclang-rt-14-dev libfuzzer-14-dev
  xvfb xauth imagemagick fonts-dejavu-core
  binutils
  dpkg-dev lintian desktop-file-utils shared-mime-info help2man man-db locales
  openbox xdotool wmctrl librsvg2-bin
  ninja-build tcl g++-mingw-w64-x86-64-posix qt6-base-dev-tools nsis wine wine64 time
  postgresql libqt6sql6-sqlite libqt6sql6-psql
  x11-utils
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
# A fresh machine's package lists are empty: update them once first.
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
