#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh            -> build/       (plain)
#   scripts/build.sh asan       -> build-asan/  (AddressSanitizer + UBSan)
#   scripts/build.sh fuzz       -> build-fuzz/  (clang, libFuzzer harnesses)
# Further arguments name the targets to build (all of them by default).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-plain}"
targets=()
for target in "${@:2}"; do targets+=(--target "$target"); done
jobs="$(nproc)"
case "$kind" in
  plain) dir=build; opts=() ;;
  asan)  dir=build-asan; opts=(-DTALYN_SANITIZE=ON) ;;
  fuzz)  dir=build-fuzz; opts=(-DTALYN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
