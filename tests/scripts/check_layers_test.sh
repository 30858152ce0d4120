#!/usr/bin/env bash
# scripts/check_layers.sh on a copy of the source folders with a wrong include
# planted in a real file, and on small trees of its own, one rule each.
#   check_layers_test.sh PATH/TO/check_layers.sh SOURCE_ROOT
set -uo pipefail
CHECK="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
SOURCE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILED=0

fail() {
  echo "FAIL: $*"
  FAILED=1
}

# expect NAME ROOT STATUS [LINE...]: the check on ROOT exits with STATUS and
# prints each LINE (a fixed string).
expect() {
  local name="$1" root="$2" status="$3" out rc
  shift 3
  out="$(bash "$CHECK" "$root" 2>&1)"
  rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: exit $rc, not $status; output:"$'\n'"$out"
  for line in "$@"; do
    grep -qF -- "$line" <<<"$out" || fail "$name: no line '$line' in:"$'\n'"$out"
  done
}

# A file of the tree: put ROOT PATH LINES...
put() {
  local root="$1" path="$2"
  shift 2
  mkdir -p "$(dirname "$root/$path")"
  printf '%s\n' "$@" >"$root/$path"
}

# The real folders pass; one wrong include planted in a copy fails, named by
# its file and line.
REAL="$WORK/real"
mkdir -p "$REAL"
for folder in vantor ps2 game port; do cp -r "$SOURCE/$folder" "$REAL/"; done
expect "the source folders" "$REAL" 0
lines=$(wc -l <"$REAL/vantor/vantor_rand.cpp")
echo '#include "game/file/filetable.h"' >>"$REAL/vantor/vantor_rand.cpp"
expect "a planted include" "$REAL" 1 \
  "vantor/vantor_rand.cpp:$((lines + 1)): vantor/ may not include game/file/filetable.h"

# Every pair of layers, in order and against it.
ORDER="$WORK/order"
put "$ORDER" vantor/host.h '#pragma once'
put "$ORDER" ps2/console.h '#pragma once' '#include "vantor/host.h"'
put "$ORDER" game/unit.h '#pragma once' '#include "ps2/console.h"' '#include "vantor/host.h"'
put "$ORDER" port/glue.cpp '#include "game/unit.h"' '#include "ps2/console.h"' '#include <vantor/host.h>'
expect "includes in order" "$ORDER" 0
put "$ORDER" vantor/host.cpp '#include "vantor/host.h"' '#include "ps2/console.h"' '  #  include <game/unit.h>'
put "$ORDER" ps2/console.cpp '// A comment line.' '#include "game/unit.h"'
put "$ORDER" game/unit.cpp '#include "game/unit.h"' '#include "port/glue.h"'
expect "includes against the order" "$ORDER" 1 \
  "vantor/host.cpp:2: vantor/ may not include ps2/console.h" \
  "vantor/host.cpp:3: vantor/ may not include game/unit.h" \
  "ps2/console.cpp:2: ps2/ may not include game/unit.h" \
  "game/unit.cpp:2: game/ may not include port/glue.h"
[ "$(bash "$CHECK" "$ORDER" 2>/dev/null | grep -c 'may not')" -eq 4 ] || fail "includes against the order: not 4 lines"

# Stand-ins: no file named like one and no call of a stand-in log in any of
# the four folders; tests and tools may keep their own call logs, and the
# words "stand-in" in comments and other names are no stand-in.
STANDIN="$WORK/standin"
put "$STANDIN" game/2d/hud.cpp '// The plate stands in for the icon; a stand-in white texture.' 'int Standing() { return 0; }'
put "$STANDIN" tests/support/call_log.h 'inline void StandinLog(const char*) {}'
put "$STANDIN" tools/probe_standin.cpp 'int main() { return 0; }'
expect "no stand-in" "$STANDIN" 0
put "$STANDIN" game/player/plyr_hud_standin.h '#pragma once'
put "$STANDIN" port/GameStandinInput.cpp '// nothing'
put "$STANDIN" ps2/pad.cpp '#include "ps2/pad.h"' 'int Pad() { return StandinQuery("Pad", 0); }'
put "$STANDIN" vantor/host.cpp 'void Host() {' '  StandinLogClear();' '}'
expect "stand-ins in the program" "$STANDIN" 1 \
  "game/player/plyr_hud_standin.h: a stand-in file in the program" \
  "port/GameStandinInput.cpp: a stand-in file in the program" \
  "ps2/pad.cpp:2: a call of a stand-in log in the program" \
  "vantor/host.cpp:2: a call of a stand-in log in the program"
[ "$(bash "$CHECK" "$STANDIN" 2>/dev/null | grep -c 'stand-in')" -eq 4 ] || fail "stand-ins in the program: not 4 lines"
# Found beside an include against the layer order, both reported.
put "$STANDIN" ps2/pad.cpp '#include "game/unit.h"'
rm "$STANDIN/vantor/host.cpp" "$STANDIN/port/GameStandinInput.cpp"
expect "a stand-in and a wrong include" "$STANDIN" 1 \
  "ps2/pad.cpp:1: ps2/ may not include game/unit.h" \
  "game/player/plyr_hud_standin.h: a stand-in file in the program"

# The document UI library under vantor/rml/ is not a layer's source; system
# headers and includes without a folder are not checked.
OTHER="$WORK/other"
put "$OTHER" vantor/rml/src/core.cpp '#include "game/unit.h"'
put "$OTHER" vantor/build.cpp '#include "build_info.h"' '#include <vector>' '#include "game.h"'
expect "other includes" "$OTHER" 0

exit "$FAILED"
