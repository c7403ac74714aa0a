#!/usr/bin/env bash
# Makes docs/station-window.png: the real station window on an X server
# (Xvfb, the xcb platform) with 8 sockets against the device simulator: three
# passed, one failed, three flashing and one empty. Saved as Qt draws it.
#   scripts/screenshot-station.sh [build-dir]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir="${1:-build}"
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target tst_station_window talyn-sim
TALYN_STATION_SCREENSHOT="$PWD/docs/station-window.png" \
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/tests/tst_station_window" screenshot
echo "docs/station-window.png written"
