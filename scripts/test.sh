#!/usr/bin/env bash
# Sets up, builds and runs every test. FISTFUL_SANITIZE=1 builds and tests the ASan+UBSan build instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
if [ "${FISTFUL_SANITIZE:-0}" = 1 ]; then
  export FISTFUL_BUILD_DIR=${FISTFUL_BUILD_DIR:-$root/build-sanitize}
  "$root/scripts/build.sh" -DFISTFUL_SANITIZE=ON
else
  "$root/scripts/build.sh"
fi
build=${FISTFUL_BUILD_DIR:-$root/build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
