#!/usr/bin/env bash
# Builds a release kvscan and runs a local scan of the bundled sample host
# at the console. The sample stands for drive C:, the run's own door file
# and logs go to a temporary directory. Extra arguments are passed on
# (for example /FORCE or /POS=3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target kvscan >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
KVSCAN_DRIVE_C="$root/sample" QJ=ZAP "$root/build/release/kvscan" /L '/P=C:\KV\' /NOLOG "$@" || status=$?
echo
echo "kvscan ended with exit code $status"
exit "$status"
