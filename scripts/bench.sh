#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (arguments go to Google Benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target kernel_bench
"$build/bench/kernel_bench" "$@"
