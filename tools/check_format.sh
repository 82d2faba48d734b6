#!/usr/bin/env bash
# Fails, naming the places, when a tracked C++ file is not formatted as
# .clang-format says. Fix with: clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
# CI runs as root in a clone it may not own, which git refuses without this.
git -c safe.directory="$PWD" ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
