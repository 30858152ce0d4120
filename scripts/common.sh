# Shared by run.sh and test.sh: dependencies, configure and build.
#   build_project BUILD_DIR [extra cmake arguments...]

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

build_project() {
  local dir="$1"
  shift
  bash "$ROOT/scripts/deps.sh"
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2
    echo "configure failed" >&2
    return 1
  }
  cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)"
}
