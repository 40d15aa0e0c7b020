#!/usr/bin/env bash
# A fuzz campaign: every libFuzzer target for a while, a few at a time, each
# on its own copy of its seed corpus, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Ends with a table per target: its max_len, the
# longest input it ran (longest_run, which every target records: see
# fuzz/LongestInput.cpp), executions, executions per second, coverage, and
# whether it found anything.
#
#   scripts/fuzz-campaign.sh [seconds per target] [targets at a time] [target ...]
#
# Defaults: 150 s, 3 at a time, every target. Set QV8_FUZZ_CORES (for example
# "5 6 7") to pin worker k to the k-th core listed. Work files, grown corpora
# and any crash, leak or time-out input stay in build-fuzz/campaign/.
#
# Each target is given the longest input its input can really be (the table
# below): without -max_len, libFuzzer makes no input longer than 4096 bytes
# or its longest seed. The text formats may reach that length from the first
# run: their length control is off (see text_format below), and most have a
# seed of a realistic document at that length. In a 60 s campaign 12 of the
# 17 ran an input of that length; the others came near it (properties_text
# 30,904 of 65,536 bytes, plot_component_file 32,348 of 32,768, its longest
# seed, plot_editor 32,767 of 32,768, number_text 1,020 of 1,024,
# translation_file 186,264 of 196,608). A target's own libFuzzer flags,
# where it needs any, stand in fuzz/<target>.options, one or more to a line;
# lines starting with # are comments.
#
# main_window_refresh runs some 25 inputs a second, not hundreds: each
# input refreshes every page of the main window, which computes and draws
# the response curves of every channel from the block (about 12 ms in the
# release build, before the sanitizers' cost). Those curves, drawn from
# hostile values, are much of what the target is for, so they are not left
# out; the response loops only trace no comparisons under the fuzzer (see
# src/controls/CMakeLists.txt), which made the target five times faster.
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

# The longest input of each target, in bytes: the bound the target sets
# itself, or else what the input it stands for can hold.
declare -A max_len=(
  # Device replies: a frame holds at most 255 payload bytes and 8 more.
  [frame_parser]=263
  # Received bytes: enough for a dozen longest frames, partial ones and
  # time-outs between them.
  [frame_assembler]=4096 [frames_to_dispatch]=4096
  # Reply records (code, length, up to 255 bytes): a whole connect and read,
  # a device upload of every slot's pages, with repeats and time-outs.
  [connect_read]=8192 [reply_dispatch]=8192 [preset_operations]=16384
  # Pages with a 16-bit length: every page of the set and of a slot, twice.
  [page_handlers]=8192
  # Files of a fixed size (the setting block, a preset, a unit file), and a
  # little more so a longer file is tried.
  [main_window_refresh]=415 [preset_file]=512 [unit_file]=8192
  # USB: a report descriptor is at most 4096 bytes; input reports of up to
  # 64 bytes with their size bytes; string descriptors of up to 255 bytes;
  # udev's short id text.
  [hid_descriptor]=4096 [hid_input_report]=4096 [hid_strings]=512 [hid_id]=256
  # Typed texts: a network address field, an equaliser value, a number or
  # pattern of a property line (255 characters) after the target's head.
  [network_address]=64 [peq_text_commit]=512 [number_text]=1024 [safe_format]=512 [plot_value_text]=512
  # Bounds the targets set themselves.
  [annotation_file]=8192 [panel_settings]=8192 [plot_channel_file]=4096 [rich_edit_text]=4096
  [html_text]=4106 [plot_component_file]=32768 [plot_editor]=32768 [plot_stored_layout]=65536
  [picture_files]=65536 [rtf_reader]=65536
  # Files and streams of any size: 64 KB reaches every structure they have.
  [ini_file]=65536 [registry_values]=65536 [fill_ini]=65536 [fill_stream]=65536 [properties_text]=65536
  [scheme_file]=65536 [picture_bytes]=65536 [image_header_size]=65536
  # A translation table reaches its limit of 65,536 lines at 131,074 bytes.
  [translation_file]=196608
)

# Text documents and texts read from files: libFuzzer's length control, which
# lets mutations grow past the longest seed only by a few bytes after each
# long stretch without new coverage, is off, so a mutation may reach the
# target's max_len from the first run. With it on, 60 s runs of the HTML
# text, the rich text and the ini file ran no input more than a few bytes
# longer than their longest seeds (238, 213 and 226 bytes).
#
# A long input costs its length: a 64 KB ini file takes about 0.7 s, against
# under a millisecond for a short one. Left to choose freely, libFuzzer spent
# most of a run on long inputs (9 inputs a second for the ini file, 58 for
# the rich text, against some 1,700), so the entropic schedule also weighs
# each input by how quickly it runs (-entropic_scale_per_exec_time). Most
# runs then keep their speed and still run long inputs (the rich text 1,300
# inputs a second, 121 of them over 16 KB, in 60 s); a run whose first long
# mutations keep finding new coverage still spends most of its time on them
# (in two 60 s runs, the ini file ran 9 and 579 inputs a second, the registry
# values 676 and 11). plot_editor's options turn the entropic schedule off
# (-entropic=0), and that weighing with it: its inputs are chosen by what
# they found only. The other targets keep libFuzzer's defaults.
declare -A text_format=()
for target in html_text rtf_reader rich_edit_text ini_file fill_ini registry_values panel_settings \
  properties_text scheme_file translation_file annotation_file plot_channel_file plot_component_file \
  plot_editor plot_value_text number_text safe_format; do
  text_format[$target]=1
done

for target in "${targets[@]}"; do
  if [[ -z ${max_len[$target]:-} ]]; then
    echo "fuzz-campaign.sh: no max_len for $target: add it to the table" >&2
    exit 2
  fi
done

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
  [[ -n ${text_format[$target]:-} ]] && options+=(-len_control=0 -entropic_scale_per_exec_time=1)
  if "${pin[@]}" "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=3072 -max_len="${max_len[$target]}" -print_final_stats=1 -artifact_prefix="$dir/found/" "${options[@]}" \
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

# longest_run is the length of the longest input the target was given
# (fuzz/LongestInput.cpp), at most its max_len: libFuzzer cuts longer seeds.
printf '%-22s %8s %11s %10s %8s %7s %7s  %s\n' target max_len longest_run runs "execs/s" cov ft result
failed=0
for target in "${targets[@]}"; do
  dir=$work/$target
  longest=$(sed -n 's/^longest input run: \([0-9]*\) bytes$/\1/p' "$dir/log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  # A target that stops on its seeds prints no status line.
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  result=$(cat "$dir/result")
  [[ $result == ok ]] || failed=1
  printf '%-22s %8s %11s %10s %8s %7s %7s  %s\n' "$target" "${max_len[$target]}" "${longest:--}" "${runs:--}" \
    "${rate:--}" "${cov:--}" "${ft:--}" "$result"
done
exit $failed
