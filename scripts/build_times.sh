#!/usr/bin/env bash
# Where a build folder's time went, from its .ninja_log: the summed seconds of
# compiling, linking and the other steps of the latest build of each output,
# and the slowest steps.
#   scripts/build_times.sh BUILD_DIR [how many slowest, default 10]
set -euo pipefail
DIR="${1:?usage: scripts/build_times.sh BUILD_DIR [count]}"
COUNT="${2:-10}"
LOG="$DIR/.ninja_log"
[ -f "$LOG" ] || { echo "build_times: no $LOG" >&2; exit 1; }

# Each output's last entry; one command with several outputs counts once
# (same start, end and command hash).
awk -F '\t' -v count="$COUNT" -v dir="$DIR" '
  /^#/ { next }
  { start[$4] = $1; end[$4] = $2; hash[$4] = $5 }
  END {
    n = 0
    for (out in start) {
      key = start[out] " " end[out] " " hash[out]
      if (key in seen) continue
      seen[key] = 1
      ms = end[out] - start[out]
      if (out ~ /\.(o|obj|gch|pch)$/) kind = "compile"
      else if (out ~ /\.(a|so)$/ || out ~ /(^|\/)[^.\/]+$/) kind = "link"
      else kind = "other"
      total[kind] += ms; steps[kind]++
      line[n++] = sprintf("%9.1f s  %s", ms / 1000, out)
    }
    printf "build_times: %s\n", dir
    split("compile link other", kinds, " ")
    for (i = 1; i <= 3; i++)
      printf "build_times: %-7s %5d steps %9.1f s\n", kinds[i], steps[kinds[i]], total[kinds[i]] / 1000
    for (i = 0; i < n; i++) print line[i] | "sort -rn | head -n " count
  }' "$LOG"
