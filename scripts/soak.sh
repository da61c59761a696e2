#!/usr/bin/env bash
# Runs the whole test suite RUNS times in a row (default 10), two at a time
# as CI does: the first run after emptying fontconfig's caches, as on a
# fresh machine, the others beside two CPU hogs (stress-ng).  Prints each
# run's result and, at the end, every test that failed with how often.
#   scripts/soak.sh [RUNS] [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
build=${2:-build}
scripts/install-deps.sh
command -v stress-ng >/dev/null || { echo "stress-ng is needed" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
logs=$(mktemp -d)
hogs=""
trap '[ -z "$hogs" ] || kill "$hogs" 2>/dev/null || true' EXIT
for run in $(seq "$runs"); do
  if [ "$run" -eq 1 ]; then
    rm -rf /var/cache/fontconfig/* "${XDG_CACHE_HOME:-$HOME/.cache}/fontconfig" 2>/dev/null || true
    what="fresh caches"
  else
    if [ -z "$hogs" ]; then
      stress-ng --cpu 2 --quiet >/dev/null 2>&1 &
      hogs=$!
    fi
    what="beside stress-ng --cpu 2"
  fi
  start=$(date +%s)
  status=passed
  (cd "$build" && ctest -j2 --timeout 300 --output-on-failure) >"$logs/run$run.log" 2>&1 || status=FAILED
  echo "run $run ($what): $status in $(( $(date +%s) - start )) s, $(grep -c ' Passed ' "$logs/run$run.log") passed"
done
echo "failures by test:"
grep -h -E '^[[:space:]]*[0-9]+ - ' "$logs"/run*.log | sed -E 's/^[[:space:]]*[0-9]+ - //; s/ \(.*//' | sort | uniq -c || echo "  none"
echo "logs: $logs"
