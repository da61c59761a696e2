#!/usr/bin/env bash
# Takes a screenshot of Sonvane on a virtual card under Xvfb with the
# openbox window manager and a system tray: the two-window icon is clicked,
# the playback mixer is dragged a little by its title so the recording
# mixer docks under it, and both mixers are photographed with the tray.
# SONVANE_LANG=fr_FR.UTF-8 shows it in French, SONVANE_MENU=1 with the menu
# open.
#   scripts/screenshot.sh [card file] [output png]
set -euo pipefail
cd "$(dirname "$0")/.."
card=${1:-cards/classic-codec.json}
out=$(realpath -m "${2:-docs/screenshot.png}")
for tool in import convert; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
export SONVANE_SCREEN=${SONVANE_SCREEN:-1000x600}
. tests/e2e/desktop.sh
LC_ALL=${SONVANE_LANG:-C.UTF-8} ${SONVANE_BIN:-build/sonvane} --virtual-cards "$card" >/dev/null 2>&1 &
desktop_pids+=($!)
read -r _ x y w h <<<"$(tray_icons | head -n 1)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
sleep 1.5
play=$(xdotool search --onlyvisible --name "^Sonvane " | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$play")"
xdotool mousemove $((X + 60)) $((Y + 8)) mousedown 1
for step in 1 2 3 4 5 6; do sleep 0.05; xdotool mousemove $((X + 60 - step * 3)) $((Y + 8 - step * 4)); done
xdotool mouseup 1
sleep 1
xdotool mousemove 5 590
sleep 0.5
if [ -n "${SONVANE_MENU:-}" ]; then
  read -r _ x y w h <<<"$(tray_icons | head -n 1)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
  sleep 1
fi
import -window root "$out"
echo "$out"
