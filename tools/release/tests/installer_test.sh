#!/usr/bin/env bash
# The installer as a pilot uses it, under Wine: a simulator folder whose
# Aircraft/Orvanta holds a real aircraft file and a small panel.cfg, found
# through the registry entry that the simulator's own setup writes.
#   installer_test.sh <setup.exe> <the release laid out> <real aircraft files' folder> <sample aircraft folder>
# 0. The manual names the space Setup shows (the installed files' sum); the
#    read-me and the manual give the programs', the zip's and the installer's
#    sizes within 10 %.
# 1. A folder without Aircraft.cfg is refused: non-zero exit, nothing written.
# 2. A silent install with the gauge placed: every file, the panel line, the
#    Start menu and the uninstall entry; the planner started as its shortcut
#    starts it saves a weight (release_tests.exe checks those).
# 3. The pilot moves the gauge; a silent uninstall: only the installer's
#    things are gone, panel.cfg is byte for byte as before, the pilot's files
#    (Lastora.cfg, changed by the save) stay.
# 4. An install with the folders on the command line over the pilot's own
#    Lastora.cfg keeps it; its uninstall too.
# 5. The gauge chosen for an aircraft without panel.cfg.
# 6. No registry entry: the simulator is the folder above the aircraft's
#    Aircraft folder; the line moved to the top and renumbered comes out; an
#    untouched Lastora.cfg goes. A folder that is no simulator is refused; a
#    Gauges folder the install made goes with the uninstall.
# 7. panel.cfg in UTF-16 stays UTF-16; with a UTF-8 byte order mark the gauge
#    goes into the window [Window Titles] calls "Main Panel".
# 8. A read-only panel.cfg: the install does all else and says so in its exit
#    code, as does the uninstall that cannot take the line out. Of the
#    uninstallers' temporary folders at most the last one's is left.
# 9. The panel helper's own words: each of several lines, the gap closed, the
#    reason a file could not be changed.
# 10. Hostile panel files: a gauge number past six digits, panel.cfg as a
#    link, an empty or malformed gauge, a 20 MB file: each placed and taken
#    out again, or refused with its reason and the file untouched.
# 11. Two aircraft folders of one simulator installed side by side, one of
#    them twice, and a third folder of the same name in another simulator:
#    an entry each, named after its folder; vandrel.gau counted as a shared
#    file stays until the last uninstall; each uninstall takes out its own
#    gauge line, leaving each panel.cfg byte for byte as before. A third
#    folder; two uninstalls with their pages, at 144 and 96 dpi: their texts
#    read whole and say how many other installs keep the gauge.
# 12. Three installs reaching one Gauges folder by its long name, its short
#    name and in capitals share one count; a count that an earlier version
#    stored under the short spelling is still counted.
# 13. The simulator under C:\Program Files, the planner's files and a changed
#    panel.cfg in the user's VirtualStore, laid there as Windows lays them:
#    the gauge line goes into the VirtualStore's panel.cfg and out again,
#    byte for byte; an uninstall with its pages, answered Yes, puts the
#    original Aircraft.cfg back there and leaves none of the planner's files
#    in either place; a silent one (No) keeps them, and takes the line out of
#    a VirtualStore copy that Windows made of the placed panel.cfg. A link in
#    the VirtualStore (a linked folder, a second name of another file) is
#    never followed.
set -euo pipefail
setup="$1" stage="$2" fixtures="$3" sample="$4"
[ -f "$setup" ] || { echo "no installer $setup (makensis missing? bash tools/setup.sh installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/aircraft_folder.sh"
fail() { echo "FAILED: $*" >&2; exit 1; }
same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }
listing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }
wine_run() { "$WINE_RUN" "$@" 2> >(grep -v 'Read access denied for device' >&2); }

simulator_key='HKLM\Software\Microsoft\Microsoft Games\Flight Simulator\8.0'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta Lastora (Orvanta)'
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvanta Lastora"
# What an earlier run that failed half way left in the prefix: its installs'
# entries, Start menu entries and the counts of their gauges.
rm -rf "$start_menu"
while read -r key; do wine_run reg delete "$key" /f >/dev/null; done < <(
  wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r' | grep 'Orvanta Lastora')
while read -r value; do wine_run reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' /v "$value" /f >/dev/null; done < <(
  wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *\(.*vandrel\.gau\) *REG_DWORD.*/\1/Ip')

sim="$work/FS2002"
aircraft="$sim/Aircraft/Orvanta"
mkdir -p "$aircraft/panel" "$sim/Gauges"
place_aircraft_file "$aircraft" "$fixtures" "$sample"
# The main window is the one the titles call Main Panel; its last line has no ending.
printf '// Orvanta panel\r\n[Window Titles]\r\nWindow00=Overhead\r\nWindow01=Main Panel\r\n\r\n[Window00]\r\nfile=overhead.bmp\r\ngauge00=fs2002!Lights, 10, 10\r\n\r\n[Window01]\r\nfile=main.bmp\r\ngauge00=fs2002!Airspeed, 100, 50\r\ngauge07=fs2002!Altimeter, 200, 50' \
  >"$aircraft/panel/panel.cfg"
cp "$aircraft/panel/panel.cfg" "$work/panel.cfg.before"
placed="$work/panel.cfg.placed"
{ cat "$work/panel.cfg.before"; printf '\r\ngauge08=vandrel!vandrel, 600, 20, 79, 24'; } >"$placed"
# A trailing backslash, as the simulator's setup may write it.
wine_run reg add "$simulator_key" /v "EXE Path" /d "$(windows_path "$sim")\\" /f >/dev/null
before="$(listing "$sim")"

echo "0. the space the manual names is what Setup shows"
# MakeInstaller.cmake wrote the figure Setup shows (uninstaller included) beside it.
[ -f "$setup.size" ] || fail "no $setup.size beside the installer"
kib="$(sed -n 's/^kib=//p' "$setup.size")"
megabytes="$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')"
grep -q "always installed (about $megabytes MB)" "$stage/Aircraft/Orvanta/LastoraHelp.html" ||
  fail "the manual does not say the $megabytes MB ($kib KB) that Setup shows"
# The sizes the read-me and the manual give, within 10 % of the built files'
# (KB and MB of 1024).
readme="$(dirname "$0")/../../../README.md"
# claimed <file> <text before the figure> <unit after it> <bytes per unit> <the built file>
claimed() {
  local figure
  figure="$(tr '\n' ' ' <"$1" | grep -o "$2 [0-9.]* $3" | head -n 1 | sed "s/^.* \([0-9.]*\) $3\$/\1/")"
  [ -n "$figure" ] || fail "$(basename "$1") gives no size in \"$2 ... $3\""
  awk -v f="$figure" -v u="$4" -v s="$(stat -c %s "$5")" \
    'BEGIN { d = f * u - s; if (d < 0) d = -d; exit !(d <= s / 10) }' ||
    fail "$(basename "$1") says $figure $3 for $(basename "$5"), which is $(stat -c %s "$5") bytes"
}
claimed "$readme" '`Lastora.exe` about' KB 1024 "$stage/Aircraft/Orvanta/Lastora.exe"
claimed "$readme" '`vandrel.gau`' bytes 1 "$stage/Gauges/vandrel.gau"
claimed "$readme" 'the zip about' MB 1048576 "$stage.zip"
claimed "$readme" 'the installer about' MB 1048576 "$setup"
claimed "$stage/Aircraft/Orvanta/LastoraHelp.html" 'setup.exe</code> (about' MB 1048576 "$setup"
claimed "$stage/Aircraft/Orvanta/LastoraHelp.html" 'vandrel-1.0.zip</code> (about' MB 1048576 "$stage.zip"
# The manual's pictures of the pages were taken of an installer showing the same.
pictured="$(dirname "$0")/../installer/PicturesSpace.txt"
if [ -f "$pictured" ]; then
  grep -qx "Space required: $kib KB" "$pictured" || fail "the manual's pictures show $(cat "$pictured"), Setup $kib KB"
else
  echo "NOT CHECKED: no $pictured; bash tools/screenshot.sh --installer takes the pictures and writes it"
fi

echo "1. a folder without Aircraft.cfg"
mkdir "$work/Empty"
status=0
wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$work/Empty")" || status=$?
[ "$status" -ne 0 ] || fail "the installer accepted a folder without Aircraft.cfg"
[ -z "$(ls -A "$work/Empty")" ] && [ "$(listing "$sim")" = "$before" ] || fail "the refused install wrote files"
echo "refused with exit code $status"

echo "2. silent install from the registry entry, gauge placed"
wine_run "$setup" /S /PANEL || fail "the installer ended with exit code $?"
for file in Lastora.exe LastoraHelp.html Lastora.cfg panel/panel.cfg-snippet.txt; do
  same "$aircraft/$file" "$stage/Aircraft/Orvanta/$file"
done
for picture in "$stage"/Aircraft/Orvanta/LastoraHelp/*; do
  same "$aircraft/LastoraHelp/$(basename "$picture")" "$picture"
done
same "$sim/Gauges/vandrel.gau" "$stage/Gauges/vandrel.gau"
same "$aircraft/panel/panel.cfg" "$placed"
same "$aircraft/panel/panel.cfg.before-vandrel" "$work/panel.cfg.before"
[ -f "$aircraft/Uninstall Lastora.exe" ] || fail "no uninstaller"
# What landed on the disk is the figure Setup showed, within 1 %.
written="$(cd "$aircraft" && find Lastora.exe LastoraHelp.html LastoraHelp Lastora.cfg panel/panel.cfg-snippet.txt \
  "Uninstall Lastora.exe" "$sim/Gauges/vandrel.gau" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')"
awk -v w="$written" -v k="$kib" 'BEGIN { d = k * 1024 - w; if (d < 0) d = -d; exit !(d <= w / 100) }' ||
  fail "$written bytes installed, Setup showed $kib KB"
echo "installed $written bytes; Setup showed $kib KB"
ORV_AIRCRAFT="$(windows_path "$aircraft")" ORV_GAUGES="$(windows_path "$sim/Gauges")" \
  ORV_ORIGINAL="$(windows_path "$original")" ORV_SETUP="$(windows_path "$setup")" \
  wine_run "$WIN32_BUILD_DIR/tools/release/release_tests.exe" --gtest_filter='Installer.*'
cp "$aircraft/Aircraft.cfg" "$work/Aircraft.cfg.saved"
cp "$aircraft/Lastora.cfg" "$work/Lastora.cfg.saved"

# The uninstaller runs from a copy of itself, so that it can delete itself:
# it is done when its own file has gone, its last step.
uninstall() {
  wine_run "$aircraft/Uninstall Lastora.exe" /S || fail "the uninstaller ended with exit code $?"
  for _ in $(seq 120); do [ -e "$aircraft/Uninstall Lastora.exe" ] || return 0; sleep 0.5; done
  fail "the uninstaller did not finish"
}
shared_key='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
# How many installs Windows counts for a shared file; "" when none.
shared_count() {
  local hex
  hex="$(wine_run reg query "$shared_key" /v "$(windows_path "$1")" 2>/dev/null | tr -d '\r' |
    sed -n 's/.*REG_DWORD[[:space:]]*0x\([0-9a-fA-F]*\).*/\1/p')"
  [ -z "$hex" ] || echo $((16#$hex))
}
# Uninstalls <folder>'s install with its pages at <dpi>, where <others>
# installs keep the gauge: release_tests.exe drives the pages and measures
# their texts. It runs in place, so its own file is left to remove.
uninstall_with_pages() {
  ORV_AIRCRAFT="$(windows_path "$1")" ORV_DPI="$2" ORV_OTHERS="$3" \
    wine_run "$WIN32_BUILD_DIR/tools/release/release_tests.exe" --gtest_filter='UninstallTexts.*' ||
    fail "the uninstall's texts at $2 dpi"
  rm "$1/Uninstall Lastora.exe"
}
uninstalled() {
  wine_run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry stays"
  [ ! -e "$start_menu" ] || fail "the Start menu entries stay"
  [ -z "$(shared_count "$sim/Gauges/vandrel.gau")" ] || fail "vandrel.gau is still counted as shared"
}

echo "3. the pilot moves the gauge; silent uninstall"
# The pilot's own coordinates, as pilots do where 600,20 covers an instrument.
sed -i 's/gauge08=vandrel!vandrel, 600, 20, 79, 24/gauge08=vandrel!vandrel, 610, 25, 79, 24/' "$aircraft/panel/panel.cfg"
grep -q 'vandrel, 610, 25' "$aircraft/panel/panel.cfg" || fail "the line was not moved"
uninstall
expected="./Aircraft
./Aircraft/Orvanta
./Aircraft/Orvanta/Aircraft.cfg
./Aircraft/Orvanta/Aircraft.cfg.before-lastora
./Aircraft/Orvanta/Lastora.cfg
./Aircraft/Orvanta/panel
./Aircraft/Orvanta/panel/panel.cfg
./Gauges"
[ "$(listing "$sim")" = "$expected" ] || fail "left after uninstalling: $(listing "$sim")"
same "$aircraft/panel/panel.cfg" "$work/panel.cfg.before"
same "$aircraft/Aircraft.cfg" "$work/Aircraft.cfg.saved"  # silent: the saved weights stay
same "$aircraft/Lastora.cfg" "$work/Lastora.cfg.saved"
uninstalled

echo "4. folders on the command line, over the pilot's own Lastora.cfg"
wine_run reg delete "$simulator_key" /f >/dev/null
mv "$sim" "$work/Flight Simulator"
sim="$work/Flight Simulator" aircraft="$work/Flight Simulator/Aircraft/Orvanta"
wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$aircraft")" "/SIMULATOR=$(windows_path "$sim")" \
  || fail "the installer ended with exit code $?"
same "$aircraft/Lastora.cfg" "$work/Lastora.cfg.saved"
same "$aircraft/Lastora.exe" "$stage/Aircraft/Orvanta/Lastora.exe"
same "$sim/Gauges/vandrel.gau" "$stage/Gauges/vandrel.gau"
same "$aircraft/panel/panel.cfg" "$work/panel.cfg.before"  # the gauge was not chosen
[ ! -e "$aircraft/panel/panel.cfg.before-vandrel" ] || fail "panel.cfg copied though the gauge was not chosen"
uninstall
[ "$(listing "$sim")" = "$expected" ] || fail "left after uninstalling: $(listing "$sim")"
same "$aircraft/Lastora.cfg" "$work/Lastora.cfg.saved"
uninstalled

echo "5. the gauge chosen for an aircraft without panel.cfg"
rm "$aircraft/panel/panel.cfg"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$aircraft")" "/SIMULATOR=$(windows_path "$sim")" \
  || fail "the installer ended with exit code $? where there is no panel.cfg"
[ "$(ls -A "$aircraft/panel")" = "panel.cfg-snippet.txt" ] || fail "in the panel folder: $(ls -A "$aircraft/panel")"
same "$aircraft/Lastora.exe" "$stage/Aircraft/Orvanta/Lastora.exe"
uninstall
# The panel folder was there before: it stays, empty.
[ "$(listing "$sim")" = "$(grep -v '/panel/' <<<"$expected")" ] || fail "left after uninstalling: $(listing "$sim")"
uninstalled

echo "6. no registry entry: the simulator above the aircraft folder"
cp "$work/panel.cfg.before" "$aircraft/panel/panel.cfg"
rm "$aircraft/Lastora.cfg"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$aircraft")" || fail "the installer ended with exit code $?"
same "$sim/Gauges/vandrel.gau" "$stage/Gauges/vandrel.gau"
same "$aircraft/panel/panel.cfg" "$placed"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Microsoft Games/FS2002" ] || fail "a simulator folder was made up"
# The pilot moves the line to the top of the window and renumbers the others.
printf '// Orvanta panel\r\n[Window Titles]\r\nWindow00=Overhead\r\nWindow01=Main Panel\r\n\r\n[Window00]\r\nfile=overhead.bmp\r\ngauge00=fs2002!Lights, 10, 10\r\n\r\n[Window01]\r\nfile=main.bmp\r\ngauge00=vandrel!vandrel, 610, 25, 79, 24\r\ngauge01=fs2002!Airspeed, 100, 50\r\ngauge08=fs2002!Altimeter, 200, 50' \
  >"$aircraft/panel/panel.cfg"
uninstall
same "$aircraft/panel/panel.cfg" "$work/panel.cfg.before"
# Lastora.cfg as installed, never changed: it goes too.
[ "$(listing "$sim")" = "$(grep -v 'Lastora.cfg' <<<"$expected")" ] || fail "left after uninstalling: $(listing "$sim")"
uninstalled

for case in "$work/Loose/Orvanta" "$work/NoSimulator/Aircraft/Orvanta"; do
  mkdir -p "$case"
  cp "$aircraft/Aircraft.cfg" "$case/"
  status=0
  wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$case")" || status=$?
  [ "$status" -eq 3 ] || fail "$case: exit code $status where there is no simulator"
  [ "$(ls -A "$case")" = "Aircraft.cfg" ] || fail "the refused install wrote into $case"
done
[ ! -e "$work/NoSimulator/Gauges" ] && [ ! -e "$work/Gauges" ] || fail "a Gauges folder was made up"

# A simulator known by its program alone: the Gauges folder the install makes
# goes again with the uninstall.
only="$work/OnlyProgram" only_aircraft="$work/OnlyProgram/Aircraft/Orvanta"
mkdir -p "$only_aircraft"
touch "$only/FS2002.exe"
cp "$aircraft/Aircraft.cfg" "$only_aircraft/"
wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$only_aircraft")" || fail "the installer ended with exit code $?"
same "$only/Gauges/vandrel.gau" "$stage/Gauges/vandrel.gau"
aircraft="$only_aircraft" uninstall
[ "$(listing "$only")" = "./Aircraft
./Aircraft/Orvanta
./Aircraft/Orvanta/Aircraft.cfg
./FS2002.exe" ] || fail "left after uninstalling: $(listing "$only")"

echo "7. panel.cfg in UTF-16, and with a UTF-8 byte order mark"
utf16() { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$1"; }
utf16 "$work/panel.cfg.before" >"$aircraft/panel/panel.cfg"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$aircraft")" || fail "the installer ended with exit code $?"
utf16 "$placed" >"$work/expected"
same "$aircraft/panel/panel.cfg" "$work/expected"
uninstall
utf16 "$work/panel.cfg.before" >"$work/expected"
same "$aircraft/panel/panel.cfg" "$work/expected"

printf '\xef\xbb\xbf[Window Titles]\r\nWindow00=Overhead\r\nWindow01=Main Panel\r\n\r\n[Window00]\r\ngauge00=fs2002!Lights, 10, 10\r\n\r\n[Window01]\r\ngauge00=fs2002!Airspeed, 100, 50\r\n' \
  >"$aircraft/panel/panel.cfg"
cp "$aircraft/panel/panel.cfg" "$work/bom.before"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$aircraft")" || fail "the installer ended with exit code $?"
{ cat "$work/bom.before"; printf 'gauge01=vandrel!vandrel, 600, 20, 79, 24\r\n'; } >"$work/expected"
same "$aircraft/panel/panel.cfg" "$work/expected"
uninstall
same "$aircraft/panel/panel.cfg" "$work/bom.before"

echo "8. a read-only panel.cfg"
cp "$work/panel.cfg.before" "$aircraft/panel/panel.cfg"
chmod a-w "$aircraft/panel/panel.cfg"  # Wine's read-only mark
status=0
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$aircraft")" || status=$?
[ "$status" -eq 4 ] || fail "exit code $status for a panel.cfg that may not be changed"
same "$aircraft/panel/panel.cfg" "$work/panel.cfg.before"
same "$aircraft/Lastora.exe" "$stage/Aircraft/Orvanta/Lastora.exe"  # all else is installed
same "$sim/Gauges/vandrel.gau" "$stage/Gauges/vandrel.gau"
uninstall
chmod u+w "$aircraft/panel/panel.cfg"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$aircraft")" || fail "the installer ended with exit code $?"
same "$aircraft/panel/panel.cfg" "$placed"
chmod a-w "$aircraft/panel/panel.cfg"
# Run in place (_?=), so that its exit code is the uninstall's own. NSIS
# takes _?= only unquoted, so its folder goes through a link without blanks.
ln -s "$aircraft" "$work/orvanta"
status=0
wine_run "$aircraft/Uninstall Lastora.exe" /S "_?=$(windows_path "$work/orvanta")" || status=$?
[ "$status" -eq 4 ] || fail "the uninstaller ended with exit code $status though the gauge line stays"
same "$aircraft/panel/panel.cfg" "$placed"
rm "$aircraft/Uninstall Lastora.exe"
chmod u+w "$aircraft/panel/panel.cfg"
uninstalled
# At most the empty folder of the last uninstaller's copy, which NSIS leaves
# for a restart; those of the earlier ones have gone.
leftovers="$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -iname '~nsu*.tmp' | wc -l)"
[ "$leftovers" -le 1 ] || fail "$leftovers ~nsu*.tmp folders left in the temporary folder"
echo "9. what the panel helper says"
helper="$WIN32_BUILD_DIR/tools/release/vandrel-panel.exe"
printf '[Window00]\r\ngauge00=vandrel!vandrel, 1, 1\r\ngauge01=a!b\r\n[Window01]\r\ngauge04=vandrel!vandrel, 2, 2\r\n' \
  >"$work/twice.cfg"
said="$(wine_run "$helper" remove "$(windows_path "$work/twice.cfg")" "vandrel!vandrel, 600, 20, 79, 24" | tr -d '\r')"
grep -q "stood in 2 places" <<<"$said" && grep -q "numbered down by one" <<<"$said" || fail "the helper said: $said"
printf '[Window00]\r\ngauge00=vandrel!vandrel, 1, 1\r\n' >"$work/locked.cfg"
chmod a-w "$work/locked.cfg"
status=0
said="$(wine_run "$helper" remove "$(windows_path "$work/locked.cfg")" "vandrel!vandrel" | tr -d '\r')" || status=$?
[ "$status" -eq 1 ] && grep -q "read-only" <<<"$said" || fail "exit code $status, the helper said: $said"
chmod u+w "$work/locked.cfg"

echo "10. hostile panel files"
helper_run() { wine_run "$helper" "$@" | tr -d '\r'; }
gauge="vandrel!vandrel, 600, 20, 79, 24"
# A number past six digits is numbered on and found again.
printf '[Window00]\r\ngauge999999=a!b\r\n' >"$work/long.cfg"
cp "$work/long.cfg" "$work/long.before"
said="$(helper_run add "$(windows_path "$work/long.cfg")" "$gauge")"
grep -q 'gauge1000000=vandrel' "$work/long.cfg" || fail "after gauge999999: $said"
said="$(helper_run remove "$(windows_path "$work/long.cfg")" "$gauge")" || fail "not taken out again: $said"
same "$work/long.cfg" "$work/long.before"
# A link: the copy kept beside its target is found there and goes again.
mkdir "$work/real" "$work/linked"
cp "$work/panel.cfg.before" "$work/real/panel.cfg"
ln -s "$work/real/panel.cfg" "$work/linked/panel.cfg"
helper_run add "$(windows_path "$work/linked/panel.cfg")" "$gauge" >/dev/null || fail "not added through a link"
same "$work/real/panel.cfg.before-vandrel" "$work/panel.cfg.before"
helper_run remove "$(windows_path "$work/linked/panel.cfg")" "$gauge" >/dev/null || fail "not removed through a link"
[ -L "$work/linked/panel.cfg" ] || fail "the link was replaced"
same "$work/real/panel.cfg" "$work/panel.cfg.before"
[ "$(ls -A "$work/real") $(ls -A "$work/linked")" = "panel.cfg panel.cfg" ] || fail "left: $(ls -A "$work/real" "$work/linked")"
# Refusals, each with its reason and the file untouched.
head -c $((20 << 20)) /dev/zero | tr '\0' ';' >"$work/huge.cfg"
refusals=(
  "2|No gauge was given|add|$work/long.cfg|"
  "2|<file>!<gauge>|remove|$work/long.cfg|vandrel"
  "2|two to four whole numbers|add|$work/long.cfg|vandrel!vandrel"
  "1|20 MB, more than any panel|add|$work/huge.cfg|$gauge"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r code reason command file value <<<"$refusal"
  sum="$(md5sum <"$file")"
  status=0
  said="$(helper_run "$command" "$(windows_path "$file")" "$value")" || status=$?
  [ "$status" -eq "$code" ] && grep -qF "$reason" <<<"$said" || fail "$command \"$value\": exit code $status, said: $said"
  [ "$(md5sum <"$file")" = "$sum" ] || fail "$command \"$value\" changed $file"
done
echo "11. installs side by side: two aircraft folders of one simulator, a third of another"
entries() { wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r' | grep -c 'Orvanta Lastora'; }
variant="$sim/Aircraft/Orvanta Cargo"
mkdir -p "$variant/panel"
cp "$aircraft/Aircraft.cfg" "$variant/"
cp "$work/panel.cfg.before" "$aircraft/panel/panel.cfg"
cp "$work/bom.before" "$variant/panel/panel.cfg"
gau="$sim/Gauges/vandrel.gau"
for folder in "$aircraft" "$variant" "$aircraft"; do  # the first again: still one install
  # The second time over a read-only Lastora.exe, which is no running Lastora.
  [ "$folder$(entries)" != "${aircraft}2" ] || chmod a-w "$aircraft/Lastora.exe"
  wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$folder")" || fail "the installer ended with exit code $?"
done
[ -w "$aircraft/Lastora.exe" ] || fail "the read-only Lastora.exe was not replaced"
[ "$(entries)" = 2 ] || fail "$(entries) entries in the list of programs for two folders"
wine_run reg query "${uninstall_key% (Orvanta)} (Orvanta Cargo)" >/dev/null || fail "no entry named after Orvanta Cargo"
[ "$(shared_count "$gau")" = 2 ] || fail "vandrel.gau counted $(shared_count "$gau") times"
same "$aircraft/panel/panel.cfg" "$placed"
grep -q 'vandrel!vandrel' "$variant/panel/panel.cfg" || fail "no gauge on the variant's panel"
# A folder of the same name in another simulator gets a name of its own.
wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$only_aircraft")" || fail "the installer ended with exit code $?"
wine_run reg query "${uninstall_key% (Orvanta)} (Orvanta 2)" >/dev/null || fail "no entry Orvanta 2"
aircraft="$only_aircraft" uninstall
[ ! -e "$only/Gauges" ] && [ "$(entries)" = 2 ] || fail "the other simulator's uninstall touched this one's"

# A third folder of this simulator; the uninstalls with their pages, at 144
# and 96 dpi, say whole how many others keep the gauge.
freight="$sim/Aircraft/Orvanta Freight"
mkdir -p "$freight/panel"
cp "$aircraft/Aircraft.cfg" "$freight/"
cp "$work/panel.cfg.before" "$freight/panel/panel.cfg"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$(windows_path "$freight")" || fail "the installer ended with exit code $?"
[ "$(shared_count "$gau")" = 3 ] || fail "vandrel.gau counted $(shared_count "$gau") times for three installs"
uninstall_with_pages "$freight" 144 2
same "$freight/panel/panel.cfg" "$work/panel.cfg.before"
[ "$(shared_count "$gau")" = 2 ] || fail "vandrel.gau counted $(shared_count "$gau") times after the paged uninstall"
uninstall_with_pages "$aircraft" 96 1
same "$aircraft/panel/panel.cfg" "$work/panel.cfg.before"
same "$gau" "$stage/Gauges/vandrel.gau"  # the variant still uses it
[ "$(shared_count "$gau")" = 1 ] || fail "vandrel.gau counted $(shared_count "$gau") times after one uninstall"
grep -q 'vandrel!vandrel' "$variant/panel/panel.cfg" || fail "the first uninstall took the variant's gauge line"
start_menu_entries="$(ls "$start_menu")"
[ "$start_menu_entries" = "Lastora (Orvanta Cargo).lnk
Lastora manual (Orvanta Cargo).lnk
Uninstall Lastora (Orvanta Cargo).lnk" ] || fail "in the Start menu: $start_menu_entries"
aircraft="$variant" uninstall
same "$variant/panel/panel.cfg" "$work/bom.before"
[ ! -e "$gau" ] && [ -z "$(shared_count "$gau")" ] || fail "vandrel.gau, or its count, stays after the last uninstall"
[ "$(entries)" = 0 ] && [ ! -e "$start_menu" ] || fail "entries stay after both uninstalls"

echo "12. one Gauges folder by its long name, its short name and another case"
# The folder with its last name in its short (8.3) form, as Windows lists it
# (dir /x; Wine's cmd gives no short names through %~s).
short_path() {
  local short
  short="$(wine_run cmd /c dir /x "$(windows_path "$(dirname "$1")")" | tr -d '\r' |
    sed -n "s/.*<DIR> *\([^ ]*\) *$(basename "$1")\$/\1/p")"
  [ -z "$short" ] || windows_path "$(dirname "$1")/$short"
}
long_sim="$(windows_path "$sim")"
short_sim="$(short_path "$sim")"
[ -n "$short_sim" ] && [ "$short_sim" != "$long_sim" ] || fail "no short name for $long_sim: \"$short_sim\""
upper_sim="$(tr '[:lower:]' '[:upper:]' <<<"$long_sim")"
spellings=("$long_sim" "$short_sim" "$upper_sim")
folders=("$aircraft" "$variant" "$freight")
for i in 0 1 2; do
  wine_run "$setup" /S "/AIRCRAFT=$(windows_path "${folders[$i]}")" "/SIMULATOR=${spellings[$i]}" ||
    fail "the installer ended with exit code $? for ${spellings[$i]}"
done
gauge_values() { wine_run reg query "$shared_key" 2>/dev/null | tr -d '\r' | grep -ci 'vandrel\.gau' || true; }
[ "$(shared_count "$gau")" = 3 ] && [ "$(gauge_values)" = 1 ] ||
  fail "vandrel.gau counted $(shared_count "$gau") times in $(gauge_values) values for three spellings"
for folder in "$variant" "$aircraft"; do
  aircraft="$folder" uninstall
  same "$gau" "$stage/Gauges/vandrel.gau"
done
aircraft="$freight" uninstall
[ ! -e "$gau" ] && [ "$(gauge_values)" = 0 ] || fail "vandrel.gau, or a count, stays after the last uninstall"

echo "   a count made before under the folder as its install spelled it"
wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$variant")" "/SIMULATOR=$short_sim" || fail "exit code $?"
# As the installs before did: the count under the short spelling, as given.
old_value="$short_sim\\Gauges\\vandrel.gau"
wine_run reg delete "$shared_key" /v "$(windows_path "$gau")" /f >/dev/null
wine_run reg add "$shared_key" /v "$old_value" /t REG_DWORD /d 1 /f >/dev/null
wine_run "$setup" /S "/AIRCRAFT=$(windows_path "$aircraft")" || fail "exit code $?"
[ "$(shared_count "$gau")" = 1 ] && [ "$(gauge_values)" = 2 ] ||
  fail "the new count is $(shared_count "$gau"), in $(gauge_values) values"
uninstall
# The earlier install's count still holds the gauge: its uninstaller takes it.
same "$gau" "$stage/Gauges/vandrel.gau"
[ "$(gauge_values)" = 1 ] || fail "$(gauge_values) counts after the first uninstall"
aircraft="$variant" uninstall
[ ! -e "$gau" ] && [ "$(gauge_values)" = 0 ] || fail "vandrel.gau, or a count, stays after the last uninstall"
echo "13. the simulator under Program Files, the planner's files in the VirtualStore"
# From Vista on, Windows redirects what Lastora and the simulator (programs
# without an execution level) write under Program Files to the user's
# VirtualStore, and their reads see the copies there first. Wine redirects
# nothing: the files are laid where Windows would lay them.
pf_sim="$WINEPREFIX/drive_c/Program Files/Microsoft Games/FS2002"
pf_aircraft="$pf_sim/Aircraft/Orvanta"
pf_windows='C:\Program Files\Microsoft Games\FS2002\Aircraft\Orvanta'
local_appdata="$(wine_run winepath -u "$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')" | tr -d '\r')"
store_sim="$local_appdata/VirtualStore/Program Files/Microsoft Games/FS2002"
store="$store_sim/Aircraft/Orvanta"
[ ! -e "$pf_sim" ] && [ ! -e "$store_sim" ] || fail "$pf_sim or $store_sim is there already"
mkdir -p "$pf_aircraft/panel" "$pf_sim/Gauges" "$store/panel"
touch "$pf_sim/FS2002.exe"
place_aircraft_file "$pf_aircraft" "$fixtures" "$sample" >/dev/null
cp "$work/panel.cfg.before" "$pf_aircraft/panel/panel.cfg"
# Another old program changed panel.cfg: its copy is the one the simulator reads.
{ cat "$work/panel.cfg.before"; printf '\r\ngauge08=fs2002!Clock, 300, 50'; } >"$store/panel/panel.cfg"
cp "$store/panel/panel.cfg" "$work/store.before"
{ cat "$work/store.before"; printf '\r\ngauge09=vandrel!vandrel, 600, 20, 79, 24'; } >"$work/store.placed"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$pf_windows" || fail "the installer ended with exit code $?"
same "$store/panel/panel.cfg" "$work/store.placed"
same "$store/panel/panel.cfg.before-vandrel" "$work/store.before"
same "$pf_aircraft/panel/panel.cfg" "$work/panel.cfg.before"
# A silent uninstall, started by its Windows path as Windows starts it.
pf_uninstall() {
  wine_run "$pf_windows\\Uninstall Lastora.exe" /S || fail "the uninstaller ended with exit code $?"
  for _ in $(seq 120); do [ -e "$pf_aircraft/Uninstall Lastora.exe" ] || return 0; sleep 0.5; done
  fail "the uninstaller did not finish"
}
# Lastora's first save, redirected: the copy of the original, the saved
# Aircraft.cfg and the weights.
lastora_saves() {
  cp "$original" "$store/Aircraft.cfg.before-lastora"
  chmod u+w "$store/Aircraft.cfg.before-lastora"  # as Lastora writes it
  { cat "$original"; printf '\r\n[WEIGHT_AND_BALANCE]\r\nstation_load.0=5000,0.000000,0.000000,0.000000\r\n'; } \
    >"$store/Aircraft.cfg"
  cp "$store/Aircraft.cfg" "$work/store.saved"
  printf '[settings]\r\nCargo_Weight=5000\r\nFuel_Weight=18250\r\n' >"$store/Lastora.cfg"
}
lastora_saves
ORV_AIRCRAFT="$pf_windows" ORV_ANSWER=yes \
  wine_run "$WIN32_BUILD_DIR/tools/release/release_tests.exe" --gtest_filter='UninstallAnswers.*' \
  | tr -d '\r' >"$work/details" || { cat "$work/details"; fail "the uninstall answered Yes"; }
rm "$pf_aircraft/Uninstall Lastora.exe"  # run in place
details="$(sed -n 's/^detail: //p' "$work/details")"
grep -qiF 'VirtualStore\Program Files\Microsoft Games\FS2002\Aircraft\Orvanta\panel\panel.cfg' <<<"$details" ||
  fail "the details do not name the VirtualStore's panel.cfg: $details"
grep -q "original Aircraft.cfg is back in your VirtualStore" <<<"$details" || fail "the details: $details"
same "$store/panel/panel.cfg" "$work/store.before"
same "$store/Aircraft.cfg" "$original"
same "$pf_aircraft/Aircraft.cfg" "$original"
same "$pf_aircraft/panel/panel.cfg" "$work/panel.cfg.before"
[ "$(listing "$store")" = "./Aircraft.cfg
./panel
./panel/panel.cfg" ] || fail "left in the VirtualStore: $(listing "$store")"
[ "$(listing "$pf_sim")" = "./Aircraft
./Aircraft/Orvanta
./Aircraft/Orvanta/Aircraft.cfg
./Aircraft/Orvanta/panel
./Aircraft/Orvanta/panel/panel.cfg
./FS2002.exe
./Gauges" ] || fail "left in the simulator's folder: $(listing "$pf_sim")"
uninstalled

echo "   a silent uninstall keeps them; a copy Windows made of the placed panel.cfg"
rm "$store/panel/panel.cfg"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$pf_windows" || fail "the installer ended with exit code $?"
same "$pf_aircraft/panel/panel.cfg" "$placed"
# Another old program changes panel.cfg: Windows copies the file, the line
# and all, into the VirtualStore, and the change goes there.
{ cat "$placed"; printf '\r\ngauge09=fs2002!Clock, 300, 50'; } >"$store/panel/panel.cfg"
lastora_saves
pf_uninstall
same "$pf_aircraft/panel/panel.cfg" "$work/panel.cfg.before"
same "$store/panel/panel.cfg" "$work/store.before"  # the clock numbered down again
same "$store/Aircraft.cfg" "$work/store.saved"
same "$store/Aircraft.cfg.before-lastora" "$original"
[ "$(listing "$store")" = "./Aircraft.cfg
./Aircraft.cfg.before-lastora
./Lastora.cfg
./panel
./panel/panel.cfg" ] || fail "in the VirtualStore after No: $(listing "$store")"
[ ! -e "$pf_aircraft/Lastora.cfg" ] || fail "the installed Lastora.cfg stays"
uninstalled

echo "   no link in the VirtualStore is followed"
# Its panel folder a link to another folder: no copy there, the aircraft
# folder's panel.cfg gets the line, the other folder's file stays as it is.
mkdir "$work/elsewhere"
cp "$work/store.before" "$work/elsewhere/panel.cfg"
rm -r "$store/panel"
ln -s "$work/elsewhere" "$store/panel"
wine_run "$setup" /S /PANEL "/AIRCRAFT=$pf_windows" || fail "the installer ended with exit code $?"
same "$pf_aircraft/panel/panel.cfg" "$placed"
pf_uninstall
same "$pf_aircraft/panel/panel.cfg" "$work/panel.cfg.before"
same "$work/elsewhere/panel.cfg" "$work/store.before"
[ "$(ls -A "$work/elsewhere")" = "panel.cfg" ] || fail "in the linked folder: $(ls -A "$work/elsewhere")"
# Its panel.cfg a second name of another file: left alone, and the gauge
# is not placed (exit code 4).
rm "$store/panel"
mkdir "$store/panel"
ln "$work/elsewhere/panel.cfg" "$store/panel/panel.cfg"
status=0
wine_run "$setup" /S /PANEL "/AIRCRAFT=$pf_windows" || status=$?
[ "$status" -eq 4 ] || fail "exit code $status for a panel.cfg in the VirtualStore with a second name"
same "$work/elsewhere/panel.cfg" "$work/store.before"
same "$pf_aircraft/panel/panel.cfg" "$work/panel.cfg.before"
pf_uninstall
same "$work/elsewhere/panel.cfg" "$work/store.before"
uninstalled
rm -rf "$pf_sim" "$store_sim"
echo "installer checked"
