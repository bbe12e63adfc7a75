#!/usr/bin/env bash
# The fault sweep (tests/faults/fault_sweep.py): every scenario run with the
# N-th file call of one kind failed once, for every N and every fault, and
# the table of how the runs ended. Runs a release build (build/faults);
# with --sanitized first, the test build (build/test, AddressSanitizer and
# UBSan). Other arguments go to the sweep (--quick, --scenarios, --kinds,
# --faults, --jobs; see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/faults
configure=(-DCMAKE_BUILD_TYPE=Release)
if [[ ${1:-} == --sanitized ]]; then
  shift
  build=build/test
  configure=(-DCMAKE_BUILD_TYPE=Debug -DKVSCAN_SANITIZE=ON)
fi
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" -j8 --target kvscan kvscan_faults >/dev/null
KVSCAN_BIN="$PWD/$build/kvscan" KVSCAN_FAULTS_LIB="$PWD/$build/tests/libkvscan_faults.so" \
  KVSCAN_SOURCE_DIR="$PWD" PYTHONPATH="$PWD/tests:$PWD/tools" exec python3 tests/faults/fault_sweep.py "$@"
