#!/usr/bin/env bash
# Starts Sonvane under Xvfb with a window manager and a real system tray
# (trayer), clicks the two-window icon with xdotool and checks that both
# mixers appear.
#   tests/tray-end-to-end.sh path/to/sonvane cards/classic-codec.json
set -euo pipefail
bin=$1
card=$2
. "$(dirname "$0")/e2e/desktop.sh"

"$bin" --virtual-cards "$card" >"$work/out" 2>&1 &
desktop_pids+=($!)

# The icons come on three seconds after the start.
icons=$(tray_icons)
count=$(echo "$icons" | grep -c . || true)
if [ "$count" -lt 4 ]; then
  echo "FAIL: expected 4 tray icons, found $count"
  cat "$work/out"
  exit 1
fi
if xdotool search --onlyvisible --name "Sonvane by Tarkel" >/dev/null 2>&1; then
  echo "FAIL: the playback mixer shows before any click"
  exit 1
fi

read -r _ x y w h <<<"$(echo "$icons" | head -n 1)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1

if wait_for 'xdotool search --onlyvisible --name "^Sonvane by Tarkel$" && xdotool search --onlyvisible --name "^Capvane by Tarkel$"'; then
  echo "PASS: both mixers appeared"
  exit 0
fi
echo "FAIL: the mixers did not appear"
cat "$work/out"
exit 1
