#!/usr/bin/env bash
# Sets up, builds and runs every test: the Release build in build/, then the core tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
"$root/scripts/setup.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")
"$root/scripts/setup.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRELVAN_SANITIZE=ON -DTRELVAN_GUI=OFF -DTRELVAN_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)")
# The fuzz targets replay their corpora, so a regression on a known input shows at once;
# TRELVAN_FUZZ_SECONDS=N explores for N seconds per target instead.
fuzz_seconds=${TRELVAN_FUZZ_SECONDS:-0}
if command -v clang++ >/dev/null &&
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  TRELVAN_JOBS=$(nproc) "$root/scripts/fuzz.sh" all "$fuzz_seconds"
else
  echo "Fuzz targets skipped: no clang with its fuzzer runtime."
fi
