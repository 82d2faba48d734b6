#!/usr/bin/env bash
# Runs a fuzz target for a fixed time from its seed folders (those missing are
# left out), writing new inputs and any crash into a scratch folder: the seed
# folders are only read.
#   run.sh <target> <seconds> <scratch folder> <seed folder>...
# A long run by hand, e.g. ten million inputs of the INI target:
#   mkdir -p /tmp/ini && build-asan/fuzz/fuzz_ini_text -runs=10000000 /tmp/ini fuzz/corpus/ini_text
set -euo pipefail
target=$1 seconds=$2 scratch=$3
shift 3
seeds=()
for folder in "$@"; do
  [ -d "$folder" ] && seeds+=("$folder")
done
rm -rf "$scratch"
mkdir -p "$scratch"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$scratch/" "$scratch" "${seeds[@]}"
