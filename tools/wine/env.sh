# Sourced by the Wine scripts: one quiet 32-bit prefix per build, and a virtual
# X display when there is no real one.
export WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries written into the host.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export WINEARCH=win32
: "${ORV_STATE_DIR:=$(pwd)}"
: "${WINEPREFIX:=$ORV_STATE_DIR/wineprefix}"
export WINEPREFIX
XVFB_PIDFILE="$ORV_STATE_DIR/xvfb.pid"
XVFB_DISPLAY_FILE="$ORV_STATE_DIR/xvfb.display"
if [ -z "${DISPLAY:-}" ] && [ -f "$XVFB_DISPLAY_FILE" ]; then
  export DISPLAY="$(cat "$XVFB_DISPLAY_FILE")"
fi
