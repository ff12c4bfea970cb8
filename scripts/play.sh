#!/bin/sh
# Builds the game and starts it. Without a display it starts on a virtual one (Xvfb). Builds the
# program only: the tests are off, and so are the benchmarks unless the build folder was
# configured with them (-DMAWARIN_BENCH=ON).
set -eu
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  scripts/install-deps.sh program display
else
  scripts/install-deps.sh program
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAWARIN_TESTS=OFF >/dev/null
cmake --build build

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting the game on a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1024x768x24" build/app/bin/mawarin
fi
exec build/app/bin/mawarin
