#!/usr/bin/env bash
# A fuzz campaign: every libFuzzer target for a while, a few at a time, each
# on its own copy of its seed corpus, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Ends with a table per target: executions,
# executions per second, coverage, and whether it found anything.
#
#   scripts/fuzz-campaign.sh [seconds per target] [targets at a time] [target ...]
#
# Defaults: 150 s, 3 at a time, every target. Set QV8_FUZZ_CORES (for example
# "5 6 7") to pin worker k to the k-th core listed. Work files, grown corpora
# and any crash, leak or time-out input stay in build-fuzz/campaign/.
#
# A target's own libFuzzer flags, where it needs any, stand in
# fuzz/<target>.options, one or more to a line; lines starting with # are
# comments.
#
# The targets are built as fuzzing engines usually build them: optimised at
# -O1 with line tables, in their own build folder, so the campaign's speed is
# what the code does per input rather than what an unoptimised build costs.
# The CI's sanitizer build (Debug) replays the same targets over the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-150}
parallel=${2:-3}
shift $(($# < 2 ? $# : 2))

scripts/setup.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DCMAKE_CXX_COMPILER=clang++ -DQV8_GUI=ON -DQV8_GUI_TESTS=OFF -DQV8_BENCH=OFF \
  -DQV8_SANITIZE=ON -DQV8_FUZZ=ON $(scripts/compiler-cache.sh) >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzzers

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

work=build-fuzz/campaign
rm -rf "$work"
mkdir -p "$work"
read -r -a cores <<<"${QV8_FUZZ_CORES:-}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
  local target=$1 core=$2
  local dir=$work/$target
  mkdir -p "$dir/corpus" "$dir/found"
  cp -r "fuzz/corpus/$target/." "$dir/corpus/"
  local pin=() options=()
  [[ -n $core ]] && pin=(taskset -c "$core")
  [[ -f fuzz/$target.options ]] && read -r -a options <<<"$(grep -v '^#' "fuzz/$target.options" | tr '\n' ' ')"
  if "${pin[@]}" "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$dir/found/" "${options[@]}" \
    "$dir/corpus" >"$dir/log" 2>&1; then
    echo ok >"$dir/result"
  else
    echo FOUND >"$dir/result"
  fi
}

# Worker k takes every parallel-th target, starting with the k-th.
for ((k = 0; k < parallel; k++)); do
  (
    for ((i = k; i < ${#targets[@]}; i += parallel)); do
      run_target "${targets[i]}" "${cores[k]:-}"
    done
  ) &
done
wait

printf '%-22s %10s %8s %7s %7s  %s\n' target runs "execs/s" cov ft result
failed=0
for target in "${targets[@]}"; do
  dir=$work/$target
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  # A target that stops on its seeds prints no status line.
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  result=$(cat "$dir/result")
  [[ $result == ok ]] || failed=1
  printf '%-22s %10s %8s %7s %7s  %s\n' "$target" "${runs:--}" "${rate:--}" "${cov:--}" "${ft:--}" "$result"
done
exit $failed
