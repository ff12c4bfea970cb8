#!/bin/sh
# Builds the test configuration with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# as errors, the benchmarks included so that they keep building, and runs every test through
# CTest. Then runs the end-to-end tests again on the program as play.sh builds it for a player
# (Release), with the tests, in a folder of its own: built while the sanitized tests run, at the
# lowest priority, and run once those have all passed. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh program tests
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAWARIN_SANITIZE=ON -DMAWARIN_WERROR=ON \
  -DMAWARIN_BENCH=ON >/dev/null
cmake --build build-test

cmake -S . -B build-release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAWARIN_TESTS=ON >/dev/null
nice -n 19 ninja -C build-release-tests mawarin_e2e > build-release-tests/build.log 2>&1 &
release_build=$!
trap 'kill "$release_build" 2>/dev/null; exit 130' INT TERM HUP

sanitized=0
(cd build-test && ctest --output-on-failure --no-tests=error -j "$(nproc)") || sanitized=$?
if ! wait "$release_build"; then
  cat build-release-tests/build.log
  exit 1
fi
[ "$sanitized" -eq 0 ] || exit "$sanitized"
cd build-release-tests
ctest --output-on-failure --no-tests=error -j "$(nproc)" -R '^E2E\.'
