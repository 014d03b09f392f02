#!/usr/bin/env bash
# Builds the libraries, tools and app with clang-16 at -O0 with every warning an error, into
# build-clang/ (or $FISTFUL_CLANG_BUILD_DIR): the project must build warning-free with clang as well
# as g++. ccache makes later runs on the same machine take seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FISTFUL_CLANG_BUILD_DIR:-$root/build-clang}
cxx=${FISTFUL_CLANG_CXX:-clang++-16}
cc=${FISTFUL_CLANG_CC:-clang-16}
if ! command -v "$cxx" >/dev/null; then
  echo "clang_check: $cxx is missing; run scripts/setup.sh" >&2
  exit 1
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=ClangCheck \
    -DCMAKE_CXX_FLAGS_CLANGCHECK="-O0 -Werror" -DCMAKE_C_FLAGS_CLANGCHECK="-O0" \
    -DFISTFUL_TESTS=OFF -DFISTFUL_BENCH=OFF >/dev/null
else
  cmake -S "$root" -B "$build" >/dev/null
fi
if ! cmake --build "$build" -j "${FISTFUL_JOBS:-$(nproc)}" >"$build/clang_check.log" 2>&1; then
  grep -E "error|warning" "$build/clang_check.log" | head -40 >&2
  echo "clang_check: clang found warnings or errors (above; full log $build/clang_check.log). Fix them in" >&2
  echo "  the source: the g++ build does not see every one of clang's warnings." >&2
  exit 1
fi
echo "clang_check: the clang build has no warnings"
