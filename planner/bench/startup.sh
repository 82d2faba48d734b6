#!/usr/bin/env bash
# Start-up benchmark, run by hand: Lastora.exe against a bare Win32 window
# program, both started the same way under the same Wine in one run (by
# startwatch.exe, in turns, after one unrecorded start of each). Prints the
# medians of 7 starts of each: the time until the main window shows and
# answers, and the peak working set by then; then their ratios.
#   bash planner/bench/startup.sh
# ORV_BUILD_DIR picks the build folder (default: build); LASTORA picks another
# Lastora.exe to time (e.g. an older build kept for comparison); ROUNDS the
# number of starts of each (default 7).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${ORV_BUILD_DIR:-$root/build}")"
rounds="${ROUNDS:-7}"

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
bench="$build/win32/planner/bench"
lastora="$(realpath "${LASTORA:-$build/win32/planner/win32/Lastora.exe}")"

export ORV_STATE_DIR="$build"
source "$root/tools/wine/env.sh"
"$root/tools/wine/prepare.sh" >/dev/null
source "$root/tools/wine/env.sh"

# The sample aircraft, with the shortest splash screen.
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp -r "$root/sample/orvanta/." "$folder/"
printf '[tool_settings]\r\nstart_screen_delay=1\r\n' >"$folder/Lastora.cfg"

windows_path() { winepath -w "$1" 2>/dev/null; }
folder_w="$(windows_path "$folder")"
start() {  # program caption -> "ms KiB"
  wine "$bench/startwatch.exe" "$(windows_path "$1")" "$folder_w" "$2" 2>/dev/null | tr -d '\r'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

bare_caption="Bare window"
main_caption="LASTORA version1.0 [Orvanta]"
start "$bench/bare_window.exe" "$bare_caption" >/dev/null
start "$lastora" "$main_caption" >/dev/null
bare=() planner=()
for i in $(seq "$rounds"); do
  bare+=("$(start "$bench/bare_window.exe" "$bare_caption")")
  planner+=("$(start "$lastora" "$main_caption")")
  echo "start $i: bare ${bare[-1]}, Lastora ${planner[-1]} (ms KiB)"
done

column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }
bare_ms=$(column 1 "${bare[@]}") bare_kib=$(column 2 "${bare[@]}")
planner_ms=$(column 1 "${planner[@]}") planner_kib=$(column 2 "${planner[@]}")
echo "median of $rounds starts  time to the window   peak working set"
printf 'bare window program     %8.0f ms         %8.0f KiB\n' "$bare_ms" "$bare_kib"
printf 'Lastora.exe             %8.0f ms         %8.0f KiB\n' "$planner_ms" "$planner_kib"
awk -v a="$planner_ms" -v b="$bare_ms" -v c="$planner_kib" -v d="$bare_kib" \
  'BEGIN {printf "ratio                   %8.2fx            %8.2fx\n", a / b, c / d}'
