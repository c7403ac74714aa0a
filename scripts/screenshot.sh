#!/usr/bin/env bash
# Makes docs/window.png and, in English, docs/window-en.png: the real window on an X server (Xvfb, the xcb
# platform, not offscreen) after a package was opened and the Info command ran
# against the device simulator; and docs/window-damaged-package.png: the
# window after it opened a package whose CORE is damaged. The window is saved as Qt draws it (client
# area; the title bar belongs to the window manager, of which Xvfb has none).
#   scripts/screenshot.sh [build-dir]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir="${1:-build}"
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target tst_window_look
TALYN_SCREENSHOT="$PWD/docs/window.png" TALYN_SCREENSHOT_EN="$PWD/docs/window-en.png" TALYN_SCREENSHOT_DAMAGED="$PWD/docs/window-damaged-package.png" \
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/tests/tst_window_look"
echo "docs/window.png, docs/window-en.png and docs/window-damaged-package.png written"
