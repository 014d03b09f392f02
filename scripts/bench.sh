#!/usr/bin/env bash
# Builds Release in its own build folder, runs every benchmark and prints one table: figure, median of
# the repeats, goal, verdict. BENCH_REPEATS (default 5) repeats each timed benchmark;
# BENCH_FILTER picks benchmarks by regular expression; BENCH_LONG=1 adds the 200-level memory run;
# BENCH_WEB=0 leaves out the browser build's figures; BENCH_WEB=only gives those alone (bytes, first
# frame, offline, iframe, wasm against native per frame), without the native benchmarks.
# Raw results stay in <build>/bench-results/*.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FISTFUL_BENCH_BUILD_DIR:-$root/build-bench}
repeats=${BENCH_REPEATS:-5}
FISTFUL_BUILD_DIR=$build FISTFUL_BUILD_TYPE=Release "$root/scripts/build.sh" -DFISTFUL_BENCH=ON >/dev/null
results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
web=${BENCH_WEB:-1}
if [ "$web" != only ]; then
  for exe in "$build"/bench/*/bench_*; do
    [ -x "$exe" ] || continue
    name=$(basename "$exe")
    echo "running $name" >&2
    args=(--benchmark_format=json --benchmark_out="$results/$name.json" --benchmark_out_format=json
          --benchmark_repetitions="$repeats" --benchmark_report_aggregates_only=true)
    [ -n "${BENCH_FILTER:-}" ] && args+=(--benchmark_filter="$BENCH_FILTER")
    "$exe" "${args[@]}" >/dev/null 2>"$results/$name.log" || echo "$name failed (see $results/$name.log)" >&2
  done
  # The physics ratio again in instructions retired, which machine noise does not move (about a minute).
  python3 "$root/scripts/bench_instructions.py" "$build/bench/physics/bench_physics" >"$results/instructions.json"
  # Whole-process figures from the executable itself.
  python3 "$root/scripts/bench_process.py" "$build/app/fistful" "$repeats" "${BENCH_LONG:-0}" >"$results/process.json"
fi
# The browser build: bytes and first frame over an emulated phone link, and its CPU per frame beside the
# native build's (BENCH_WEB=0 leaves it out; it needs emscripten and chromium, which setup.sh --web installs).
if [ "$web" != 0 ] && command -v emcc >/dev/null && command -v chromium >/dev/null; then
  echo "running the browser build" >&2
  web_build=${FISTFUL_WEB_BUILD_DIR:-$root/build-web}
  FISTFUL_WEB_BUILD_DIR=$web_build "$root/scripts/web.sh" --build >"$results/web-build.log" 2>&1 &&
    python3 "$root/scripts/bench_web.py" "$build/app/fistful" "$web_build/app" >"$results/web.json" ||
    echo "the browser build's figures failed (see $results/web-build.log)" >&2
fi
if [ "$web" = only ]; then
  python3 "$root/scripts/bench_table.py" "$results" --web-only
else
  python3 "$root/scripts/bench_table.py" "$results"
fi
