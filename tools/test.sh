#!/usr/bin/env bash
# Installs what is missing, builds both builds and runs every test, warnings
# being errors: first clang-tidy over the native build's sources, then the
# main build's tests (native tests, the Windows programs under Wine, the
# formatting check), then the sanitizer build in build-asan (the
# native tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzz targets for a few seconds each), built with clang. Arguments go to
# both ctest runs (e.g. -R gaugehost).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DORV_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$root/build"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_SANITIZE=ON -DORV_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$root/build-asan"
status=0
bash "$root/tools/check_tidy.sh" "$root/build" || status=1
(cd "$root/build" && ctest --output-on-failure -j2 "$@") || status=1
(cd "$root/build-asan" && ctest --output-on-failure -j2 "$@") || status=1
exit $status
