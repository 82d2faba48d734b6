#!/usr/bin/env bash
# The main job: installs what is missing, builds, and opens Lastora.exe under
# Wine on a copy of the sample aircraft folder (build/run/orvanta, made once,
# so the bundled sample itself is never written), with the manual beside it.
# It uses your display when DISPLAY is set, else a virtual one (see
# tools/screenshot.sh to look at it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"

export ORV_STATE_DIR="$build"
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare.sh"
source "$root/tools/wine/env.sh"

folder="$build/run/orvanta"
if [ ! -d "$folder" ]; then
  mkdir -p "$(dirname "$folder")"
  cp -r "$root/sample/orvanta" "$folder"
fi
# The manual as the release places it, fresh from its one source each time.
rm -rf "$folder/LastoraHelp"
cp -r "$root/planner/help/LastoraHelp.html" "$root/planner/help/LastoraHelp" "$folder/"
echo "Lastora.exe in $folder on display $DISPLAY"
cd "$folder"
status=0
"$root/tools/wine/run.sh" "$build/win32/planner/win32/Lastora.exe" || status=$?
# Wine's server, and the virtual display if this run started one.
"$root/tools/wine/stop.sh"
exit $status
