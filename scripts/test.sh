#!/usr/bin/env bash
# Installs what is missing, builds the plain and the sanitized trees, and runs
# every test in both through CTest, then the Windows programs under Wine. A
# sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
for kind in plain asan; do
  scripts/build.sh "$kind"
  dir=build; [ "$kind" = asan ] && dir=build-asan
  echo "=== tests: $kind build ==="
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)")
done
# The Windows programs under Wine: their suites, an update through a COM
# port, a stop, and the installer (the first run also builds Qt for Windows).
echo "=== tests: Windows build under Wine ==="
scripts/test-windows.sh
