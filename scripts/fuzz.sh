#!/usr/bin/env bash
# Builds the document layer's fuzz target with clang's libFuzzer and runs it
# briefly on random input: no document may crash it, hang it or make it read
# out of bounds.
#   scripts/fuzz.sh [seconds]     (default 30)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_TO_RUN="${1:-30}"

bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build-fuzz"
mkdir -p "$BUILD/corpus"
cmake -S "$ROOT/vantor/rml/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)"
cd "$BUILD"
./vantor_rml_fuzz -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 -print_final_stats=1 corpus

# The model-file readers (SGD relocation, TRI2 runs), linked against the
# project's core library.
MODELS="$ROOT/build-fuzz-models"
cmake -S "$ROOT" -B "$MODELS" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF \
  >"$MODELS.configure.log" 2>&1 || { cat "$MODELS.configure.log" >&2; exit 1; }
cmake --build "$MODELS" -j "$(nproc 2>/dev/null || echo 2)" --target sgd_fuzz tri2_fuzz
for target in sgd_fuzz:65536 tri2_fuzz:16384; do
  name="${target%%:*}"
  mkdir -p "$MODELS/corpus/$name"
  cp -n "$ROOT/fuzz/corpus/$name"/* "$MODELS/corpus/$name"/ 2>/dev/null || true
  "$MODELS/$name" -max_total_time="$SECONDS_TO_RUN" -max_len="${target##*:}" -timeout=10 -print_final_stats=1 \
    "$MODELS/corpus/$name"
done
echo "fuzz: no failure in ${SECONDS_TO_RUN} s"
