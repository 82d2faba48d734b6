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
    # 3840 x 2160, the screen pilots run at 300 %: room for the main window
    # at 288 dpi (1275 pixels high).
    Xvfb ":$n" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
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
# Where the bitmap face holds no height the windows take its TrueType twin
# "Microsoft Sans Serif", which every Windows since 2000 has and Wine does
# not: here Debian's DejaVu Sans Condensed stands in for it (of the fonts
# Debian has, the nearest in width; Wine's Tahoma draws no bold above 11
# pixels). A test takes it out for a while to see the windows without it;
# one that ended before putting it back has it put back here.
if ! grep -q '^"Microsoft Sans Serif"="DejaVu Sans Condensed"' "$WINEPREFIX/system.reg"; then
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "Microsoft Sans Serif" /d "DejaVu Sans Condensed" /f >/dev/null 2>&1 || true
  wineserver -w
fi
echo "Wine prefix $WINEPREFIX ready on display $DISPLAY"
