#!/usr/bin/env bash
# Runs an end-to-end script inside a headless sway with its Xwayland:
#   tests/e2e/sway.sh SCRIPT SONVANE CARD [ARGS...]
# sway will not run as root: as root the session belongs to an ordinary user
# of its own (made when missing), and Sonvane, the script and the tools it
# calls run as that user, in a folder of the session's own where that user
# finds the program and the card.  The script runs as sway's child, with
# sway's WAYLAND_DISPLAY, DISPLAY and SWAYSOCK, and its status comes back
# through a file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in sway swaymsg Xwayland python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
script=$1 binary=$2 card=$3
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/bin" "$work/e2e" "$work/home" "$work/run"
cp "$binary" "$work/bin/sonvane"
cp "$card" "$work/card.json"
cp "$here"/*.py "$work/e2e/"
[ -d "$(dirname "$binary")/translations" ] && cp -r "$(dirname "$binary")/translations" "$work/bin/"
# A sanitized build keeps its options; a file they name is copied where the
# session's user reads it.
sanitizers=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=${!name:-}
  [ -n "$value" ] || continue
  if [[ $value =~ suppressions=([^:]+) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
    cp "${BASH_REMATCH[1]}" "$work/$name.supp"
    value=${value/${BASH_REMATCH[1]}/$work/$name.supp}
  fi
  sanitizers+=("$name=$value")
done
shots=${SONVANE_SHOTS:-}
[ -n "$shots" ] && mkdir -p "$shots" && chmod 777 "$shots"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=sonvane-e2e
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  chown -R "$user:" "$work/home" "$work/run"
  # Xwayland makes its socket there as that user.
  [ -d /tmp/.X11-unix ] && chmod 1777 /tmp/.X11-unix
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups --)
fi
chmod 700 "$work/run"

cat >"$work/config" <<EOF
xwayland enable
exec sh -c '/usr/bin/python3 "$work/e2e/$script" "$work/bin/sonvane" "$work/card.json" $* >"$work/home/log" 2>&1; echo \$? >"$work/home/status"; swaymsg exit'
EOF
echo 1 >"$work/home/status"
[ -n "${as_user[*]}" ] && chown "$user:" "$work/home/status"
status=0
# Far beyond what the script needs: a sway that never ends its script ends here.
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
  XDG_CONFIG_HOME="$work/home/config" SONVANE_SHOTS="$shots" SONVANE_E2E_DEADLINE="${SONVANE_E2E_DEADLINE:-30}" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman ${sanitizers[@]+"${sanitizers[@]}"} \
  timeout 280 sway -c "$work/config" >"$work/sway.log" 2>&1 || status=$?
cat "$work/home/log"
[ "$status" -eq 0 ] || { echo "--- sway ended with $status"; tail -n 20 "$work/sway.log"; }
status=$(cat "$work/home/status")
exit "$status"
