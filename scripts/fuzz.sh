#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour
# sanitizers, libFuzzer) into build-fuzz/ and runs each for SECONDS seconds
# (default 60), one after the other.  New inputs go to build-fuzz/corpus/,
# crashes to build-fuzz/crashes/; the script fails when a target crashes.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     TARGET: card, config, windows
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(card config windows)

cmake -S . -B build-fuzz -G Ninja -DSONVANE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DSONVANE_TESTS=OFF -DSONVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus" build-fuzz/crashes
  # The card targets start from the example cards as well.
  seeds=(tests/fuzz/corpus/$t)
  [ "$t" = config ] || seeds=(tests/fuzz/corpus/card cards)
  dict=()
  [ -f tests/fuzz/$t.dict ] && dict=(-dict=tests/fuzz/$t.dict)
  [ "$t" = windows ] && [ -f tests/fuzz/card.dict ] && dict=(-dict=tests/fuzz/card.dict)
  echo "== fuzz_$t for ${seconds} s"
  if ! build-fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -print_final_stats=1 -max_len=16384 \
      -artifact_prefix=build-fuzz/crashes/$t- "${dict[@]}" "$corpus" "${seeds[@]}" \
      >"build-fuzz/fuzz_$t.log" 2>&1; then
    echo "fuzz_$t found a fault; see build-fuzz/fuzz_$t.log and build-fuzz/crashes/" >&2
    tail -n 40 "build-fuzz/fuzz_$t.log" >&2
    status=1
  fi
  grep -E '^(#[0-9]+.*DONE|Done [0-9]+ runs|stat::number_of_executed_units)' "build-fuzz/fuzz_$t.log" || true
done
exit $status
