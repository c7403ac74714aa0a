#!/usr/bin/env bash
# Makes docs/station-window-windows.png: talyn-flasher.exe --station under
# Wine on an X server (Xvfb, with Openbox as the window manager), with a
# station file of two COM sockets, each a talyn-sim through Wine: A1 on COM7
# passes, A2 on COM9 fails (a media page that never reads back right).
# Checks that the ledger took both cycles and that the device in A1 then
# holds the package.
#   scripts/screenshot-station-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-windows/talyn-flasher.exe ] || scripts/build-windows.sh
. scripts/wine-prefix.sh

station="$out/station"
mkdir -p "$station"
build/talyn-sim make-package "$station/sample.fwp"
printf '[Station]\r\nName=Line 2, station 1\r\nPackage=sample.fwp\r\nLedger=ledger.jsonl\r\n\r\n[Sockets]\r\nA1=COM7\r\nA2=COM9\r\n' \
  >"$station/line2.station"

display_number=$((90 + RANDOM % 100))
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
openbox_pid=""
failing_pid=""
finish() {
  [ -n "$failing_pid" ] && kill "$failing_pid" 2>/dev/null || true
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  cleanup_prefix
}
trap finish EXIT
timeout 30 sh -c "until xdpyinfo >/dev/null 2>&1; do sleep 0.2; done" || fail "Xvfb did not start"
openbox >/dev/null 2>&1 &
openbox_pid=$!

step "a Wine prefix with COM7 and COM9, each on a simulator"
make_prefix
map_com_ports COM7 COM9
start_sim_on COM9 --corrupt-page 3:always
failing_pid=$sim_pid
start_sim

step "the station window, started with the station file"
wine build-windows/talyn-flasher.exe --station "$(winepath -w "$station/line2.station")" >"$out/window.log" 2>&1 &
window_pid=$!
window=$(timeout 60 xdotool search --sync --name "Talyn Flasher" | head -1) || fail "the window did not appear"
echo "window $window: $(xdotool getwindowname "$window")"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || true

step "both cycles, until the ledger holds them"
timeout 300 sh -c "until [ \"\$(wc -l 2>/dev/null <'$station/ledger.jsonl' || echo 0)\" -ge 2 ]; do sleep 0.5; done" ||
  { cat "$out/window.log" >&2; fail "the ledger did not take both cycles within 5 minutes"; }
cat "$station/ledger.jsonl"
sleep 2 # the tiles' last paint
import -window root png:- | convert - -trim +repage docs/station-window-windows.png
stop_sim
build/talyn-sim compare "$station/sample.fwp" --firmware "$out/firmware.bin" --flash "$out/flash.bin" ||
  fail "the simulated device in A1 does not hold the package"
step "the window, closed"
wmctrl -c "Talyn Flasher" || true
timeout 60 tail --pid="$window_pid" -f /dev/null || fail "the window did not end within a minute of its closing"
echo "docs/station-window-windows.png written"
