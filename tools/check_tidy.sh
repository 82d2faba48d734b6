#!/usr/bin/env bash
# Holds our C++ code to the checks in .clang-tidy: every source file of the
# native build (the portable core, the forms, the tests and tools), from its
# compile database, and every file that only the Windows build compiles (the
# Windows side of the planner and its save layer, the gauge, the gauge host,
# the release tools), from the cross build's database, read by clang as
# i686-w64-mingw32 with the cross compiler's own C++ headers. clang-tidy's own
# errors (a file it cannot read) are shown and fail the check.
# Usage: check_tidy.sh <build folder>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/compile_commands.json" ] || { echo "no compile database in $build" >&2; exit 1; }
cd "$root"

# The files of ours in a compile database, one per line; with a second
# database, those that are not in it.
files_in() {
  python3 - "$root" "$@" <<'EOF'
import json, os, sys
root = sys.argv[1]
def ours(database):
    return {os.path.relpath(entry["file"], root) for entry in json.load(open(database))}
files = ours(sys.argv[2])
if len(sys.argv) > 3:
    files -= ours(sys.argv[3])
for name in sorted(files):
    if name.endswith(".cpp") and name.split("/")[0] in ("planner", "common", "fuzz", "tools", "gauge"):
        print(name)
EOF
}

# clang-tidy over the files on stdin; its notes that only count warnings
# outside our code are dropped, everything else is shown.
run_tidy() {
  xargs -P "$(nproc)" -n 8 clang-tidy --quiet --extra-arg=-Wno-unknown-warning-option \
    --extra-arg=-Wno-sign-conversion "$@" 2> >(grep -v -E '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$' >&2)
}

status=0
files_in "$build/compile_commands.json" | run_tidy -p "$build" || status=1

windows="$build/win32/compile_commands.json"
if [ -f "$windows" ]; then
  # The cross compiler's C++ headers, which clang does not find by itself.
  headers=()
  while read -r folder; do headers+=("--extra-arg=-isystem$folder"); done < <(
    echo | i686-w64-mingw32-g++ -xc++ -E -v - 2>&1 |
      sed -n '/#include <...> search starts here/,/End of search/p' | sed -n 's/^ //p')
  # Windows hands out handles as integers: casting them back to pointers is
  # its interface, not a lost optimisation.
  files_in "$windows" "$build/compile_commands.json" |
    run_tidy -p "$build/win32" --checks=-performance-no-int-to-ptr --extra-arg=--target=i686-w64-mingw32 \
      --extra-arg=-Wno-ignored-optimization-argument "${headers[@]}" || status=1
else
  echo "clang-tidy: no Windows build in $build/win32 to check" >&2
  status=1
fi

if [ "$status" -ne 0 ]; then
  echo "clang-tidy: the findings above break the checks in .clang-tidy" >&2
  exit 1
fi
echo "clang-tidy: clean"
