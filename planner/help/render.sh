#!/usr/bin/env bash
# Renders the manual with headless Chromium into a PNG of the whole page:
#   bash render.sh out.png
# and fails unless every picture was shown at its size: the page must come
# out taller than the same page without its pictures by at least all of the
# pictures' heights, which a missing or broken picture cannot make up.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(realpath -m "${1:?usage: $0 <out.png>}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Tall enough for the whole page (ImageMagick's policy takes at most 16000
# pixels); the blank below the page is cut off after.
window_height=16000

# render <page.html> <out.png>: prints the height of the page's picture.
render() {
  # --no-sandbox: Chromium's sandbox refuses to run as root, as CI does.
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --user-data-dir="$work/profile" --window-size=880,$window_height \
    --screenshot="$work/page.png" "file://$1" >"$work/log" 2>&1 \
    || { cat "$work/log" >&2; return 1; }
  # 256 colours keep the text and the windows sharp at a third of the size.
  convert "$work/page.png" -trim +repage -bordercolor white -border 8 +dither -colors 256 \
    -define png:exclude-chunks=date,time "PNG8:$2"
  identify -format '%h' "$2"
}

height=$(render "$here/LastoraHelp.html" "$out")
sed 's/<img [^>]*>//g' "$here/LastoraHelp.html" >"$work/without-pictures.html"
bare=$(render "$work/without-pictures.html" "$work/without-pictures.png")
pictures=0
for picture in "$here"/LastoraHelp/*.png; do
  pictures=$((pictures + $(identify -format '%h' "$picture")))
done
echo "rendered page: $(identify -format '%w x %h' "$out"); without its pictures $bare pixels high;" \
  "the pictures stacked: $pictures pixels"
[ "$height" -lt "$window_height" ] || { echo "the page is taller than the window it was rendered in" >&2; exit 1; }
[ $((height - bare)) -ge "$pictures" ] || { echo "some pictures are not shown" >&2; exit 1; }
