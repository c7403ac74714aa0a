#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and UBSan) and runs
# each for FUZZ_SECONDS seconds (60 by default) on a copy of its seed corpus
# (build-fuzz/corpus/NAME). A finding leaves its input in build-fuzz/findings/
# and fails the run; each fuzzer's log is build-fuzz/fuzz_NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh fuzz

seconds="${FUZZ_SECONDS:-60}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
mkdir -p build-fuzz/findings
status=0
for source in fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  fuzzer="build-fuzz/fuzz/$name"
  corpus="build-fuzz/corpus/${name#fuzz_}"
  log="build-fuzz/$name.log"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp -r "fuzz/corpus/${name#fuzz_}/." "$corpus/"
  echo "=== $name: $seconds s ==="
  if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$name-" "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' "$log" || true
  else
    status=1
    echo "$name: FINDING (see $log)"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -n 20 || true
  fi
done
exit "$status"
