#!/usr/bin/env bash
# Start-up benchmark, run by hand: Lastora.exe against a bare Win32 window
# program, both started the same way under the same Wine in one run, in
# turns, after one unrecorded start of each. Each is started twice a round:
#  - from inside Wine (startwatch.exe): the time from CreateProcess until the
#    main window shows and answers, and the peak working set by then;
#  - from the shell as a user starts it (`wine Lastora.exe`): the time until
#    the X server shows the window, Wine's own start included.
# Prints the medians of 7 rounds and the ratios.
#   bash planner/bench/startup.sh
# ORV_BUILD_DIR picks the build folder (default: build); LASTORA picks another
# Lastora.exe to time; OLD_LASTORA an older build (e.g. of main) to time in
# the same rounds, for the ratio of new to old; ROUNDS the number of starts of
# each (default 7); DPI the screen's dpi for the run (e.g. 144; default the
# prefix's own), put back after.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${ORV_BUILD_DIR:-$root/build}")"
rounds="${ROUNDS:-7}"

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
bench="$build/win32/planner/bench"
lastora="$(realpath "${LASTORA:-$build/win32/planner/win32/Lastora.exe}")"
old="${OLD_LASTORA:+$(realpath "$OLD_LASTORA")}"

export ORV_STATE_DIR="$build"
# The display is read after the preparation: it may have started a new one
# in place of a display that has since gone.
"$root/tools/wine/prepare.sh" >/dev/null
source "$root/tools/wine/env.sh"

# The sample aircraft, with the shortest splash screen.
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp -r "$root/sample/orvanta/." "$folder/"
printf '[tool_settings]\r\nstart_screen_delay=1\r\n' >"$folder/Lastora.cfg"

# The dpi in both places Wine reads it from (newer versions the user's
# desktop settings, older ones the hardware profile); put back at the end.
dpi_keys=('HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts')
old_dpis=()
put_back_dpi() {
  for i in "${!dpi_keys[@]}"; do
    if [ -n "${old_dpis[$i]}" ]; then
      wine reg add "${dpi_keys[$i]}" /v LogPixels /t REG_DWORD /d "${old_dpis[$i]}" /f >/dev/null 2>&1
    else
      wine reg delete "${dpi_keys[$i]}" /v LogPixels /f >/dev/null 2>&1
    fi
  done
}
if [ -n "${DPI:-}" ]; then
  for key in "${dpi_keys[@]}"; do
    old_dpis+=("$( (wine reg query "$key" /v LogPixels 2>/dev/null || true) | tr -d '\r' | awk '/LogPixels/ {print $3}')")
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$DPI" /f >/dev/null 2>&1
  done
  trap 'put_back_dpi; rm -rf "$folder"' EXIT
fi

windows_path() { winepath -w "$1" 2>/dev/null; }
folder_w="$(windows_path "$folder")"
start() {  # program caption -> "ms KiB"
  wine "$bench/startwatch.exe" "$(windows_path "$1")" "$folder_w" "$2" 2>/dev/null | tr -d '\r'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
shown() { xwininfo -name "$1" 2>/dev/null | grep -q IsViewable; }
from_shell() {  # program caption -> ms until its window shows; then ends it
  local begin end program
  begin=$(date +%s%N)
  (cd "$folder" && exec wine "$1" >/dev/null 2>&1) &
  program=$!
  until shown "$2"; do sleep 0.005; done
  end=$(date +%s%N)
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  while shown "$2"; do sleep 0.05; done
  echo $(((end - begin) / 1000000))
}

bare_caption="Bare window"
main_caption="LASTORA version1.0 [Orvanta]"
start "$bench/bare_window.exe" "$bare_caption" >/dev/null
start "$lastora" "$main_caption" >/dev/null
from_shell "$bench/bare_window.exe" "$bare_caption" >/dev/null
from_shell "$lastora" "$main_caption" >/dev/null
if [ -n "$old" ]; then
  start "$old" "$main_caption" >/dev/null
  from_shell "$old" "$main_caption" >/dev/null
fi
bare=() planner=() older=()
for i in $(seq "$rounds"); do
  bare+=("$(start "$bench/bare_window.exe" "$bare_caption") $(from_shell "$bench/bare_window.exe" "$bare_caption")")
  planner+=("$(start "$lastora" "$main_caption") $(from_shell "$lastora" "$main_caption")")
  line="round $i: bare ${bare[-1]}, Lastora ${planner[-1]}"
  if [ -n "$old" ]; then
    older+=("$(start "$old" "$main_caption") $(from_shell "$old" "$main_caption")")
    line="$line, old Lastora ${older[-1]}"
  fi
  echo "$line (ms KiB ms)"
done

column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }
row() { printf '%-22s %8.0f ms      %8.0f KiB       %8.0f ms\n' "$@"; }
bare_ms=$(column 1 "${bare[@]}") bare_kib=$(column 2 "${bare[@]}") bare_shell=$(column 3 "${bare[@]}")
planner_ms=$(column 1 "${planner[@]}") planner_kib=$(column 2 "${planner[@]}") planner_shell=$(column 3 "${planner[@]}")
echo "median of $rounds rounds    from CreateProcess   peak working set   from the shell"
row "bare window program" "$bare_ms" "$bare_kib" "$bare_shell"
row "Lastora.exe" "$planner_ms" "$planner_kib" "$planner_shell"
awk -v a="$planner_ms" -v b="$bare_ms" -v c="$planner_kib" -v d="$bare_kib" -v e="$planner_shell" -v f="$bare_shell" \
  'BEGIN {printf "%-22s %8.2fx         %8.2fx            %8.2fx\n", "ratio", a / b, c / d, e / f}'
if [ -n "$old" ]; then
  old_ms=$(column 1 "${older[@]}") old_kib=$(column 2 "${older[@]}") old_shell=$(column 3 "${older[@]}")
  row "old Lastora.exe" "$old_ms" "$old_kib" "$old_shell"
  awk -v a="$planner_ms" -v b="$old_ms" -v c="$planner_kib" -v d="$old_kib" -v e="$planner_shell" -v f="$old_shell" \
    'BEGIN {printf "%-22s %8.2fx         %8.2fx            %8.2fx\n", "new / old", a / b, c / d, e / f}'
fi
