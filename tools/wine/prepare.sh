#!/usr/bin/env bash
# Starts a virtual display when none is set, and prepares the Wine prefix once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"
mkdir -p "$ORV_STATE_DIR"

display_alive() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }
if ! command -v xdpyinfo >/dev/null 2>&1; then
  display_alive() { [ -n "${DISPLAY:-}" ] && [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; }
fi

if ! display_alive; then
  for n in $(seq 87 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$XVFB_PIDFILE"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      echo ":$n" > "$XVFB_DISPLAY_FILE"
      export DISPLAY=":$n"
      break
    fi
  done
fi
[ -n "${DISPLAY:-}" ] || { echo "no X display could be started" >&2; exit 1; }

# Making a prefix is slow (minutes, when Wine runs under emulation), so one
# template per machine is made once and each build gets its own copy of it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  template="${ORV_WINE_TEMPLATE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanta/wineprefix-i386}"
  mkdir -p "$(dirname "$template")"
  (
    flock 9
    if [ ! -f "$template/.ready" ]; then
      rm -rf "$template"
      WINEPREFIX="$template" wineboot -i >/dev/null 2>&1 || true
      WINEPREFIX="$template" wineserver -w
      [ -f "$template/system.reg" ] && touch "$template/.ready"
    fi
  ) 9>"$template.lock"
  rm -rf "$WINEPREFIX"
  cp -a "$template" "$WINEPREFIX"
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "Wine prefix $WINEPREFIX could not be made" >&2; exit 1; }

# Each new Wine session starts its services first, which is slow under
# emulation: keep one server for the whole run and pay that once, here.
# Wine's lasting processes inherit every open descriptor; close those of our
# caller (CTest's pipes) so that they cannot keep the caller waiting.
for fd in $(ls /proc/$$/fd); do
  if [ "$fd" -gt 2 ]; then eval "exec $fd>&-" 2>/dev/null || true; fi
done
# Quiet, and not fatal when a server for this prefix already runs: the
# lasting server must not hold the caller's output open.
wineserver -p >/dev/null 2>&1 || true
wine cmd.exe /c exit 0 >/dev/null 2>&1 || true
echo "Wine prefix $WINEPREFIX ready on display $DISPLAY"
