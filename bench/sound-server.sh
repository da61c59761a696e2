#!/usr/bin/env bash
# Sonvane on a sound server beside its peers, in one run: on a private
# PulseAudio daemon and on a private PipeWire (pipewire, wireplumber and
# pipewire-pulse), under Xvfb with trayer as the notification area.
#
#   meter shown        one stream playing, its level climbing the scale
#                      2.5 times a second: Sonvane --show play,vu and pavucontrol's
#                      playback tab; beside the CPU, how many times a
#                      second each meter's picture changes on the screen
#   hidden in tray     one stream playing: Sonvane with no window (after its
#                      splash), volumeicon, pnmixer and pasystray
#   streams come & go  short streams start about 5 times a second:
#                      Sonvane --show play,vu and pavucontrol
#   quiet in tray      nothing playing, the output asleep: Sonvane with no
#                      window (it keeps the output's monitor open, so that
#                      the next sound's start is measured) and volumeicon
#
# Each program runs alone with the server, so what the server spends beyond
# its own baseline (the same streams, no program; measured before and after
# each set of cases) is that program's doing: "server +X %".  CPU is the
# time the scheduler ran every thread of a process (summed over the
# server's processes for the server), in % of one core: the median of the
# measure's seconds.  Wake-ups are voluntary context
# switches per second summed over every thread of the program, since Qt
# scales pictures on a thread pool and the main thread alone under-counts.
# Then the Google Benchmarks of the peak meters, the drags, and reopening
# the server's device, with that server up.
#
#   bench/sound-server.sh [--pulseaudio | --pipewire] [--only CASE[,CASE]]...
#                         [--threads] [--rounds N] [seconds]
#
# seconds is the length of each measure, whole seconds (10 by default); both servers run
# unless one is named.  --only runs just the cases named (meter, hidden,
# streams, quiet), each with the baseline of its load, and leaves out the Google
# Benchmarks, so that looking into one case does not cost the whole run.
# --threads adds, under each of Sonvane's rows, its wake-ups/s thread by
# thread (voluntary and involuntary switches), to tell which thread wakes.
# --rounds N measures "meter shown" and "hidden in tray" N more times after
# their first rows, each round a baseline and the programs back to back
# (Sonvane and pavucontrol; Sonvane and volumeicon), and gives each round's
# shares and the medians: a server whose baseline drifts over minutes then
# weighs less on the comparison.
# SONVANE_BIN names the binary to measure (build/sonvane by default): a copy
# is not relinked under the measure by a build in the same tree.  Each
# server takes 16 measures plus start-ups: about 3.5 minutes a server at
# 10 s.
set -uo pipefail
# A binary named relative to where the script was started from, before it
# moves to the top of the tree.
[ -z "${SONVANE_BIN:-}" ] || SONVANE_BIN=$(realpath -m -- "$SONVANE_BIN")
cd "$(dirname "$0")/.."

usage() {
  echo "usage: bench/sound-server.sh [--pulseaudio | --pipewire] [--only CASE[,CASE]]... [--threads] [--rounds N] [seconds]"
  echo "  CASE: meter, hidden, streams, quiet (all of them by default)"
  echo "  SONVANE_BIN: the binary to measure (build/sonvane by default)"
}
servers=(pulseaudio pipewire)
seconds=10
threads=0
rounds=0
declare -A only=()
add_only() {
  local c n=0
  for c in ${1//,/ }; do
    case $c in
      meter | hidden | streams | quiet) only[$c]=1 n=$((n + 1)) ;;
      *) echo "sound-server.sh: no case '$c' (meter, hidden, streams, quiet)" >&2; usage >&2; exit 2 ;;
    esac
  done
  ((n)) || { usage >&2; exit 2; }
}
while (($#)); do
  case $1 in
    --pulseaudio) servers=(pulseaudio) ;;
    --pipewire) servers=(pipewire) ;;
    --only) (($# >= 2)) || { usage >&2; exit 2; }; add_only "$2"; shift ;;
    --only=*) add_only "${1#--only=}" ;;
    --threads) threads=1 ;;
    --rounds)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }
      rounds=$2
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    '' | *[!0-9]* | 0) usage >&2; exit 2 ;;
    *) seconds=$1 ;;
  esac
  shift
done
# Whether case $1 is to run.
wanted() { ((${#only[@]} == 0)) || [ -n "${only[$1]:-}" ]; }
for tool in Xvfb trayer xdotool xwininfo python3 sox pactl pacat paplay setsid; do
  command -v "$tool" >/dev/null || { echo "sound-server.sh: needs $tool" >&2; exit 1; }
done

bin=${SONVANE_BIN:-$PWD/build/sonvane}
bench=$PWD/build/bench/sonvane_bench
hz=$(getconf CLK_TCK)
schedstat=0
[ -r /proc/self/schedstat ] && schedstat=1
# Start-up work (first paint, the answers to the first queries to the
# server) still trails a window being mapped or an icon being docked: it is
# left out of the measure.
settle=1
# Seconds of reading a meter's window for its changes a second.
frame_seconds=5

root=$(mktemp -d -t sound-server.XXXXXX)
chmod 700 "$root"
log=$root/log
groups=() # process groups this script started, each led by the pid listed
# The reader of a window's changes; without a compiler or Xlib's headers
# the changes are left out.
cc -O2 -o "$root/frame-changes" bench/frame-changes.c -lX11 2>>"$log" ||
  echo "sound-server.sh: frame-changes not built: no changes/s rows" >&2

# Every program runs in a process group of its own, so that ending it ends
# what it started too (the tone's sox, PipeWire's helpers, paplay).
start() {
  setsid "$@" </dev/null >>"$log" 2>&1 &
  started=$!
  groups+=("$started")
}
# The live processes of the session led by $1 (setsid makes the leader's
# pid the session's and the group's id), so that a helper that moved to a
# group of its own is still found.
members() { ps -s "$1" -o pid=,stat= 2>/dev/null | awk '$2 !~ /^Z/ { print $1 }'; }
stop() {
  local pg=$1 i kept=() left
  [ -n "$pg" ] || return 0
  kill -TERM -- "-$pg" $(members "$pg") 2>/dev/null
  for ((i = 0; i < 50; i++)); do
    left=$(members "$pg")
    [ -n "$left" ] || break
    sleep 0.1
  done
  [ -z "$left" ] || kill -KILL -- "-$pg" $left 2>/dev/null
  wait "$pg" 2>/dev/null
  for i in "${groups[@]}"; do [ "$i" = "$pg" ] || kept+=("$i"); done
  groups=("${kept[@]}")
}
cleanup() {
  local i
  # A second Ctrl-C must not leave half the programs running.
  trap '' INT TERM
  trap - EXIT
  for ((i = ${#groups[@]} - 1; i >= 0; i--)); do stop "${groups[i]}"; done
  local rest
  rest=$(jobs -p)
  [ -z "$rest" ] || kill $rest 2>/dev/null
  wait 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# A sleep the traps can break into.
pause() { sleep "$1" & wait "$!"; }
progress() { [ -t 2 ] && printf '  ... %s\n' "$*" >&2; return 0; }

# Polls a condition every 0.1 s for up to $1 seconds (a loaded machine is
# slow to start things, so the limits are wide).
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= end)); then
      echo "  gave up waiting for $what; the end of the log:" >&2
      tail -n 5 "$log" | sed 's/^/    /' >&2
      return 1
    fi
    sleep 0.1
  done
}

# A build in the same tree may be relinking the binary: wait until it is
# there and runs.
runs() {
  case $1 in
    "$bench") [ -x "$1" ] && "$1" --benchmark_list_tests ;;
    *) [ -x "$1" ] && "$1" --version ;;
  esac
}
ready() {
  runs "$1" >/dev/null 2>&1 && return 0
  echo "  waiting for $1 (being built?)" >&2
  wait_for "$2" "$1 (build it with scripts/build.sh build)" runs "$1"
}

# --- X display and notification area, shared by both servers -------------

tray_owned() {
  python3 - <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
EOF
}
# Whether a window of class $1 is docked in trayer's panel.
in_tray() { xwininfo -tree -id "$panel" | grep -qF "(\"$1\" "; }

# Xvfb picks a free display and writes its number once it accepts clients.
setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$root/display" </dev/null >>"$log" 2>&1 &
groups+=("$!")
wait_for 60 "Xvfb" test -s "$root/display" || exit 1
export DISPLAY=:$(head -n 1 "$root/display")
start trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 24
trayer=$started
wait_for 60 "trayer to own the notification area" tray_owned || exit 1
panel=$(xdotool search --all --pid "$trayer" --name '^panel$' | head -n 1)

# --- measuring -------------------------------------------------------------

# CPU time and per-thread voluntary context switches of processes, under a
# label: "cpu LABEL ns", "ctx LABEL tid switches", or "gone LABEL".  CPU time
# is the scheduler's own count of nanoseconds run (schedstat).  The ticks of
# /proc/PID/stat are samples of whoever runs at each timer tick: a server
# that runs briefly fifty times a second is charged whole ticks or nothing,
# which swung a 10 s measure of the same load from 1 % to 12 %.
snapshot() {
  local label=$1 pid
  shift
  for pid; do
    if ((schedstat)); then
      cat "/proc/$pid"/task/*/schedstat 2>/dev/null | awk -v l="$label" '{ n += $1 } END { if (NR) print "cpu", l, n; else print "gone", l }'
    else
      # The name in stat may hold spaces: count fields after its ')'.
      awk -v l="$label" -v hz="$hz" '{ sub(/.*\) /, ""); print "cpu", l, ($12 + $13) * 1e9 / hz }' "/proc/$pid/stat" 2>/dev/null ||
        echo "gone $label"
    fi
    grep -H '^voluntary_ctxt_switches' "/proc/$pid"/task/*/status 2>/dev/null |
      awk -v l="$label" -F '[/:[:space:]]+' '{ print "ctx", l, $5, $NF }'
  done
}
# Each thread of process $1: "thr tid voluntary involuntary name", the name
# last since it may hold spaces.
thread_snapshot() {
  local st
  for st in "/proc/$1"/task/*/status; do
    awk -v tid="${st%/status}" '
      /^Name:/ { sub(/^Name:[[:space:]]*/, ""); name = $0 }
      /^voluntary_ctxt_switches:/ { v = $2 }
      /^nonvoluntary_ctxt_switches:/ { n = $2 }
      END { if (name != "") { sub(/.*\//, "", tid); print "thr", tid, v, n, name } }' "$st" 2>/dev/null
  done
}
blips() { [ -f "$root/blips" ] && wc -l <"$root/blips" || echo 0; }

declare -A R
# The median of a[1..k] (0 for none), for the awk programs below.
median='
  function median(a, k,   i, j, t) {
    if (!k) return 0
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }'
# Measures for $seconds the program of pid $2 (none for a baseline) and the
# server at once; keeps under $1: the program's CPU %, wake-ups/s, the
# server's CPU %, whether a process died, and streams started per second.
# CPU is taken second by second and the median second given: a second in
# which the machine (or a server's own housekeeping) ran something else
# weighs no more than any other, where a mean over the whole measure took
# it in whole.  Wake-ups are counted over the whole measure.
# With $3 set, also the program's switches/s thread by thread, under
# $1.threads.
measure() {
  local key=$1 prog=${2:-} per_thread=${3:-} n0 n1 out i
  n0=$(blips)
  : >"$root/samples"
  for ((i = 0; i <= seconds; i++)); do
    ((i == 0)) || pause 1
    {
      echo "t $(date +%s%N)"
      [ -z "$prog" ] || snapshot prog "$prog"
      snapshot server "${server_pids[@]}"
      if [ -n "$per_thread" ] && ((i == 0 || i == seconds)); then thread_snapshot "$prog"; fi
    } >>"$root/samples"
  done
  n1=$(blips)
  if [ -n "$per_thread" ]; then
    # Busiest first; a thread that ended during the measure is marked, one
    # that started counts from 0.
    R[$key.threads]=$(awk '
      $1 == "t" { if (t0 == "") t0 = $2; t1 = $2; if (tn++) second = 1; next }
      $1 != "thr" { next }
      { tid = $2; v = $3; n = $4; $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); name = $0 }
      !second { v0[tid] = v; n0[tid] = n; nm[tid] = name; next }
      { seen[tid] = 1; nm[tid] = name; v1[tid] = v; n1[tid] = n }
      END { s = (t1 - t0) / 1e9
        for (t in v1) printf "%9.1f %9.1f  %-8s %s\n", (v1[t] - v0[t]) / s, (n1[t] - n0[t]) / s, t, nm[t]
        for (t in v0) if (!(t in seen)) printf "%9s %9s  %-8s %s (ended)\n", "-", "-", t, nm[t] }
    ' "$root/samples" | sort -k1,1gr)
  fi
  # A thread that started during the measure counts from 0; one that ended
  # is lost.
  out=$(awk -v n0="$n0" -v n1="$n1" "$median"'
    function close_sample() {
      if (snaps++) {
        k++
        prog[k] = 100 * (c["prog"] - pc["prog"]) / (t - pt)
        server[k] = 100 * (c["server"] - pc["server"]) / (t - pt)
      }
      pt = t; pc["prog"] = c["prog"]; pc["server"] = c["server"]
      delete c
    }
    $1 == "t" { if (t != "") close_sample(); t = $2; if (t0 == "") t0 = $2; next }
    $1 == "cpu" { c[$2] += $3 }
    $1 == "ctx" { if (snaps == 0) x0[$2 " " $3] = $4; last[$2 " " $3] = $4 }
    $1 == "gone" { gone = 1 }
    END {
      close_sample()
      for (id in last) { split(id, f, " "); w[f[1]] += last[id] - ((id in x0) ? x0[id] : 0) }
      s = (t - t0) / 1e9
      printf "%.2f %.1f %.2f %d %.1f\n", median(prog, k), w["prog"] / s, median(server, k), gone, (n1 - n0) / s
    }' "$root/samples")
  read -r R[$key.cpu] R[$key.wake] R[$key.srv] R[$key.died] R[$key.rate] <<<"$out"
}

sonvane_settled() {
  local report
  report=$("$bin" --report-running 2>/dev/null | tr -d ' \t\n') || return 1
  [[ $report == *'"splash":false'* && $report == *'"startingUp":false'* ]] || return 1
  if [ "$1" = shown ]; then
    xdotool search --all --onlyvisible --pid "$prog" --name '^Sonvane by Tarkel' &&
      xdotool search --all --onlyvisible --pid "$prog" --name '^VU by Tarkel'
  else
    [[ $report == *'"trayPresent":true'* ]] && in_tray sonvane
  fi
}
pavucontrol_shown() { xdotool search --all --onlyvisible --pid "$prog" --name '^Volume Control$'; }

# How often the window that holds the meter changes its picture, read from
# the X server after the CPU measure (reading the pixels costs CPU of its
# own): Sonvane's playback mixer, whose only moving part is the master
# meter, and pavucontrol's window on its playback tab, whose only moving
# part is the stream's meter.  R[$key.fps] is changes/s, R[$key.gap] the
# median milliseconds between them.
frame_changes() {
  local key=$1 name=$2 win out
  R[$key.fps]=
  R[$key.gap]=
  [ -x "$root/frame-changes" ] || return 0
  if [ "$name" = sonvane ]; then
    win=$(xdotool search --all --onlyvisible --pid "$prog" --name '^Sonvane by Tarkel' | head -n 1)
  else
    win=$(xdotool search --all --onlyvisible --pid "$prog" --name '^Volume Control$' | head -n 1)
  fi
  [ -n "$win" ] || return 0
  out=$("$root/frame-changes" "$win" "$frame_seconds" 2>>"$log") || return 0
  read -r R[$key.fps] R[$key.gap] <<<"$out"
}

# Runs one program alone with the server and measures it under key $1:
# $2 is how to tell it is up (shown, tray), then the command.
run_one() {
  local key=$1 how=$2 name=$3
  shift 2
  R[$key.cpu]=
  R[$key.threads]=
  if [ "$name" = sonvane ]; then
    ready "$bin" 900 || return 1
    set -- "$bin" "${@:2}"
  elif ! command -v "$name" >/dev/null; then
    R[$key.cpu]="not installed"
    return 1
  fi
  progress "$key"
  start env NO_AT_BRIDGE=1 "$@"
  prog=$started
  local up
  case $name/$how in
    sonvane/*) up=(sonvane_settled "$how") ;;
    pavucontrol/shown) up=(pavucontrol_shown) ;;
    */tray) up=(in_tray "$name") ;;
  esac
  if wait_for 60 "$name to come up" "${up[@]}"; then
    pause "$settle"
    local per_thread=
    ((threads)) && [ "$name" = sonvane ] && per_thread=1
    measure "$key" "$prog" "$per_thread"
    [ "${R[$key.died]}" = 1 ] && R[$key.cpu]="a process died while measured"
    [[ $key == shown.* || $key == round*.* ]] && frame_changes "$key" "$name"
  else
    R[$key.cpu]="did not come up"
  fi
  stop "$prog"
  prog=
}

# Baseline of the server with the load running and no program, before or
# after ($2) a set of cases; R[$1.base] is the mean of both.
baseline() {
  progress "$1 baseline, $2"
  measure "$1.$2"
  if [ "$2" = after ]; then
    R[$1.base]=$(awk -v a="${R[$1.before.srv]}" -v b="${R[$1.after.srv]}" 'BEGIN { printf "%.2f", (a + b) / 2 }')
  fi
}

# One program's figures, with the server's extra CPU over the baseline $2.
figures() {
  local key=$1 base=$2
  if [[ ${R[$key.cpu]} =~ ^[0-9.]+$ ]]; then
    awk -v n="${key##*.}" -v c="${R[$key.cpu]}" -v w="${R[$key.wake]}" -v s="${R[$key.srv]}" -v b="$base" \
      'BEGIN { printf "%-11s %5.2f %% %6.1f/s  server %+.2f %%", n, c, w, s - b }'
  else
    printf '%-11s %-36s' "${key##*.}" "${R[$key.cpu]:-not measured}"
  fi
}
measured() { [[ ${R[$1.cpu]} =~ ^[0-9.]+$ ]]; }
row() { # label, base, sonvane's key, peers' keys
  local label=$1 base=$2 sv=$3 first=1 peer
  shift 3
  for peer; do
    if ((first)); then
      printf '%-18s %s  | %s\n' "$label" "$(figures "$sv" "$base")" "$(figures "$peer" "$base")"
      first=0
    else
      printf '%-18s %-44s  | %s\n' "" "" "$(figures "$peer" "$base")"
    fi
  done
}
# Sonvane's threads under its row, with --threads.
thread_rows() {
  [ -n "${R[$1.threads]:-}" ] || return 0
  local line
  printf '%-18s %9s %9s  %-8s %s\n' "" "vol/s" "invol/s" tid thread
  while IFS= read -r line; do printf '%-18s %s\n' "" "$line"; done <<<"${R[$1.threads]}"
}
verdict() { awk "BEGIN { exit !($1) }" && echo meets || echo misses; }
# Each round of "meter shown": each program's CPU plus what the server spent
# over that round's own baseline (below it counts as nothing), then the
# medians of both and how many rounds met the target.
rounds_rows() {
  ((rounds)) || return 0
  local r lines=
  for ((r = 1; r <= rounds; r++)); do
    if measured "round$r.sonvane" && measured "round$r.pavucontrol"; then
      lines+=$(awk -v b="${R[round$r.alone.srv]}" \
        -v c1="${R[round$r.sonvane.cpu]}" -v s1="${R[round$r.sonvane.srv]}" \
        -v c2="${R[round$r.pavucontrol.cpu]}" -v s2="${R[round$r.pavucontrol.srv]}" \
        'BEGIN { d1 = s1 - b; d2 = s2 - b
                 printf "%.2f %.2f %.2f\n", b, c1 + (d1 > 0 ? d1 : 0), c2 + (d2 > 0 ? d2 : 0) }')$'\n'
    fi
  done
  [ -n "$lines" ] || { target "rounds: sonvane + server share <= half of pavucontrol's" "cannot tell"; return 0; }
  printf '%s' "$lines" | awk -v label="rounds: sonvane + server share <= half of pavucontrol's" "$median"'
    { n++; base[n] = $1; ours[n] = $2; theirs[n] = $3; if ($2 <= $3 / 2) met++
      printf "%-18s server alone %5.2f %%   sonvane + share %5.2f %%   pavucontrol + share %5.2f %%\n", "  round " n, $1, $2, $3 }
    END {
      mo = median(ours, n); mt = median(theirs, n)
      printf "  target: %-56s %s (medians %.2f %% vs %.2f %% / 2; %d of %d rounds meet)\n",
        label, (mo <= mt / 2 ? "meets" : "misses"), mo, mt, met + 0, n
    }'
}
# Each round of "hidden in tray": what the server spent over that round's
# own baseline beside Sonvane and beside volumeicon (which opens nothing
# and never wakes, so its figure is the noise), then the medians.
hidden_rounds_rows() {
  ((rounds)) || return 0
  local r lines=
  for ((r = 1; r <= rounds; r++)); do
    if measured "hround$r.sonvane" && measured "hround$r.volumeicon"; then
      lines+="${R[hround$r.alone.srv]} ${R[hround$r.sonvane.srv]} ${R[hround$r.volumeicon.srv]} ${R[hround$r.sonvane.wake]}"$'\n'
    fi
  done
  [ -n "$lines" ] || { target "rounds: hidden: server <= +0.10 % over baseline" "cannot tell"; return 0; }
  printf '%s' "$lines" | awk -v label="rounds: hidden: server <= +0.10 % over baseline" "$median"'
    { n++; ours[n] = $2 - $1; theirs[n] = $3 - $1; if (ours[n] <= 0.10) met++
      printf "%-18s server alone %5.2f %%   beside sonvane %+.2f %% (%.1f/s)   beside volumeicon %+.2f %%\n", "  round " n, $1, ours[n], $4, theirs[n] }
    END {
      mo = median(ours, n); mt = median(theirs, n)
      printf "  target: %-56s %s (medians %+.2f %%, volumeicon %+.2f %%; %d of %d rounds meet)\n",
        label, (mo <= 0.10 ? "meets" : "misses"), mo, mt, met + 0, n
    }'
}
target() { printf '  target: %-56s %s\n' "$1" "$2"; }
changes() { # key
  if [[ ${R[$1.fps]:-} =~ ^[0-9.]+$ ]]; then
    printf '%-11s %5.1f changes/s, %s ms apart' "${1##*.}" "${R[$1.fps]}" "${R[$1.gap]}"
  else
    printf '%-11s %-36s' "${1##*.}" "changes not measured"
  fi
}
changes_row() { # prefix of the keys
  printf '%-18s %-44s  | %s\n' "  meter on screen" "$(changes "$1.sonvane")" "$(changes "$1.pavucontrol")"
  if [[ ${R[$1.sonvane.fps]:-} =~ ^[0-9.]+$ ]]; then
    target "meter shown: >= 25 changes/s" "$(verdict "${R[$1.sonvane.fps]} >= 25") (${R[$1.sonvane.fps]}/s)"
  fi
}

tone() {
  # A sine that plays until stopped, its level climbing from silence to
  # -4 dBFS 2.5 times a second: a step of the meter's scale every 40 ms,
  # so that a meter can move with every peak it is given.  (A level that
  # swings as a sine, 5 times a second, repeats a step in about one peak
  # of five at the top and bottom of each swing: some 20 changes a second
  # at most, whatever the meter.)
  start sh -c 'sox -q -n -t raw -r 44100 -c 2 -e floating-point -b 32 - synth 86400 sine 440 synth sawtooth amod 2.5 gain -4 |
    exec pacat --raw --device=out --format=float32le --channels=2 --rate=44100 --client-name=Tone --stream-name=tone'
  load=$started
  wait_for 60 "the stream to play" sink_running
}
sink_running() { pactl list short sinks | awk '$2 == "out" && $NF == "RUNNING" { f = 1 } END { exit !f }'; }
sink_suspended() { pactl list short sinks | awk '$2 == "out" && $NF == "SUSPENDED" { f = 1 } END { exit !f }'; }
churn() {
  # A stream of 0.3 s starts every 0.2 s: one or two play at once, and
  # about five a second appear and vanish.  Each start is counted.
  sox -q -n -r 44100 -c 2 "$root/blip.wav" synth 0.3 sine 660 gain -6 fade 0.02 0.3 0.02
  : >"$root/blips"
  start bash -c 'while :; do
      paplay --device=out --client-name=Blip "$1" &
      echo >>"$2"
      sleep 0.2
    done' churn "$root/blip.wav" "$root/blips"
  load=$started
  wait_for 60 "short streams to play" short_streams
}
short_streams() { [ "$(blips)" -ge 2 ] && pactl list short sink-inputs | grep -q .; }

# --- one server ------------------------------------------------------------

default_is_out() { [ "$(pactl get-default-sink)" = out ]; }
sink_exists() { pactl list short sinks | awk '$2 == "out" { f = 1 } END { exit !f }'; }

start_server() {
  run=$root/$1
  mkdir -m 700 "$run"
  export XDG_RUNTIME_DIR=$run HOME=$run PULSE_SERVER=unix:$run/pulse/native
  unset DBUS_SESSION_BUS_ADDRESS
  if [ "$1" = pipewire ]; then
    # The session manager and the PulseAudio front end connect to
    # pipewire's socket, so they start once it is there.
    start dbus-run-session -- sh -c 'pipewire &
      i=0
      while [ ! -S "$XDG_RUNTIME_DIR/pipewire-0" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
      wireplumber & pipewire-pulse & wait'
    names='pipewire|wireplumber|pipewire-pulse'
  else
    # Outputs nobody plays to are suspended, as on a desktop.
    start pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
      --load=module-native-protocol-unix --load=module-suspend-on-idle
    names=pulseaudio
  fi
  server=$started
  wait_for 60 "$1 to answer" pactl info || return 1
  # An output nobody listens to, as the default.
  pactl load-module module-null-sink sink_name=out sink_properties=device.description=Speakers >/dev/null || return 1
  wait_for 60 "the output" sink_exists || return 1
  pactl set-default-sink out
  # On PipeWire the session manager applies the default: this also waits
  # for wireplumber.
  wait_for 60 "the output to become the default" default_is_out || return 1
  mapfile -t server_pids < <(ps -s "$server" -o pid=,comm= | awk -v re="^($names)\$" '$2 ~ re { print $1 }')
  local want=1
  [ "$1" = pipewire ] && want=3
  if [ "${#server_pids[@]}" -ne "$want" ]; then
    echo "  $1: expected $want server processes, found: $(ps -s "$server" -o comm= | tr '\n' ' ')" >&2
    return 1
  fi
}

one_server() {
  local s=$1 base
  : >"$log"
  if ! start_server "$s"; then
    echo "== $s did not start"
    stop "$server"
    return 1
  fi
  echo "== $(pactl info | sed -n 's/^Server Name: //p; s/^Server Version: /version /p' | paste -sd ' '), $seconds s per measure, each program alone with the server"

  if wanted meter || wanted hidden; then
    local r
    tone || { echo "  no stream would play"; stop "$load"; stop "$server"; return 1; }
    baseline one before
    if wanted meter; then
      run_one shown.sonvane shown sonvane --show play,vu
      run_one shown.pavucontrol shown pavucontrol --tab=1
      for ((r = 1; r <= rounds; r++)); do
        baseline "round$r" alone
        run_one "round$r.sonvane" shown sonvane --show play,vu
        run_one "round$r.pavucontrol" shown pavucontrol --tab=1
      done
    fi
    if wanted hidden; then
      run_one hidden.sonvane tray sonvane
      run_one hidden.volumeicon tray volumeicon
      run_one hidden.pnmixer tray pnmixer
      run_one hidden.pasystray tray pasystray
      for ((r = 1; r <= rounds; r++)); do
        baseline "hround$r" alone
        run_one "hround$r.sonvane" tray sonvane
        run_one "hround$r.volumeicon" tray volumeicon
      done
    fi
    baseline one after
    stop "$load"
  fi

  if wanted quiet; then
    # Whatever played has ended and the output has gone to sleep.
    wait_for 60 "the output to sleep" sink_suspended
    baseline quiet before
    run_one quiet.sonvane tray sonvane
    run_one quiet.volumeicon tray volumeicon
    baseline quiet after
  fi

  if wanted streams; then
    churn || { echo "  short streams would not play"; stop "$load"; stop "$server"; return 1; }
    baseline churn before
    run_one churn.sonvane shown sonvane --show play,vu
    run_one churn.pavucontrol shown pavucontrol --tab=1
    baseline churn after
    stop "$load"
  fi

  if wanted meter || wanted hidden; then
    base=${R[one.base]}
    printf '%-18s server alone %5.2f %% (%.2f before, %.2f after)\n' "one stream" \
      "$base" "${R[one.before.srv]}" "${R[one.after.srv]}"
  fi
  if wanted meter; then
    row "meter shown" "$base" shown.sonvane shown.pavucontrol
    changes_row shown
    thread_rows shown.sonvane
    if measured shown.sonvane && measured shown.pavucontrol; then
      # A program's share of the server is what the server spends over its
      # baseline; below the baseline is noise, counted as nothing.
      local ours theirs
      ours=$(awk -v c="${R[shown.sonvane.cpu]}" -v s="${R[shown.sonvane.srv]}" -v b="$base" \
        'BEGIN { d = s - b; printf "%.2f", c + (d > 0 ? d : 0) }')
      theirs=$(awk -v c="${R[shown.pavucontrol.cpu]}" -v s="${R[shown.pavucontrol.srv]}" -v b="$base" \
        'BEGIN { d = s - b; printf "%.2f", c + (d > 0 ? d : 0) }')
      target "sonvane + server share <= half of pavucontrol's" \
        "$(verdict "$ours <= $theirs / 2") ($ours % vs $theirs % / 2)"
    else
      target "sonvane + server share <= half of pavucontrol's" "cannot tell"
    fi
    rounds_rows
    for ((r = 1; r <= rounds; r++)); do
      printf '%-18s %-44s  | %s\n' "  round $r on screen" "$(changes "round$r.sonvane")" "$(changes "round$r.pavucontrol")"
    done
  fi
  if wanted hidden; then
    row "hidden in tray" "$base" hidden.sonvane hidden.volumeicon hidden.pnmixer hidden.pasystray
    thread_rows hidden.sonvane
    if measured hidden.sonvane; then
      target "hidden: <= 5 wake-ups/s" "$(verdict "${R[hidden.sonvane.wake]} <= 5") (${R[hidden.sonvane.wake]}/s)"
      local over
      over=$(awk -v s="${R[hidden.sonvane.srv]}" -v b="$base" 'BEGIN { printf "%+.2f", s - b }')
      target "hidden: server <= +0.10 % over baseline" "$(verdict "$over <= 0.10") ($over %)"
    else
      target "hidden: <= 5 wake-ups/s, server <= +0.10 %" "cannot tell"
    fi
    hidden_rounds_rows
  fi

  if wanted quiet; then
    base=${R[quiet.base]}
    printf '%-18s server alone %5.2f %% (%.2f before, %.2f after)\n' "nothing playing" \
      "$base" "${R[quiet.before.srv]}" "${R[quiet.after.srv]}"
    row "quiet in tray" "$base" quiet.sonvane quiet.volumeicon
    thread_rows quiet.sonvane
    if measured quiet.sonvane; then
      local over
      over=$(awk -v s="${R[quiet.sonvane.srv]}" -v b="$base" 'BEGIN { printf "%+.2f", s - b }')
      target "quiet: <= 1 wake-up/s, server <= +0.10 %" \
        "$(verdict "${R[quiet.sonvane.wake]} <= 1 && $over <= 0.10") (${R[quiet.sonvane.wake]}/s, $over %)"
    else
      target "quiet: <= 1 wake-up/s, server <= +0.10 %" "cannot tell"
    fi
  fi

  if wanted streams; then
    base=${R[churn.base]}
    printf '%-18s server alone %5.2f %% (%.2f before, %.2f after), %.1f streams started a second\n' \
      "short streams" "$base" "${R[churn.before.srv]}" "${R[churn.after.srv]}" "${R[churn.before.rate]}"
    row "streams come & go" "$base" churn.sonvane churn.pavucontrol
    thread_rows churn.sonvane
    if measured churn.sonvane && measured churn.pavucontrol; then
      target "streams: sonvane wake-ups <= pavucontrol's" \
        "$(verdict "${R[churn.sonvane.wake]} <= ${R[churn.pavucontrol.wake]}") (${R[churn.sonvane.wake]}/s vs ${R[churn.pavucontrol.wake]}/s)"
    else
      target "streams: sonvane wake-ups <= pavucontrol's" "cannot tell"
    fi
  fi

  # The benchmarks are no case: a run narrowed with --only leaves them out.
  if ((${#only[@]} == 0)) && ready "$bench" 300; then
    echo "Google Benchmarks on $s:"
    "$bench" --benchmark_filter='BM_Peak|BM_Drag|BM_ReopenSoundServer' 2>/dev/null | grep -E '^BM_' ||
      echo "  none of BM_Peak, BM_Drag, BM_ReopenSoundServer ran"
  fi
  stop "$server"
}

status=0
for s in "${servers[@]}"; do
  one_server "$s" || status=1
done
exit "$status"
