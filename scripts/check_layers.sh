#!/usr/bin/env bash
# Checks that the source folders include only what their layer may:
#   vantor/ (host) < ps2/ (console) < game/ (game) < port/ (port glue)
# A file may include its own layer and those before it, never one after,
# and a stand-in (a file named *_standin*) only from inside its own layer's
# folder. Each offending line is printed as file:line: reason, and the check
# fails. Run by scripts/test.sh (the test scripts.layers).
#   scripts/check_layers.sh [ROOT]     (ROOT: the checkout, by default)
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

LAYERS=(vantor ps2 game port)
present=()
for layer in "${LAYERS[@]}"; do [ -d "$layer" ] && present+=("$layer"); done
status=0
includes="$(grep -rHnE --include='*.h' --include='*.hpp' --include='*.inl' --include='*.c' --include='*.cc' \
  --include='*.cpp' -e '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' -- "${present[@]}")" || status=$?
if [ "$status" -gt 1 ]; then
  echo "check_layers: cannot read the sources under $ROOT" >&2
  exit 2
fi
printf '%s\n' "$includes" | LC_ALL=C sort -t: -k1,1 -k2,2n |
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
      base = path; sub(/.*\//, "", base)
      if (base ~ /_standin/ && to != from) {
        printf "%s:%s: %s/ may not include the stand-in %s (only from inside %s/)\n", file, line, from, path, to
        bad = 1
      }
    }
    END { exit bad }
  ' || { echo "check_layers: includes against the layer order (above)" >&2; exit 1; }
echo "check_layers: every include keeps to the layer order"
