#!/usr/bin/env bash
# Renders packaging/icons/talyn-flasher.svg into the PNGs of the hicolor sizes
# that the package installs and the window uses as its icon. Run it after
# changing the SVG and commit the PNGs with it (needs rsvg-convert, from
# librsvg2-bin, which scripts/install-deps.sh installs).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" -o "hicolor/${size}x${size}/apps/talyn-flasher.png" talyn-flasher.svg
done
echo "packaging/icons/hicolor/*/apps/talyn-flasher.png rendered"
# The Windows icon (the .exe's resource, the Start-menu entry, the installer).
mkdir -p ../windows
convert $(for size in 16 24 32 48 64 128 256; do echo "hicolor/${size}x${size}/apps/talyn-flasher.png"; done) \
  ../windows/talyn-flasher.ico
echo "packaging/windows/talyn-flasher.ico made"
