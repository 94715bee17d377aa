#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
# One configure, one parallel build (benchmarks included, so they cannot rot; they never run
# here), one ctest run over all test executables: the widget tests on Qt's offscreen platform and
# the whole-program tests, each under an X server that xvfb-run starts for it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/test
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMAR_SANITIZE=ON -DQUILLMAR_BENCH=ON
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
