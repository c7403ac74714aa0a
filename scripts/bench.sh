#!/usr/bin/env bash
# Runs every benchmark of the plain build; each prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "=== $(basename "$b") ==="
  "$b"
done
echo "=== shared-images ==="
bench/shared-images.sh
