#!/usr/bin/env bash
# The station's soak run: SOAK_CYCLES station cycles (default 1000) over
# SOAK_SLOTS slots (default 4), each device a talyn-sim plugged into its slot
# by --link and pulled once its cycle has ended; one device in ten has a fault
# (a media page that never reads back right). Checks that every cycle ended
# with the device exact (talyn-sim compare) or failed with its reason, that
# the SQLite ledger holds a row for every cycle, and prints talyn's resident
# memory and open files after the 50th cycle and after the last.
# Usage: scripts/station-soak.sh [BUILD_DIR]    (make soak)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
cycles=${SOAK_CYCLES:-1000}
slots=${SOAK_SLOTS:-4}
talyn=$build/talyn
sim=$build/talyn-sim
work=$(mktemp -d)
station_pid=""
declare -A sim_pid=() sim_seq=() faulty=()
cleanup() {
  for pid in "${sim_pid[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$station_pid" ] && kill "$station_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/slots"
"$sim" make-package "$work/line.fwp" --firmware-bytes 2070 --media-bytes 4224 >/dev/null
ledger="sqlite:$work/ledger.db"

# The station's events come through a coprocess; each line is read as it comes.
coproc STATION { exec "$talyn" station "$work/line.fwp" --slots "$work/slots/*" --events --report "$ledger" \
  2>"$work/station.err"; }
station_pid=$STATION_PID

plugged=0
plug() {  # plug SLOT: the next device into it
  local slot=$1 seq=$((plugged + 1)) fault=()
  plugged=$seq
  if ((seq % 10 == 0)); then fault=(--corrupt-page 3:always); faulty[$slot]=1; else faulty[$slot]=0; fi
  "$sim" --link "$work/slots/$slot" --firmware-out "$work/fw-$seq" --flash-out "$work/flash-$seq" "${fault[@]}" \
    >/dev/null 2>>"$work/sim.err" &
  sim_pid[$slot]=$!
  sim_seq[$slot]=$seq
}
pull() {  # pull SLOT: the device ends, writing what it holds
  local slot=$1
  kill "${sim_pid[$slot]}"
  wait "${sim_pid[$slot]}" || true
  unset "sim_pid[$slot]"
}
measure() {  # measure LABEL: talyn's resident memory (kB) and open files
  local rss fds
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$station_pid/status")
  fds=$(ls "/proc/$station_pid/fd" | wc -l)
  echo "$1 $rss $fds"
}

started=$(date +%s)
for ((i = 0; i < slots && i < cycles; i++)); do plug "s$i"; done
finished=0 exact=0 failed_with_reason=0 wrong=0
after50="" last=""
# From the 50th cycle on, no device is plugged until every running cycle has
# ended; the figures are then taken with the station idle, as at the end.
holding=0 free=()
while IFS= read -r line <&"${STATION[0]}"; do
  [[ $line =~ \"event\":\"([a-z]+)\" ]] || continue
  event=${BASH_REMATCH[1]}
  [[ $line =~ \"slot\":\"[^\"]*/([^\"/]+)\" ]] || continue
  slot=${BASH_REMATCH[1]}
  case $event in
  finished)
    finished=$((finished + 1))
    seq=${sim_seq[$slot]}
    pull "$slot"
    if [[ $line == *'"result":"passed"'* ]]; then
      if "$sim" compare "$work/line.fwp" --firmware "$work/fw-$seq" --flash "$work/flash-$seq" >/dev/null; then
        exact=$((exact + 1))
      else
        wrong=$((wrong + 1)); echo "cycle $seq: passed, but the device does not hold the package" >&2
      fi
      ((faulty[$slot] == 0)) || { wrong=$((wrong + 1)); echo "cycle $seq: a faulty device passed" >&2; }
    elif [[ $line =~ \"failure\":\"[^\"]+\" ]]; then
      failed_with_reason=$((failed_with_reason + 1))
      ((faulty[$slot] == 1)) || { wrong=$((wrong + 1)); echo "cycle $seq: a good device failed: $line" >&2; }
    else
      wrong=$((wrong + 1)); echo "cycle $seq: ended without a reason: $line" >&2
    fi
    rm -f "$work/fw-$seq" "$work/flash-$seq"
    ((finished >= 50)) && [ -z "$after50" ] && holding=1
    if ((holding && finished == plugged)); then
      after50=$(measure "$finished")
      holding=0
      for s in "${free[@]}"; do ((plugged < cycles)) && plug "$s"; done
      free=()
    fi
    if ((finished == cycles)); then
      last=$(measure "$cycles")
      kill -INT "$station_pid"
    fi
    ;;
  removed)
    if ((holding)); then
      free+=("$slot")
    elif ((plugged < cycles)); then
      plug "$slot"
    fi
    ;;
  esac
done
status=0
wait "$station_pid" || status=$?
station_pid=""
seconds=$(($(date +%s) - started))

rows=$("$talyn" history --report "$ledger" --csv 2>/dev/null | tail -n +2 | wc -l)
read -r n50 rss50 fds50 <<<"${after50:-x 0 0}"
read -r _ rssN fdsN <<<"${last:-x 0 0}"
echo "station soak: $finished cycles over $slots slots in ${seconds} s ($((finished * 3600 / (seconds > 0 ? seconds : 1))) devices/h); one in ten faulty"
echo "  exact: $exact; failed with a reason: $failed_with_reason; wrong: $wrong; ledger rows: $rows; station exit $status"
if ((finished >= 50)); then
  awk -v m="$n50" -v a="$rss50" -v b="$rssN" -v c="$fds50" -v d="$fdsN" -v n="$finished" 'BEGIN {
    printf "  talyn resident memory: %d kB after cycle %d, %d kB after cycle %d (%+.1f %%, target within 10 %%)\n", a, m, b, n, (b - a) * 100 / a
    printf "  talyn open files: %d after cycle %d, %d after cycle %d (%+.1f %%, target within 10 %%)\n", c, m, d, n, (d - c) * 100 / c }'
fi
[ "$finished" -eq "$cycles" ] && [ "$wrong" -eq 0 ] && [ "$rows" -eq "$cycles" ] && [ "$status" -le 1 ]
