# Sourced by the scripts that run the Windows programs under Wine
# (test-windows.sh, bench-windows.sh): a throw-away Wine prefix, COM7 mapped
# to the simulator's pty, the simulator itself, and the clean-up of all of it
# when the script ends.

step() { printf '\n=== windows: %s\n' "$*"; }
fail() { echo "windows: FAILED: $*" >&2; exit 1; }

[ -x build/talyn-sim ] || scripts/build.sh plain talyn-sim
version=$(sed -n 's/^project(TalynFlasher VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

export WINEPREFIX
WINEPREFIX="$(mktemp -d /tmp/talyn-wine.XXXXXX)"
export WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
out="$(mktemp -d /tmp/talyn-wine-out.XXXXXX)"
. "$(dirname "${BASH_SOURCE[0]}")/stop-sim.sh"
cleanup_prefix() {
  stop_sim
  stop_wineserver
  rm -rf "$WINEPREFIX" "$out"
}
trap cleanup_prefix EXIT

# One Wine server for the whole script, started from here rather than by the
# first Wine program: a server that starts itself becomes a session leader,
# takes the simulator's pty as its controlling terminal when it opens COM7,
# and then dumps all its objects on standard error each time a simulator
# stops (the hangup). Persistent, so that no other server starts meanwhile.
wineserver_pid=""
start_wineserver() {
  wineserver -f -p 2>>"$out/wineserver.log" &
  wineserver_pid=$!
}
stop_wineserver() {
  if [ -n "$wineserver_pid" ]; then
    wineserver -k 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
  fi
  wineserver_pid=""
}

make_prefix() {
  start_wineserver
  wine wineboot --init >/dev/null 2>&1
}

# COM7 is the simulator's pty: Wine opens a port through a lower-case link in
# the prefix's dosdevices folder, and lists it (SERIALCOMM) from the registry
# value under HKLM\Software\Wine\Ports, which its device manager reads when
# it starts. Both point at a link of our own, which each simulator run points
# at its pty.
port_link="$out/com7"
map_com7() {
  ln -sfn /dev/null "$port_link"
  ln -sfn "$port_link" "$WINEPREFIX/dosdevices/com7"
  wine reg add 'HKLM\Software\Wine\Ports' /v COM7 /d "$port_link" /f >/dev/null
  stop_wineserver
  start_wineserver
}

# Starts the simulator at the real line rate (further options are the
# simulator's) and points COM7 at its pty; the pty's path is in $sim_pty.
start_sim() {
  rm -f "$out/firmware.bin" "$out/flash.bin" "$out/trace.txt"
  exec {sim_out}< <(exec build/talyn-sim --line-rate 100000 --firmware-out "$out/firmware.bin" \
    --flash-out "$out/flash.bin" --trace-out "$out/trace.txt" "$@" 2>"$out/sim.err")
  sim_pid=$!
  sim_pty=""
  read -r -t 30 -u "$sim_out" sim_pty || true
  [ -n "$sim_pty" ] || { cat "$out/sim.err" >&2; fail "the simulator did not start"; }
  cat <&"$sim_out" >"$out/sim.log" &
  exec {sim_out}<&-
  ln -sfn "$sim_pty" "$port_link"
}
