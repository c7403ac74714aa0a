#!/usr/bin/env bash
# The real window under a window manager (Xvfb, Openbox, the xcb platform),
# as an operator sees it, title bar and frame included:
#   docs/window-long-line.png        a package whose description line is wider
#                                    than the log: the log's horizontal scroll bar
#   docs/window-after-maximised.png  the window started again after it was
#                                    maximised and closed: its normal bounds
# The program runs from a copy in a temporary folder, so its settings file
# lies there and the build tree's is left alone. Prints the settings file
# after the maximised close.
#   scripts/screenshot-desktop.sh [build-dir]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(cd "${1:-build}" && pwd)
docs=$PWD/docs
tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$tmp/config
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
# Openbox has taken the screen when it names itself on the root window.
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break; sleep 0.1; done

cp "$dir/talyn-flasher" "$tmp/"
"$dir/talyn-sim" make-package "$tmp/sample.fwp" >/dev/null

# Starts the window and prints its id once it is mapped.
start_window() {
  "$tmp/talyn-flasher" "$@" >/dev/null 2>&1 &
  pids+=($!)
  xdotool search --sync --onlyvisible --name '^ORVEX' | head -n 1
}
# The window with its frame, as the window manager drew it.
shot() {
  local frame
  frame=$(xwininfo -id "$1" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  # Painted: two shots in a row are the same.
  import -window "$frame" "$tmp/a.png"
  for _ in $(seq 50); do
    import -window "$frame" "$tmp/b.png"
    cmp -s "$tmp/a.png" "$tmp/b.png" && break
    mv "$tmp/b.png" "$tmp/a.png"
  done
  mv "$tmp/a.png" "$2"
  echo "$2: $(identify -format '%wx%h' "$2")"
}
close_window() {
  wmctrl -i -c "$1"
  while xwininfo -id "$1" >/dev/null 2>&1; do sleep 0.1; done
}

window=$(start_window "$tmp/sample.fwp")
shot "$window" "$docs/window-long-line.png"

wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
until xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_VERT; do sleep 0.1; done
xwininfo -id "$window" | grep -E 'Width|Height' | sed 's/^ */    maximised: /'
close_window "$window"
echo "settings after the maximised close:"
sed 's/^/    /' "$tmp/talyn-flasher.INI"

window=$(start_window)
xwininfo -id "$window" | grep -E 'Absolute|Width|Height' | sed 's/^ */    /'
shot "$window" "$docs/window-after-maximised.png"
close_window "$window"
