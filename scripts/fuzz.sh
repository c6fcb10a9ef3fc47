#!/usr/bin/env bash
# Builds every fuzz target with clang into ${FUZZ_BUILD_DIR:-${BUILD_DIR:-build}-fuzz}
# and runs each on its corpus for FUZZ_SECONDS (default 10) seconds, as many
# at once as there are cores. A fault found fails the run; its input is kept
# as <build>/fuzz/<reader>-crash-* (or -timeout-*, -leak-*, -oom-*).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
main_build="${BUILD_DIR:-$here/build}"
build="${FUZZ_BUILD_DIR:-${main_build%/}-fuzz}"
seconds="${FUZZ_SECONDS:-10}"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DMARLO_FUZZ=ON -DMARLO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_all

# New inputs go to a folder of the build, never into the committed corpus.
fuzz_one() {
  local reader=$1 build=$2 seconds=$3 corpus=$4
  local out="$build/fuzz/runs/$reader"
  rm -rf "$out" && mkdir -p "$out/new"
  if "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz/$reader-" "$out/new" "$corpus/$reader" >"$out/log" 2>&1; then
    echo "fuzz_$reader: $(grep -o 'cov: [0-9]* ft: [0-9]*' "$out/log" | tail -n 1), $(grep -o 'Done [0-9]* runs' "$out/log")"
  else
    echo "fuzz_$reader FAILED:"
    tail -n 40 "$out/log"
    return 1
  fi
}
export -f fuzz_one

readers=$(cd "$here/fuzz/corpus" && ls)
status=0
xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$@"' _ {} "$build" "$seconds" "$here/fuzz/corpus" <<<"$readers" || status=1
exit $status
