#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and UBSan) and runs
# each in turn for FUZZ_SECONDS seconds (60 by default) on a copy of its seed
# corpus (build-fuzz/corpus/NAME). A finding leaves its input in
# build-fuzz/findings/ and fails the run; each fuzzer's log is
# build-fuzz/fuzz_NAME.log. Arguments name the harnesses to run (all by
# default), e.g. scripts/fuzz.sh fuzz_ini.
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
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
mkdir -p build-fuzz/findings
status=0
for name in "${harnesses[@]}"; do
  fuzzer="build-fuzz/fuzz/$name"
  corpus="build-fuzz/corpus/${name#fuzz_}"
  log="build-fuzz/$name.log"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp -r "fuzz/corpus/${name#fuzz_}/." "$corpus/"
  # The loader's inputs may outgrow its 64 KiB read buffer, so that the
  # buffer's growth is reached.
  options=()
  case "$name" in
    fuzz_hex_loader) options+=(-max_len=262144) ;;
  esac
  echo "=== $name: $seconds s ==="
  if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
      -artifact_prefix="build-fuzz/findings/$name-" "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' "$log" || true
  else
    status=1
    echo "$name: FINDING (see $log)"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -n 20 || true
  fi
done
exit "$status"
