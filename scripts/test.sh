#!/usr/bin/env bash
# Sets everything up and runs every test, in stages:
#  format    every C++ file as clang-format (.clang-format) writes it;
#  engine    the engine on its own: no engine file includes the game, the engine's CMake
#            configures alone, and in the sanitizer tree (below) building the engine's folder
#            compiles nothing else; it is built there with Clang and its tests run;
#  sanitize  the whole project in that one Clang tree with AddressSanitizer,
#            UndefinedBehaviorSanitizer and libFuzzer's coverage (the libraries and every test
#            program, the game, the tools and the fuzz targets), and its tests, among them a whole
#            HARD match and a whole story week;
#  release   the other whole matches played through by scripts and the crash test (the game killed
#            at random instants, its saves checked), in a GCC Release build of the game alone;
#  fuzz      every loader of outside data fuzzed for a short while in the sanitizer tree;
#  web       the browser build (scripts/web.sh; its libraries from Debian's sources, kept in
#            build/web-deps) checked in headless chromium at a phone's size (scripts/web-test.sh).
# Prints each stage's wall time at the end. Every compile goes through ccache, whose cache is kept
# in build/ccache (or $CCACHE_DIR), so a rerun recompiles only what changed.
#
#   scripts/test.sh [STAGE...]    (default: all of them, in the order above)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc) # respects the CPU mask this runs under (taskset)
export CCACHE_DIR=${CCACHE_DIR:-$PWD/build/ccache}
export CCACHE_BASEDIR=$PWD
# The dependencies come from the compiler's own -MD output instead of a separate run of the
# preprocessor, which saves about 0.2 s of CPU on every compile that misses the cache.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
# The sanitizer tree's precompiled headers (cmake/Precompiled.cmake) are made without
# timestamps; with these the compiles that use them are found in the cache too.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Line tables are all the sanitizers' and libFuzzer's reports need; full debug information makes
# every compile about a fifth slower and the links far larger.
debug_info=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG")
sanitizer_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# One Clang tree serves the sanitizers, the engine built alone and the fuzz targets, so no code is
# compiled twice for them; GCC builds the Release game. Links go through mold when it is there.
# The test programs' own sources are compiled without optimisation in the sanitizer tree (the code
# they test keeps -O2): that halves their compile time, some two fifths of the tree's.
sanitize_tree=build/clang
linker=()
if command -v mold >/dev/null; then
  linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold)
fi

configure_sanitize_tree() {
  cmake -S . -B "$sanitize_tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DLANEFIRE_SANITIZE=ON -DLANEFIRE_FUZZ=ON -DLANEFIRE_BENCH=OFF "${launcher[@]}" "${debug_info[@]}" \
    "${linker[@]}" -DLANEFIRE_TEST_COMPILE_OPTIONS=-O0 -DLANEFIRE_PCH=ON >/dev/null
}

stage_format() {
  # `git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i` mends what this finds.
  git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P "$jobs" clang-format-14 --dry-run --Werror
}

stage_engine() {
  # The engine must not lean on the game: no engine file includes a game, app or tools header,
  # the engine's CMake configures on its own, and building the engine's folder builds nothing else.
  if grep -rlE '#include "(game|app|tools)/' engine; then
    echo "the engine includes headers of the game (above)"
    return 1
  fi
  cmake -S . -B build/engine-only -G Ninja -DLANEFIRE_ENGINE_ONLY=ON -DCMAKE_CXX_COMPILER=clang++-14 \
    >/dev/null
  configure_sanitize_tree
  local outside
  outside=$(ninja -C "$sanitize_tree" -t commands engine/all | grep -oE " -c $PWD/(game|app|tools|fuzz)/[^ ]*" || true)
  if [[ -n $outside ]]; then
    echo "building the engine compiles files outside it:$outside"
    return 1
  fi
  cmake --build "$sanitize_tree" -j "$jobs" --target engine/all
  env "${sanitizer_env[@]}" ctest --test-dir "$sanitize_tree" --output-on-failure -j "$jobs" -L engine
}

stage_sanitize() {
  configure_sanitize_tree
  cmake --build "$sanitize_tree" -j "$jobs"
  # The engine's tests have run already when the engine stage came first.
  local skip='match|crash'
  [[ " ${stages[*]} " == *" engine "* ]] && skip+='|engine'
  env "${sanitizer_env[@]}" ctest --test-dir "$sanitize_tree" --output-on-failure -j "$jobs" -LE "$skip"
}

stage_release() {
  # The benchmarks are built here, where they are meant to run, so that they keep compiling.
  # Its module libraries compile in batches (cmake/Batches.cmake): under half the CPU of file by file.
  cmake -S . -B build/test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
    -DLANEFIRE_BENCH=ON -DLANEFIRE_BATCH=ON "${launcher[@]}" "${linker[@]}" >/dev/null
  cmake --build build/test-release -j "$jobs" --target lanefire crashtest bench/all
  ctest --test-dir build/test-release --output-on-failure -j "$jobs" -L 'match|crash'
}

stage_fuzz() {
  LANEFIRE_FUZZ_BUILD=$sanitize_tree scripts/fuzz.sh 20
}

stage_web() {
  LANEFIRE_JOBS=$jobs scripts/web.sh
  scripts/web-test.sh
}

all_stages=(format engine sanitize release fuzz web)
stages=("$@")
((${#stages[@]})) || stages=("${all_stages[@]}")
for s in "${stages[@]}"; do
  if ! declare -F "stage_$s" >/dev/null; then
    echo "unknown stage '$s' (stages: ${all_stages[*]})"
    exit 2
  fi
done

# The CPU time (user + system) the stage's programs used: beside the wall time, it tells a stage
# that does more work from one that other programs on the same cores slowed down.
# cpu_now sets cpu_used to the seconds so far (`times` must run in this shell: a subshell knows
# none of its children).
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
cpu_now() {
  times >"$cpu_file"
  cpu_used=$(awk 'END { split($1, u, /[ms]/); split($2, t, /[ms]/); printf "%d", u[1] * 60 + u[2] + t[1] * 60 + t[2] }' "$cpu_file")
}
times=()
for s in "${stages[@]}"; do
  echo "== $s"
  began=$SECONDS
  cpu_now
  cpu_began=$cpu_used
  "stage_$s"
  cpu_now
  cpu=$((cpu_used - cpu_began))
  times+=("$(printf '%-9s %4d:%02d  (CPU %d:%02d)' "$s" $(((SECONDS - began) / 60)) $(((SECONDS - began) % 60)) \
    $((cpu / 60)) $((cpu % 60)))")
done
echo "== stage times on $jobs cores (load $(cut -d' ' -f1-3 /proc/loadavg)), and the CPU time each used"
printf '%s\n' "${times[@]}"
ccache -s 2>/dev/null | grep -E 'Hits|Misses' | head -2 || true
