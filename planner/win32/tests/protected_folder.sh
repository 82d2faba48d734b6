#!/usr/bin/env bash
# Saves as a user other than root into a folder that user may not add files
# to, while the files in it may be written: the planner's save and the Windows
# profile functions must both write the plan there. Needs root, to make the
# user and hand it a copy of the test's Wine prefix (Wine runs only a prefix
# its user owns).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
test_program="$1"
if [ "$(id -u)" != 0 ]; then
  echo "Skipped: needs root to run as another user"
  exit 0
fi
source "$here/../../../tools/wine/env.sh"
"$here/../../../tools/wine/prepare.sh" >/dev/null
source "$here/../../../tools/wine/env.sh"

user=lastora-pilot
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
work="$(mktemp -d /tmp/lastora-protected-XXXXXX)"
cleanup() {
  runuser -u "$user" -- env TMPDIR="$work/home" WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir "$work/home"
cp -a "$WINEPREFIX" "$work/prefix"
cp "$test_program" "$work/test.exe"
chown -R "$user" "$work/home" "$work/prefix"
for folder in windows planner; do
  mkdir "$work/$folder"
  printf '[WEIGHT_AND_BALANCE]\r\nstation_load.0=0,0.000000,0.000000,0.000000\r\n[FUEL]\r\nLEFTMAIN=0.000000,-16.666667,0.000000,0,0.000000\r\n' \
    > "$work/$folder/Aircraft.cfg"
  printf '[settings]\r\nCargo_Weight=0\r\nFuel_Weight=0\r\n' > "$work/$folder/Lastora.cfg"
  chmod 666 "$work/$folder/Aircraft.cfg" "$work/$folder/Lastora.cfg"
  chmod 555 "$work/$folder"
done
runuser -u "$user" -- env HOME="$work/home" TMPDIR="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win32 \
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES" DISPLAY="${DISPLAY:-}" \
  LASTORA_PROTECTED_FOLDERS="Z:${work//\//\\}\\windows;Z:${work//\//\\}\\planner" \
  wine "$work/test.exe" --gtest_filter='SaveSetups.FolderThatTakesNoNewFile*'
# Nothing but the two files in the planner's folder: no copy, no leftover.
names="$(ls -A "$work/planner" | tr '\n' ' ')"
[ "$names" = "Aircraft.cfg Lastora.cfg " ] || { echo "left in the folder: $names"; exit 1; }
