#!/usr/bin/env bash
# The Debian package, tried from outside: builds the .deb of a build tree with
# CPack into a temporary folder, unpacks it with dpkg-deb -x (nothing is
# installed into this machine), runs the unpacked programs, checks that the
# desktop entry, the MIME type, the icon, the station's systemd unit, the
# manual pages and the bash completion are where they belong, and runs
# lintian: no errors; the warnings left are printed.
#   tests/test_package.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: test_package.sh BUILD_DIR}" && pwd)
data=$(cd "$(dirname "$0")/data" && pwd)
export LC_ALL=C.UTF-8

tmp=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
pass() { echo "ok   - $*"; }
fail() { echo "FAIL - $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...: passes when the command succeeds
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
same() { # same DESCRIPTION ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi
}

# --- The package -------------------------------------------------------------
if ! (cd "$build" && cpack -B "$tmp/out") >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  fail "cpack builds the package"
  exit 1
fi
deb=$(ls "$tmp"/out/*.deb)
version=$(dpkg-deb -f "$deb" Version)
same "the package is talyn-flasher" "$(dpkg-deb -f "$deb" Package)" "talyn-flasher"
same "the package's version is the project's" "$version" "$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
check "dependencies found by dpkg-shlibdeps include Qt ($depends)" \
  grep -q 'libqt6core6.*libqt6serialport6.*libqt6widgets6' <<<"$(tr ',' '\n' <<<"$depends" | sort | tr '\n' ' ')"
# The ledger's SQL drivers are plugins that no link names.
check "the package depends on the SQLite driver of the ledger ($depends)" \
  grep -qx 'libqt6sql6-sqlite' <<<"$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')"
same "the package recommends the PostgreSQL driver" "$(dpkg-deb -f "$deb" Recommends)" "libqt6sql6-psql"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
share=$root/usr/share

# --- The programs --------------------------------------------------------------
for program in talyn talyn-flasher talyn-sim; do
  same "$program --version matches the package" "$("$bin/$program" --version 2>&1)" "$program $version"
done

out=$("$bin/talyn" check "$data/valid_core_and_flash2c.fwp" 2>&1)
status=$?
same "talyn check of a good package: exit status" "$status" 0
check "talyn check of a good package: both images listed" \
  grep -qx 'CORE: 690 bytes' <<<"$out"
"$bin/talyn" check "$data/check_bad_checksum_in_flash34.fwp" >/dev/null 2>&1
same "talyn check of a damaged package: exit status" "$?" 1

# The settings file: beside the program in a folder the user can write,
# otherwise in the user's configuration folder.
same "settings beside a program in a writable folder (as $(id -un))" \
  "$(env XDG_CONFIG_HOME="$tmp/config" "$bin/talyn-flasher" --settings-path)" "$bin/talyn-flasher.INI"
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null; then
  chmod 755 "$tmp"
  same "settings of a user who cannot write the program's folder (nobody)" \
    "$(runuser -u nobody -- env XDG_CONFIG_HOME=/tmp/talyn-config "$bin/talyn-flasher" --settings-path)" \
    "/tmp/talyn-config/talyn/talyn-flasher.INI"
  same "settings of a user without XDG_CONFIG_HOME (nobody, HOME=/home/op)" \
    "$(runuser -u nobody -- env -u XDG_CONFIG_HOME HOME=/home/op "$bin/talyn-flasher" --settings-path)" \
    "/home/op/.config/talyn/talyn-flasher.INI"
else
  echo "skip - settings as another user (needs root and runuser)"
fi

# --- Desktop integration ---------------------------------------------------------
entry=$share/applications/talyn-flasher.desktop
entry_key() { sed -n "s/^$1=//p" "$entry"; }
check "the desktop entry is there" test -f "$entry"
validate=$(desktop-file-validate "$entry" 2>&1)
same "desktop-file-validate: no complaint" "$validate" ""
same "the entry's name" "$(entry_key Name)" "Talyn CORE FLASHER"
same "the entry's window class is the program's" "$(entry_key StartupWMClass)" "talyn-flasher"
exec_program=$(entry_key Exec | cut -d' ' -f1)
check "the entry's program ($exec_program) is in the package" test -x "$bin/$exec_program"
same "the entry passes the package file to the window" "$(entry_key Exec | cut -d' ' -f2-)" "%f"
icon=$(entry_key Icon)
check "the entry's icon ($icon) is in hicolor/scalable" test -s "$share/icons/hicolor/scalable/apps/$icon.svg"
for size in 16 24 32 48 64 128 256; do
  check "the icon at ${size}x$size is a PNG of that size" \
    grep -q "PNG image data, $size x $size" <<<"$(file "$share/icons/hicolor/${size}x$size/apps/$icon.png")"
done

# The MIME database built from the package's XML alone knows the entry's types.
cp -r "$share/mime" "$tmp/mime"
check "update-mime-database takes the package's MIME XML" update-mime-database "$tmp/mime" >/dev/null 2>&1
# The files each MIME type of the entry stands for: packages and station files.
glob_of() {
  case $1 in
  application/x-talyn-station) echo station ;;
  *) echo fwp ;;
  esac
}
for type in $(entry_key MimeType | tr ';' ' '); do
  glob=$(glob_of "$type")
  check "the entry's MIME type $type matches *.$glob" grep -qx "50:$type:\*\.$glob" "$tmp/mime/globs2"
  mime_icon=$(sed -n "s|^$type:||p" "$tmp/mime/icons")
  check "the MIME type's icon ($mime_icon) is in the package" test -s "$share/icons/hicolor/scalable/apps/$mime_icon.svg"
done

same "the changelog's latest entry is this version" \
  "$(zcat "$share/doc/talyn-flasher/changelog.gz" | head -n 1 | cut -d' ' -f2)" "($version)"
check "the copyright file is there" test -s "$share/doc/talyn-flasher/copyright"

# --- The unattended station ---------------------------------------------------------
unit=$root/lib/systemd/system/talyn-station@.service
[ -f "$unit" ] || unit=$root/usr/lib/systemd/system/talyn-station@.service
check "the station's systemd unit is there" test -f "$unit"
unit_key() { sed -n "s/^$1=//p" "$unit"; }
same "the unit runs the station file its instance names" "$(unit_key ExecStart)" \
  "/usr/bin/talyn station --config /etc/talyn/%i.station"
check "the unit's program is in the package" test -x "$root$(unit_key ExecStart | cut -d' ' -f1)"
same "the unit starts the station again when it fails" "$(unit_key Restart)" "on-failure"
same "the unit leaves a station file with an error stopped (status 2)" "$(unit_key RestartPreventExitStatus)" "2"
same "the unit logs to the journal" "$(unit_key StandardOutput) $(unit_key StandardError)" "journal journal"
check "the unit is not enabled: nothing under /etc/systemd" test ! -e "$root/etc/systemd"
dpkg-deb -e "$deb" "$tmp/control"
check "no maintainer script enables or starts it" \
  test -z "$(cat "$tmp"/control/{preinst,postinst,prerm,postrm} 2>/dev/null | grep -E 'systemctl|deb-systemd')"
if command -v systemd-analyze >/dev/null; then
  # An instance of the unit, with the unpacked program in place of the installed one.
  sed "s|/usr/bin/talyn|$bin/talyn|; /^Documentation=/d" "$unit" >"$tmp/talyn-station@line2.service"
  same "systemd-analyze verify of an instance: no complaint" \
    "$(systemd-analyze verify "$tmp/talyn-station@line2.service" 2>&1)" ""
else
  echo "skip - systemd-analyze verify (not installed)"
fi

# --- Manual pages ---------------------------------------------------------------
for program in talyn talyn-flasher talyn-sim; do
  page=$share/man/man1/$program.1.gz
  check "manual page $program(1) is there, compressed" gzip -t "$page"
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  same "man --warnings -l $program.1.gz: no warnings" "$warnings" ""
  check "manual page $program(1) names the version" grep -q "$program $version" <<<"$(zcat "$page")"
  check "manual page $program(1) is English: no Cyrillic" \
    test -z "$(zcat "$page" | grep -P '[\x{0400}-\x{04FF}]')"
  page_ru=$share/man/ru/man1/$program.1.gz
  check "Russian manual page ru/$program(1) is there, compressed" gzip -t "$page_ru"
  warnings=$(man --warnings -l "$page_ru" 2>&1 >/dev/null)
  same "man --warnings -l ru/$program.1.gz: no warnings" "$warnings" ""
  check "Russian manual page $program(1) names the version" grep -q "$program $version" <<<"$(zcat "$page_ru")"
  check "Russian manual page $program(1) has Russian section names" grep -qx '.SH ИМЯ' <<<"$(zcat "$page_ru")"
done
# man follows the manual language: Russian under a Russian locale (the one
# the build made for help2man, where the system has none), English otherwise.
for lang in ru_RU.UTF-8 en_US.UTF-8 C.UTF-8; do
  expected=$share/man/man1/talyn.1.gz
  [ "$lang" = ru_RU.UTF-8 ] && expected=$share/man/ru/man1/talyn.1.gz
  same "LANG=$lang man talyn: the page of that language" \
    "$(env -u LC_ALL -u LANGUAGE LOCPATH="$build/locale" MANPATH="$share/man" LANG="$lang" man -w talyn 2>/dev/null)" \
    "$expected"
done

# --- Bash completion ------------------------------------------------------------
completions=$share/bash-completion/completions
for program in talyn-flasher talyn-sim; do
  same "completion for $program loads the shared script" "$(readlink "$completions/$program")" "talyn"
done
# complete WORDS...: what the completion offers for the last word, sorted.
complete_words() {
  env PATH="$bin:$PATH" bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    func=$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
    "$func" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$completions/talyn" "$@"
}
same "talyn: the commands" "$(complete_words talyn "" | tr '\n' ' ')" "check doctor firmware history info ports station update verify "
mkdir -p "$tmp/packages/folder"
touch "$tmp/packages/a.fwp" "$tmp/packages/B.FWP" "$tmp/packages/notes.txt"
same "talyn check: .fwp files and folders" "$(cd "$tmp/packages" && complete_words talyn check "" | tr '\n' ' ')" \
  "B.FWP a.fwp folder "
same "talyn-flasher: .fwp files and folders" "$(cd "$tmp/packages" && complete_words talyn-flasher "" | tr '\n' ' ')" \
  "B.FWP a.fwp folder "
# A serial port: the simulator's pseudo-terminal, from the unpacked talyn-sim.
coproc SIM { exec "$bin/talyn-sim" 2>/dev/null; }
sim_pid=$SIM_PID
if read -r -t 10 -u "${SIM[0]}" pty; then
  check "talyn --port /dev/pts/: offers the simulator's port $pty" \
    grep -qx "$pty" <<<"$(complete_words talyn info --port /dev/pts/)"
else
  fail "the unpacked talyn-sim starts"
fi
kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
sim_pid=""
ports=$(ls /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/ttyAMA* /dev/rfcomm* /dev/serial/by-id/* 2>/dev/null | sort)
same "talyn --port: the system's serial ports" "$(complete_words talyn info --port "")" "$ports"
mkdir -p "$tmp/slots/slots" && touch "$tmp/slots/slots/s3"
same "talyn --port slots/: the files of a folder from the current one" \
  "$(cd "$tmp/slots" && complete_words talyn info --port slots/ | tr '\n' ' ')" "slots/s3 "
same "talyn -p: the system's serial ports, as for --port" "$(complete_words talyn info -p "")" "$ports"
same "talyn -b: the line speeds, as for --baud" "$(complete_words talyn info -b "" | tr '\n' ' ')" \
  "$(complete_words talyn info --baud "" | tr '\n' ' ')"
# Every option talyn --help lists is offered for some command.
offered=$(for command in "" update firmware info verify check ports doctor history station; do complete_words talyn $command -; done | sort -u)
for option in $("$bin/talyn" --help | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
  check "talyn completion offers $option" grep -qx -- "$option" <<<"$offered"
done
# talyn-sim: every option its --help lists is offered for some command, and
# only those; make-package and compare offer their own options alone.
sim_offered=$(for words in "-" "make-package x.fwp -" "compare x.fwp -"; do
  complete_words talyn-sim $words; done | sort -u)
# Its options: those that start a line of the option list, and those of the
# usage lines (the prose also names talyn's own options).
sim_listed=$("$bin/talyn-sim" --help | grep -oE -- '^  (-h, )?--?[a-z][a-z-]*|\[--[a-z][a-z-]*|--help|--version' |
  grep -oE -- '--?[a-z][a-z-]*' | sort -u)
same "talyn history --by: the groups" "$(complete_words talyn history --by "" | tr '\n' ' ')" "day hour reason socket "
same "talyn-sim completion offers the options its --help lists, and no other" "$sim_offered" "$sim_listed"
same "talyn-sim make-package: its own options" "$(complete_words talyn-sim make-package x.fwp - | tr '\n' ' ')" \
  "--chip --firmware-bytes --language --media-bytes --seed "
same "talyn-sim compare: its own options" "$(complete_words talyn-sim compare x.fwp - | tr '\n' ' ')" \
  "--firmware --flash --language "
same "talyn-sim --flash-in: any file" "$(cd "$tmp/packages" && complete_words talyn-sim --flash-in "" | tr '\n' ' ')" \
  "B.FWP a.fwp folder notes.txt "
same "talyn-sim make-package --chip: every chip, or all" \
  "$(complete_words talyn-sim make-package x.fwp --chip "" | tr '\n' ' ')" "2C 34 3C all "

# --- lintian --------------------------------------------------------------------
lintian --pedantic --display-info "$deb" >"$tmp/lintian.log" 2>&1
echo "lintian $(lintian --version | cut -d' ' -f2) on $(basename "$deb"):"
grep -E '^[EWIP]:' "$tmp/lintian.log" | sed 's/^/    /'
check "lintian: no errors" test -z "$(grep '^E:' "$tmp/lintian.log")"

echo
if [ "$failures" -ne 0 ]; then
  echo "package test: $failures check(s) failed"
  exit 1
fi
echo "package test: every check passed ($(basename "$deb"))"
