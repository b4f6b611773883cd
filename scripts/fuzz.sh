#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (clang) and runs one of them, or all in turn.
# Usage: scripts/fuzz.sh TARGET|all SECONDS [extra libFuzzer arguments...]
# SECONDS 0 only replays the corpus, as the test command does.
# Targets: data_file project_archive tbl codec legacy list_file ini text_reader window_settings
# plugin_host insert_engine dictionary
# New inputs go to build-fuzz/corpus/TARGET, findings to build-fuzz/findings/TARGET; the seeds
# in fuzz/seeds and tests/data are only read. Prints "TARGET: N execs, M execs/s" per run and
# fails on the first finding. TRELVAN_JOBS sets the build jobs (2 by default). TRELVAN_FUZZ_BUILD
# names another build folder configured with TRELVAN_FUZZ (the test command's sanitizer build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRELVAN_FUZZ_BUILD:-$root/build-fuzz}
target=${1:?usage: fuzz.sh TARGET|all SECONDS}
seconds=${2:?usage: fuzz.sh TARGET|all SECONDS}
shift 2
all=(data_file project_archive tbl codec legacy list_file ini text_reader window_settings plugin_host
     insert_engine dictionary)

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRELVAN_FUZZ=ON -DTRELVAN_GUI=OFF -DTRELVAN_TESTS=OFF -DTRELVAN_BENCH=OFF >/dev/null
fi
if [ "$target" = all ]; then targets=("${all[@]}"); else targets=("$target"); fi
cmake --build "$build" -j "${TRELVAN_JOBS:-2}" --target "${targets[@]/#/fuzz_}"

seeds_of() {
  case $1 in
    tbl | codec) echo "$root/tests/data/tables" ;;
    legacy) echo "$root/tests/data/legacy" ;;
  esac
  if [ -d "$root/fuzz/seeds/$1" ]; then echo "$root/fuzz/seeds/$1"; fi
}
dict_of() {
  case $1 in
    project_archive | data_file) echo zip ;;
    tbl | codec) echo tbl ;;
    legacy) echo tpj ;;
    ini | window_settings) echo ini ;;
  esac
}

for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  # 0 seconds replays the seeds and the kept corpus once, the same inputs every time.
  if ((seconds > 0)); then limit=(-max_total_time="$seconds"); else limit=(-runs=0); fi
  args=("${limit[@]}" -max_len=8192 -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$findings/")
  dict=$(dict_of "$t")
  [ -n "$dict" ] && args+=(-dict="$root/fuzz/dict/$dict.dict")
  # shellcheck disable=SC2046
  if ! "$build/fuzz/fuzz_$t" "${args[@]}" "$@" "$corpus" $(seeds_of "$t") >"$build/fuzz_$t.log" 2>&1; then
    tail -n 60 "$build/fuzz_$t.log"
    echo "$t: FINDING, see $findings" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$t.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/fuzz_$t.log")
  echo "$t: $runs execs, $rate execs/s"
done
