# shellcheck shell=sh
# Sourced by the measuring scripts: X servers, each with openbox as its window manager, ended
# with the script, and a runtime folder of the script's own. The script sets WORK, a temporary
# folder of its own that goes with it, before it sources this.

# The X servers and window managers started, one pid a line (start_display runs in a subshell).
SERVERS="$WORK/servers"
cleanup() {
  [ -f "$SERVERS" ] && while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$SERVERS"
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# An X server of the given size (such as 1920x1080) with a window manager; prints its display.
start_display() {
  display_number=90
  while [ -e "/tmp/.X$display_number-lock" ] || [ -e "/tmp/.X11-unix/X$display_number" ]; do
    display_number=$((display_number + 1))
  done
  Xvfb ":$display_number" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  echo $! >>"$SERVERS"
  tries=0
  until DISPLAY=":$display_number" xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "Xvfb :$display_number did not start" >&2; exit 1; }
    sleep 0.1
  done
  DISPLAY=":$display_number" openbox >/dev/null 2>&1 &
  echo $! >>"$SERVERS"
  sleep 1
  echo ":$display_number"
}
