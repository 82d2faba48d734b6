#!/usr/bin/env bash
# Runs one Windows program under Wine with the project's prefix and display,
# passing its exit code on.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ] || [ -z "${DISPLAY:-}" ]; then
  "$here/prepare.sh" >/dev/null || exit 1
fi
source "$here/env.sh"
exec wine "$@"
