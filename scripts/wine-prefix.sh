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
sim_pid=""

stop_sim() {
  # The simulator writes its memory files when it stops.
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  sim_pid=""
}
cleanup_prefix() {
  stop_sim
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$out"
}
trap cleanup_prefix EXIT

make_prefix() {
  wine wineboot --init >/dev/null 2>&1
  wineserver -w
}

# COM7 is the simulator's pty: Wine opens a port through a lower-case link in
# the prefix's dosdevices folder, and lists it (SERIALCOMM) from the registry
# value under HKLM\Software\Wine\Ports, read when the Wine server starts. Both
# point at a link of our own, which each simulator run points at its pty.
port_link="$out/com7"
map_com7() {
  ln -sfn /dev/null "$port_link"
  ln -sfn "$port_link" "$WINEPREFIX/dosdevices/com7"
  wine reg add 'HKLM\Software\Wine\Ports' /v COM7 /d "$port_link" /f >/dev/null
  wineserver -k
  wineserver -w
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
