#!/usr/bin/env bash
# The wall time of a tree's whole test suite on two processors, eight tests
# side by side (`taskset -c 0,1 ctest -j 8`), with the machine's load average
# before and after, the processor time the two processors spent meanwhile,
# the sum of the tests' own times (the suite cannot end sooner than an eighth
# of it), the ten longest tests, and whether every test passed.
#   bench/suite-time.sh [BUILD_DIR]    (default build/; build-asan/ for the sanitized tree)
# The processors are shared: another program busy on them makes the figure longer.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Busy and idle time of processors 0 and 1 so far, in hundredths of a second.
cpu_ticks() {
  awk '/^cpu[01] / { idle += $5; for (i = 2; i <= 8; i++) if (i != 5) busy += $i }
       END { print busy, idle }' /proc/stat
}

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
read -r busy_before idle_before < <(cpu_ticks)
start="$(date +%s.%N)"
status=0
(cd "$build" && taskset -c 0,1 ctest -j 8 --timeout 600) >"$log" 2>&1 || status=$?
end="$(date +%s.%N)"
read -r busy_after idle_after < <(cpu_ticks)
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# "  3/141 Test  #17: name .....   Passed    1.23 sec" -> "1.23 name"
times="$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: (.*[^ ]) \.+ *[^0-9]* +([0-9.]+) sec$/\2 \1/p' "$log")"
printf 'suite-time: %s\n' "$build"
printf '  wall %.1f s; load average before %s, after %s\n' "$(echo "$end - $start" | bc)" "$load_before" "$load_after"
printf '  processors 0 and 1: busy %.1f s, idle %.1f s\n' \
  "$(echo "($busy_after - $busy_before) / 100" | bc -l)" "$(echo "($idle_after - $idle_before) / 100" | bc -l)"
echo "$times" | awk '{ sum += $1; n++ } END { printf "  %d tests, the sum of their times %.1f s (an eighth of it: %.1f s)\n", n, sum, sum / 8 }'
echo "  the longest:"
echo "$times" | sort -rn | head -10 | awk '{ printf "  %8.2f s  ", $1; $1 = ""; print substr($0, 2) }'
grep -E 'tests passed|tests failed' "$log" | sed 's/^/  /'
if [ "$status" -ne 0 ]; then
  sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/  /'
fi
exit "$status"
