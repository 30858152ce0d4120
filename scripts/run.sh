#!/usr/bin/env bash
# Builds the program (only the program: the tests share its build folder but
# are built by scripts/test.sh) and starts it. Without a display it runs
# under Xvfb.
#   scripts/run.sh               the game data you point it at (or asks)
#   scripts/run.sh --synthetic   a synthetic game disc generated into the
#                                build folder, for watching without game data
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

BUILD="$DEFAULT_BUILD"
TARGETS=(vantor)
SYNTHETIC=0
case "${1:-}" in
  "") ;;
  --synthetic) SYNTHETIC=1; TARGETS+=(synthdisc) ;;
  *) echo "usage: scripts/run.sh [--synthetic]" >&2; exit 2 ;;
esac
build_project "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- "${TARGETS[@]}"

if [ "$SYNTHETIC" = 1 ]; then
  "$BUILD/synthdisc" "$BUILD/synthetic-disc"
  export VANTOR_DATA_DIR="$BUILD/synthetic-disc"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting Vantor under xvfb-run"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD/vantor"
fi
exec "$BUILD/vantor"
