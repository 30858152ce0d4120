#!/usr/bin/env bash
# Builds the program (only the program: the tests share its build folder but
# are built by scripts/test.sh) and starts it. Without a display it runs
# under Xvfb.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

BUILD="$DEFAULT_BUILD"
build_project "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- vantor

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting Vantor under xvfb-run"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD/vantor"
fi
exec "$BUILD/vantor"
