#!/usr/bin/env bash
# Holds our C++ code to the checks in .clang-tidy: every source file of the
# native build (the portable core, the forms, the tests and tools), from its
# compile database. Usage: check_tidy.sh <build folder>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/compile_commands.json" ] || { echo "no compile database in $build" >&2; exit 1; }
cd "$root"
git -c safe.directory="$PWD" ls-files -- '*.cpp' |
  grep -E '^(planner|common|fuzz|tools)/' |
  while read -r file; do
    if grep -q "\"file\": \"$root/$file\"" "$build/compile_commands.json"; then echo "$file"; fi
  done |
  xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    --extra-arg=-Wno-sign-conversion 2>/dev/null ||
  { echo "clang-tidy: the findings above break the checks in .clang-tidy" >&2; exit 1; }
echo "clang-tidy: clean"
