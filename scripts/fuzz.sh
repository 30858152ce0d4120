#!/usr/bin/env bash
# Builds the fuzz targets of every reader of outside data (file table, disc
# image, compression container, packs, TIM2 pictures, menu documents,
# settings file, movies, layout files and packages, game text, SGD models and
# their TRI2 textures, model packages with their motions and shapes) with
# clang's libFuzzer, AddressSanitizer and UBSan, and
# runs each for a while: no input may crash one, hang it or make it read or
# write out of bounds.
#   scripts/fuzz.sh [seconds]     seconds per target (default 30)
# Prints one summary line per target. libFuzzer's own output goes to
# build-fuzz/<target>.log; inputs it finds interesting are kept in
# build-fuzz/corpus/<target>/ for the next run, beside the committed seeds in
# fuzz/corpus/<target>/. On a failure the log's tail and the failing input's
# path are printed and the script exits non-zero.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-30}"
case "$SECONDS_PER_TARGET" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [seconds per target]" >&2; exit 2 ;;
esac

bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build-fuzz"
mkdir -p "$BUILD"
cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD.configure.log" 2>&1 || {
  cat "$BUILD.configure.log" >&2
  echo "fuzz: configuring the fuzz build failed (log above)" >&2
  exit 1
}
cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)"

# A small quarantine of freed memory: the default one makes the targets that
# allocate on every input several times slower.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One line per target: its name (a binary in the build folder, seeds in
# fuzz/corpus/<name>/) and the longest input it is given.
TARGETS=(
  "filetable_fuzz 40000"
  "iso9660_fuzz 16384"
  "cmp_fuzz 8192"
  "pack_fuzz 4096"
  "vantor_rml_fuzz 4096"
  "config_fuzz 32768"
  "mpeg_demux_fuzz 32769"
  "b2d_fuzz 8192"
  "phf_fuzz 4096"
  "tim2_fuzz 4096"
  "message_fuzz 4096"
  "tri2_fuzz 16384"
  "sgd_fuzz 65536"
  "model_fuzz 16384"
)

# The value of a libFuzzer final statistic in a log, or "?".
final_stat() { sed -n "s/^stat::$2: *//p" "$1" | tail -n1 | grep . || echo "?"; }

failed=0
for entry in "${TARGETS[@]}"; do
  read -r name max_len <<<"$entry"
  log="$BUILD/$name.log"
  findings="$BUILD/findings/$name"
  mkdir -p "$BUILD/corpus/$name" "$findings"
  status=0
  "$BUILD/$name" -max_total_time="$SECONDS_PER_TARGET" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    "$BUILD/corpus/$name" "$ROOT/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  runs="$(final_stat "$log" number_of_executed_units)"
  speed="$(final_stat "$log" average_exec_per_sec)"
  if [ "$status" -eq 0 ]; then
    printf 'fuzz: %-16s %12s runs %8s exec/s  no failure\n' "$name" "$runs" "$speed"
    continue
  fi
  failed=1
  printf 'fuzz: %-16s %12s runs %8s exec/s  FAILED (exit %d)\n' "$name" "$runs" "$speed" "$status"
  echo "---- last lines of $log:"
  tail -n 40 "$log"
  input="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n1)"
  if [ -n "$input" ]; then
    echo "---- failing input: $input"
    echo "---- reproduce with: $BUILD/$name $input"
  fi
done
exit "$failed"
