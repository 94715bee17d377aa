#!/usr/bin/env bash
# Sets up and builds Quillmar, then starts the program; a file name given is passed on to it.
# Usage: scripts/run.sh [file]
# The build folder is a complete install tree: the program in build/release/bin finds its data in
# build/release/share/quillmar beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
exec "$build/bin/quillmar" "$@"
