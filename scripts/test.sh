#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test, then
# builds the fuzz targets and runs each for a short while (scripts/fuzz.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${BUILD_DIR:-$here/build}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
"$here/scripts/fuzz.sh"
