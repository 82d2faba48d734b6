#!/usr/bin/env bash
# Installs what is missing, builds both builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build"
cd "$root/build"
ctest --output-on-failure -j2 "$@"
