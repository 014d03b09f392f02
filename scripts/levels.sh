#!/usr/bin/env bash
# The level report: every level of a table played alone by the bot (several seeds) and once without
# input, with kills by cause, the mechanics that acted and the bodies lost off the world; fails on a
# level that does not load, is not cleared, clears itself or stalls. Usage and details:
#   scripts/levels.sh --help        (scripts/level_report.py)
# Examples: scripts/levels.sh --tables TableA --seeds 1 --first 12
#           scripts/levels.sh --tables Dev --levels "GimmickFan GimmickBlackHole"
set -uo pipefail
exec python3 "$(cd "$(dirname "$0")" && pwd)/level_report.py" "$@"
