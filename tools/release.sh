#!/usr/bin/env bash
# Makes the release: builds Lastora.exe and vandrel.gau afresh, in a build
# folder of its own, and writes into dist/ Orvanta-Lastora-vandrel-<version>.zip
# (the stripped programs, the manual, the read-me and the panel line, in the
# simulator's folders) and Orvanta-Lastora-vandrel-<version>-setup.exe, the
# installer of the same files. Prints the binaries', the zip's and the
# installer's sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-release"
dist="$root/dist"

bash "$root/tools/setup.sh"
rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target release_installer >"$build/build.log" 2>&1 \
  || { cat "$build/build.log" >&2; exit 1; }
grep -- '^-- ' "$build/build.log"
rm -rf "$dist"
mkdir -p "$dist"
for made in "$build"/tools/release/*.zip "$build"/tools/release/*-setup.exe; do
  cp "$made" "$dist/"
  echo "$dist/$(basename "$made")"
done
