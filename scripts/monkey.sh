#!/usr/bin/env bash
# Random play for a long time: scripts/monkey.sh MINUTES SEED [RUNS]
#
# Builds the game (Release) and plays RUNS monkeys side by side (seeds SEED, SEED+1, ...), each for
# MINUTES of wall-clock time, in its own data folder under build/monkey-runs/. A run is a series of
# game sessions of `monkey 300 <seed>` (300 game seconds each) on the same data, so the record the
# monkey built up is carried over a restart as a player's would be. Session k of seed S uses the
# monkey seed S*1000+k; the data folder it started from is kept as start-<k>, so a failure can be
# replayed with the command printed. Exit code 0 when every session passed its checks.
#
# MONKEY_BUILD=DIR uses an existing build folder; MONKEY_ASSETS=DIR plays other content.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 || ! $1 =~ ^[0-9]+$ || ! $2 =~ ^[0-9]+$ || ( $# -ge 3 && ! ${3:-} =~ ^[0-9]+$ ) ]]; then
  echo "usage: scripts/monkey.sh MINUTES SEED [RUNS]  (whole numbers; RUNS at most 6)" >&2
  exit 2
fi
minutes=$1
seed=$2
runs=${3:-1}
if ((runs < 1 || runs > 6)); then
  echo "monkey.sh: RUNS must lie between 1 and 6" >&2
  exit 2
fi
session_seconds=300
root=$PWD
assets=${MONKEY_ASSETS:-$root/assets}
build=${MONKEY_BUILD:-}
if [[ -z $build ]]; then
  build=$root/build/monkey-release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target lanefire -j 8
fi
lanefire=$build/app/lanefire
out=$root/build/monkey-runs
deadline=$(($(date +%s) + minutes * 60))

# One seed's run: sessions until the deadline; prints each session's summary line.
play() {
  local s=$1 dir=$out/seed-$1 k=0
  rm -rf "$dir"
  mkdir -p "$dir/data"
  while (($(date +%s) < deadline)); do
    local session=$((s * 1000 + k))
    rm -rf "$dir/start-$k"
    cp -a "$dir/data" "$dir/start-$k"
    echo "monkey $session_seconds $session" >"$dir/session-$k.txt"
    if ! (cd "$dir" && "$lanefire" --headless --data-dir data --assets "$assets" \
      --script "session-$k.txt" >"session-$k.out" 2>"session-$k.log"); then
      cat "$dir/session-$k.out"
      grep -A14 "monkey seed\|ERROR\|runtime error\|Assert" "$dir/session-$k.log" | head -40 || true
      echo "seed $s session $k FAILED; replay: (cd $dir && rm -rf replay && cp -a start-$k replay &&" \
        "$lanefire --headless --data-dir replay --assets $assets --script session-$k.txt)"
      return 1
    fi
    cat "$dir/session-$k.out"
    # Only the last good starting point is worth keeping.
    ((k > 0)) && rm -rf "$dir/start-$((k - 1))"
    k=$((k + 1))
  done
}

pids=()
for ((i = 0; i < runs; i++)); do
  play $((seed + i)) &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=$((failed + 1))
done
echo "monkey.sh: $runs run(s) of $minutes min, $failed failed; logs in $out"
((failed == 0))
