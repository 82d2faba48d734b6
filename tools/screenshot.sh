#!/usr/bin/env bash
# Takes a picture of Lastora's main window on the virtual display, opened on a
# copy of the bundled sample aircraft: bash tools/screenshot.sh shot.png
# Builds first when Lastora.exe is missing. ORV_BUILD_DIR picks the build
# folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:?usage: $0 <out.png>}")"
build="${ORV_BUILD_DIR:-$root/build}"
exe="$build/win32/planner/win32/Lastora.exe"
caption="LASTORA version1.0 [Orvanta]"

if ! command -v import >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi
if [ ! -f "$exe" ]; then
  bash "$root/tools/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build"
fi

# Always the virtual display, whatever display the caller has.
unset DISPLAY
export ORV_STATE_DIR="$build"
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare.sh" >/dev/null
source "$root/tools/wine/env.sh"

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
