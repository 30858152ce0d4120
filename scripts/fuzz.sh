#!/usr/bin/env bash
# Builds the fuzz targets of every reader of outside data (file table, disc
# image, compression container, packs, TIM2 pictures, menu documents,
# settings file, movies, layout files and packages, game text, SGD models and
# their TRI2 textures, model packages with their motions and shapes, room
# height, region, collision and position files, gameplay save slots) with
# clang's libFuzzer, AddressSanitizer and UBSan. Every run first replays each
# target's committed seeds (fuzz/corpus/<target>/) and the inputs of earlier
# failures kept in build-fuzz/findings/<target>/: a regression fails there.
# Then it fuzzes: no input may crash a target, hang it or make it read or
# write out of bounds.
#   scripts/fuzz.sh [seconds]       every target for the given seconds
#                                   (default 30), one after another
#   scripts/fuzz.sh --budget TOTAL  TOTAL seconds of fuzzing in all (the
#                                   targets' turns add up to it), shared out
#                                   over the targets, those fuzzed longest ago
#                                   first, one turn per core at a time (what
#                                   CI runs)
#   scripts/fuzz.sh --replay        the replay alone
# Prints one summary line per target. libFuzzer's own output goes to
# build-fuzz/<target>.log; inputs it finds interesting are kept in
# build-fuzz/corpus/<target>/ for the next run. When each target was last
# fuzzed is kept in the dependency cache (fuzz-last/), so that budgeted runs
# in fresh checkouts on one machine take their turns. On a failure the log's
# tail and the failing input's path are printed and the script exits non-zero.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
USAGE="usage: scripts/fuzz.sh [seconds per target] | --budget TOTAL_SECONDS | --replay"
MODE=each
SECONDS_PER_TARGET=30
BUDGET=0
case "${1:-}" in
  --budget) MODE=budget; BUDGET="${2:-}" ;;
  --replay) MODE=replay ;;
  '') ;;
  *) SECONDS_PER_TARGET="$1" ;;
esac
for n in "$SECONDS_PER_TARGET" "$BUDGET"; do
  case "$n" in '' | *[!0-9]*) echo "$USAGE" >&2; exit 2 ;; esac
done
# The shortest turn a budgeted run gives a target: shorter runs spend most of
# their time loading the corpus.
MIN_TURN=20
JOBS="$(nproc 2>/dev/null || echo 2)"

bash "$ROOT/scripts/deps.sh"
DEPS_DIR="${VANTOR_DEPS_DIR:-$HOME/.cache/vantor-deps}"
LAST_DIR="$DEPS_DIR/fuzz-last"
BUILD="$ROOT/build-fuzz"
mkdir -p "$BUILD" "$LAST_DIR"
cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD.configure.log" 2>&1 || {
  cat "$BUILD.configure.log" >&2
  echo "fuzz: configuring the fuzz build failed (log above)" >&2
  exit 1
}
cmake --build "$BUILD" -j "$JOBS"

# A small quarantine of freed memory: the default one makes the targets that
# allocate on every input several times slower.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One line per target: its name (a binary in the build folder, seeds in
# fuzz/corpus/<name>/) and the longest input it is given.
TARGETS=(
  "filetable_fuzz 40000"
  "npc_act_fuzz 8192"
  "iso9660_fuzz 16384"
  "memory_card_fuzz 4096"
  "cmp_fuzz 8192"
  "photo_slot_fuzz 54112"
  "pack_fuzz 4096"
  "many_candle_fuzz 4096"
  "effect_room_files_fuzz 16384"
  "map_snap_fuzz 4096"
  "ingame_data_fuzz 16384"
  "vantor_rml_fuzz 4096"
  "config_fuzz 32768"
  "mpeg_demux_fuzz 32769"
  "b2d_fuzz 8192"
  "phf_fuzz 4096"
  "tim2_fuzz 4096"
  "tim2_rgba_fuzz 8192"
  "message_fuzz 4096"
  "tri2_fuzz 16384"
  "sgd_fuzz 65536"
  "model_fuzz 16384"
  "room_files_fuzz 4096"
  "camera_path_fuzz 4096"
  "event_script_fuzz 65536"
  "event_catalogue_fuzz 65536"
  "save_slot_fuzz 70000"
  "scene_fuzz 16384"
  "scene_effect_fuzz 8192"
  "save_archive_fuzz 65536"
  "ene_alg_fuzz 32768"
  "snapshot_fuzz 4096"
  "album_file_fuzz 1100"
)
declare -A MAX_LEN=()
NAMES=()
for entry in "${TARGETS[@]}"; do
  read -r name len <<<"$entry"
  NAMES+=("$name")
  MAX_LEN[$name]="$len"
done

# The value of a libFuzzer final statistic in a log, or "?".
final_stat() { sed -n "s/^stat::$2: *//p" "$1" | tail -n1 | grep . || echo "?"; }

# Shows why a run failed: the log's tail and how to reproduce the input.
show_failure() {
  local name="$1" log="$2" input
  echo "---- last lines of $log:"
  tail -n 40 "$log"
  input="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n1)"
  # A replay names each input before it runs it.
  [ -n "$input" ] || input="$(sed -n 's/^Running: \(.*\)$/\1/p' "$log" | tail -n1)"
  if [ -n "$input" ]; then
    echo "---- failing input: $input"
    echo "---- reproduce with: $BUILD/$name $input"
  fi
}

# Runs every committed seed and every kept finding of one target once.
replay() {
  local name="$1" log="$BUILD/$1.replay.log" count status=0
  mkdir -p "$BUILD/findings/$name"
  count="$(find "$ROOT/fuzz/corpus/$name" "$BUILD/findings/$name" -type f | wc -l)"
  find "$ROOT/fuzz/corpus/$name" "$BUILD/findings/$name" -type f -print0 |
    xargs -0 -r "$BUILD/$name" -timeout=10 -rss_limit_mb=2048 >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    printf 'fuzz: %-16s %12s inputs replayed  no failure\n' "$name" "$count"
    return 0
  fi
  printf 'fuzz: %-16s %12s inputs replayed  FAILED (exit %d)\n' "$name" "$count" "$status"
  show_failure "$name" "$log"
  return 1
}

# Fuzzes one target for the given seconds and prints its summary line.
fuzz_target() {
  local name="$1" seconds="$2" log="$BUILD/$1.log" findings="$BUILD/findings/$1" status=0 runs speed
  mkdir -p "$BUILD/corpus/$name" "$findings"
  date +%s >"$LAST_DIR/$name"
  "$BUILD/$name" -max_total_time="$seconds" -max_len="${MAX_LEN[$name]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    "$BUILD/corpus/$name" "$ROOT/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  runs="$(final_stat "$log" number_of_executed_units)"
  speed="$(final_stat "$log" average_exec_per_sec)"
  if [ "$status" -eq 0 ]; then
    printf 'fuzz: %-16s %12s runs %8s exec/s in %4s s  no failure\n' "$name" "$runs" "$speed" "$seconds"
    return 0
  fi
  printf 'fuzz: %-16s %12s runs %8s exec/s in %4s s  FAILED (exit %d)\n' "$name" "$runs" "$speed" "$seconds" \
    "$status"
  show_failure "$name" "$log"
  return 1
}

failed=0
for name in "${NAMES[@]}"; do replay "$name" || failed=1; done
[ "$failed" -eq 0 ] || exit 1
[ "$MODE" != replay ] || exit 0

if [ "$MODE" = each ]; then
  for name in "${NAMES[@]}"; do fuzz_target "$name" "$SECONDS_PER_TARGET" || failed=1; done
  exit "$failed"
fi

# Budgeted: the targets fuzzed longest ago (never counts as longest) take
# their turns first, JOBS at a time, each at least MIN_TURN seconds, until the
# budget is spent; the rest wait for the next run. The budget counts every
# turn's seconds, so it takes TOTAL / JOBS seconds of the clock.
ORDER=()
while read -r _ name; do ORDER+=("$name"); done < <(
  i=0
  for name in "${NAMES[@]}"; do
    last="$(cat "$LAST_DIR/$name" 2>/dev/null || echo 0)"
    case "$last" in '' | *[!0-9]*) last=0 ;; esac
    printf '%d.%03d %s\n' "$last" "$i" "$name"
    i=$((i + 1))
  done | sort -n)
SLOTS=$BUDGET
TURN=$((SLOTS / ${#ORDER[@]}))
[ "$TURN" -ge "$MIN_TURN" ] || TURN="$MIN_TURN"
TURNS=$((SLOTS / TURN))
[ "$TURNS" -le "${#ORDER[@]}" ] || TURNS="${#ORDER[@]}"
echo "fuzz: budget $BUDGET s on $JOBS cores: $TURNS of ${#ORDER[@]} targets, $TURN s each"
running=0
for name in "${ORDER[@]:0:$TURNS}"; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_target "$name" "$TURN" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
