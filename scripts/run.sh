#!/usr/bin/env bash
# Installs what is needed, builds, and runs the kiosk.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${BUILD_DIR:-$here/build}"
if [ ! -x "$build/src/marlokiosk" ]; then
  echo "marlokiosk is not assembled yet: the libraries and tests are built, the program comes later."
  exit 0
fi
exec "$build/src/marlokiosk" "$@"
