#!/usr/bin/env bash
# Builds the Release benchmarks and measures every performance figure in one run: the game's own
# figures (lanefire_bench: lanefire --bench plus the allocation and heap counts), start-up in a
# real window under Xvfb, and the Google Benchmark programs. Prints everything to stdout; the
# table in bench/README.md is filled from such a run.
#
#   scripts/bench.sh [OUT-FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build/release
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
measure() {
  echo "# $(date -u +%FT%TZ) $(uname -m), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
  "$build/bench/lanefire_bench" --data-dir "$data/game" --assets assets
  SDL_AUDIODRIVER=dummy xvfb-run -a "$build/bench/lanefire_bench" --startup-only --data-dir "$data/window" \
    --assets assets
  for b in engine_frame_bench prefs_save_bench CatalogueLoadBench RenderBench MixerBench; do
    (cd "$data" && LANEFIRE_BENCH_DIR="$data" "$OLDPWD/$build/bench/$b" --benchmark_min_time=0.2)
  done
}
if [[ $# -gt 0 ]]; then
  measure | tee "$1"
else
  measure
fi
