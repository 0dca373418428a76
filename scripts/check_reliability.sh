#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and beside it every fuzz target for 30 s, all from one tree
# (scripts/sanitizer_tree.sh) beside the normal one.
# Environment: SANITIZE_BUILD_DIR (build-sanitize), ECUTOOL_CMAKE_ARGS (extra
# configure arguments), FUZZ_SECONDS (30).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
bash scripts/sanitizer_tree.sh
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan_suppressions.txt

# The fuzz targets take the processor the suite leaves: its tests mostly wait
# on the serial line's time, and at the lowest priority the fuzzers never
# keep a test on real time waiting. Their report follows the suite's.
fuzz_log=$build_dir/fuzz.log
FUZZ_BUILD_DIR=$build_dir nice -n 19 bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}" >"$fuzz_log" 2>&1 &
fuzz=$!
suite=0
ctest --test-dir "$build_dir" --output-on-failure -j8 || suite=$?
fuzzed=0
wait "$fuzz" || fuzzed=$?
cat "$fuzz_log"
((suite == 0 && fuzzed == 0))
