#!/usr/bin/env bash
# Sets everything up and runs every test:
#  1. the whole project with GCC under AddressSanitizer and UndefinedBehaviorSanitizer;
#  2. whole matches played through by scripts and the crash test (the game killed at random
#     instants, its saves checked), in a Release build (they play minutes of songs; under the
#     sanitizers they would take far longer, and the code they run is covered by 1);
#  3. the engine alone (no game) with Clang, to keep it buildable on its own;
#  4. every loader of outside data fuzzed for a short while (Clang, libFuzzer, sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== full build, GCC, sanitizers"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build/test -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/test --output-on-failure -j "$jobs" -LE 'match|crash'

echo "== whole matches and the crash test, Release"
cmake -S . -B build/test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build/test-release -j "$jobs" --target lanefire crashtest
ctest --test-dir build/test-release --output-on-failure -j "$jobs" -L 'match|crash'

echo "== engine alone, Clang"
cmake -S . -B build/engine-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_ENGINE_ONLY=ON \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build/engine-clang -j "$jobs"
ctest --test-dir build/engine-clang --output-on-failure -j "$jobs"

echo "== fuzz targets, 20 s each"
scripts/fuzz.sh 20
