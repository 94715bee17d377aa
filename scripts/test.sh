#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
# One configure, one parallel build (benchmarks included, so they cannot rot; they never run
# here), one ctest run over all test executables: the widget tests on Qt's offscreen platform and
# the whole-program tests, each under an X server of its own.
# It prints how long each phase took (set-up, build, test), one line each as the phase ends; a
# phase that fails prints the time until it failed, and the script stops with its status.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/test
jobs=$(nproc)

duration() {
  local seconds=$1
  if [ "$seconds" -ge 60 ]; then
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
  else
    printf '%d s' "$seconds"
  fi
}

# run_phase NAME COMMAND...: runs the command and prints the phase's time; stops on failure.
run_phase() {
  local name=$1
  shift
  local start=$SECONDS status=0
  "$@" || status=$?
  local took
  took=$(duration $((SECONDS - start)))
  if [ "$status" -ne 0 ]; then
    echo "test.sh: phase ${name} FAILED after ${took} (status ${status})"
    exit "$status"
  fi
  echo "test.sh: phase ${name} took ${took}"
}

# ccache (QUILLMAR_CCACHE) serves every clone of the project on this machine from one cache.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"

# Line tables are all the sanitizers' reports and a debugger's backtrace need; full debug
# information made the compiles markedly slower and the objects several times larger.
set_up() {
  scripts/setup.sh &&
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DQUILLMAR_CCACHE=ON \
      -DQUILLMAR_SANITIZE=ON -DQUILLMAR_BENCH=ON
}

run_phase set-up set_up
run_phase build cmake --build "$build" --parallel "$jobs"
run_phase test ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
