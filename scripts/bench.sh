#!/usr/bin/env bash
# Builds the Release benchmarks and measures every performance figure in one run: the game's own
# figures (lanefire_bench: lanefire --bench plus the allocation and heap counts), start-up in a
# real window under Xvfb, and the Google Benchmark programs. Prints everything to stdout; the
# table in bench/README.md is filled from such a run.
#
#   scripts/bench.sh [OUT-FILE]
#   BENCH_CPU=2 BENCH_BUILD=build/rel scripts/bench.sh   the one-core figures on CPU 2, from that build
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BENCH_BUILD:-build/release} # BENCH_BUILD: another Release build folder
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
# A shared machine: at most 6 compile jobs (BENCH_JOBS to change it).
cmake --build "$build" -j "${BENCH_JOBS:-6}" --target lanefire lanefire_bench engine_frame_bench prefs_save_bench \
  CatalogueLoadBench RenderBench MixerBench
data=$(mktemp -d "${TMPDIR:-/tmp}/lanefire-bench-XXXXXX")
trap 'rm -rf "$data"' EXIT
# BENCH_CPU=N runs the one-core figures (the match, its drawing and allocations, the 60 s headless
# match, the Google benchmarks) on that CPU alone; start-up is measured as the game runs, on
# whatever cores it gets (its loads run on threads).
one_core=()
if [[ -n "${BENCH_CPU:-}" ]]; then
  one_core=(taskset -c "$BENCH_CPU")
fi
measure() {
  echo "# $(date -u +%FT%TZ) $(uname -m), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), one-core figures on CPU ${BENCH_CPU:-any}"
  # Its window figures (the clock and input in a real window) need an X display: a private Xvfb.
  SDL_AUDIODRIVER=dummy xvfb-run -a "${one_core[@]}" "$build/bench/lanefire_bench" --data-dir "$data/game" \
    --assets assets
  "$build/bench/lanefire_bench" --startup-only --headless --data-dir "$data/headless" --assets assets
  SDL_AUDIODRIVER=dummy xvfb-run -a "$build/bench/lanefire_bench" --startup-only --data-dir "$data/window" \
    --assets assets
  # The Tutorial's HARD chart for 60 game seconds with autoplay, headless, the whole process.
  printf 'start free Tutorial HARD\nautoplay on\nwait 60\nquit\n' >"$data/tutorial.txt"
  local start end status=0
  start=$(date +%s.%N)
  "${one_core[@]}" "$build/app/lanefire" --headless --data-dir "$data/tutorial" --assets assets \
    --script "$data/tutorial.txt" >"$data/tutorial.log" 2>&1 || status=$?
  end=$(date +%s.%N)
  if [[ $status -ne 0 ]]; then
    cat "$data/tutorial.log" >&2
    echo "{\"name\":\"headless_match_60s\",\"error\":\"the run failed with status $status\"}"
  else
    awk -v a="$start" -v b="$end" 'BEGIN { printf "{\"name\":\"headless_match_60s\",\"song\":\"Tutorial\",\"diff\":\"HARD\",\"game_s\":60,\"wall_s\":%.3f,\"bar_s\":2}\n", b - a }'
  fi
  for b in engine_frame_bench prefs_save_bench CatalogueLoadBench RenderBench MixerBench; do
    (cd "$data" && LANEFIRE_BENCH_DIR="$data" "${one_core[@]}" "$OLDPWD/$build/bench/$b" --benchmark_min_time=0.2)
  done
}
if [[ $# -gt 0 ]]; then
  measure | tee "$1"
else
  measure
fi
