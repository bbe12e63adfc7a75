#!/usr/bin/env bash
# Builds a release kvscan and runs a local scan of the bundled sample host
# at the console. The sample stands for drive C:, the run's own door file
# and logs go to a temporary directory. Extra arguments are passed on
# (for example /FORCE or /POS=3). Installs the Debian packages it needs
# first when run as root (tools/install-packages.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh" sample
echo "Configuring the release build in build/release"
if ! configure_log=$(cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF 2>&1); then
  echo "$configure_log" >&2
  exit 1
fi
echo "Building kvscan"
cmake --build "$root/build/release" -j"$(nproc)" --target kvscan
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
KVSCAN_DRIVE_C="$root/sample" QJ=ZAP "$root/build/release/kvscan" /L '/P=C:\KV\' /NOLOG "$@" || status=$?
echo
echo "kvscan ended with exit code $status"
exit "$status"
