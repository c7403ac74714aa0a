#!/usr/bin/env bash
# Installs what is missing, builds the plain and the sanitized trees, and runs
# every test in both through CTest, then the Windows programs under Wine. A
# sanitizer report fails the run.
#
# The suites spend their time waiting on the device's timings, not computing
# (all of them together use about half a minute of processor time), so CTest
# runs several per processor, and the sanitized tree is built, at a lower
# priority, while the plain tree's tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
test_jobs="${TALYN_TEST_JOBS:-$(($(nproc) * 4))}"
# The sanitized programs need two to three times the processor time, and the
# end-to-end suites wait on the device's own 250 ms replies: half as many side
# by side, so that the machine is less loaded while a reply is waited for.
asan_test_jobs="${TALYN_ASAN_TEST_JOBS:-$(($(nproc) * 2))}"

run_tests() { # run_tests KIND DIR JOBS
  echo "=== tests: $1 build ==="
  (cd "$2" && ctest --output-on-failure -j "$3")
}

scripts/build.sh plain

asan_log=$(mktemp)
# Its own session, so that a failure of the plain tests stops the whole build.
setsid nice -n 10 scripts/build.sh asan >"$asan_log" 2>&1 &
asan_build=$!
trap 'kill -- -"$asan_build" 2>/dev/null || true; rm -f "$asan_log"' EXIT

run_tests plain build "$test_jobs"
echo "=== build: asan tree (built while the plain tests ran) ==="
status=0
wait "$asan_build" || status=$?
cat "$asan_log"
[ "$status" -eq 0 ] || exit "$status"
run_tests asan build-asan "$asan_test_jobs"

# The Windows programs under Wine: their suites, an update through a COM
# port, a stop, and the installer (the first run also builds Qt for Windows).
echo "=== tests: Windows build under Wine ==="
scripts/test-windows.sh
