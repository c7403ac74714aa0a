# Sourced by the scripts that run the Windows programs under Wine
# (test-windows.sh, bench-windows.sh, screenshot-windows.sh,
# screenshot-station-windows.sh): a throw-away Wine prefix, COM7 (and further
# COM ports) mapped to a simulator's pty, the simulators themselves, and the
# clean-up of all of it when the script ends.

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
# it starts. Both point at a link of our own ($out/com7), which each
# simulator run points at its pty. map_com_ports maps further ports the same
# way (map_com_ports COM7 COM9), each on its own link ($out/com9).
port_link="$out/com7"
map_com_ports() {
  local name link
  for name in "$@"; do
    link="$out/${name,,}"
    ln -sfn /dev/null "$link"
    ln -sfn "$link" "$WINEPREFIX/dosdevices/${name,,}"
    wine reg add 'HKLM\Software\Wine\Ports' /v "$name" /d "$link" /f >/dev/null
  done
  stop_wineserver
  start_wineserver
}
map_com7() { map_com_ports COM7; }

# Starts the simulator at the real line rate (further options are the
# simulator's) and points COM7 at its pty; the pty's path is in $sim_pty.
start_sim() { start_sim_on COM7 "$@"; }

# The same on another mapped port: start_sim_on COM9 [OPTIONS]. What the
# device holds and its trace are $out/firmware.bin, flash.bin and trace.txt
# for COM7, $out/com9-firmware.bin and so on for the others; its process id
# is in $sim_pid, which stop_sim ends.
start_sim_on() {
  local name="${1,,}" files="$out/"
  shift
  [ "$name" = com7 ] || files="$out/$name-"
  rm -f "${files}firmware.bin" "${files}flash.bin" "${files}trace.txt"
  exec {sim_out}< <(exec build/talyn-sim --line-rate 100000 --firmware-out "${files}firmware.bin" \
    --flash-out "${files}flash.bin" --trace-out "${files}trace.txt" "$@" 2>"${files}sim.err")
  sim_pid=$!
  sim_pty=""
  read -r -t 30 -u "$sim_out" sim_pty || true
  [ -n "$sim_pty" ] || { cat "${files}sim.err" >&2; fail "the simulator did not start"; }
  cat <&"$sim_out" >"${files}sim.log" &
  exec {sim_out}<&-
  ln -sfn "$sim_pty" "$out/$name"
}
