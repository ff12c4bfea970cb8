#!/bin/sh
# Builds the test configuration with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# as errors, and runs every test through CTest. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAWARIN_SANITIZE=ON -DMAWARIN_WERROR=ON >/dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure --no-tests=error -j "$(nproc)"
