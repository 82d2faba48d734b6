#!/usr/bin/env bash
# Ends the Wine server and the virtual display that prepare.sh started.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"
wineserver -k >/dev/null 2>&1 || true
if [ -f "$XVFB_PIDFILE" ]; then
  kill "$(cat "$XVFB_PIDFILE")" >/dev/null 2>&1 || true
  rm -f "$XVFB_PIDFILE" "$XVFB_DISPLAY_FILE"
fi
exit 0
