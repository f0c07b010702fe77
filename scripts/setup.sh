#!/usr/bin/env bash
# Installs the Debian packages Lanefire needs to build, play and test, when they are missing.
#   scripts/setup.sh         the desktop build, its tests and tools
#   scripts/setup.sh --web   also the browser build and its check (scripts/web.sh, web-test.sh)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14 clang-format-14 ccache mold
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libnotify-dev
  xvfb xdotool imagemagick python3 libxtst-dev
  libsndfile1-dev libsoxr-dev libaubio-dev librubberband-dev
  sox libsox-fmt-all lame
)
if [ "${1:-}" = "--web" ]; then
  # Debian's emscripten (its clang, lld, binaryen and node), apt-get source, and headless chromium.
  packages+=(emscripten dpkg-dev make python3 chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
