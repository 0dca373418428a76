#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# then every fuzz target for 30 s, all from one tree (scripts/sanitizer_tree.sh)
# beside the normal one.
# Environment: SANITIZE_BUILD_DIR (build-sanitize), ECUTOOL_CMAKE_ARGS (extra
# configure arguments), FUZZ_SECONDS (30).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
bash scripts/sanitizer_tree.sh
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan_suppressions.txt
# Two at a time: a sanitized program runs several times slower, and the
# tests on real time must keep their margins.
ctest --test-dir "$build_dir" --output-on-failure -j2

FUZZ_BUILD_DIR=$build_dir bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
