#!/usr/bin/env bash
# scripts/deps.sh against stand-in apt and dpkg tools, with no network: each
# suite's list is judged on its own, a refresh that failed part-way is made
# up on the next run, and every failure ends on a line saying what failed.
#   deps_test.sh PATH/TO/deps.sh
set -uo pipefail
DEPS_SH="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILED=0

# Stand-in tools. apt-get update writes each suite's list from $WORK/fixtures
# unless the suite is in FAIL_SUITES; every call is appended to $WORK/calls.
mkdir -p "$WORK/bin" "$WORK/fixtures"
cat >"$WORK/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
for p in "$@"; do [ "${p:0:1}" = - ] || printf '%s\tinstall ok installed\n' "$p"; done
SH
cat >"$WORK/bin/apt-get" <<'SH'
#!/usr/bin/env bash
sources="" lists="" cmd=""
while [ "$#" -gt 0 ]; do
  case "$1" in
    -o) case "$2" in Dir::Etc::SourceList=*) sources="${2#*=}" ;; Dir::State::Lists=*) lists="${2#*=}" ;; esac; shift ;;
    -*) ;;
    *) [ -n "$cmd" ] || { cmd="$1"; shift; continue; } ;;
  esac
  [ "$cmd" = source ] && [ "${1:0:1}" != - ] && arg="$1"
  shift
done
echo "$cmd ${arg:-}" >>"$WORK/calls"
if [ "$cmd" = update ]; then
  status=0
  while read -r _ _ uri suite _; do
    if [[ " ${FAIL_SUITES:-} " == *" $suite "* ]]; then
      printf 'Err:1 %s %s Release\n  404  Not Found\n' "$uri" "$suite"
      echo "E: The repository '$uri $suite Release' does not have a Release file." >&2
      status=100
    else
      cp "$WORK/fixtures/$suite" "$lists/stand-in_dists_${suite}_main_source_Sources"
    fi
  done <"$sources"
  exit "$status"
fi
if [ "$cmd" = source ]; then touch "${arg%%=*}_${arg#*=}.dsc"; fi
SH
cat >"$WORK/bin/dpkg-source" <<'SH'
#!/bin/sh
mkdir -p tree && touch tree/unpacked
SH
chmod +x "$WORK/bin/"*
export WORK PATH="$WORK/bin:$PATH" VANTOR_DEBIAN_MIRROR="http://mirror.invalid/debian"

write_fixture() {  # write_fixture SUITE "PKG VERSION"...
  local suite="$1" entry
  shift
  : >"$WORK/fixtures/$suite"
  for entry in "$@"; do printf 'Package: %s\nVersion: %s\n\n' "${entry% *}" "${entry#* }" >>"$WORK/fixtures/$suite"; done
}
# Forky's newer SDL3 3.2 must not be taken: SDL3 comes from trixie alone.
write_fixture trixie "libsdl3 3.2.8+ds-1" "libsdl3 3.2.10+ds-1" "imgui 1.91.9+ds-1"
write_fixture forky "libsdl3 3.2.99+ds-1" "libsdl3 3.4.18+ds-1" "imgui 1.92.2b+ds-1"

DEPS="$WORK/deps"
present_sdl3() { mkdir -p "$DEPS/sdl3" && echo "$1" >"$DEPS/sdl3/VERSION" && touch "$DEPS/sdl3/.built-$1"; }

# run NAME [VAR=value...]: runs deps.sh; sets RC, OUT (all it printed) and LAST.
run() {
  local name="$1"
  shift
  CASE="$name"
  : >"$WORK/calls"
  OUT="$(env VANTOR_DEPS_DIR="$DEPS" "$@" bash "$DEPS_SH" 2>&1)"
  RC=$?
  LAST="$(printf '%s\n' "$OUT" | tail -n1)"
}
check() {  # check DESCRIPTION TEST...
  local what="$1"
  shift
  if ! "$@"; then
    echo "FAIL [$CASE] $what"
    printf '  | %s\n' "$OUT"
    FAILED=1
  fi
}
updated() { grep -q '^update' "$WORK/calls"; }
last_has() { [[ "$LAST" == *"$1"* ]]; }

# A first refresh fails for one suite: the run says so on its last line, and
# only the other suite counts as fresh.
present_sdl3 3.2.10+ds-1
run "forky unreachable" FAIL_SUITES=forky
check "fails" [ "$RC" -ne 0 ]
check "last line names the suite and what to do" last_has "Debian forky's source list"
check "last line says to run again" last_has "run scripts/deps.sh again"
check "trixie is fresh" [ -f "$DEPS/apt/fresh-trixie" ]
check "forky is not" [ ! -f "$DEPS/apt/fresh-forky" ]

# With the network back the next run refreshes the stale suite and succeeds.
run "network back"
check "succeeds" [ "$RC" -eq 0 ]
check "refreshes forky's list although trixie's is fresh" updated
check "fetches imgui 1.92 from forky" grep -q '^source imgui=1.92.2b+ds-1' "$WORK/calls"
check "imgui unpacked" [ "$(cat "$DEPS/imgui/VERSION" 2>/dev/null)" = 1.92.2b+ds-1 ]
check "SDL3 is trixie's 3.2" [ "$(cat "$DEPS/sdl3/VERSION")" = 3.2.10+ds-1 ]
check "env.sh written" grep -q 'VANTOR_IMGUI_VERSION="1.92.2b+ds-1"' "$DEPS/env.sh"

run "all fresh"
check "succeeds" [ "$RC" -eq 0 ]
check "reads no list" eval '! updated'

# A day-old list, or one read from another mirror, is refreshed.
touch -d '2 days ago' "$DEPS/apt/fresh-trixie"
run "a day old"
check "refreshes" updated
run "other mirror" VANTOR_DEBIAN_MIRROR="http://other.invalid/debian"
check "refreshes" updated

# Offline with everything built: warns and keeps what is there.
rm -f "$DEPS/apt/fresh-"*
run "offline, all present" FAIL_SUITES="trixie forky"
check "succeeds" [ "$RC" -eq 0 ]
check "says it keeps SDL3" grep -q "keeping libsdl3 3.2.10+ds-1" <<<"$OUT"

# The suite no longer has the series asked for, and nothing is cached.
rm -rf "$DEPS/imgui"
write_fixture forky "imgui 1.93.0+ds-1"
rm -f "$DEPS/apt/fresh-"*
run "series gone"
check "fails" [ "$RC" -ne 0 ]
check "last line says which" last_has "no imgui 1.92.x source"

# A step failing without a message of its own is still named.
write_fixture forky "imgui 1.92.2b+ds-1"
rm -f "$DEPS/apt/fresh-"* "$DEPS/env.sh" && mkdir -p "$DEPS/env.sh"
run "unexpected failure"
check "fails" [ "$RC" -ne 0 ]
check "last line names the step" last_has "failed while writing $DEPS/env.sh"

exit "$FAILED"
