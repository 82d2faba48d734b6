#!/usr/bin/env bash
# Run by hand, not a test: times vandrel-panel.exe under Wine on panel.cfg
# files of 10,000 and 20,000 gauge lines, the gauge placed at the top of the
# main window so that taking it out renumbers every other line.
#   bash tools/release/panel/bench.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
export ORV_STATE_DIR="$build" WINEPREFIX="$build/wineprefix"
helper="$build/win32/tools/release/vandrel-panel.exe"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
gauge="vandrel!vandrel, 600, 20, 79, 24"
# Wine's server started first, so that its start is not timed.
"$root/tools/wine/run.sh" "$helper" >/dev/null || true
for lines in 10000 20000; do
  panel="$work/panel-$lines.cfg"
  { printf '[Window00]\r\ngauge00=%s\r\n' "$gauge"
    for ((i = 1; i <= lines; i++)); do printf 'gauge%02d=fs2002!Lights, %d, 10\r\n' "$i" "$i"; done; } >"$panel"
  for command in remove add; do
    start=$(date +%s.%N)
    "$root/tools/wine/run.sh" "$helper" "$command" "Z:$panel" "$gauge" >/dev/null
    end=$(date +%s.%N)
    printf '%6d lines, %-6s %.2f s\n' "$lines" "$command" "$(echo "$end - $start" | bc)"
  done
done
