#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with Clang, libFuzzer and the sanitizers in build/fuzz (or in
# the tree LANEFIRE_FUZZ_BUILD names, configured with LANEFIRE_FUZZ=ON already) and runs each for
# SECONDS (default 20), all at once on at most 8 of the cores this process may use (the CPU mask
# it was started under is kept, never widened). Each starts from its seeds in
# fuzz/corpus/<target> plus what earlier runs found (build/fuzz/corpus/<target>). Prints per
# target the executions run and the coverage reached; exits 1 if any target crashed, leaked or
# hung (the input is kept as build/fuzz/crashes/<target>-*).
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${LANEFIRE_FUZZ_BUILD:-build/fuzz}

# The CPUs this process may run on (e.g. "0,1" or "2-5,9"), as a list; the first 8 of them.
allowed=()
IFS=, read -ra ranges <<<"$(taskset -pc $$ | sed 's/.*: *//')"
for range in "${ranges[@]}"; do
  first=${range%-*}
  last=${range#*-}
  for ((cpu = first; cpu <= last; cpu++)); do
    allowed+=("$cpu")
  done
done
cpus=$(IFS=,; echo "${allowed[*]:0:8}")
cores=$(( ${#allowed[@]} < 8 ? ${#allowed[@]} : 8 ))

if [[ -z ${LANEFIRE_FUZZ_BUILD:-} ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DLANEFIRE_FUZZ=ON -DLANEFIRE_SANITIZE=ON -DLANEFIRE_TESTS=OFF -DLANEFIRE_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$cores" --target fuzz_all

targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
mkdir -p "$build/crashes" "$build/logs"
pids=()
for target in $targets; do
  mkdir -p "$build/corpus/$target"
  # The first folder takes new inputs; the seeds are only read.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    taskset -c "$cpus" "$build/fuzz/$target" "$build/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" >"$build/logs/$target.log" 2>&1 &
  pids+=("$!")
done

failed=0
i=0
for target in $targets; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  i=$((i + 1))
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  if ((rc == 0)); then
    printf '%-22s ok     %10s executions  cov %s  ft %s\n' "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}"
  else
    failed=1
    printf '%-22s FAILED %10s executions  (exit %d; see %s)\n' "$target" "${runs:-?}" "$rc" "$log"
    grep -m1 -E 'ERROR: |runtime error|Assertion|deadly signal' "$log" | sed 's/^/    /' || true
  fi
done
exit "$failed"
