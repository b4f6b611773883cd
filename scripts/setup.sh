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
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
targets=()
[ -n "${TRELVAN_TARGETS:-}" ] && read -ra targets <<<"$TRELVAN_TARGETS"
cmake --build "$build" -j "$(nproc)" ${targets[@]:+--target "${targets[@]}"}
