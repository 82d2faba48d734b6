#!/usr/bin/env bash
# The release as an Orvanta owner meets it: the zip unpacked over a simulator
# folder whose Aircraft/Orvanta holds a real aircraft file; the unpacked
# Lastora.exe saves a weight there (release_tests.exe drives it and checks
# both files), and the gauge host loads the unpacked vandrel.gau and clicks
# FUEL. Run by CTest under Wine:
#   release_test.sh <zip> <real aircraft files' folder> <sample aircraft folder>
set -euo pipefail
zip="$1" fixtures="$2" sample="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/aircraft_folder.sh"

aircraft="$work/Aircraft/Orvanta"
mkdir -p "$aircraft"
place_aircraft_file "$aircraft" "$fixtures" "$sample"
(cd "$work" && cmake -E tar xf "$zip")

# Exactly what the user needs, where the simulator wants it.
expected="Aircraft/Orvanta/Lastora.cfg
Aircraft/Orvanta/Lastora.exe
Aircraft/Orvanta/LastoraHelp.html
Aircraft/Orvanta/panel/panel.cfg-snippet.txt
Gauges/vandrel.gau
READ ME FIRST.txt"
entries="$(cmake -E tar tf "$zip")"
listed="$(grep -v '^Aircraft/Orvanta/LastoraHelp/' <<<"$entries" | LC_ALL=C sort)"
[ "$listed" = "$expected" ] || { printf 'the zip holds:\n%s\n' "$entries" >&2; exit 1; }
grep -qx 'Aircraft/Orvanta/LastoraHelp/main-cargo.png' <<<"$entries" \
  || { echo "the zip has no pictures beside the manual" >&2; exit 1; }
# 672 KiB: programs of its kind and time (a form-designer program with its
# pictures) shipped at 350-600 KB, and the installed program and its memory
# at start pay for every byte. A limit, not a budget to fill: growing past it
# is a decision to take, not a drift. Taken once, from 640 KiB: a journal that
# checks a file before it puts anything back, and letters set in each face's
# own spacing at every scale, cost some 20 KB between them.
size=$(stat -c %s "$aircraft/Lastora.exe")
[ "$size" -le 688128 ] || { echo "Lastora.exe is $size bytes, more than 672 KiB" >&2; exit 1; }

ORV_AIRCRAFT="$(windows_path "$aircraft")" ORV_ORIGINAL="$(windows_path "$original")" \
  "$WINE_RUN" "$WIN32_BUILD_DIR/tools/release/release_tests.exe" --gtest_filter='Release.*'

# FUEL sends one of two key events, as variable 307 stands.
gauge="$(windows_path "$work/Gauges/vandrel.gau")"
for case in "0 65956" "1 65955"; do
  read -r value event <<<"$case"
  out="$("$WINE_RUN" "$WIN32_BUILD_DIR/tools/gaugehost/gaugehost.exe" "$gauge" --var "307=$value" --click 60,15)"
  echo "$out"
  grep -q "^click 60,15 left .*: key event $event value 0" <<<"$out"
done
echo "release checked"
