#!/usr/bin/env bash
# The memory a run on 16 devices takes with a package of 64 Mbit images: the
# peak resident size of `talyn update` with 16 --port, each a simulated device
# with a 64 Mbit chip (8,192 pages of 1,056 bytes) whose boot loader loses
# the firmware blocks, so that the run ends soon after every device has taken
# its images and before anything long is written.
#   bench/shared-images.sh [BUILD_DIR]    (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
devices=16
work="$(mktemp -d)"
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

"$build/talyn-sim" make-package "$work/big.fwp" --chip 3C --media-bytes $((8192 * 1056)) >/dev/null
ports=()
for ((i = 0; i < devices; i++)); do
  exec {out}< <(exec "$build/talyn-sim" --chip 3C --drop W:1:100 2>/dev/null)
  pids+=($!)
  read -r pty <&"$out"
  ports+=(--port "$pty")
done
status=0
/usr/bin/time -v "$build/talyn" update "$work/big.fwp" "${ports[@]}" -q >"$work/talyn.out" 2>"$work/time.txt" || status=$?
if [ "$status" -ne 1 ] || ! grep -q 'Maximum resident set size' "$work/time.txt"; then
  cat "$work/talyn.out" "$work/time.txt" >&2
  echo "shared-images: the run did not end as planned (status $status)" >&2
  exit 1
fi
rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
echo "talyn update, $devices devices, package of $(stat -c %s "$work/big.fwp") bytes with a 64 Mbit media image: peak resident size $rss KiB"
