#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build/fuzz
# and runs every target, all at once, from its committed seed corpus
# (tests/fuzz/corpus/<target>); new inputs go to build/fuzz/corpus.
#   tools/fuzz.sh              a short run of each target (the test command's)
#   tools/fuzz.sh runs N       at least N executions of each target
#   tools/fuzz.sh seconds N    N seconds of each target
# A crash, a hang or a sanitizer report fails the run and leaves the input in
# build/fuzz/findings; it then belongs in the target's seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=${1:-seconds}
amount=${2:-12}
case "$mode" in
  runs) limit=(-runs="$amount") ;;
  seconds) limit=(-max_total_time="$amount") ;;
  *) echo "usage: $0 [runs N | seconds N]" >&2; exit 2 ;;
esac
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVSCAN_FUZZ=ON >/dev/null
cmake --build build/fuzz -j"$(nproc)"
mkdir -p build/fuzz/findings build/fuzz/logs
pids=()
names=()
for target in build/fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name"
  ASAN_OPTIONS=detect_leaks=0 "$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/build/fuzz/findings/$name-" "$root/build/fuzz/corpus/$name" "$root/tests/fuzz/corpus/$name" \
    >"build/fuzz/logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/${names[$i]}.log" | grep -o '[0-9]*$' || true)
    echo "fuzz ${names[$i]}: ${runs:-?} executions, no findings"
  else
    echo "fuzz ${names[$i]}: FAILED (build/fuzz/logs/${names[$i]}.log)"
    tail -n 40 "build/fuzz/logs/${names[$i]}.log"
    failed=1
  fi
done
exit "$failed"
