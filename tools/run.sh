#!/usr/bin/env bash
# The main job: installs what is missing, builds, and opens Lastora.exe under
# Wine on a copy of the sample aircraft folder (build/run/orvanta, made once,
# so the bundled sample itself is never written). It uses your display when
# DISPLAY is set, else a virtual one (see tools/screenshot.sh to look at it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

bash "$root/tools/setup.sh"
# Wine's own fonts give the windows their "MS Sans Serif".
if [ -z "$(ls /usr/share/wine/fonts 2>/dev/null)" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends fonts-wine >/dev/null
fi
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"

export ORV_STATE_DIR="$build"
source "$root/tools/wine/env.sh"
# prepare.sh refuses a second Wine server; one already running will do.
"$root/tools/wine/prepare.sh" || [ -f "$WINEPREFIX/system.reg" ]
source "$root/tools/wine/env.sh"

# The windows are drawn in MS Sans Serif: Wine's own font files, put where
# this Wine looks for them (it does not find them in its data folder).
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
for font in /usr/share/wine/fonts/sserife*.fon /usr/share/wine/fonts/tahoma*.ttf; do
  if [ -e "$font" ] && [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/${font##*/}" ]; then
    cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
done

folder="$build/run/orvanta"
if [ ! -d "$folder" ]; then
  mkdir -p "$(dirname "$folder")"
  cp -r "$root/sample/orvanta" "$folder"
fi
echo "Lastora.exe in $folder on display $DISPLAY"
cd "$folder"
exec "$root/tools/wine/run.sh" "$build/win32/planner/win32/Lastora.exe"
