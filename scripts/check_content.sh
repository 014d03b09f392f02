#!/usr/bin/env bash
# Fails when tools/content/generate.py no longer reproduces the committed assets (a hand edit of a
# generated file, or a content script changed without its output committed). The generator runs on a
# scratch copy of tools/content and assets/, so the checkout is never modified.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools"
cp -r "$root/tools/content" "$scratch/tools/"
cp -r "$root/assets" "$scratch/"
python3 "$scratch/tools/content/generate.py" >"$scratch/generate.log" 2>&1 || {
  cat "$scratch/generate.log" >&2
  echo "check_content: tools/content/generate.py failed (output above)" >&2
  exit 1
}
if ! diff -rq "$root/assets" "$scratch/assets" >"$scratch/diff.txt"; then
  sed "s|$scratch/||" "$scratch/diff.txt" >&2
  echo "check_content: the committed assets differ from what tools/content/generate.py writes." >&2
  echo "  Change the content scripts, not the generated files; then run python3 tools/content/generate.py" >&2
  echo "  and commit assets/ with the script change." >&2
  exit 1
fi
echo "check_content: assets/ matches tools/content/generate.py"
