#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test:
# a short run of every fuzz target (clang, its own build directory), then
# the unit, scenario, DOS and build tests under CTest, whose summary closes
# the output. Installs the Debian packages it needs first when run as root
# (tools/install-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKVSCAN_SANITIZE=ON
cmake --build build/test -j"$(nproc)"
tools/fuzz.sh
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
