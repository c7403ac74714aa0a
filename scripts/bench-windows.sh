#!/usr/bin/env bash
# make bench, the Windows part: talyn.exe update under Wine at the real line
# rate (100,000 bytes/s) against talyn-sim, beside the Linux talyn updating
# the same package in the same run, alternately; then the sizes of the
# installer and of each .exe. Needs the Windows build (make windows).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-windows/talyn.exe ] || scripts/build-windows.sh
[ -x build/talyn ] || scripts/build.sh plain talyn

. scripts/wine-prefix.sh
make_prefix
map_com7

# Rounds, each a Linux update and a talyn.exe update one after the other:
# the machine's load changes from one round to the next, so the figure is the
# median of the rounds' own ratios.
rounds="${TALYN_BENCH_ROUNDS:-5}"
# The Windows program under test (another build of it, to compare).
exe="${TALYN_BENCH_EXE:-build-windows/talyn.exe}"
# The first Wine program after the server's start also starts Wine's own
# services (wineboot, explorer, plugplay, ...), which a Windows PC has
# running: not the update's to pay for.
wine "$exe" --version >/dev/null
# 445 firmware blocks and 1024 media pages of 528 bytes: about 26 s of line.
build/talyn-sim make-package "$out/bench.fwp" --media-bytes $((1024 * 528))

ticks=$(getconf CLK_TCK)
# Processor time the Wine server has used so far, in clock ticks.
server_ticks() { awk '{ print $14 + $15 }' "/proc/$wineserver_pid/stat" 2>/dev/null || echo 0; }

# One update; prints its wall time and the processor time of the program and
# of the Wine server meanwhile, in seconds; fails unless the device then holds
# the package.
timed_update() {
  start_sim
  local began ended status=0 server_before server_after
  server_before=$(server_ticks)
  began=$EPOCHREALTIME
  /usr/bin/time -f "%U %S" -o "$out/cpu" "$@" >"$out/run.out" 2>"$out/run.err" || status=$?
  ended=$EPOCHREALTIME
  server_after=$(server_ticks)
  stop_sim
  [ "$status" -eq 0 ] || { cat "$out/run.out" "$out/run.err" >&2; fail "$* ended with status $status"; }
  build/talyn-sim compare "$out/bench.fwp" --firmware "$out/firmware.bin" --flash "$out/flash.bin" >/dev/null ||
    fail "after $*, the device does not hold the package"
  awk -v a="$began" -v b="$ended" -v s0="$server_before" -v s1="$server_after" -v t="$ticks" \
    '{ printf "%.2f %.2f %.2f\n", b - a, $1 + $2, (s1 - s0) / t }' "$out/cpu"
}

target=1.05
linux_times=() linux_cpus=()
wine_times=() wine_cpus=() server_cpus=()
ratios=()
for round in $(seq "$rounds"); do
  read -r linux linux_cpu _ < <(timed_update build/talyn update "$out/bench.fwp" --port "$port_link")
  read -r windows wine_cpu server_cpu < <(timed_update wine "$exe" update "$out/bench.fwp" --port COM7)
  ratio=$(awk -v l="$linux" -v w="$windows" 'BEGIN { printf "%.3f", w / l }')
  echo "round $round: Linux talyn $linux s (processor $linux_cpu s)," \
    "talyn.exe under Wine $windows s (processor $wine_cpu s, the Wine server $server_cpu s): ${ratio}x"
  linux_times+=("$linux") linux_cpus+=("$linux_cpu")
  wine_times+=("$windows") wine_cpus+=("$wine_cpu") server_cpus+=("$server_cpu")
  ratios+=("$ratio")
done
# The middle value (the mean of the two middle ones for an even count).
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "update of 445 blocks + 1024 pages at 100,000 bytes/s, median of $rounds rounds:" \
  "Linux talyn $(median "${linux_times[@]}") s (processor $(median "${linux_cpus[@]}") s)," \
  "talyn.exe under Wine $(median "${wine_times[@]}") s (processor $(median "${wine_cpus[@]}") s," \
  "the Wine server $(median "${server_cpus[@]}") s): $(median "${ratios[@]}")x (target <= ${target}x;" \
  "rounds from $(printf '%s\n' "${ratios[@]}" | sort -n | head -1)x to $(printf '%s\n' "${ratios[@]}" | sort -n | tail -1)x)"

size() { stat -c %s "$1" | awk '{ printf "%.1f MB (%d bytes)", $1 / 1048576, $1 }'; }
echo "installer build-windows/talyn-flasher-$version-win64.exe: $(size "build-windows/talyn-flasher-$version-win64.exe")"
echo "zip build-windows/talyn-flasher-$version-win64.zip: $(size "build-windows/talyn-flasher-$version-win64.zip")"
for program in talyn.exe talyn-flasher.exe; do
  echo "$program (stripped, as installed): $(size "build-windows/zip/talyn-flasher-$version-win64/$program")"
done
