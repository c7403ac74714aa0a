#!/usr/bin/env bash
# Fails when a text of the programs has no Russian: lupdate, run over every
# source into a copy of translations/talyn_ru.ts, must find no new text, and
# the file must hold no translation that is empty or marked unfinished.
#   tests/check_translations.sh LUPDATE SOURCE_DIR LUPDATE_OPTIONS...
# with the options the build's lupdate runs with.
set -euo pipefail
lupdate="$1"
root="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/translations/talyn_ru.ts" "$work/talyn_ru.ts"
summary="$("$lupdate" "$@" "$root/src" "$root/sim" -ts "$work/talyn_ru.ts" 2>&1)"
echo "$summary"
status=0
if ! grep -q '(0 new and' <<<"$summary"; then
  echo "texts without Russian: run 'cmake --build build --target update_translations' and translate them in translations/talyn_ru.ts" >&2
  status=1
fi
unfinished="$(grep -c 'type="unfinished"' "$work/talyn_ru.ts" || true)"
if [ "$unfinished" -ne 0 ]; then
  echo "$unfinished translations in translations/talyn_ru.ts are empty or unfinished:" >&2
  grep -B2 'type="unfinished"' "$work/talyn_ru.ts" | grep '<source>' | head -20 >&2
  status=1
fi
if ! cmp -s "$work/talyn_ru.ts" "$root/translations/talyn_ru.ts"; then
  echo "translations/talyn_ru.ts differs from what lupdate makes of the sources (texts gone or moved): run 'cmake --build build --target update_translations'" >&2
  diff "$root/translations/talyn_ru.ts" "$work/talyn_ru.ts" | head -20 >&2
  status=1
fi
exit "$status"
