#!/usr/bin/env bash
# Ctrl+C in the middle of the media pages, many times and several at once:
# talyn.exe update under Wine, each run on a COM port of its own (COM1,
# COM2, ... COM9) against a talyn-sim of its own, stopped by a SIGINT to the Wine
# process as soon as the pages begin, the way scripts/test-windows.sh does it
# once. A run passes when it ends with status 1, says it was stopped, and the
# device's last frame is the release X; any other end (a crash in the stop,
# a hang, a device left unreleased) is counted and its output kept.
#   scripts/stop-soak-windows.sh [RUNS [AT_ONCE]]     (default 40 runs, 8 at once, at most 9)
# TALYN_SOAK_EXE names another build of talyn.exe to try (the one before a
# change). Prints "N of RUNS runs failed" and fails when N > 0.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-40}"
at_once="${2:-8}"
[ "$at_once" -ge 1 ] && [ "$at_once" -le 9 ] || { echo "at most 9 at once (COM1 to COM9)" >&2; exit 2; }
exe="${TALYN_SOAK_EXE:-build-windows/talyn.exe}"
[ -f "$exe" ] || scripts/build-windows.sh talyn

. scripts/wine-prefix.sh
make_prefix
ports=()
for slot in $(seq "$at_once"); do ports+=("COM$slot"); done
map_com_ports "${ports[@]}"
wine "$exe" --version >/dev/null
build/talyn-sim make-package "$out/long.fwp" --media-bytes $((400 * 528)) >/dev/null

# One run on one port: starts the simulator and the update, stops it once the
# pages begin, judges how it ended. Prints "ok" or "FAILED <why>".
one_run() {
  local name="$1" run="$2" files sim status=0 pid watch
  files="$out/run$run-"
  exec {sim}< <(exec build/talyn-sim --line-rate 100000 --firmware-out "${files}firmware.bin" \
    --flash-out "${files}flash.bin" --trace-out "${files}trace.txt" 2>"${files}sim.err")
  local spid=$! pty=""
  read -r -t 30 -u "$sim" pty || true
  [ -n "$pty" ] || { echo "FAILED the simulator did not start"; return; }
  cat <&"$sim" >/dev/null &
  exec {sim}<&-
  ln -sfn "$pty" "$out/${name,,}"
  : >"${files}stop.out"
  wine "$exe" update "$out/long.fwp" --port "$name" >"${files}stop.out" 2>"${files}stop.err" &
  pid=$!
  exec {watch}< <(exec timeout 120 tail -n +1 -f "${files}stop.out")
  local wpid=$!
  grep -q -m1 "Обновление медиа данных" <&"$watch" || true
  kill "$wpid" 2>/dev/null || true
  exec {watch}<&-
  kill -INT "$pid" 2>/dev/null || true
  # A stop that hangs is a failure too: the watchdog ends it.
  (sleep 60 && kill -KILL "$pid" 2>/dev/null) &
  local dog=$!
  wait "$pid" || status=$?
  kill "$dog" 2>/dev/null || true
  kill -TERM "$spid" 2>/dev/null || true
  wait "$spid" 2>/dev/null || true
  local last
  last=$(tail -n 1 "${files}trace.txt" 2>/dev/null | cut -d' ' -f2-)
  if [ "$status" -ne 1 ]; then
    echo "FAILED status $status"
  elif ! grep -q "Прервано пользователем!" "${files}stop.out"; then
    echo "FAILED no stop line"
  elif [ "$last" != "X" ]; then
    echo "FAILED the device's last frame was '$last'"
  else
    echo "ok"
  fi
}

failed=0
run=0
kept="$(mktemp -d /tmp/talyn-stop-soak.XXXXXX)"
while [ "$run" -lt "$runs" ]; do
  batch=()
  for name in "${ports[@]}"; do
    [ "$run" -lt "$runs" ] || break
    run=$((run + 1))
    one_run "$name" "$run" >"$out/result$run" &
    batch+=("$!:$run")
  done
  for entry in "${batch[@]}"; do
    wait "${entry%%:*}" || true
    number="${entry##*:}"
    result=$(cat "$out/result$number")
    if [ "$result" != ok ]; then
      failed=$((failed + 1))
      echo "run $number: $result"
      cp "$out/run$number-stop.out" "$out/run$number-stop.err" "$kept/" 2>/dev/null || true
      sed -n '1,12p' "$out/run$number-stop.err"
    fi
  done
done
echo "$failed of $runs runs failed (Ctrl+C in the media pages, $at_once at once); kept in $kept"
[ "$failed" -eq 0 ] || exit 1
rm -rf "$kept"
