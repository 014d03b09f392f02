#!/usr/bin/env bash
# Configures and builds into build/ (or $FISTFUL_BUILD_DIR) with $FISTFUL_JOBS jobs (default: one per core).
# Extra arguments go to cmake at configure time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FISTFUL_BUILD_DIR:-$root/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Configure every time: folders are added when they appear, which a plain rebuild would not notice.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=${FISTFUL_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
else
  cmake -S "$root" -B "$build" "$@" >/dev/null
fi
cmake --build "$build" -j "${FISTFUL_JOBS:-$(nproc)}"
