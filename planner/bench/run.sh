#!/usr/bin/env bash
# Builds both builds and runs profile_bench natively and, under Wine, in the
# Windows build, where it also times the Windows profile functions.
#   planner/bench/run.sh [read plans] [save plans]
# BUILD_DIR (default /tmp/build-profile-bench) holds the builds and the Wine prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-/tmp/build-profile-bench}"
# The largest real aircraft file where the shared fixtures are beside the
# repository; our sample aircraft otherwise.
real="$root/../shared/fixtures/aircraft/fsx-c208b-grand-caravan-es.cfg"
[ -f "$real" ] || real="$root/sample/orvanta/Aircraft.cfg"
fixture="${FIXTURE:-$real}"
fixture="$(cd "$(dirname "$fixture")" && pwd)/$(basename "$fixture")"
reads="${1:-2000}"
saves="${2:-200}"

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 >/dev/null

echo "== native"
"$build/planner/bench/profile_bench" "$fixture" "$reads" "$saves"

echo "== Windows build under Wine"
export ORV_STATE_DIR="$build"
trap '"$root/tools/wine/stop.sh"' EXIT
# Wine maps the Unix root to drive Z:.
"$root/tools/wine/run.sh" "$build/win32/planner/bench/profile_bench.exe" "Z:${fixture//\//\\}" "$reads" "$saves"
