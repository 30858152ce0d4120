# Shared by run.sh and test.sh: dependencies, configure and build.
#   build_project BUILD_DIR [cmake arguments...] [-- targets...]
# Without targets everything is built.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The program, the tests and the benchmarks share this build folder; only the
# sanitized build has one of its own.
DEFAULT_BUILD="${VANTOR_BUILD_DIR:-$ROOT/build}"

build_project() {
  local dir="$1" args=() targets=()
  shift
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
  if [ "${1:-}" = -- ]; then shift; targets=("$@"); fi
  bash "$ROOT/scripts/deps.sh"
  mkdir -p "$(dirname "$dir")"
  cmake -S "$ROOT" -B "$dir" -G Ninja "${args[@]}" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2
    echo "configure failed (log: $dir.configure.log)" >&2
    return 1
  }
  local target_args=()
  if [ "${#targets[@]}" -gt 0 ]; then target_args=(--target "${targets[@]}"); fi
  cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" "${target_args[@]}"
}
