#!/usr/bin/env bash
# Makes docs/window-windows.png: talyn-flasher.exe under Wine on an X server
# (Xvfb, with Openbox as the window manager), started with a sample package,
# after its full update was clicked and ran against talyn-sim through COM7.
# Checks that the simulated device then holds the package.
#   scripts/screenshot-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-windows/talyn-flasher.exe ] || scripts/build-windows.sh
. scripts/wine-prefix.sh

# The window in a folder of its own, with a settings file that names COM7 as
# the port where the device was last found, so it is searched first.
app="$out/app"
mkdir -p "$app"
cp build-windows/talyn-flasher.exe "$app/"
printf '[PARAMS]\r\nPORT=COM7\r\n' >"$app/talyn-flasher.INI"
build/talyn-sim make-package "$out/sample.fwp"

display_number=$((90 + RANDOM % 100))
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
openbox_pid=""
finish() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  cleanup_prefix
}
trap finish EXIT
timeout 30 sh -c "until xdpyinfo >/dev/null 2>&1; do sleep 0.2; done" || fail "Xvfb did not start"
openbox >/dev/null 2>&1 &
openbox_pid=$!

step "a Wine prefix with COM7 on the simulator"
make_prefix
map_com7
# The simulator ends when the window releases the device after its update.
start_sim --exit-on-hangup

step "the window, started with the package"
wine "$app/talyn-flasher.exe" "$(winepath -w "$out/sample.fwp")" >"$out/window.log" 2>&1 &
window=$(timeout 60 xdotool search --sync --name "ORVEX" | head -1) || fail "the window did not appear"
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 2  # the first paint after mapping
import -window root "$out/opened.png"
echo "window $window: $(xdotool getwindowname "$window")"

step "the full update, clicked"
# The toolbar's third button (open, information, full update). Under Openbox
# the frame's reported position lies 83 px left of the button's centre and
# 8 px below it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove "$((X + 83))" "$((Y - 8))" click 1
timeout 300 tail --pid="$sim_pid" -f /dev/null || fail "the update did not end within 5 minutes"
sim_pid=""
sleep 1  # the last lines' paint
# The screen is black but for the window: keep the window alone.
import -window root png:- | convert - -trim +repage docs/window-windows.png
build/talyn-sim compare "$out/sample.fwp" --firmware "$out/firmware.bin" --flash "$out/flash.bin" ||
  fail "the simulated device does not hold the package"
wmctrl -c "ORVEX" || true
echo "docs/window-windows.png written"
