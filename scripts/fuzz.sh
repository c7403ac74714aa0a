#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and UBSan) and runs
# each in turn for FUZZ_SECONDS seconds (60 by default), or for FUZZ_RUNS
# inputs when that is set, on a copy of its seed corpus
# (build-fuzz/corpus/NAME). A finding leaves its input in build-fuzz/findings/
# and fails the run; each fuzzer's log is build-fuzz/fuzz_NAME.log. Arguments
# name the harnesses to run (all by default), e.g. scripts/fuzz.sh fuzz_ini.
#
# NAME_large harnesses take the long inputs of NAME (and start from NAME's
# seeds as well as their own); the others stay on small inputs, at full speed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for source in fuzz/fuzz_*.cpp; do harnesses+=("$(basename "$source" .cpp)"); done
fi
scripts/build.sh fuzz "${harnesses[@]}"

seconds="${FUZZ_SECONDS:-60}"
limit=(-max_total_time="$seconds")
span="$seconds s"
if [ -n "${FUZZ_RUNS:-}" ]; then
  limit=(-runs="$FUZZ_RUNS")
  span="$FUZZ_RUNS inputs"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
mkdir -p build-fuzz/findings
status=0
for name in "${harnesses[@]}"; do
  fuzzer="build-fuzz/fuzz/$name"
  short="${name#fuzz_}"
  corpus="build-fuzz/corpus/$short"
  log="build-fuzz/$name.log"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp -r "fuzz/corpus/$short/." "$corpus/"
  if [ "$short" != "${short%_large}" ]; then
    cp -r "fuzz/corpus/${short%_large}/." "$corpus/"
  fi
  # The small harnesses refuse longer inputs themselves; the loader's long
  # inputs outgrow its 64 KiB read buffer, so that the buffer's growth is
  # reached, and the long replies outgrow every reply the link waits for.
  options=()
  case "$name" in
    fuzz_hex_loader | fuzz_replies) options+=(-max_len=4096) ;;
    fuzz_hex_loader_large) options+=(-max_len=262144) ;;
    fuzz_replies_large) options+=(-max_len=65536) ;;
  esac
  echo "=== $name: $span ==="
  started="$(date +%s%N)"
  if "$fuzzer" "${limit[@]}" -print_final_stats=1 "${options[@]}" \
      -artifact_prefix="build-fuzz/findings/$name-" "$corpus" >"$log" 2>&1; then
    ended="$(date +%s%N)"
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' \
      "$log" || true
    # The inputs over the wall-clock time of the whole run, start-up and the
    # seeds included: a harness that sleeps shows it here.
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    awk -v runs="${runs:-0}" -v ns="$((ended - started))" -v name="$name" \
      'BEGIN { s = ns / 1e9; printf "%s: %d inputs in %.1f s of wall-clock time: %.0f inputs a second\n", name, runs, s, runs / s }'
  else
    status=1
    echo "$name: FINDING (see $log)"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -n 20 || true
  fi
done
exit "$status"
