#!/usr/bin/env bash
# Pictures of Lastora's windows on the virtual display, taken from the real
# program opened on a copy of the bundled sample aircraft:
#   bash tools/screenshot.sh shot.png   the main window
#   bash tools/screenshot.sh --manual   every window, for the manual: rewrites
#                                       planner/help/LastoraHelp/*.png and the
#                                       manual's rendered page
#   bash tools/screenshot.sh --installer
#                                       every page of the installer and the
#                                       uninstaller, for the manual: rewrites
#                                       planner/help/LastoraHelp/setup-*.png
# Builds first. ORV_BUILD_DIR picks the build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORV_BUILD_DIR:-$root/build}"
exe="$build/win32/planner/win32/Lastora.exe"
caption="LASTORA version1.0 [Orvanta]"
[ $# -eq 1 ] || { echo "usage: $0 <out.png> | --manual | --installer" >&2; exit 2; }

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build"

# Always the virtual display, whatever display the caller has.
unset DISPLAY
export ORV_STATE_DIR="$build"
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare.sh" >/dev/null
source "$root/tools/wine/env.sh"
# No window manager runs on the virtual display: Wine then draws the title
# bars and frames itself, as Windows does, their buttons in Marlett.
cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w

# Wine sees the Linux file system as drive Z:.
windows_path() { local path; path="$(realpath -m "$1")"; printf 'Z:%s' "${path//\//\\}"; }

# keep_pictures <folder>: its bitmaps as PNG files among the manual's pictures.
pictures="$root/planner/help/LastoraHelp"
keep_pictures() {
  for bitmap in "$1"/*.bmp; do
    name="$(basename "$bitmap" .bmp)"
    convert "$bitmap" -define png:exclude-chunks=date,time "$pictures/$name.png"
  done
}

if [ "$1" = --installer ]; then
  # The simulator where a pilot has it, so that the pages show that folder.
  sim="$WINEPREFIX/drive_c/Program Files/Microsoft Games/FS2002"
  [ ! -e "$sim" ] || { echo "$sim is there already: remove it first" >&2; exit 1; }
  shots="$(mktemp -d)"
  key='HKLM\Software\Microsoft\Microsoft Games\Flight Simulator\8.0'
  trap 'rm -rf "$shots" "$sim"; rmdir "$(dirname "$sim")" 2>/dev/null; wine reg delete "$key" /f >/dev/null 2>&1 || true' EXIT
  mkdir -p "$sim/Aircraft/Orvanta/panel" "$sim/Gauges"
  cp "$root/sample/orvanta/Aircraft.cfg" "$sim/Aircraft/Orvanta/"
  # Lastora has saved there before: the uninstaller asks about the original.
  cp "$root/sample/orvanta/Aircraft.cfg" "$sim/Aircraft/Orvanta/Aircraft.cfg.before-lastora"
  printf '[Window Titles]\r\nWindow00=Main Panel\r\n\r\n[Window00]\r\nfile=main.bmp\r\ngauge00=fs2002!Airspeed, 100, 50\r\n' \
    >"$sim/Aircraft/Orvanta/panel/panel.cfg"
  wine reg add "$key" /v "EXE Path" /d 'C:\Program Files\Microsoft Games\FS2002' /f >/dev/null 2>&1
  setup="$build/win32/tools/release/Orvanta-Lastora-vandrel-1.0-setup.exe"
  space="$root/tools/release/installer/PicturesSpace.txt"
  # The pictures are installed too: new ones change the space Setup shows,
  # so they are taken again until they show what the installer holding them
  # shows (the second round, as a rule).
  for round in 1 2 3; do
    ORV_SETUP="$(windows_path "$setup")" \
      ORV_AIRCRAFT='C:\Program Files\Microsoft Games\FS2002\Aircraft\Orvanta' \
      ORV_EMPTY='C:\Program Files\Microsoft Games\FS2002\Aircraft' ORV_PICTURES="$(windows_path "$shots")" \
      ORV_SPACE="$(windows_path "$space")" \
      "$root/tools/wine/run.sh" "$build/win32/tools/release/installer_pictures.exe"
    rm -f "$pictures"/setup-*.png
    keep_pictures "$shots"
    rm -f "$shots"/*.bmp
    tr -d '\r' <"$space" >"$space.new" && mv "$space.new" "$space"
    cmake --build "$build/win32" --target release_installer >/dev/null
    kib="$(sed -n 's/^kib=//p' "$setup.size")"
    [ "$(cat "$space")" != "Space required: $kib KB" ] || break
    echo "round $round showed $(cat "$space"); the installer now shows $kib KB: again"
  done
  ls "$pictures"/setup-*.png
  cmake --build "$build" --target regenerate_manual_render
  exit 0
fi

if [ "$1" = --manual ]; then
  shots="$(mktemp -d)"
  trap 'rm -rf "$shots"' EXIT
  ORV_LASTORA="$(windows_path "$exe")" ORV_SAMPLE="$(windows_path "$root/sample/orvanta")" \
    ORV_PICTURES="$(windows_path "$shots")" \
    "$root/tools/wine/run.sh" "$build/win32/planner/help/window_pictures.exe"
  # The installer's pictures come from --installer.
  find "$pictures" -name '*.png' ! -name 'setup-*' -delete
  keep_pictures "$shots"
  ls "$pictures"
  cmake --build "$build" --target regenerate_manual_render
  exit 0
fi

out="$(realpath -m "$1")"
folder="$(mktemp -d)"
cp -r "$root/sample/orvanta/." "$folder/"
(cd "$folder" && exec "$root/tools/wine/run.sh" "$exe") &
program=$!
trap 'kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; rm -rf "$folder"' EXIT

# The main window shows once the splash screen has gone.
for _ in $(seq 600); do
  geometry="$(xwininfo -name "$caption" 2>/dev/null || true)"
  if grep -q "Map State: IsViewable" <<<"$geometry"; then break; fi
  geometry=""
  sleep 1
done
[ -n "$geometry" ] || { echo "the main window did not show" >&2; exit 1; }
sleep 5  # let it paint
x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")
w=$(awk '/Width:/ {print $NF}' <<<"$geometry")
h=$(awk '/Height:/ {print $NF}' <<<"$geometry")
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
echo "$out"
