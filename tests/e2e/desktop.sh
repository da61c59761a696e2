# A small desktop for the end-to-end tests and for trying Sonvane by hand:
# Xvfb, the openbox window manager and, unless SONVANE_NO_TRAY=1, a trayer
# system tray.  Source it; it sets DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME
# and $work, and stops everything it started when the shell exits.
#   [SONVANE_SCREEN=WIDTHxHEIGHT] . tests/e2e/desktop.sh

for tool in Xvfb openbox trayer xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The scripts read Sonvane's English texts: run it in English whatever the
# machine speaks.  A script may ask for another language for one start.
export LC_ALL=C.UTF-8 LANGUAGE=

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
desktop_pids=()
desktop_stop() {
  kill "${desktop_pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${SONVANE_KEEP_WORK:-}" ] || rm -rf "$work"
}
trap desktop_stop EXIT

# Every wait below is for a condition, up to a deadline (in tenths of a
# second) far beyond what an idle machine needs.
deadline=${SONVANE_E2E_DEADLINE:-30}0

# Waits up to $2 tenths of a second (default: the deadline) for command $1
# to succeed.
wait_for() {
  local i
  for i in $(seq "${2:-$deadline}"); do
    eval "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself and says which once it is ready.
Xvfb -displayfd 3 -screen 0 "${SONVANE_SCREEN:-1024x768}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
desktop_pids+=($!)
wait_for '[ -s "$work/display" ]' || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR

openbox --sm-disable >"$work/openbox.log" 2>&1 &
desktop_pids+=($!)
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || { echo "FAIL: openbox did not start"; exit 1; }

start_tray() {
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
         --transparent false >/dev/null 2>&1 &
  desktop_pids+=($!)
}
# SONVANE_LATE=SECONDS starts the tray that much after the test goes on, as
# the panel of a slow login does: the test finds it coming while Sonvane
# runs.
late=${SONVANE_LATE:-0}
if [ "$late" != 0 ] && [ "${SONVANE_NO_TRAY:-0}" != 1 ]; then
  (
    trap 'kill $(jobs -p) 2>/dev/null; exit 0' TERM
    sleep "$late" & wait $!
    start_tray
    wait
  ) &
  desktop_pids+=($!)
fi

# Waits up to the deadline for a shown window whose name matches $1 and
# prints its id.  A window that goes while xdotool looks (a tool tip, a
# menu) makes it fail: that is no answer, the next look is.
find_window() {
  local w
  for _ in $(seq "$deadline"); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Whether a system tray owns the screen's tray selection.
tray_owned() {
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import e2e; sys.exit(0 if e2e.tray_owned() else 1)' \
    "$(dirname "${BASH_SOURCE[0]}")"
}

if [ "${SONVANE_NO_TRAY:-0}" != 1 ] && [ "$late" = 0 ]; then
  start_tray
  # Its window is not enough: icons dock only once it owns the selection.
  wait_for tray_owned || { echo "FAIL: trayer did not take the tray"; exit 1; }
fi

# Waits up to the deadline for Sonvane's four tray icons and prints one line
# for each, "window x y width height", in the order they were made (the
# two-window icon first, then playback, recording, over-peak).
tray_icons() {
  local icons="" w g
  for _ in $(seq "$deadline"); do
    icons=$(for w in $(xdotool search --onlyvisible --class sonvane 2>/dev/null); do
              g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
              eval "$g"
              if [ "$HEIGHT" -le 32 ] && [ "$WIDTH" -le 32 ]; then echo "$w $X $Y $WIDTH $HEIGHT"; fi
            done | sort -n || true)
    [ "$(echo "$icons" | grep -c .)" -ge 4 ] && break
    sleep 0.1
  done
  echo "$icons"
}
