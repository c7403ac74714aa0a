#!/usr/bin/env bash
# make windows: cross-builds the Windows programs into build-windows/ with the
# MinGW-w64 compilers and the cached Qt for Windows (built first when it is
# not there: scripts/build-qt-windows.sh), then packs them:
#   build-windows/talyn.exe, build-windows/talyn-flasher.exe   (static: no DLL beside)
#   build-windows/talyn-flasher-VERSION-win64.exe               (the installer, NSIS)
#   build-windows/talyn-flasher-VERSION-win64.zip               (the two programs)
# Further arguments name the targets to build (all of them by default; the
# installer only then).
set -euo pipefail
cd "$(dirname "$0")/.."
QT="${TALYN_QT_WINDOWS:-$HOME/.cache/talyn/qt-6.4.2-mingw64-static}"

scripts/install-deps.sh
scripts/build-qt-windows.sh

targets=()
for target in "$@"; do targets+=(--target "$target"); done
# Qt's toolchain file finds the cached Qt wherever it lies and hands the
# compilers over to ours. Tests run through Wine (scripts/test-windows.sh).
cmake -S . -B build-windows -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
nice -n 5 cmake --build build-windows -j "$(nproc)" "${targets[@]}"
if [ ${#targets[@]} -eq 0 ]; then
  (cd build-windows && cpack -G NSIS >/dev/null)
  ls -l build-windows/talyn.exe build-windows/talyn-flasher.exe build-windows/talyn-flasher-*-win64.exe \
    build-windows/talyn-flasher-*-win64.zip
fi
