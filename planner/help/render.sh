#!/usr/bin/env bash
# Renders the manual with headless Chromium into a PNG of the whole page:
#   bash render.sh out.png
# and fails unless the page came out at least as tall as all of its pictures
# stacked, which it cannot while a picture is missing or not shown.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(realpath -m "${1:?usage: $0 <out.png>}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Tall enough for the whole page; the blank below it is cut off after.
# --no-sandbox: Chromium's sandbox refuses to run as root, as CI does.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
  --user-data-dir="$work/profile" --window-size=880,24000 \
  --screenshot="$work/page.png" "file://$here/LastoraHelp.html" >"$work/log" 2>&1 \
  || { cat "$work/log" >&2; exit 1; }
convert "$work/page.png" -trim +repage -bordercolor white -border 8 \
  -define png:exclude-chunks=date,time "$out"

height=$(identify -format '%h' "$out")
pictures=0
for picture in "$here"/LastoraHelp/*.png; do
  pictures=$((pictures + $(identify -format '%h' "$picture")))
done
echo "rendered page: $(identify -format '%w x %h' "$out"), pictures stacked: $pictures pixels high"
[ "$height" -ge "$pictures" ] || { echo "the page is shorter than its pictures" >&2; exit 1; }
