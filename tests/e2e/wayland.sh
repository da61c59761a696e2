#!/usr/bin/env bash
# Runs an end-to-end script inside a headless Wayland session: mutter as the
# compositor with its Xwayland, on a session bus of its own.
#   tests/e2e/wayland.sh SCRIPT ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in mutter Xwayland dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR XDG_CURRENT_DESKTOP SWAYSOCK
# mutter runs the script as its child and ends with it; the script's status
# comes back through a file.
echo 1 >"$work/status"
dbus-run-session -- mutter --headless --wayland --virtual-monitor 1024x768 -- \
  sh -c 'python3 "$0" "$@"; echo $? >"'"$work"'/status"' "$here/$1" "${@:2}" 2>"$work/mutter.log" || true
status=$(cat "$work/status")
[ "$status" -eq 0 ] || { echo "--- mutter"; tail -n 20 "$work/mutter.log"; }
exit "$status"
