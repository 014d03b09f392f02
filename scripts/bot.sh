#!/usr/bin/env bash
# The autoplay bot over every level of both level tables with several seeds, as a player through the
# pointer. Fails when a cycle ends other than "completed" (a showcase cycle, and a retry right after the
# bot changed hands, are fine) or a run clears fewer levels than its table holds. Long: not part of the test command.
#   scripts/bot.sh [--seeds "1 2 3"] [--tables "TableA TableB"] [--levels N] [--jobs N] [--build DIR]
#                  [--size WxH] [--dt SECONDS]
# The picture is small by default (180x320): the software rasteriser's fill rate is most of a frame's
# cost, and the bot plays the same game at any size. --dt changes the frame step (1/60 s by default), to
# check that another frame rate reaches the same outcomes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds="1 2 3"; tables="TableA TableB"; levels=""; size=180x320; dt=0.0166667; jobs=$(( $(nproc) / 4 > 0 ? $(nproc) / 4 : 1 ))
build=${FISTFUL_BUILD_DIR:-$root/build}
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --tables) tables=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --dt) dt=$2; shift 2 ;;
    *) echo "usage: scripts/bot.sh [--seeds \"1 2 3\"] [--tables \"TableA TableB\"] [--levels N] [--jobs N] [--build DIR] [--size WxH] [--dt SECONDS]" >&2; exit 2 ;;
  esac
done
exe="$(cd "$build" 2>/dev/null && pwd)/app/fistful"
[ -x "$exe" ] || { echo "bot: $exe is missing; build first (scripts/build.sh)" >&2; exit 2; }
# Several runs share the machine: a few rasteriser threads each beat one per core each.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
out=$(mktemp -d "${TMPDIR:-/tmp}/fistful-bot.XXXXXX")

run() {  # table seed count
  local table=$1 seed=$2 count=$3 dir="$out/$1-$2"
  mkdir -p "$dir/data"
  # Spare cycles for showcases and hand changes (the bot changes hands every few levels once it owns
  # two), so they do not cut the table short; a stall is cut by the time limit.
  # A crash leaves its core in the run's folder (kept with the logs) for a debugger.
  (cd "$dir" && ulimit -c unlimited 2>/dev/null
   timeout $(( count * 90 + 60 )) "$exe" --headless --autoplay --levels $(( count + count / 4 + 6 )) --seed "$seed" \
    --dt "$dt" --size "$size" --ab "LevelTable=$table" --data-dir "$dir/data" >"$dir/out.txt" 2>"$dir/err.txt")
  echo $? >"$dir/rc"
}

for table in $tables; do
  file="$root/assets/LevelTables/$table.txt"
  [ -f "$file" ] || { echo "bot: no level table $file" >&2; exit 2; }
  count=${levels:-$(grep -c . "$file")}
  for seed in $seeds; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    run "$table" "$seed" "$count" &
  done
done
wait

status=0; keep=0
for table in $tables; do
  count=${levels:-$(grep -c . "$root/assets/LevelTables/$table.txt")}
  for seed in $seeds; do
    dir="$out/$table-$seed"
    done_count=$(grep -c ' completed ' "$dir/out.txt")
    # A retry is bad unless the bot has just changed hands (which restarts the level by design).
    bad=$(awk '/^bot: equips / {equipped = 1; next}
               /^level [0-9]+ failed / || (/^level [0-9]+ retry / && !equipped) {print}
               /^level / {equipped = 0}' "$dir/out.txt" | head -3 | tr '\n' ';')
    # A level that does not load is skipped by the game, and the spare cycles would hide it.
    unloaded=$(grep -E 'が存在しません|level table entry .* is refused' "$dir/err.txt" | head -2 | tr '\n' ';')
    rc=$(cat "$dir/rc")
    verdict=ok
    if [ "$rc" != 0 ] || [ "$done_count" -lt "$count" ] || [ -n "$bad$unloaded" ]; then verdict=FAIL; status=1; fi
    # Bodies past the physics layer's sane speed are a fault of their own, reported with the verdict.
    fast=$(grep -c 'past the sane' "$dir/err.txt")
    [ "$fast" -gt 0 ] && keep=1
    printf '%-7s seed %-3s completed %3d of %3d  exit %-3s %s %s\n' "$table" "$seed" "$done_count" "$count" "$rc" "$verdict" "$bad$unloaded"
    [ "$fast" -gt 0 ] && grep 'past the sane' "$dir/err.txt" | head -3 | sed 's/^/  too fast: /'

    if [ $verdict = FAIL ]; then
      echo "  last lines ($dir):"; tail -3 "$dir/out.txt" | sed 's/^/    /'; grep -m3 -i 'error' "$dir/err.txt" | sed 's/^/    /'
    fi
  done
done
[ $status = 0 ] && [ $keep = 0 ] && rm -rf "$out"
[ $keep = 1 ] && echo "logs kept in $out"
exit $status
