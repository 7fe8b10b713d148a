#!/usr/bin/env bash
# Installs the Debian packages zubel4 needs to build, test and run, when they are missing.
# Runs "apt-get update" once, and only when something has to be installed.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang lld libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  qtbase5-dev libfreetype-dev libgl-dev libgl1-mesa-dri
  libcgns-dev cgns-convert liblapack-dev libstb-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libocct-data-exchange-dev
  libocct-visualization-dev libocct-ocaf-dev libtbb-dev
  xvfb xauth libxcb1-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
