#!/usr/bin/env bash
# Start-stop loop: N short autoplay starts of the game, each with a fresh random seed, spread over a few
# data folders that keep their progress from start to start (so later starts begin at later levels),
# some of them at a random level of the table. Fails on any crash (a signal), a hang, a non-zero exit or
# a sanitizer report, and keeps the logs of each failed start.
#   scripts/starts.sh N [--build DIR] [--jobs J] [--frames F] [--folders K] [--size WxH] [--assets DIR]
#                       [--from DATA] [--keep]
# --build picks the build to run (default build/; build-sanitize/ or build-tsan/ for the sanitizer
# builds, which scripts/soak.sh --starts makes). Prints the command of each failed start, so it can be
# run again alone. --from DATA starts every data folder as a copy of DATA (a player's folder at some
# level), so the starts load that player's levels and progress rather than a first start's.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/starts.sh N [--build DIR] [--jobs J] [--frames F] [--folders K] [--size WxH] [--assets DIR] [--from DATA] [--keep]"
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] && [ "$1" -ge 1 ] || { echo "$usage" >&2; exit 2; }
total=$1; shift
build=$root/build; jobs=${FISTFUL_JOBS:-4}; frames=900; folders=5; size=; assets=; from=; keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --folders) folders=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --assets) assets=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
exe=$build/app/fistful
[ -x "$exe" ] || { echo "starts: no game at $exe (build it first)" >&2; exit 2; }
[ -z "$from" ] || [ -d "$from" ] || { echo "starts: --from $from is not a folder" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/fistful-starts.XXXXXX")
if [ -n "$from" ]; then
  for ((k = 0; k < folders; ++k)); do cp -r "$from" "$out/data-$k"; done
fi
mapfile -t levels < <(grep -v '^\s*$' "${assets:-$root/assets}/LevelTables/TableA.txt")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1:malloc_context_size=20}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:report_signal_unsafe=0:second_deadlock_stack=1:suppressions=$root/tests/tsan-suppressions.txt}
# A slow sanitizer build gets more time per start.
limit=$(( frames / 6 + 60 ))
case "$build" in *tsan*|*sanitize*) limit=$(( limit * 4 )) ;; esac

one() {  # index
  local i=$1 folder=$(( $1 % folders )) dir="$out/start-$1"
  local seed=$(( (RANDOM << 30) ^ (RANDOM << 15) ^ RANDOM ^ ($1 << 45) ))
  local args=(--headless --autoplay --frames "$frames" --seed "$seed" --data-dir "$out/data-$folder")
  [ -n "$size" ] && args+=(--size "$size")
  [ -n "$assets" ] && args+=(--assets "$assets")
  # Every third start jumps to a random level: the level loads that a crash may hide behind vary more.
  (( i % 3 == 2 )) && args+=(--level "${levels[$(( seed % ${#levels[@]} ))]}")
  mkdir -p "$dir"
  # One data folder is used by one start at a time: the folder index is the start index modulo K and
  # starts are handed out in order, at most J at once (J <= K).
  exec 9>"$out/data-$folder.lock"
  flock 9
  timeout -k 10 "$limit" "$exe" "${args[@]}" >"$dir/out.txt" 2>"$dir/err.txt"
  local rc=$?
  flock -u 9
  if [ "$rc" != 0 ] || grep -qE 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:' "$dir/err.txt"; then
    echo "$rc ${exe} ${args[*]}" >"$dir/failed"
  else
    [ "$keep" = 1 ] || rm -rf "$dir"
  fi
}

start=$(date +%s)
for ((i = 0; i < total; ++i)); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  one "$i" &
done
wait
seconds=$(( $(date +%s) - start ))

failed=0; crashes=0; hangs=0; reports=0
for f in "$out"/start-*/failed; do
  [ -e "$f" ] || continue
  failed=$((failed + 1))
  read -r rc cmd <"$f"
  d=$(dirname "$f")
  if grep -qE 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:' "$d/err.txt"; then
    reports=$((reports + 1)); what="sanitizer report"
  elif [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    hangs=$((hangs + 1)); what="hang (killed after ${limit}s)"
  elif [ "$rc" -gt 128 ]; then
    crashes=$((crashes + 1)); what="signal $((rc - 128))"
  else
    what="exit $rc"
  fi
  echo "starts: $(basename "$d"): $what: $cmd"
  grep -m 3 -E 'ERROR|WARNING: ThreadSanitizer|runtime error|SUMMARY' "$d/err.txt" | sed 's/^/    /'
done
echo "starts: $total starts in ${seconds}s ($jobs at a time, $folders data folders, $frames frames each):" \
  "$crashes crashes, $hangs hangs, $reports sanitizer reports, $((failed - crashes - hangs - reports)) other failures; logs in $out"
[ "$failed" = 0 ]
