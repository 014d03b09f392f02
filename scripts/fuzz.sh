#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) into build-fuzz/ (or $FISTFUL_FUZZ_BUILD_DIR) and runs
# each for SECONDS (default 60) over its seed corpus in tests/fuzz/corpus/<name>. New inputs go to a
# scratch corpus, so the repository's seeds stay as they are; a crash leaves its input in the scratch
# folder and fails the script. FISTFUL_FUZZ_SEED fixes libFuzzer's seed, so a short run that fails can be
# run again the same way; FISTFUL_JOBS caps the build's jobs (default: one per core).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${FISTFUL_FUZZ_BUILD_DIR:-$root/build-fuzz}
cc=${FISTFUL_FUZZ_CC:-clang-16}
cxx=${FISTFUL_FUZZ_CXX:-clang++-16}
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx is missing; run scripts/setup.sh" >&2
  exit 1
fi

# Readable stacks in crash reports.
for symbolizer in llvm-symbolizer-16 llvm-symbolizer; do
  if command -v "$symbolizer" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v "$symbolizer")}
    break
  fi
done

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  # -O1 with line tables: what libFuzzer runs well, at half the compile time of a full debug build.
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" \
    -DFISTFUL_FUZZ=ON -DFISTFUL_TESTS=OFF -DFISTFUL_BENCH=OFF >/dev/null
else
  cmake -S "$root" -B "$build" >/dev/null
fi
cmake --build "$build" --target fuzz_all -j "${FISTFUL_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
if [ -n "${FISTFUL_FUZZ_SCRATCH:-}" ]; then
  scratch=$FISTFUL_FUZZ_SCRATCH
else
  scratch=$(mktemp -d)
  keep=0
  trap '[ "$keep" = 1 ] || rm -rf "$scratch"' EXIT
fi
seed=()
[ -n "${FISTFUL_FUZZ_SEED:-}" ] && seed=(-seed="$FISTFUL_FUZZ_SEED")
failed=()
printf '%-18s %10s %8s %s\n' target runs corpus result
for name in "${targets[@]}"; do
  binary="$build/tests/fuzz/fuzz_$name"
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/crashes"
  log="$scratch/$name/log.txt"
  status=ok
  if ! (cd "$scratch/$name" && "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -print_final_stats=1 "${seed[@]}" -artifact_prefix="$scratch/$name/crashes/" \
        "$scratch/$name/corpus" "$root/tests/fuzz/corpus/$name") >"$log" 2>&1; then
    status="FAILED (input in $scratch/$name/crashes, log $log)"
    failed+=("$name")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(find "$scratch/$name/corpus" -type f | wc -l)
  printf '%-18s %10s %8s %s\n' "$name" "${runs:-?}" "$corpus" "$status"
done
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -ne 0 ]; then
  keep=1
  echo "fuzz: ${failed[*]} found a fault" >&2
  for name in "${failed[@]}"; do grep -m5 -E "ERROR|runtime error|invariant|SUMMARY" "$scratch/$name/log.txt" >&2 || true; done
  exit 1
fi
