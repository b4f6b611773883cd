#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
# TRELVAN_TARGETS="a b ..." builds only those targets (and what they need) instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libzip-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev libmgba-dev libdivsufsort-dev libdeflate-dev xvfb xauth
          clang libclang-rt-14-dev lld python3)
"$root/scripts/install_packages.sh" "${packages[@]}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
targets=()
[ -n "${TRELVAN_TARGETS:-}" ] && read -ra targets <<<"$TRELVAN_TARGETS"
cmake --build "$build" -j "$(nproc)" ${targets[@]:+--target "${targets[@]}"}
