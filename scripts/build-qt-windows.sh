#!/usr/bin/env bash
# Builds, once, the Qt for Windows that `make windows` links to: Debian's own
# source of qt6-base (the same 6.4.2 as the host Qt), cross-built with the
# MinGW-w64 compilers (posix threads), static and release, with only what the
# programs use: Core, Gui, Widgets, Sql (with its bundled SQLite) and Test.
# The result goes into a cache outside the tree, which later builds reuse:
#   ${TALYN_QT_WINDOWS:-~/.cache/talyn/qt-6.4.2-mingw64-static}
# A stamp file there marks a complete build; with it, this script does nothing.
# Unattended and idempotent: runs as root on a fresh Debian 12 machine.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
QT_VERSION=6.4.2
PREFIX="${TALYN_QT_WINDOWS:-$HOME/.cache/talyn/qt-$QT_VERSION-mingw64-static}"
WORK="${TALYN_QT_WINDOWS_WORK:-$HOME/.cache/talyn/qt-$QT_VERSION-mingw64-work}"
STAMP="$PREFIX/.talyn-complete"
# Every processor of the machine, unless TALYN_QT_JOBS says how many.
JOBS="${TALYN_QT_JOBS:-$(nproc 2>/dev/null || echo 2)}"

if [ -f "$STAMP" ]; then
  echo "Qt for Windows: cached in $PREFIX"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The tools of the cross build, from Debian.
PACKAGES=(cmake ninja-build dpkg-dev gcc make tcl g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  updated=yes
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A deb-src entry for the archive apt already uses, so `apt-get source` finds qt6-base.
SRC_LIST=/etc/apt/sources.list.d/talyn-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  awk 'BEGIN { RS=""; ORS="\n\n" } /Types: *deb/ { sub(/Types: *deb/, "Types: deb-src"); print }' \
    /etc/apt/sources.list.d/debian.sources | $SUDO tee "$SRC_LIST" >/dev/null
  updated=no
fi
if [ "$updated" = no ] || ! apt-cache showsrc qt6-base >/dev/null 2>&1; then
  $SUDO apt-get update -qq
fi

HOST_VERSION="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
mkdir -p "$WORK"
cd "$WORK"
SRC="$WORK/qt6-base-$QT_VERSION+dfsg"
if [ ! -f "$SRC/.talyn-unpacked" ]; then
  rm -rf "$SRC"
  # The same version as the host Qt; apt-get source unpacks it with dpkg-source.
  apt-get source -qq --download-only "qt6-base=$HOST_VERSION"
  dpkg-source -x --no-check qt6-base_*.dsc "$SRC"
  touch "$SRC/.talyn-unpacked"
fi

# Debian's qt6-base leaves out Qt's bundled SQLite. The SQLite driver is
# built into Qt from Debian's own sqlite3 source instead: its one-file
# amalgamation, made with the source's own tools (tclsh), goes where Qt
# expects the bundled copy.
if [ ! -f "$SRC/src/3rdparty/sqlite/sqlite3.c" ]; then
  rm -rf "$WORK/sqlite3-src" "$WORK/sqlite-build"
  apt-get source -qq --download-only sqlite3
  dpkg-source -x --no-check sqlite3_*.dsc "$WORK/sqlite3-src"
  mkdir -p "$WORK/sqlite-build"
  (cd "$WORK/sqlite-build" && "$WORK/sqlite3-src/configure" -q --disable-tcl >/dev/null && make -s sqlite3.c sqlite3.h)
  mkdir -p "$SRC/src/3rdparty/sqlite"
  cp "$WORK/sqlite-build/sqlite3.c" "$WORK/sqlite-build/sqlite3.h" "$SRC/src/3rdparty/sqlite/"
fi

BUILD="$WORK/build"
rm -rf "$BUILD"
mkdir -p "$BUILD"
cd "$BUILD"

# Traps of 6.4.2: FEATURE_opengl=OFF alone leaves dynamic OpenGL on (the
# Windows platform plugin then fails to compile), INPUT_opengl=no is what
# -no-opengl sets; with Direct2D off, DirectWrite 3 must go too or the program
# fails to link; Debian's source has no wintab headers, so no tablet events.
nice -n 5 cmake -G Ninja -S "$SRC" -B "$BUILD" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DQT_BUILD_MANUAL_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
  -DFEATURE_pkg_config=OFF \
  -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=OFF \
  -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_odbc=OFF \
  -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF

nice -n 5 cmake --build "$BUILD" -j"$JOBS"
rm -rf "$PREFIX"
cmake --install "$BUILD"
touch "$STAMP"
echo "Qt for Windows: installed in $PREFIX ($(du -sh "$PREFIX" | cut -f1))"
