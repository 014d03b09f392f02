#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when a display exists, else a short headless run
# that writes a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin=${FISTFUL_BUILD_DIR:-$root/build}/app/fistful
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
shot=${FISTFUL_SHOT:-$root/build/shot.png}
# A data folder of its own, so the picture shows a first start, not whatever the shared save reached.
data=$(mktemp -d "${TMPDIR:-/tmp}/fistful-run.XXXXXX")
trap 'rm -rf "$data"' EXIT
"$bin" --headless --autoplay --frames 600 --data-dir "$data" --screenshot "$shot" "$@"
echo "No display found: ran headless from a fresh start; the last frame is in $shot"
