#!/usr/bin/env bash
# The Windows programs, tried under Wine (make test runs this after the Linux
# trees). Builds what is missing (the Qt for Windows once, then make windows),
# makes a throw-away Wine prefix and runs there:
#   1. the test suites that need no pseudo-terminal, cross-built as .exe;
#   2. talyn.exe on a port that is not there and on one that is no serial
#      port: the line that says so; talyn.exe in Russian, the default, and
#      in English (--language en);
#   3. talyn.exe update against the Linux talyn-sim, through COM7, which Wine
#      maps to the simulator's pty; the device then holds the package; then
#      talyn.exe station with a station file of one COM socket, one cycle;
#   4. a Ctrl+C in the middle of the media pages: the update stops and the
#      device is released;
#   5. the installer: installed silently, its Start-menu entry and the .fwp
#      association in the prefix's registry, the programs run from where it
#      put them, uninstalled clean;
#   6. with TALYN_WINDOWS_STOP_SOAK=N: the Ctrl+C of step 4 N times, nine at
#      once (scripts/stop-soak-windows.sh), every run stopped and released.
# Any failure fails the script (and make test).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-windows.sh

. scripts/wine-prefix.sh
step "a throw-away Wine prefix in $WINEPREFIX"
make_prefix

step "the test suites, as .exe under Wine"
(cd build-windows && ctest --output-on-failure) || fail "a test suite under Wine"

map_com_ports COM7 COM11

# A port that cannot be used says why, and what to do, in one line.
refused() {
  local port="$1" expected="$2" status=0
  wine build-windows/talyn.exe info --port "$port" >"$out/refused.out" 2>"$out/refused.err" || status=$?
  cat "$out/refused.err"
  [ "$status" -eq 1 ] || fail "talyn.exe info --port $port ended with status $status, not 1"
  grep -qF "$expected" "$out/refused.err" || fail "talyn.exe info --port $port did not say: $expected"
}
step "talyn.exe on a port that is not there, and on one that is no serial port"
refused COM8 "talyn: there is no port COM8 on this computer: check that the device is plugged in"
# Until a simulator runs, COM7 leads to /dev/null.
refused COM7 "talyn: COM7 is not a serial port but a device that takes no line settings: check the port name"

# The languages, compiled into the program: Russian by default (the log's
# lines byte for byte as they always were, Qt's own texts from the Qt
# translations built in), English with --language en: then no Cyrillic but
# the package's own [COMMON] texts.
step "talyn.exe speaks Russian by default, English with --language en"
lang_package=tests/data/valid_core_and_flash2c.fwp
cyrillic() { LC_ALL=C.UTF-8 grep -P '[\x{0400}-\x{04FF}]' "$@"; }
wine build-windows/talyn.exe check "$lang_package" 2>&1 | tr -d '\r' >"$out/check-ru.out" ||
  fail "talyn.exe check failed"
grep -qxF "Открываю файл: $lang_package" "$out/check-ru.out" || fail "talyn.exe check is not in Russian by default"
wine build-windows/talyn.exe --help 2>&1 | tr -d '\r' >"$out/help-ru.out"
cyrillic -q "$out/help-ru.out" ||
  fail "talyn.exe --help is not in Russian by default: the translations are not compiled in"
wine build-windows/talyn.exe --language en --help 2>&1 | tr -d '\r' >"$out/help-en.out"
! cyrillic "$out/help-en.out" || fail "talyn.exe --language en --help shows the Cyrillic lines above"
wine build-windows/talyn.exe --language en check "$lang_package" 2>&1 | tr -d '\r' >"$out/check-en.out" ||
  fail "talyn.exe --language en check failed"
lang_rest=$(cat "$out/check-en.out")
while IFS= read -r text; do
  lang_rest=${lang_rest//"$text"/}
done < <(sed -n 's/^\(NAME\|COPYRIGHT\|SUPPORT\|TEXT\)=//p' "$lang_package" | tr -d '\r')
! cyrillic <<<"$lang_rest" || fail "talyn.exe --language en check shows the Cyrillic lines above"

step "talyn.exe ports: COM7 is listed"
wine build-windows/talyn.exe ports | tee "$out/ports.txt"
grep -q '^COM7 ' "$out/ports.txt" || fail "COM7 is not in the port list"

step "talyn.exe update of a sample package through COM7"
build/talyn-sim make-package "$out/sample.fwp"
start_sim
status=0
wine build-windows/talyn.exe update "$out/sample.fwp" --port COM7 >"$out/update.out" 2>"$out/update.err" || status=$?
cat "$out/update.out"
[ "$status" -eq 0 ] || { cat "$out/update.err" >&2; fail "talyn.exe update ended with status $status"; }
grep -q "ЗЕЛТОРН Lite Version обнаружен на порту COM7" "$out/update.out" || fail "the device was not found on COM7"
stop_sim
build/talyn-sim compare "$out/sample.fwp" --firmware "$out/firmware.bin" --flash "$out/flash.bin" ||
  fail "the simulated device does not hold the package"

step "talyn.exe info through COM11: a port from COM10 on"
start_sim_on COM11
status=0
timeout 120 wine build-windows/talyn.exe info --port COM11 >"$out/com11.out" 2>"$out/com11.err" || status=$?
cat "$out/com11.out"
[ "$status" -eq 0 ] || { cat "$out/com11.err" >&2; fail "talyn.exe info --port COM11 ended with status $status"; }
grep -q "ЗЕЛТОРН Lite Version обнаружен на порту" "$out/com11.out" || fail "the device was not found on COM11"
stop_sim

step "talyn.exe station: a station file whose one socket is COM7, one cycle"
start_sim
printf '[Station]\r\nPackage=sample.fwp\r\n\r\n[Sockets]\r\nA1=COM7\r\n' >"$out/line.station"
status=0
timeout 120 wine build-windows/talyn.exe station --config "$out/line.station" --count 1 >"$out/station.out" 2>"$out/station.err" ||
  status=$?
cat "$out/station.out" "$out/station.err"
[ "$status" -eq 0 ] || fail "talyn.exe station ended with status $status"
grep -q "^A1: passed" "$out/station.out" || fail "the device in socket A1 did not pass"
stop_sim
build/talyn-sim compare "$out/sample.fwp" --firmware "$out/firmware.bin" --flash "$out/flash.bin" ||
  fail "the simulated device in socket A1 does not hold the package"

step "Ctrl+C in the middle of the media pages"
build/talyn-sim make-package "$out/long.fwp" --media-bytes $((400 * 528))
start_sim
# The output file is there before the watch below starts, whichever of the
# two the shell runs first.
: >"$out/stop.out"
wine build-windows/talyn.exe update "$out/long.fwp" --port COM7 >"$out/stop.out" 2>"$out/stop.err" &
talyn_pid=$!
# The pages begin with this line; the signal goes to the Wine process, whose
# console turns it into Ctrl+C for the program.
exec {watch}< <(exec timeout 120 tail -n +1 -f "$out/stop.out")
watch_pid=$!
grep -q -m1 "Обновление медиа данных" <&"$watch" || true
kill "$watch_pid" 2>/dev/null || true
exec {watch}<&-
grep -q "Обновление медиа данных" "$out/stop.out" || fail "the update did not reach the media pages"
kill -INT "$talyn_pid"
status=0
wait "$talyn_pid" || status=$?
cat "$out/stop.out"
cat "$out/stop.err"
[ "$status" -eq 1 ] || fail "talyn.exe ended with status $status after Ctrl+C, not 1"
grep -q "Прервано пользователем!" "$out/stop.out" || fail "no stop line after Ctrl+C"
grep -q "talyn: stopping; press Ctrl+C again to quit at once." "$out/stop.err" || fail "no stopping note"
stop_sim
last=$(tail -n 1 "$out/trace.txt" | cut -d' ' -f2-)
[ "$last" = "X" ] || fail "the device was not released: its last frame was '$last', not X"
echo "released: the device's last frame was X"

step "the installer, silently"
installer="build-windows/talyn-flasher-$version-win64.exe"
wine "$installer" /S
root="$WINEPREFIX/drive_c/Program Files/Talyn Flasher"
for file in bin/talyn.exe bin/talyn-flasher.exe Uninstall.exe; do
  [ -f "$root/$file" ] || fail "the installer left no $file"
done
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Talyn Flasher $version"
[ -f "$menu/Talyn CORE FLASHER.lnk" ] || fail "no Start-menu entry: $(find "$WINEPREFIX/drive_c" -name '*.lnk' | head -5)"
echo "Start menu: ${menu#"$WINEPREFIX/"}/Talyn CORE FLASHER.lnk"
wine reg query 'HKCR\.fwp' /ve | tee "$out/assoc.txt"
grep -q "TalynFlasher.Package" "$out/assoc.txt" || fail ".fwp is not associated with the window"
wine reg query 'HKCR\TalynFlasher.Package\shell\open\command' /ve | tee "$out/open.txt"
grep -qi 'Talyn Flasher\\bin\\talyn-flasher.exe" "%1"' "$out/open.txt" || fail "the .fwp open command is not the window"
installed='C:\Program Files\Talyn Flasher\bin'
wine "$installed\\talyn.exe" --version
wine "$installed\\talyn.exe" check "$out/sample.fwp" >/dev/null || fail "the installed talyn.exe cannot check a package"
settings=$(wine "$installed\\talyn-flasher.exe" --settings-path | tr -d '\r')
echo "installed window's settings: $settings"
case "$settings" in
  *'\AppData\Roaming\talyn\talyn-flasher.INI') ;;
  *) fail "the installed window keeps its settings at $settings, not in %APPDATA%" ;;
esac

step "uninstalled"
# The uninstaller hands over to a copy of itself in the temporary folder,
# so that it can remove its own file, and ends: wait for the copy.
wine "$root/Uninstall.exe" /S
copy=$(pgrep -n -f '~nsu[^ ]*\.tmp' || true)
[ -z "$copy" ] || timeout 120 tail --pid="$copy" -f /dev/null
[ ! -e "$root" ] || fail "the uninstaller left $(find "$root" | head -5)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
if wine reg query 'HKCR\.fwp' >/dev/null 2>&1; then fail "the uninstaller left the .fwp association"; fi
echo "nothing left: program folder, Start-menu entry and association gone"

if [ -n "${TALYN_WINDOWS_STOP_SOAK:-}" ]; then
  step "Ctrl+C in the middle of the media pages, $TALYN_WINDOWS_STOP_SOAK times, nine at once"
  scripts/stop-soak-windows.sh "$TALYN_WINDOWS_STOP_SOAK" 9 || fail "an update stopped with Ctrl+C did not end cleanly"
fi

echo
echo "WINDOWS TESTS PASSED"
