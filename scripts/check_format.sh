#!/usr/bin/env bash
# Fails when a tracked C++ file does not match .clang-format (clang-format-16; its output is not
# stable across major versions). Fix with: clang-format-16 -i FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=${FISTFUL_CLANG_FORMAT:-clang-format-16}
if ! command -v "$format" >/dev/null; then
  echo "check_format: $format is missing; run scripts/setup.sh" >&2
  exit 1
fi
cd "$root"
bad=$(git ls-files -z '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' | xargs -0 -P 4 -n 40 "$format" --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "$bad" | sed 's/^/  /' >&2
  echo "check_format: $(echo "$bad" | wc -l) file(s) above do not match .clang-format; run:" >&2
  echo "  $format -i $(echo "$bad" | tr '\n' ' ')" >&2
  exit 1
fi
echo "check_format: every tracked C++ file matches .clang-format"
