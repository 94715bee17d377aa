#!/usr/bin/env bash
# Builds one libFuzzer target per file reader with Clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]   (default: 60 seconds, every target)
# Each target starts from its checked-in seeds in tests/fuzz/corpus/<target>/ and keeps what it
# finds in build/fuzz/corpus/<target>/; a crash leaves its input in build/fuzz/findings/<target>/
# and makes the script fail. The checked-in corpus is never written. Each input has 5 seconds
# and 512 MiB of resident memory (sanitizers included); an input over either is a finding.
# FUZZ_BUILD_JOBS sets the build's parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(document document_import program_options controller_config macros machine_list technology tool_csv dxf
    clipboard_paste hpgl point_list svg text)
fi

scripts/setup.sh
build=build/fuzz
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMAR_SANITIZE=ON -DQUILLMAR_FUZZ=ON -DQUILLMAR_BENCH=OFF "${launcher[@]}"
cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# fontconfig keeps its configuration for the life of the process (the text and clipboard
# targets lay out TrueType texts): the system libraries' leak suppressions cover it.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  log="$build/$target.log"
  echo "== $target: $seconds s"
  # The run works in a temporary folder, so that nothing a reader might write lands elsewhere.
  work=$(mktemp -d)
  if (cd "$work" && "$OLDPWD/$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 \
        -rss_limit_mb=512 -print_final_stats=1 -artifact_prefix="$OLDPWD/$findings/" \
        "$OLDPWD/$corpus" "$OLDPWD/tests/fuzz/corpus/$target") >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^Done " "$log" || true
  else
    echo "   FINDING: see $log and $findings/"
    failed+=("$target")
  fi
  rm -rf "$work"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
echo "No findings."
