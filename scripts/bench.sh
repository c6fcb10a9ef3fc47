#!/bin/bash
# Runs the benchmarks (those whose names match the pattern given, or all)
# and prints a table of their figures, the median of a few repetitions in
# milliseconds, beside their goals from bench/goals.txt.
#   scripts/bench.sh [pattern]      (REPETITIONS=n, default 3)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$top/build/bench/marlo_bench
[ -x "$bench" ] || { echo "build the benchmarks first: $bench is missing" >&2; exit 1; }
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
# The program logs every step; the log is kept apart from the figures.
log=$top/build/bench/bench.log
"$bench" --benchmark_filter="${1:-.}" --benchmark_repetitions="${REPETITIONS:-3}" \
  --benchmark_report_aggregates_only=true --benchmark_out="$figures" --benchmark_out_format=console >"$log" 2>&1 ||
  echo "the benchmarks stopped early (exit status $?); the end of $log tells why" >&2

awk -v goals="$top/bench/goals.txt" '
  function pattern(glob) { gsub(/[.+?()|\[\]{}^$]/, "\\\\&", glob); gsub(/\*/, "(.*)", glob); return "^" glob "$" }
  function ms(t, unit) { return unit == "ns" ? t / 1e6 : unit == "us" ? t / 1e3 : unit == "s" ? t * 1e3 : t }
  BEGIN {
    while ((getline line < goals) > 0) {
      if (line ~ /^[ \t]*(#|$)/) continue
      split(line, part, /[ \t]+/)
      goalname[++ngoals] = part[1]; goalpattern[ngoals] = pattern(part[1]); goal[ngoals] = part[2]
    }
  }
  $1 ~ /_median$/ {
    name = $1; sub(/_median$/, "", name)
    order[++n] = name; time[name] = ms($2, $3)
  }
  $2 == "ERROR" && $3 == "OCCURRED:" {
    if (!($1 in error)) order[++n] = $1
    message = $0; sub(/^.*OCCURRED: */, "", message); error[$1] = message
  }
  END {
    printf "%-55s %12s %12s\n", "benchmark", "median ms", "goal ms"
    for (i = 1; i <= n; ++i) {
      name = order[i]
      if (name in error) { printf "%-55s %12s %12s  %s\n", name, "-", "-", "error: " error[name]; continue }
      limit = ""
      for (g = 1; g <= ngoals; ++g) {
        if (!match(name, goalpattern[g])) continue
        limit = goal[g]
        if (limit ~ /^BM_/) {
          rest = substr(name, length(goalname[g]))  # what the closing "*" matched
          other = limit; sub(/\*$/, rest, other)
          limit = (other in time) ? time[other] : ""
        }
        break
      }
      verdict = limit == "" ? "" : (time[name] <= limit + 0 ? "met" : "MISSED")
      printf "%-55s %12.3f %12s  %s\n", name, time[name], limit == "" ? "-" : sprintf("%.3f", limit), verdict
    }
  }' "$figures"
