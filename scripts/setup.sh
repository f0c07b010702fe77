#!/usr/bin/env bash
# Installs the Debian packages Lanefire needs to build, play and test, when they are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  libcurl4-openssl-dev libnotify-dev
  libsndfile1-dev libsoxr-dev libaubio-dev
  sox libsox-fmt-all lame
)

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
