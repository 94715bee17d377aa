#!/usr/bin/env bash
# Sets up and builds the program alone, then starts it; a file name given is passed on to it.
# Usage: scripts/run.sh [file]
#        scripts/run.sh --configure-only FOLDER   (configures the program's build in FOLDER and stops)
# The build is a release build of the libraries and the program `quillmar`, without the tests and
# the benchmarks, so the first start waits for that build only. Its folder build/release is a
# complete install tree: the program in build/release/bin finds its data in
# build/release/share/quillmar beside it. The test run_build_targets configures with
# --configure-only and fails when the target list holds a test or benchmark target.
set -euo pipefail
configure_only=""
if [ "${1:-}" = --configure-only ]; then
  if [ $# -ne 2 ]; then
    echo "usage: scripts/run.sh --configure-only FOLDER" >&2
    exit 2
  fi
  configure_only=$(realpath -m "$2")
fi
cd "$(dirname "$0")/.."

# The one configuration of the program's build. The options are given on every run, so a build
# folder configured earlier with tests or benchmarks switched on is switched back.
# Warnings stay warnings here: the test command's build keeps the code free of them, and a
# compiler that warns where that one did not (or the optimiser's false reports) must not keep
# the user from the program.
configure_program_build() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMAR_TESTS=OFF -DQUILLMAR_BENCH=OFF \
    -DQUILLMAR_SANITIZE=OFF -DQUILLMAR_FUZZ=OFF -DQUILLMAR_WERROR=OFF
}

if [ -n "$configure_only" ]; then
  configure_program_build "$configure_only"
  exit 0
fi

scripts/setup.sh program
build=build/release
configure_program_build "$build"
cmake --build "$build" --parallel "$(nproc)"
exec "$build/bin/quillmar" "$@"
