#!/usr/bin/env bash
# The installer as a pilot uses it, under Wine: a simulator folder whose
# Aircraft/Orvanta holds a real aircraft file and a small panel.cfg, found
# through the registry entry that the simulator's own setup writes.
#   installer_test.sh <setup.exe> <the release laid out> <real aircraft files' folder> <sample aircraft folder>
# 1. A folder without Aircraft.cfg is refused: non-zero exit, nothing written.
# 2. A silent install with the gauge placed: every file, the panel line, the
#    Start menu and the uninstall entry; the planner started as its shortcut
#    starts it saves a weight (release_tests.exe checks those).
# 3. A silent uninstall: only the installer's things are gone, panel.cfg is
#    byte for byte as before, the pilot's files stay.
# 4. An install with the folders on the command line over the pilot's own
#    Lastora.cfg keeps it; its uninstall too.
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
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta Lastora'
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvanta Lastora"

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
ORV_AIRCRAFT="$(windows_path "$aircraft")" ORV_GAUGES="$(windows_path "$sim/Gauges")" \
  ORV_ORIGINAL="$(windows_path "$original")" \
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
uninstalled() {
  wine_run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry stays"
  [ ! -e "$start_menu" ] || fail "the Start menu entries stay"
}

echo "3. silent uninstall"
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
# The panel folder, empty once the snippet has gone, goes with it.
[ "$(listing "$sim")" = "$(grep -v '/panel' <<<"$expected")" ] || fail "left after uninstalling: $(listing "$sim")"
uninstalled
echo "installer checked"
