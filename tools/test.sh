#!/usr/bin/env bash
# Installs what is missing, builds both builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
# Where 32-bit programs only run under qemu's emulation, Wine needs minutes per
# program start: its tests then run only when ORV_WINE_TESTS=1 asks for them.
wine_tests=ON
if [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && [ "${ORV_WINE_TESTS:-0}" != 1 ]; then
  wine_tests=OFF
  echo "32-bit programs run emulated here: Wine tests are off (ORV_WINE_TESTS=1 turns them on)"
fi
cmake -S "$root" -B "$root/build" -G Ninja -DORV_WINE_TESTS=$wine_tests >/dev/null
cmake --build "$root/build"
cd "$root/build"
ctest --output-on-failure -j2 "$@"
