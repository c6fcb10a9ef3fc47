#!/usr/bin/env bash
# Lays out the program data under a program root: copies data/ to ROOT/data,
# installs the Liberation faces under the font names the program loads and
# the configuration template as ROOT/conf/stitch.conf.bak.
# Usage: install-data.sh ROOT   (ROOT is /root/marlo on the machine)
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 ROOT" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
root="$1"
liberation=/usr/share/fonts/truetype/liberation

mkdir -p "$root/data/fonts" "$root/conf"
cp -R "$here/data/." "$root/data/"
cp "$here/data/conf/stitch.conf.bak" "$root/conf/stitch.conf.bak"

# program name -> metric-compatible face
fonts=(
  arial.ttf:LiberationSans-Regular.ttf
  arialbd.ttf:LiberationSans-Bold.ttf
)
for pair in "${fonts[@]}"; do
  src="$liberation/${pair#*:}"
  if [ ! -f "$src" ]; then
    echo "install-data: missing $src (install fonts-liberation)" >&2
    exit 1
  fi
  cp "$src" "$root/data/fonts/${pair%%:*}"
done
