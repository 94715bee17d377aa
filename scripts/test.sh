#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
# One configure, one parallel build (benchmarks included, so they cannot rot; they never run
# here), one ctest run over all test executables: the widget tests on Qt's offscreen platform and
# the whole-program tests, each under an X server of its own.
# It prints how long each phase took (set-up, build, test), one line each as the phase ends; a
# phase that fails prints the time until it failed, and the script stops with its status. At the
# end (or after a failed build or test phase) it lists the ten slowest compile units of this run's
# build and the ten slowest tests, so that the next slow-down shows.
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
    [ "$name" = set-up ] || report
    exit "$status"
  fi
  echo "test.sh: phase ${name} took ${took}"
}

# ccache (QUILLMAR_CCACHE) serves every clone of the project on this machine from one cache.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"

# The time limits follow the machine: below four cores the tests that run beside each other get
# less of it, so every test's limit and the whole-program tests' deadlines grow by 4 / cores
# (rounded up). QUILLMAR_TEST_WAIT_SCALE in the environment sets the factor instead.
if [ -n "${QUILLMAR_TEST_WAIT_SCALE:-}" ]; then
  wait_scale=$QUILLMAR_TEST_WAIT_SCALE
elif [ "$jobs" -ge 4 ]; then
  wait_scale=1
else
  wait_scale=$(((4 + jobs - 1) / jobs))
fi
test_timeout=$(awk -v s="$wait_scale" 'BEGIN { t = 600 * s; printf "%d", (t == int(t)) ? t : int(t) + 1 }')

build_log="$build/.ninja_log"
test_log="$build/Testing/ctest-output.log"
build_start_ns=0

# The ten slowest compile units that this run's build compiled (from Ninja's log: an entry's third
# field is its output's time stamp in nanoseconds, so older entries are left out). The lists end
# with awk, which reads all its input: head would stop sort with SIGPIPE, a failure under pipefail.
report_slowest_units() {
  [ -f "$build_log" ] || return 0
  echo "test.sh: the ten slowest compile units of this build (seconds):"
  awk -v since="$build_start_ns" '!/^#/ && $3 >= since && $4 ~ /\.(o|gch)$/ { took[$4] = ($2 - $1) / 1000 }
    END { for (unit in took) printf "%8.1f  %s\n", took[unit], unit }' "$build_log" | sort -rn | awk 'NR <= 10'
}

# The ten slowest tests of this run (from CTest's lines "n/m Test #k: name ...   Passed   1.23 sec").
report_slowest_tests() {
  [ -f "$test_log" ] || return 0
  echo "test.sh: the ten slowest tests (seconds):"
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$test_log" |
    sort -rn | awk 'NR <= 10 { printf "%8.1f  %s\n", $1, $2 }'
}

report() {
  report_slowest_units
  report_slowest_tests
}

# Line tables are all the sanitizers' reports and a debugger's backtrace need; full debug
# information made the compiles markedly slower and the objects several times larger.
set_up() {
  scripts/setup.sh &&
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DQUILLMAR_CCACHE=ON -DQUILLMAR_TEST_WAIT_SCALE="$wait_scale" \
      -DQUILLMAR_SANITIZE=ON -DQUILLMAR_BENCH=ON
}

build() {
  build_start_ns=$(date +%s%N)
  cmake --build "$build" --parallel "$jobs"
}

# Every test in parallel, one per core; CTest's own lines are kept for the report.
run_tests() {
  mkdir -p "$(dirname "$test_log")"
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout "$test_timeout" 2>&1 |
    tee "$test_log"
}

rm -f "$test_log"
run_phase set-up set_up
run_phase build build
run_phase test run_tests
report
