#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Only what is missing is installed; run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format clang-tidy libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
  libsdl2-dev libopenal-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
)

source "$(dirname "$0")/apt-packages.sh"
mapfile -t missing < <(sr_missing_packages "${packages[@]}")
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sr_find_root install-deps "install the missing packages (${missing[*]}) or run with sudo"
sr_apt_install install-deps "${missing[@]}"
