#!/usr/bin/env bash
# Plays one script twice on fresh, identical data folders and checks that every file it writes
# (dumps and screenshots, under out/) is the same byte for byte in both runs.
#
#   SameSession.sh LANEFIRE ASSETS SCRIPT WORK drawn|loaded
#
#   drawn   the first run draws every frame (--draw always), the second only what is looked at;
#   loaded  the first run has the machine to itself, the second runs on one core, at a lower
#           priority, sharing it with a busy loop, so every background load takes far longer.
#
# Both runs start from the same simulated date (the stored headless clock), so stored times match.
set -euo pipefail
lanefire=$1 assets=$2 script=$3 work=$4 variant=$5

# Far in the future, so the headless clock starts here rather than at the real time.
start_ms=4102444800000

# Runs the script as NAME, with the command words in `prefix` before the program and the
# options in `flags` after it.
prefix=()
flags=()
play() {
  local name=$1
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir/data/prefs"
  printf '%s' "$start_ms" >"$dir/data/prefs/HeadlessClock"
  cp "$script" "$dir/script.txt"
  local began=$SECONDS
  if ! (cd "$dir" && "${prefix[@]}" "$lanefire" --headless "${flags[@]}" --data-dir data --assets "$assets" --script script.txt \
    >log.txt 2>&1); then
    echo "run '$name' failed:"
    cat "$dir/log.txt"
    exit 1
  fi
  echo "run '$name': $((SECONDS - began)) s"
}

hogs=()
stop_hogs() {
  for pid in "${hogs[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_hogs EXIT

case $variant in
  drawn)
    flags=(--draw always)
    play reference
    # Without the flag: drawing on demand is the default.
    flags=()
    play other
    ;;
  loaded)
    play reference
    # The first core this process may use; the game and the busy loop share it.
    cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
    taskset -c "$cpu" sh -c 'while :; do :; done' &
    hogs+=("$!")
    prefix=(taskset -c "$cpu" nice -n 5)
    play other
    ;;
  *)
    echo "unknown variant '$variant' (drawn or loaded)"
    exit 2
    ;;
esac

ref=$work/reference/out
mapfile -t files < <(cd "$ref" && find . -type f | sort)
if ((${#files[@]} == 0)); then
  echo "the script wrote nothing under out/ to compare"
  exit 1
fi
failed=0
for f in "${files[@]}"; do
  if ! cmp -s "$ref/$f" "$work/other/out/$f"; then
    echo "differs: $f"
    if [[ $f == *.json ]]; then
      diff "$ref/$f" "$work/other/out/$f" | head -20 || true
    fi
    failed=1
  fi
done
extra=$(cd "$work/other/out" && find . -type f | sort | comm -13 <(printf '%s\n' "${files[@]}") -)
if [[ -n $extra ]]; then
  echo "only in the second run: $extra"
  failed=1
fi
((failed == 0)) && echo "${#files[@]} files the same in both runs"
exit "$failed"
