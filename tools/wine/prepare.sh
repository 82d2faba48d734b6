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
    # 1280 x 1024: room for the main window at 192 dpi (850 pixels high).
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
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

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  # Let the session end, so that no Wine process outlives this script.
  wineserver -w
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "Wine prefix $WINEPREFIX could not be made" >&2; exit 1; }
# The windows are drawn in MS Sans Serif: Wine's own font files, put where
# this Wine looks for them (it does not find them in its data folder); the
# large-font one (sseriff.fon) is the face at 120 dpi and above.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -n /usr/share/wine/fonts/sserife*.fon /usr/share/wine/fonts/sseriff.fon /usr/share/wine/fonts/tahoma*.ttf \
  "$WINEPREFIX/drive_c/windows/Fonts/"
echo "Wine prefix $WINEPREFIX ready on display $DISPLAY"
