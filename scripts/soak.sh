#!/usr/bin/env bash
# Soak: N autoplay levels in all, split over several seeds, each run in the ASan+UBSan build. Fails on
# any sanitizer report, on a stall (a run that does not finish its cycles in time) and on memory growth
# of more than 10% between the end of a run's warm-up (its first fifth of cycles) and its end.
#   scripts/soak.sh N [--seeds "1 2 3"] [--jobs J] [--build DIR] [--minutes-per-level M] [--threads]
#   scripts/soak.sh --starts N [--jobs J] [--build DIR] [--threads]
# The sanitizer build lives in build-sanitize/ (or --build, or $FISTFUL_SANITIZE_BUILD_DIR); it is made
# when missing. --threads runs the ThreadSanitizer build (build-tsan/) instead and fails on its reports;
# the sound and GL driver libraries are not instrumented, so their races are left out
# (tests/tsan-suppressions.txt). --starts N instead makes N short starts of 900 frames each in the
# sanitizer build (scripts/starts.sh: random seeds, several data folders), for faults of the start-up
# workers that a long run meets only once. Long: not part of the test command.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/soak.sh N [--seeds \"1 2 3\"] [--jobs J] [--build DIR] [--minutes-per-level M] [--threads]
       scripts/soak.sh --starts N [--jobs J] [--build DIR] [--threads]"
starts=0
if [ "${1:-}" = --starts ]; then
  [[ ${2:-} =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] || { echo "$usage" >&2; exit 2; }
  starts=$2; shift 2
  total=0
else
  [ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] && [ "$1" -ge 1 ] || { echo "$usage" >&2; exit 2; }
  total=$1; shift
fi
seeds="1 2 3"; jobs=3; perLevel=3
build=
threads=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --minutes-per-level) perLevel=$2; shift 2 ;;
    --threads) threads=1; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

if [ "$threads" = 1 ]; then
  build=${build:-$root/build-tsan}
  flags=(-DFISTFUL_THREAD_SANITIZE=ON -DFISTFUL_TESTS=OFF -DFISTFUL_BENCH=OFF)
  # The thread sanitizer runs several times slower.
  perLevel=$((perLevel * 3))
else
  build=${build:-${FISTFUL_SANITIZE_BUILD_DIR:-$root/build-sanitize}}
  flags=(-DFISTFUL_SANITIZE=ON)
fi
FISTFUL_BUILD_DIR=$build "$root/scripts/build.sh" "${flags[@]}" >/dev/null || {
  echo "soak: the sanitizer build failed" >&2; exit 2; }
exe="$build/app/fistful"
if [ "$starts" -gt 0 ]; then
  exec "$root/scripts/starts.sh" "$starts" --build "$build" --jobs "$jobs"
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/fistful-soak.XXXXXX")
read -r -a seedList <<<"$seeds"
count=${#seedList[@]}
each=$(( (total + count - 1) / count ))

# Resident memory (kB) of a process, sampled with the cycles it has printed so far.
sample() {  # pid file outfile: pid is the timeout wrapper; the game is its child
  local pid=$1 file=$2 outfile=$3 rss game
  while kill -0 "$pid" 2>/dev/null; do
    game=$(pgrep -P "$pid" | head -n 1)
    rss=$([ -n "$game" ] && awk '/^VmRSS:/ {print $2}' "/proc/$game/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$(grep -c '^level ' "$outfile" 2>/dev/null) $rss" >>"$file"
    sleep 1
  done
}

run() {  # seed levels
  local seed=$1 levels=$2 dir="$out/seed-$1"
  mkdir -p "$dir/data"
  # halt_on_error stops at the first report, so a report can never scroll by unseen; the quarantine is
  # kept small so freed memory held back by ASan does not read as growth.
  ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:quarantine_size_mb=16:malloc_context_size=20 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  TSAN_OPTIONS=halt_on_error=1:report_signal_unsafe=0:suppressions=$root/tests/tsan-suppressions.txt \
    timeout $(( levels * perLevel * 60 + 120 )) "$exe" --headless --autoplay --levels "$levels" \
      --seed "$seed" --dt 0.0166667 --size 180x320 --data-dir "$dir/data" >"$dir/out.txt" 2>"$dir/err.txt" &
  local pid=$!
  sample "$pid" "$dir/rss.txt" "$dir/out.txt" &
  wait "$pid"
  echo $? >"$dir/rc"
  wait
}

for seed in "${seedList[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run "$seed" "$each" &
done
wait

fail=0; cycles=0; reports=0; stalls=0
for seed in "${seedList[@]}"; do
  dir="$out/seed-$seed"
  rc=$(cat "$dir/rc" 2>/dev/null || echo 99)
  done_=$(grep -c '^level ' "$dir/out.txt")
  cycles=$((cycles + done_))
  found=$(grep -cE 'runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: (Address|UndefinedBehavior|Thread)Sanitizer' "$dir/err.txt")
  reports=$((reports + found))
  # Memory: the last sample of the warm-up (a fifth of the cycles, at least 2) against the last sample.
  warm=$(( each / 5 > 2 ? each / 5 : 2 ))
  base=$(awk -v w="$warm" '$1 >= w {print $2; exit}' "$dir/rss.txt" 2>/dev/null)
  last=$(tail -n 1 "$dir/rss.txt" 2>/dev/null | awk '{print $2}')
  growth="n/a"
  if [ -n "$base" ] && [ -n "$last" ]; then
    growth=$(awk -v b="$base" -v l="$last" 'BEGIN {printf "%.1f", (l - b) * 100 / b}')
    if awk -v g="$growth" 'BEGIN {exit !(g > 10)}'; then
      echo "soak: seed $seed: memory grew ${growth}% (${base} kB after $warm cycles, ${last} kB at the end)"
      fail=1
    fi
  fi
  if [ "$found" -gt 0 ]; then
    echo "soak: seed $seed: $found sanitizer report line(s):"
    grep -m 5 -E 'runtime error:|ERROR: AddressSanitizer|WARNING: ThreadSanitizer|SUMMARY' "$dir/err.txt"
    fail=1
  elif [ "$rc" != 0 ] || [ "$done_" -lt "$each" ]; then
    echo "soak: seed $seed: stalled or failed (exit $rc) after $done_ of $each cycles; see $dir"
    stalls=$((stalls + 1))
    fail=1
  fi
  echo "soak: seed $seed: $done_ cycles, exit $rc, memory ${base:-?} -> ${last:-?} kB (${growth}%)"
done
echo "soak: $cycles cycles over seeds $seeds: $reports sanitizer reports, $stalls stalls; logs in $out"
exit $fail
