#!/usr/bin/env bash
# Sets up, builds and runs every test: the Release build in build/, then one clang build in
# build-asan/ that runs the core tests under AddressSanitizer and UndefinedBehaviorSanitizer and
# replays the corpus of every libFuzzer target of fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
"$root/scripts/setup.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

sanitizer=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELVAN_SANITIZE=ON -DTRELVAN_GUI=OFF
           -DTRELVAN_BENCH=OFF)
fuzz=0
if command -v clang++ >/dev/null &&
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  # clang compiles the instrumented code several times faster than g++, and the fuzz targets
  # share its instrumented core with the tests.
  sanitizer+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRELVAN_FUZZ=ON)
  fuzz=1
fi
"$root/scripts/setup.sh" "$root/build-asan" "${sanitizer[@]}"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)")
# The fuzz targets replay their corpora, so a regression on a known input shows at once;
# TRELVAN_FUZZ_SECONDS=N explores for N seconds per target instead.
if ((fuzz)); then
  TRELVAN_FUZZ_BUILD="$root/build-asan" TRELVAN_JOBS=$(nproc) \
    "$root/scripts/fuzz.sh" all "${TRELVAN_FUZZ_SECONDS:-0}"
else
  echo "Fuzz targets skipped: no clang with its fuzzer runtime."
fi
