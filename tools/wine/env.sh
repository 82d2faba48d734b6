# Sourced by the Wine scripts: one quiet 32-bit prefix per build, and a virtual
# X display when there is no real one.
export WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries written into the host.
# A test may add its own (ORV_DLL_OVERRIDES): Wine reads them from the Unix
# environment a program starts with, not from the one its parent set.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d${ORV_DLL_OVERRIDES:+;$ORV_DLL_OVERRIDES}"
export WINEARCH=win32
: "${ORV_STATE_DIR:=$(pwd)}"
: "${WINEPREFIX:=$ORV_STATE_DIR/wineprefix}"
export WINEPREFIX
XVFB_PIDFILE="$ORV_STATE_DIR/xvfb.pid"
XVFB_DISPLAY_FILE="$ORV_STATE_DIR/xvfb.display"
# The virtual display prepare.sh started, while it still runs (its socket is
# there): a file left by a display that has gone since is not taken.
if [ -z "${DISPLAY:-}" ] && [ -f "$XVFB_DISPLAY_FILE" ]; then
  xvfb_display="$(cat "$XVFB_DISPLAY_FILE")"
  if [ -e "/tmp/.X11-unix/X${xvfb_display#:}" ]; then export DISPLAY="$xvfb_display"; fi
fi
