#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh              the normal build (build/, shared with run.sh)
#   scripts/test.sh --sanitize   AddressSanitizer and UBSan (build-sanitize/),
#                                without the benchmarks
#   scripts/test.sh --tsan       ThreadSanitizer (build-tsan/): only the test
#                                programs that start threads (label "threads",
#                                listed in tests/CMakeLists.txt)
# Further arguments go to ctest (for example -R game_map_tests: each test is
# a whole program or a shard of one; GTEST_FILTER=Suite.* picks cases within).
# Every run's report of its cases is kept as XML in test-reports/ of the
# build folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

BUILD="$DEFAULT_BUILD"
CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  BUILD="$ROOT/build-sanitize"
  # Benchmarks measure the optimised build; under the sanitizers they would
  # only repeat what the tests run.
  CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF)
  # A quarantine of 64 MB (256 by default) still holds freed memory for many
  # frames, and starting a GPU device then takes a third less time.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=64}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
elif [ "${1:-}" = "--tsan" ]; then
  shift
  BUILD="$ROOT/build-tsan"
  CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=Debug -DVANTOR_TSAN=ON -DVANTOR_BENCH=OFF -- vantor_thread_tests)
  set -- -L threads "$@"
  # Any report fails its test. Thread leaks are not reported: a thread that
  # SDL detaches (SDL_DetachThread) is still reported as leaked, since the
  # detach happens inside SDL, which is not instrumented.
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:report_thread_leaks=0}"
fi
BUILD_START=$SECONDS
build_project "$BUILD" "${CMAKE_ARGS[@]}"
echo "test: built in $((SECONDS - BUILD_START)) s"

# Headless: dummy audio, Mesa's software Vulkan, a private Xvfb display.
export SDL_AUDIODRIVER=dummy
LVP_ICD="$(ls /usr/share/vulkan/icd.d/lvp_icd.*.json 2>/dev/null | head -n1 || true)"
if [ -n "$LVP_ICD" ]; then export VK_ICD_FILENAMES="$LVP_ICD"; fi

XVFB_PID=""
DISPLAY_FILE="$(mktemp)"
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -f "$DISPLAY_FILE"
}
trap cleanup EXIT
# The server picks a free display itself and writes its number: two runs
# starting together never share one (the first to end would take the
# other's display with it).
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$DISPLAY_FILE" >/dev/null 2>&1 &
XVFB_PID=$!
# On two loaded cores the server has taken over ten seconds to start, and
# every test that needs a display then failed: it is given a minute (the wait
# ends as soon as it writes its number or exits).
for _ in $(seq 1 1200); do
  [ -s "$DISPLAY_FILE" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || break
  sleep 0.05
done
if [ -s "$DISPLAY_FILE" ]; then
  export DISPLAY=":$(head -n1 "$DISPLAY_FILE")"
else
  echo "test: Xvfb did not start; the tests that need a display will fail" >&2
fi
unset WAYLAND_DISPLAY

# Device tests must not skip here, where a display and a GPU device exist.
export VANTOR_TEST_REQUIRE_DEVICE=1

# Tests write their user folders here, never into the real one.
export VANTOR_USER_DIR="$BUILD/test-user/"
mkdir -p "$VANTOR_USER_DIR"

# Each test program writes its report of every case here (tests/CMakeLists.txt).
rm -rf "$BUILD/test-reports"

cd "$BUILD"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 "$@"
