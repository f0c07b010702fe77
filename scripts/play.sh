#!/usr/bin/env bash
# Sets everything up, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANEFIRE_TESTS=OFF -DLANEFIRE_BENCH=OFF >/dev/null
cmake --build build/release --target lanefire
exec build/release/app/lanefire "$@"
