#!/usr/bin/env bash
# A population of bot players for scripts/report.py: scripts/population.sh N [--out DIR] [--jobs J]
# (FISTFUL_JOBS at a time, default one per core). Builds the game first when it is not built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -x "${FISTFUL_BUILD_DIR:-$root/build}/app/fistful" ] || "$root/scripts/build.sh"
exec /usr/bin/python3 "$root/scripts/population.py" --binary "${FISTFUL_BUILD_DIR:-$root/build}/app/fistful" "$@"
