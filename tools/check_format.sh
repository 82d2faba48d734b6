#!/usr/bin/env bash
# Fails, naming the places, when a tracked C++ file is not formatted as
# .clang-format says. Fix with: clang-format -i <file>
# Formatting differs between clang-format's major versions: this check is
# for the one Debian 12 ships.
set -euo pipefail
cd "$(dirname "$0")/.."
expected=14
found="$(clang-format --version | sed -nE 's/.*clang-format version ([0-9]+)\..*/\1/p')"
if [ "$found" != "$expected" ]; then
  echo "The formatting check expects clang-format $expected; this machine has ${found:-none}: install clang-format-$expected" >&2
  exit 1
fi
# CI runs as root in a clone it may not own, which git refuses without this.
git -c safe.directory="$PWD" ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
