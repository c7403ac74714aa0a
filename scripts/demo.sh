#!/usr/bin/env bash
# The first run on a fresh machine: installs what is missing, builds, writes a
# sample package, starts the simulated device on a pseudo-terminal at the real
# device's line rate, updates it with `talyn update` (or, with --gui, with the
# window), and shows that the device then holds exactly the package's images.
#
#   scripts/demo.sh          the command line (make demo)
#   scripts/demo.sh --gui    the window; needs a display (make demo-gui)
#
# Everything it writes goes to demo-out/; it leaves nothing running.
set -euo pipefail
cd "$(dirname "$0")/.."

gui=false
case "${1:-}" in
  "") ;;
  --gui) gui=true ;;
  *) echo "usage: scripts/demo.sh [--gui]" >&2; exit 2 ;;
esac

started=$(date +%s)
step() { printf '\n=== %s\n' "$*"; }

if $gui && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: --gui needs a display (DISPLAY is not set); run 'make demo' for the command line." >&2
  exit 2
fi

step "Installing what is missing (scripts/install-deps.sh)"
scripts/install-deps.sh

out=demo-out
rm -rf "$out"
mkdir -p "$out"

# The plain build tree of scripts/build.sh, with only the programs the demo runs.
targets=(talyn talyn-sim)
$gui && targets+=(talyn-flasher)
step "Building ${targets[*]} in build/ (log: $out/build.log)"
if ! { cmake -S . -B build && cmake --build build -j "$(nproc)" --target "${targets[@]}"; } >"$out/build.log" 2>&1; then
  tail -n 30 "$out/build.log" >&2
  echo "demo: the build failed; the whole log is in $out/build.log" >&2
  exit 1
fi
echo "built: ${targets[*]/#/build/}"

step "Writing a sample package: $out/sample.fwp"
build/talyn-sim make-package "$out/sample.fwp"

step "Starting the simulated device at 100,000 bytes/s (the real device's line)"
. "$(dirname "${BASH_SOURCE[0]}")/stop-sim.sh"
trap stop_sim EXIT
coproc SIM {
  exec build/talyn-sim --line-rate 100000 \
    --firmware-out "$out/sim-firmware.bin" --flash-out "$out/sim-flash.bin" 2>"$out/sim.err"
}
sim_pid=$SIM_PID
# A copy of the coprocess's output descriptor: the original is not passed on
# to the background reader below.
exec {sim_out}<&"${SIM[0]}"
if ! read -r -t 30 -u "$sim_out" pty || [ -z "$pty" ]; then
  echo "demo: the simulator did not start:" >&2
  cat "$out/sim.err" >&2
  exit 1
fi
# Keep reading what else the simulator prints, so it never blocks on its output.
cat <&"$sim_out" >"$out/sim.log" &
exec {sim_out}<&-
echo "The simulated device waits on $pty"

if $gui; then
  # The window finds the device on the port its settings file names first:
  # [PARAMS] PORT in the .INI file beside the program. Only that key changes.
  ini=build/talyn-flasher.INI
  touch "$ini"
  awk -v port="$pty" '
    function flush_port() { if (in_params && !done) { print "PORT=" port; done = 1 } }
    /^[ \t]*\[/ {
      flush_port()
      name = $0; sub(/^[ \t]*\[/, "", name); sub(/\].*$/, "", name)
      in_params = (toupper(name) == "PARAMS" && !seen_params); if (in_params) seen_params = 1
      print; next
    }
    in_params && !done && toupper($0) ~ /^[ \t]*PORT[ \t]*=/ { print "PORT=" port; done = 1; next }
    { print }
    END { flush_port(); if (!seen_params) { print "[PARAMS]"; print "PORT=" port } }
  ' "$ini" >"$ini.new"
  mv "$ini.new" "$ini"
  step "Starting the window: press the update button, wait for the success line, then close the window"
  echo "(settings file $ini: [PARAMS] PORT=$pty)"
  status=0
  build/talyn-flasher "$out/sample.fwp" || status=$?
  echo "The window closed (exit status $status)."
else
  step "Updating: build/talyn update $out/sample.fwp --port $pty"
  status=0
  update_started=$EPOCHREALTIME
  build/talyn update "$out/sample.fwp" --port "$pty" || status=$?
  echo "talyn exit status: $status (the update took $(awk -v a="$update_started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s)"
fi

step "Stopping the simulated device; it writes what it holds"
stop_sim

step "Comparing the device's memory with the package"
verdict=0
build/talyn-sim compare "$out/sample.fwp" --firmware "$out/sim-firmware.bin" --flash "$out/sim-flash.bin" || verdict=1
# A second, independent look: the images as `talyn check` reads them, byte for byte.
build/talyn check -q "$out/sample.fwp" --dump "$out/images" >/dev/null || verdict=1
if cmp "$out/images/CORE.bin" "$out/sim-firmware.bin" &&
  tail -n +2 "$out/sim-flash.bin" | cmp - "$out/images/FLASH2C.bin"; then
  echo "cmp: CORE.bin and FLASH2C.bin from 'talyn check --dump' equal the device's firmware and DataFlash"
else
  verdict=1
fi

elapsed=$(($(date +%s) - started))
echo
if [ "$status" -eq 0 ] && [ "$verdict" -eq 0 ]; then
  echo "DEMO PASSED: the update succeeded and the simulated device holds exactly the package's images (${elapsed} s)."
  exit 0
fi
echo "DEMO FAILED: update status $status, memory comparison $([ "$verdict" -eq 0 ] && echo equal || echo different) (${elapsed} s)." >&2
if $gui; then
  echo "(The window must run its update, the green arrow button, to the line 'ОБНОВЛЕНИЕ завершено успешно!' before it is closed.)" >&2
fi
exit 1
