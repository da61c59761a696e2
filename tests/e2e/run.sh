#!/usr/bin/env bash
# Runs one end-to-end script on a desktop of its own (Xvfb, openbox, a
# system tray unless SONVANE_NO_TRAY=1):
#   tests/e2e/run.sh SCRIPT [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$1
shift
. "$here/desktop.sh"
status=0
case "$script" in
  *.py) python3 "$here/$script" "$@" || status=$? ;;
  *) bash "$here/$script" "$@" || status=$? ;;
esac
exit $status
