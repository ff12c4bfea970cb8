#!/bin/sh
# Builds the test configuration with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# as errors, the benchmarks included so that they keep building, and runs every test through
# CTest. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh program tests
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAWARIN_SANITIZE=ON -DMAWARIN_WERROR=ON \
  -DMAWARIN_BENCH=ON >/dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure --no-tests=error -j "$(nproc)"
