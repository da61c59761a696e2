#!/usr/bin/env bash
# Sonvane on a sound server, measured side by side with its peers in one run,
# on a private PulseAudio daemon (or PipeWire with --pipewire) and Xvfb:
#
#  1. Live meters: Sonvane with the over-peak window showing a playing
#     stream's meter, and pavucontrol showing the same stream: CPU of each.
#  2. Idle in the tray, every window hidden: Sonvane and volumeicon, first
#     with nothing playing, then with a stream playing, then on a virtual
#     card whose meters keep moving: wake-ups (voluntary
#     context switches) per second and CPU of each.
#  3. The Google Benchmark of reopening the server's device.
#
#   bench/sound-server.sh [--pipewire] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
server=pulseaudio
if [ "${1:-}" = --pipewire ]; then
  server=pipewire
  shift
fi
seconds=${1:-10}
bin=$PWD/build/sonvane
bench=$PWD/build/bench/sonvane_bench
[ -x "$bin" ] || scripts/build.sh build >/dev/null

run=$(mktemp -d)
chmod 700 "$run"
export XDG_RUNTIME_DIR=$run HOME=$run PULSE_SERVER=unix:$run/pulse/native
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  rm -rf "$run"
}
trap cleanup EXIT
start() { setsid "$@" >/dev/null 2>&1 & pids+=($!); }

if [ "$server" = pipewire ]; then
  start dbus-run-session -- sh -c 'pipewire & sleep 0.3; wireplumber & pipewire-pulse & wait'
else
  # Outputs nobody plays to are suspended, as on a desktop.
  start pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
    --load=module-native-protocol-unix --load=module-suspend-on-idle
fi
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl load-module module-null-sink sink_name=out sink_properties=device.description=Speakers >/dev/null
pactl set-default-sink out
sleep 1

display=:$((90 + RANDOM % 100))
start Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
start trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 24

tone() {
  # A -6 dBFS sine that plays until killed.
  start sh -c 'sox -q -n -t raw -r 44100 -c 2 -e floating-point -b 32 - synth 3600 sine 440 gain -6 |
    pacat --raw --format=float32le --channels=2 --rate=44100 --client-name=Tone --stream-name=tone'
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

# Measures the processes given for $seconds: CPU % of one core and wake-ups
# per second of each.
measure() {
  local names=("$@") pid t0=() s0=() t1 s1 i=0
  for pid in "${procs[@]}"; do t0+=("$(ticks "$pid")"); s0+=("$(switches "$pid")"); done
  sleep "$seconds"
  for pid in "${procs[@]}"; do
    t1=$(ticks "$pid"); s1=$(switches "$pid")
    awk -v n="${names[$i]}" -v a="${t0[$i]}" -v b="$t1" -v c="${s0[$i]}" -v d="$s1" -v hz="$hz" -v s="$seconds" \
      'BEGIN { printf "  %-12s CPU %5.2f %% of one core, %6.1f wake-ups/s\n", n, 100 * (b - a) / hz / s, (d - c) / s }'
    i=$((i + 1))
  done
}

echo "Server: $(pactl info | sed -n 's/^Server Name: //p'), $seconds s per measure"

echo "Idle in the tray, every window hidden, nothing playing:"
"$bin" 2>/dev/null & sonvane=$!; pids+=($sonvane)
volumeicon >/dev/null 2>&1 & volumeicon=$!; pids+=($volumeicon)
sleep 8 # past the splash and the server's idle suspend
procs=("$sonvane" "$volumeicon")
measure sonvane volumeicon

echo "Idle in the tray, every window hidden, a stream playing (over-peaks still counted):"
tone
sleep 2
measure sonvane volumeicon
kill "$sonvane" 2>/dev/null || true
wait "$sonvane" 2>/dev/null || true

echo "Idle in the tray, every window hidden, on a virtual card whose meters keep moving:"
"$bin" --virtual-cards cards/classic-codec.json 2>/dev/null & sonvane=$!; pids+=($sonvane)
sleep 6
procs=("$sonvane" "$volumeicon")
measure sonvane volumeicon
kill "$sonvane" "$volumeicon" 2>/dev/null || true
wait "$sonvane" "$volumeicon" 2>/dev/null || true

echo "Live meter of the playing stream, shown:"
"$bin" --show play,vu 2>/dev/null & sonvane=$!; pids+=($sonvane)
pavucontrol --tab=1 >/dev/null 2>&1 & pavu=$!; pids+=($pavu)
sleep 6
procs=("$sonvane" "$pavu")
measure sonvane pavucontrol
kill "$sonvane" "$pavu" 2>/dev/null || true
wait "$sonvane" "$pavu" 2>/dev/null || true

if [ -x "$bench" ]; then
  echo "Reopening the server's device (MixerId reassignment):"
  "$bench" --benchmark_filter=BM_ReopenSoundServer 2>/dev/null | grep -E '^BM_'
fi
