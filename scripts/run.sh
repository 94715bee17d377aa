#!/usr/bin/env bash
# Sets up and builds Quillmar. Until the application shell exists this builds every
# library, the tests and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
