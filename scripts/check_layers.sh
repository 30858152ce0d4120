#!/usr/bin/env bash
# Checks that the source folders include only what their layer may:
#   vantor/ (host) < ps2/ (console) < game/ (game) < port/ (port glue)
# A file may include its own layer and those before it, never one after.
# No stand-in may be part of the program: no file of the four folders is
# named like one (a name holding "standin"), and none calls a stand-in log
# (StandinLog..., StandinQuery...); a caller reaches the real unit, and a
# test's call log lives under tests/support/. Each offence is printed as
# file[:line]: reason, and the check fails. The libraries under vantor/rml/
# and vantor/implot/ are not the program's own sources. Run by
# scripts/test.sh (the test scripts.layers).
#   scripts/check_layers.sh [ROOT]     (ROOT: the checkout, by default)
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

LAYERS=(vantor ps2 game port)
present=()
for layer in "${LAYERS[@]}"; do [ -d "$layer" ] && present+=("$layer"); done
bad=0

# found = the lines of the layers' source files that match the extended
# regular expression $1, as file:line:text sorted by file and line; the
# check stops when the sources cannot be read.
found=""
grep_sources() {
  local status=0
  found="$(grep -rHnE --include='*.h' --include='*.hpp' --include='*.inl' --include='*.c' --include='*.cc' \
    --include='*.cpp' -e "$1" -- "${present[@]}")" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "check_layers: cannot read the sources under $ROOT" >&2
    exit 2
  fi
  found="$(printf '%s\n' "$found" | LC_ALL=C sort -t: -k1,1 -k2,2n)"
}

grep_sources '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]'
printf '%s\n' "$found" |
  awk -v layers="${LAYERS[*]}" '
    BEGIN {
      n = split(layers, names, " ")
      for (i = 1; i <= n; ++i) rank[names[i]] = i
      bad = 0
    }
    NF {
      # file:line:text; the document UI library under vantor/rml/ is a
      # library of its own.
      file = $0; sub(/:.*/, "", file)
      if (file ~ /^vantor\/rml\//) next
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      if (!match(text, /["<][^">]+[">]/)) next
      path = substr(text, RSTART + 1, RLENGTH - 2)
      from = file; sub(/\/.*/, "", from)
      to = path; sub(/\/.*/, "", to)
      if (!(to in rank) || to == path) next
      if (rank[to] > rank[from]) {
        printf "%s:%s: %s/ may not include %s (layer order vantor < ps2 < game < port)\n", file, line, from, path
        bad = 1
      }
    }
    END { exit bad }
  ' || { echo "check_layers: includes against the layer order (above)" >&2; bad=1; }

# Stand-ins: by file name, then by the calls of a stand-in log.
standin_bad=0
while IFS= read -r file; do
  [ -n "$file" ] || continue
  echo "$file: a stand-in file in the program (the real unit must answer)"
  standin_bad=1
done < <([ "${#present[@]}" -eq 0 ] ||
  find "${present[@]}" \( -path vantor/rml -o -path vantor/implot \) -prune -o -type f -iname '*standin*' -print |
  LC_ALL=C sort)
grep_sources '\bStandin(Log|Query)[A-Za-z]*\b'
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  file="${hit%%:*}"
  case "$file" in vantor/rml/* | vantor/implot/*) continue ;; esac
  rest="${hit#*:}"
  echo "$file:${rest%%:*}: a call of a stand-in log in the program"
  standin_bad=1
done <<<"$found"
if [ "$standin_bad" -ne 0 ]; then
  echo "check_layers: stand-ins in the program (above)" >&2
  bad=1
fi
[ "$bad" -eq 0 ] || exit 1
echo "check_layers: every include keeps to the layer order; no stand-in is in the program"
