#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs one benchmark program.
# Usage: scripts/bench.sh [kernel|model|undo|modeler|cnc|shapes|drafting|tools|exchange|app|startup]
#                        [Google Benchmark arguments …]  (default: kernel)
set -euo pipefail
cd "$(dirname "$0")/.."

program=kernel
if [ $# -gt 0 ]; then
  case $1 in
    kernel | model | undo | modeler | cnc | shapes | drafting | tools | exchange | app | startup)
      program=$1
      shift
      ;;
  esac
fi

scripts/setup.sh
# A release build of its own: the program's build (scripts/run.sh) has no benchmarks.
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMAR_TESTS=OFF -DQUILLMAR_BENCH=ON
cmake --build "$build" --parallel "$(nproc)" --target "${program}_bench"
"$build/bench/${program}_bench" "$@"
