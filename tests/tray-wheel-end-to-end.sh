#!/usr/bin/env bash
# The playback tray icon on an XEmbed tray (trayer, with openbox managing
# the windows): wheel notches over it step the master's volume and a
# middle click mutes and unmutes it, as the sound server sees them; then
# the keys in the master's value edit.
# Sonvane runs on ALSA's default mixer, a private PulseAudio daemon with a
# null sink.
#   tests/tray-wheel-end-to-end.sh path/to/sonvane
set -euo pipefail
bin=$1
for tool in pulseaudio pactl amixer import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# No session bus: the icons are XEmbed ones.
unset DBUS_SESSION_BUS_ADDRESS
. "$(dirname "$0")/e2e/desktop.sh"
export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null || true; exit 1; }

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=null" --load="module-null-source source_name=nullsrc" >/dev/null 2>&1 &
desktop_pids+=($!)
wait_for 'pactl info' || fail "PulseAudio did not start"
amixer -D default -q sset Master 50% unmute

"$bin" >"$work/out" 2>&1 &
desktop_pids+=($!)

icons=$(tray_icons)
[ "$(echo "$icons" | grep -c .)" -ge 4 ] || fail "expected 4 tray icons"

# Shown in order: the two-window icon, then the playback icon.
read -r _ x y w h <<<"$(echo "$icons" | sed -n 2p)"
xdotool mousemove $((x + w / 2)) $((y + h / 2))
sleep 0.3

# The server rounds what it is given: compare percentages.
volume() { amixer -D default sget Master | sed -n 's/.*Front Left: Playback [0-9]* \[\([0-9]*\)%\].*/\1/p'; }
switch() { amixer -D default sget Master | sed -n 's/.*Front Left: .*\[\(o[nf]*\)\].*/\1/p'; }
# Waits up to the deadline for `$1` to print `$2`.
expect() {
  for _ in $(seq "$deadline"); do [ "$($1)" = "$2" ] && return 0; sleep 0.1; done
  fail "$1 is $($1), expected $2"
}

expect volume 50
xdotool click 4
expect volume 51
xdotool click 4
expect volume 52
xdotool click 5
expect volume 51
echo "PASS: the wheel steps the master"

xdotool click 2
expect switch off
sleep 1
xdotool click 2
expect switch on
# Two quick middle clicks are two clicks, not a double click to drop.
xdotool click --repeat 2 --delay 80 2
sleep 1
expect switch on
xdotool click 2
expect switch off
echo "PASS: the middle click mutes and unmutes the master"

# In the window: a mute made there shows on the icon, the master's value
# edit steps with the keys, and Escape hides the window.  Where the widgets
# are comes from the report of a second Sonvane on the same card.
command -v python3 >/dev/null || { echo "SKIP: no python3 to read the report"; exit 0; }
read -r mx my ex ey <<<"$("$bin" --report 2>/dev/null | python3 -c '
import json, sys
w = json.load(sys.stdin)["playback"]["strips"][0]["widgets"]
p = w["panel"]
print(p["x"] + w["mute"]["x"] + 5, p["y"] + w["mute"]["y"] + 5,
      p["x"] + w["mainEdit"]["x"] + 8, p["y"] + w["mainEdit"]["y"] + 6)')"
icon=$(echo "$icons" | sed -n 2p | cut -d' ' -f1)
# The icon's picture as a checksum of its pixels, the pointer away from it.
picture() { import -window "$icon" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

# Muted now, the window hidden: the muted picture.
expect switch off
xdotool mousemove 10 700
sleep 0.5
muted=$(picture)
[ -n "$muted" ] || fail "cannot read the icon's picture"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 2
expect switch on
xdotool click 1
window=$(find_window "^Sonvane by Tarkel$") || fail "the playback icon did not show the playback mixer"
eval "$(xdotool getwindowgeometry --shell "$window")"
wait_for '[ "$(picture)" != "$muted" ]' || fail "the icon shows muted while the master sounds"
xdotool mousemove $((X + mx)) $((Y + my)) click 1
expect switch off
wait_for '[ "$(picture)" = "$muted" ]' || fail "the icon does not show the mute made in the window"
xdotool click 1
expect switch on
echo "PASS: the icon follows a mute made in the window"

xdotool mousemove $((X + ex)) $((Y + ey)) click 1
sleep 0.3
xdotool key Up
expect volume 52
xdotool key Next
expect volume 42
xdotool key Home
# "99" writes the full 65535.
expect volume 100
xdotool key End
expect volume 0
xdotool key Escape
wait_for '! xdotool search --onlyvisible --name "^Sonvane by Tarkel$"' || fail "Escape left the window shown"
echo "PASS: the keyboard steps the master's edit and Escape hides the mixer"
